#include "settings/options_window.h"

#include "common/twips.h"
#include "settings/midi_input.h"
#include "settings/options_names.h"
#include "shell/grow_to_fit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>

#include <algorithm>

namespace kalidon {

namespace {
const QString settingsGroup = QStringLiteral("more");

QString settingsKey(int i)
{
    return QStringLiteral("%1/chk%2").arg(settingsGroup).arg(i + 1);
}

struct OptionRow
{
    int top;
    int textLeft;
    const char16_t *text;
    int tagLeft;
    const char *tag;
};

// The option boxes' column, in twips.
constexpr int boxLeft = 3720;

constexpr std::array<OptionRow, 3> optionRows{{
        {720, 1440, u"תמוך בצליל היקפי ", 3240, "3D"},
        {1200, 1800, u"רמת בס גבוהה", 3120, "Base"},
        {1680, 720, u"סימון לכרטיס 32/64 ערוצים", 3000, "32/64"},
}};

// A list of port names, which can be long: the open list stays inside the window (names cut
// short there), and every entry tells its whole name when the pointer rests on it.
class PortList : public QComboBox
{
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        QComboBox::showPopup();
        QWidget *popup = view()->window();
        const QRect inside(window()->mapToGlobal(QPoint(0, 0)), window()->size());
        QRect place = popup->geometry();
        if (place.width() > inside.width())
            place.setWidth(inside.width());
        place.moveLeft(std::clamp(place.left(), inside.left(), inside.right() + 1 - place.width()));
        popup->setGeometry(place);
    }
};

// Each entry's whole name as its tooltip.
void nameEntries(QComboBox &list)
{
    for (int i = 0; i < list.count(); ++i)
        list.setItemData(i, list.itemText(i), Qt::ToolTipRole);
}

QLabel *text(QWidget *parent, const QString &name, const QString &caption, const QRect &where)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(where);
    return label;
}
} // namespace

OptionsWindow::OptionsWindow(
        midi::MidiOutput &out, QSettings &settings, QWidget *parent, MidiInput *input)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      cmd_(out),
      settings_(settings),
      input_(input)
{
    setObjectName(options_names::window);
    setWindowTitle(QStringLiteral("אפשרויות מתקדמות - קלידון"));
    setFixedSize(px(4680), px(3195));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 255));
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    // Return first in the tab order: it holds the focus, and Enter presses it.
    auto *back = new QPushButton(QStringLiteral("חזרה"), this);
    back->setObjectName(options_names::back);
    back->setGeometry(twipsRect(1800, 2640, 1095, 375));
    back->setToolTip(QStringLiteral("חזרה לקלידון"));
    back->setDefault(true);
    connect(back, &QPushButton::clicked, this, &OptionsWindow::onReturnClicked);

    // Wider than its text: the bold letters' ink reaches past their advance, and a box of
    // exactly that width cut the first and last letter.
    auto *heading = text(this, options_names::title, QStringLiteral("אפשרויות מתקדמות"),
            twipsRect(1080, 240, 2670, 300));
    QFont f = heading->font();
    f.setBold(true);
    f.setPixelSize(14);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);

    for (int i = 0; i < 3; ++i) {
        const OptionRow &row = optionRows[static_cast<std::size_t>(i)];
        auto *box = new QCheckBox(this);
        box->setObjectName(options_names::options[i]);
        box->setGeometry(twipsRect(boxLeft, row.top, 255, 255));
        options_[static_cast<std::size_t>(i)] = box;
        // The Hebrew text ends just left of its tag.
        auto *caption = text(this, options_names::optionTexts[i][0], QString::fromUtf16(row.text),
                QRect(px(row.textLeft), px(row.top + 30), px(row.tagLeft) - 4 - px(row.textLeft),
                        px(240)));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The tag reaches to its box.
        auto *tag = text(this, options_names::optionTexts[i][1], QString::fromLatin1(row.tag),
                QRect(px(row.tagLeft), px(row.top + 30), px(boxLeft) - 4 - px(row.tagLeft),
                        px(240)));
        tag->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    devices_ = new PortList(this);
    devices_->setObjectName(options_names::devices);
    // Empty at load when only the built-in synthesizer is there (the second entry is chosen).
    devices_->setPlaceholderText(QStringLiteral("בחרו התקן…"));
    devices_->setGeometry(twipsRect(2160, 2160, 1815, 315));
    devices_->view()->setTextElideMode(Qt::ElideMiddle);
    connect(devices_, &QComboBox::currentTextChanged, devices_, &QWidget::setToolTip);
    auto *change = new QPushButton(QStringLiteral("שנה התקן מידי "), this);
    change->setObjectName(options_names::changeDevice);
    change->setGeometry(twipsRect(720, 2160, 1455, 315));
    change->setToolTip(QStringLiteral("שינוי התקן המידי המושמע על ידי-הקלידון "));
    change->setAutoDefault(false);
    connect(change, &QPushButton::clicked, this, &OptionsWindow::onChangeDeviceClicked);

    // Below the visible area: only the Tab key reaches it.
    auto *allOff = new QPushButton(QStringLiteral("Command3"), this);
    allOff->setObjectName(options_names::allNotesOff);
    allOff->setGeometry(twipsRect(720, 3600, 615, 375));
    allOff->setAutoDefault(false);
    connect(allOff, &QPushButton::clicked, this, &OptionsWindow::onAllNotesOffClicked);

    if (input_) {
        // A row of its own under the output list; what was below it moves down.
        constexpr int row = 420;
        setFixedSize(px(4680), px(3195 + row));
        back->move(back->x(), px(2640 + row));
        allOff->move(allOff->x(), px(3600 + row));
        inputs_ = new PortList(this);
        inputs_->setObjectName(options_names::midiInputs);
        inputs_->setGeometry(twipsRect(2160, 2160 + row, 1815, 315));
        inputs_->view()->setTextElideMode(Qt::ElideMiddle);
        inputs_->setToolTip(QStringLiteral("מקלדת מידי שתנגן בקלידון"));
        auto *caption = text(this, options_names::midiInputsLabel,
                QStringLiteral("נגינה מכניסת מידי "), twipsRect(720, 2160 + row, 1380, 315));
        caption->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        caption->setBuddy(inputs_);
        connect(inputs_, &QComboBox::activated, this, &OptionsWindow::onMidiInputChosen);
        fillInputs();
    }

    setTabOrder(back, options_[0]);
    setTabOrder(options_[0], options_[1]);
    setTabOrder(options_[1], options_[2]);
    setTabOrder(options_[2], devices_);
    setTabOrder(devices_, change);
    setTabOrder(change, inputs_ ? static_cast<QWidget *>(inputs_) : allOff);
    if (inputs_)
        setTabOrder(inputs_, allOff);

    for (int i = 0; i < 3; ++i) {
        // Anything but a whole number leaves the box clear.
        bool number = false;
        const int value =
                settings_.value(settingsKey(i), QStringLiteral("0")).toString().toInt(&number);
        if (number && (value == 0 || value == 1))
            options_[static_cast<std::size_t>(i)]->setChecked(value == 1);
    }
    fillDevices();
    back->setFocus();
    GrowToFitText(*this);
}

