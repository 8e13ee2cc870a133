/*
 * Builds the fixed-size questions-and-answers dialog: a bold centred title, three heading-and-link
 * pairs stacked down the window, a wrapped note, and an OK button that accepts the dialog. Each
 * link is a LinkLabel that runs its stored action when the left button is released over it. The
 * actions go through the Links held by reference, so that object must outlive the dialog. Once
 * every child is placed, the dialog is grown to fit its text and centred on a screen.
 */
#include "help/faq_window.h"

#include "common/twips.h"
#include "shell/grow_to_fit.h"
#include "shell/links.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace kalidon {

namespace {

// A link: underlined blue text that does something when clicked.
class LinkLabel : public QLabel
{
public:
    // Styles the label as a link: pointing-hand cursor, underlined font, and pure blue text set
    // through the palette's WindowText role.
    LinkLabel(const QString &text, std::function<void()> action, QWidget *parent)
        : QLabel(text, parent),
          action_(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        setPalette(p);
    }

protected:
    // Accepting the press keeps it from reaching the dialog; the action waits for the matching
    // release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The action runs only if the release falls inside the label, so dragging off the link
        // before letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            action_();
    }

private:
    std::function<void()> action_;
};

} // namespace

FaqWindow::FaqWindow(const Links &links, QString readMe, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      links_(links),
      readMe_(std::move(readMe))
{
    setObjectName(QStringLiteral("faq"));
    setWindowTitle(QStringLiteral("שאלות ותשובות נפוצות - FAQ"));
    setLayoutDirection(Qt::RightToLeft);
    // The size is fixed from px of twip values, and every child below is placed from width() and
    // height(), so the layout follows these two numbers.
    setFixedSize(px(5745), px(6225));

    const int w = width();
    auto *title = new QLabel(QStringLiteral("שאלות ותשובות נפוצות - FAQ"), this);
    title->setGeometry(12, 10, w - 24, 26);
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPixelSize(16);
    big.setBold(true);
    title->setFont(big);

    int top = 52;
    // Each call advances top, which is captured by reference. Heading and link land at 52 and 74,
    // then 114 and 136, then 176 and 198, leaving top at 238, so the note starts at 248.
    const auto entry = [&](const QString &heading, const char *name, const QString &caption,
                               std::function<void()> action) {
        auto *h = new QLabel(heading, this);
        h->setGeometry(16, top, w - 32, 20);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        auto *link = new LinkLabel(caption, std::move(action), this);
        link->setObjectName(QString::fromLatin1(name));
        link->setGeometry(16, top + 22, w - 44, 20);
        // Addresses and the file name read left to right ("!קרא-אותי.txt", not
        // "txt.קרא-אותי!"), yet line up under their Hebrew headings.
        link->setLayoutDirection(Qt::LeftToRight);
        // With left-to-right direction, AlignAbsolute makes AlignRight mean the physical right
        // edge, matching the right-aligned Hebrew headings.
        link->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
        top += 62;
    };
    entry(QStringLiteral("מהי כתובת אתר התוכנה?"), "Label3", Links::productPageUrl().toString(),
            [this] {
                links_.openProductPage(this);
            });
    // The link shows only the fixed file name. The full path is checked at click time, so a
    // read-me removed after the dialog opened does nothing.
    entry(QStringLiteral("מסמך קרא אותי הנמצא בספריית התוכנה"), "Label13", readMeName(), [this] {
        // A read-me that is not there is passed over without a word.
        if (QFileInfo(readMe_).isFile())
            links_.openFile(this, readMe_);
    });
    entry(QStringLiteral("יצירת קשר"), "Label8", QString::fromLatin1(webAddresses.supportMail),
            [this] {
                links_.writeToSupport(this);
            });

    auto *note = new QLabel(
            QStringLiteral("הבהרה : הכיתוב בתוכנה מנוסח בלשון זכר אך מכוון לזכר ולנקבה"), this);
    note->setWordWrap(true);
    note->setGeometry(16, top + 10, w - 32, 44);

    auto *ok = new QPushButton(QStringLiteral("אישור"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry((w - 110) / 2, height() - 44, 110, 30);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    GrowToFitText(*this);

    // Uses the parent's screen, or the dialog's own when there is no parent. Subtracting the local
    // rect's centre puts the dialog's middle on the middle of the available area.
    if (const QScreen *screen = parent ? parent->screen() : this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace kalidon
