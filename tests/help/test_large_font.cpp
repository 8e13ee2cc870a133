// The plain windows at a large font under a dark theme: every text whole, nothing outside.
#include "../synth/sound_probe.h"
#include "help/faq_window.h"
#include "help/help_window.h"
#include "midi/recording_ports.h"
#include "settings/display_size_panel.h"
#include "settings/options_names.h"
#include "settings/options_window.h"
#include "settings/sound_changes.h"
#include "settings/sound_settings_panel.h"
#include "shell/already_running_window.h"
#include "shell/links.h"
#include "shell/look.h"
#include "test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace kalidon;

// Shows each plain window at the desktop's font and at larger point sizes under a dark palette,
// and fails listing every text that is cut or placed outside its window.
class TestLargeFont : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyTextIsWhole_data();
    void everyTextIsWhole();
    void helpTextsReadRightToLeft();

private:
    // The application's font and palette as init() found them; cleanup() puts them back so no row
    // leaves its size or colours to the next test.
    QFont font_;
    QPalette palette_;
};

namespace {

// What of the window a user cannot read: texts wider or taller than their widget, and
// widgets not wholly inside the window.
QStringList cutTexts(QWidget &window)
{
    QStringList cut;
    const auto name = [](const QWidget *w, const QString &text) {
        return QStringLiteral("%1 \"%2\"").arg(w->objectName(), text);
    };
    for (QWidget *w : window.findChildren<QWidget *>()) {
        // Hidden widgets are skipped, and so is the widget named options_names::allNotesOff,
        // whatever it shows.
        if (!w->isVisibleTo(&window) || w->objectName() == options_names::allNotesOff)
            continue;
        // The widget's rectangle in window coordinates: a widget at (300, 10) of size 120x30 in a
        // window 400 wide reaches x = 420 and is reported outside.
        const QRect place(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (!window.rect().contains(place))
            cut << name(w, QStringLiteral("outside the window"));
        const QFontMetrics metrics(w->font());
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty()) {
            const QRect room = label->contentsRect();
            // A wrapping label is whole when the height it needs at its present width fits; a
            // one-line label when its text's advance fits the width and the line height fits the
            // height with up to 2 pixels to spare.
            const bool whole = label->wordWrap()
                    ? label->heightForWidth(room.width()) <= room.height()
                    : metrics.horizontalAdvance(label->text()) <= room.width()
                            && metrics.height() <= room.height() + 2;
            if (!whole)
                cut << name(w, label->text());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w);
                   button && !button->text().isEmpty()) {
            QString text = button->text();
            // The ampersand marks a shortcut and is not drawn, so it must not count toward the
            // width.
            text.remove(QLatin1Char('&'));
            // A button needs 8 pixels more width and 4 more height than its text: text 92 wide
            // passes in a 100-wide button, 93 fails.
            if (metrics.horizontalAdvance(text) + 8 > button->width()
                    || metrics.height() + 4 > button->height())
                cut << name(w, text);
        }
    }
    return cut;
}

} // namespace

void TestLargeFont::init()
{
    font_ = QApplication::font();
    palette_ = QApplication::palette();
    // Only the window, base and button roles and their text roles are darkened; every other role
    // keeps QPalette's default.
    QPalette dark;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(30, 30, 30));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(235, 235, 235));
    QApplication::setPalette(dark);
    UseKalidonLook(*qApp);
}

void TestLargeFont::cleanup()
{
    QApplication::setFont(font_);
    QApplication::setPalette(palette_);
}

void TestLargeFont::everyTextIsWhole_data()
{
    QTest::addColumn<int>("points");
    // Zero keeps the font init() saved; the other rows set that point size on a copy of it.
    QTest::newRow("the desktop's font") << 0;
    QTest::newRow("14 points") << 14;
    QTest::newRow("20 points") << 20;
}

void TestLargeFont::everyTextIsWhole()
{
    QFETCH(int, points);
    if (points > 0) {
        QFont f = font_;
        f.setPointSize(points);
        QApplication::setFont(f);
    }
    QTemporaryDir folder;
    // The settings live in a temporary folder, so the windows never read or write the user's own
    // file, and the file goes with the folder.
    QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    midi::RecordingMidiPorts ports;
    midi::MidiOutput out(ports);
    OptionsWindow options(out, settings);
    auto synth = midi::offline();
    SoundChanges changes(*synth, settings);
    // The sections as the program stacks them.
    auto *sections = new QWidget;
    auto *column = new QVBoxLayout(sections);
    // No margins, so the panels sit edge to edge as they are stacked.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SoundSettingsPanel(changes, {}));
    column->addWidget(new DisplaySizePanel(settings, 100));
    options.addSection(sections);
    HelpWindow help(HelpPictures{});
    // Links built from a callback that answers true for any URL and one that does nothing.
    const Links links(
            [](const QUrl &) {
                return true;
            },
            [](QWidget *, const QString &) {});
    FaqWindow faq(links, folder.filePath(FaqWindow::readMeName()));
    AlreadyRunningWindow tray(AlreadyRunningWindow::Where::TrayIcon);
    AlreadyRunningWindow front(AlreadyRunningWindow::Where::BroughtToFront);
    AlreadyRunningWindow open(AlreadyRunningWindow::Where::OnScreen);
    QStringList cut;
    for (QWidget *window :
            std::initializer_list<QWidget *>{&options, &help, &faq, &tray, &front, &open}) {
        // Each window is shown and exposed before measuring, since sizes and visibility settle
        // only once it is on screen.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (const QString &text : cutTexts(*window))
            cut << window->objectName() + QStringLiteral(": ") + text;
        // When KALIDON_TEST_GRABS is set it names a folder, and each window is saved there as
        // "<objectName>-<points>.png", for instance "...-20.png" in the 20-point row.
        if (qEnvironmentVariableIsSet("KALIDON_TEST_GRABS"))
            window->grab().save(
                    QStringLiteral("%1/%2-%3.png")
                            .arg(qEnvironmentVariable("KALIDON_TEST_GRABS"), window->objectName())
                            .arg(points));
    }
    // Every window is checked before the verdict, so one run reports all the cut texts, one per
    // line.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestLargeFont::helpTextsReadRightToLeft()
{
    HelpWindow help(HelpPictures{});
    auto *text = help.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    QVERIFY(text);
    // The help text's default alignment must include Qt::AlignRight.
    QVERIFY(text->document()->defaultTextOption().alignment() & Qt::AlignRight);
}

KALIDON_TEST_MAIN(TestLargeFont)
#include "test_large_font.moc"