void OptionsWindow::fillDevices()
{
    // Ports come and go while the program runs: the list is made again at every showing,
    // keeping the entry the user had picked.
    const QString picked = devices_->currentText();
    cmd_.out().listDevices(*devices_);
    nameEntries(*devices_);
    if (!filled_) {
        // With the built-in synthesizer first, the second entry is the first system port.
        devices_->setCurrentIndex(devices_->count() >= 2 ? 1 : -1);
        filled_ = true;
    } else {
        devices_->setCurrentIndex(devices_->findText(picked));
    }
}

void OptionsWindow::fillInputs()
{
    inputs_->clear();
    inputs_->addItem(QStringLiteral("ללא"));
    inputs_->addItems(input_->sources());
    const QString chosen = input_->chosen();
    int at = chosen.isEmpty() ? 0 : inputs_->findText(chosen);
    if (at < 0) {
        // Open, but no longer listed: still shown as what plays.
        inputs_->addItem(chosen);
        at = inputs_->count() - 1;
    }
    nameEntries(*inputs_);
    inputs_->setCurrentIndex(at);
}

void OptionsWindow::onMidiInputChosen(int entry)
{
    if (!input_ || entry < 0)
        return;
    input_->choose(entry == 0 ? QString() : inputs_->itemText(entry));
    fillInputs();
}

void OptionsWindow::showEvent(QShowEvent *event)
{
    if (filled_ && !event->spontaneous())
        fillDevices();
    if (inputs_ && !event->spontaneous())
        fillInputs();
    QDialog::showEvent(event);
}

void OptionsWindow::onChangeDeviceClicked()
{
    const int entry = devices_->currentIndex();
    if (entry < 0)
        return;
    midi::MidiOutput &out = cmd_.out();
    out.forgetReportedFailure(); // asked for on purpose: a failure is told again
    out.switchTo(devices_->itemData(entry).toInt());
}

void OptionsWindow::onReturnClicked()
{
    for (int i = 0; i < 3; ++i)
        settings_.setValue(settingsKey(i),
                options_[static_cast<std::size_t>(i)]->isChecked() ? QStringLiteral("1")
                                                                   : QStringLiteral("0"));
    settings_.sync();
    done(QDialog::Accepted);
}

void OptionsWindow::addSection(QWidget *section)
{
    Q_ASSERT(!section_);
    section_ = section;
    section->setParent(this);
    sectionTop_ = findChild<QPushButton *>(options_names::back)->y() - px(90);
    placeSection();
    section->show();
    section->installEventFilter(this);
    // In the tab order before the return button's row ends it.
    setTabOrder(devices_, section);
}

void OptionsWindow::placeSection()
{
    const int margin = px(240);
    const int width = this->width() - 2 * margin;
    const int height = section_->hasHeightForWidth() ? section_->heightForWidth(width)
                                                     : section_->sizeHint().height();
    const int growth = height + px(60);
    const int by = growth - sectionGrowth_;
    sectionGrowth_ = growth;
    section_->setGeometry(margin, sectionTop_, width, height);
    if (by == 0)
        return;
    for (const QString &name : {options_names::back, options_names::allNotesOff}) {
        auto *button = findChild<QPushButton *>(name);
        button->move(button->x(), button->y() + by);
    }
    setFixedSize(this->width(), this->height() + by);
}

bool OptionsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == section_ && event->type() == QEvent::LayoutRequest)
        placeSection();
    return QDialog::eventFilter(watched, event);
}

void OptionsWindow::reject()
{
    onReturnClicked();
}

void OptionsWindow::onAllNotesOffClicked()
{
    cmd_.allOff();
}

void OptionsWindow::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor(64, 64, 128));
    p.drawRect(rect().adjusted(3, 3, -4, -4));
}

} // namespace kalidon
