/*
 * Builds the borderless three-label popup and the opener that places it under the organ window.
 * open() builds the popup once, shrinks it to its first height, shows it and asks it to unroll.
 * The event filter turns hovering and left clicks on the labels into onEntryHovered and
 * onEntryClicked. A click emits closing, hides the popup and schedules its deletion, then emits
 * help or credits, which the opener passes on.
 */
#include "shell/options_popup.h"

#include "common/twips.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace kalidon {

namespace {

const QColor popupBackground(192, 192, 255);
const QColor entryBackground(128, 128, 255);
const QColor hoveredEntry(255, 255, 255);
const QColor entryText(0, 0, 255);

// The popup's edge around its design area of 975 x 1785 twips: its full height of 1860
// twips holds the area and the edge.
constexpr int edgeTwips = (1860 - 1785) / 2;
// (1860 - 1785) / 2 is 37 by integer division, so the popup is 975 + 74 = 1049 twips wide.
constexpr int widthTwips = 975 + 2 * edgeTwips;
// Lines between the entries, in the design area's twips.
constexpr std::array<int, 3> separatorTops{300, 720, 1200};

// Entries stand 120 twips into the design area and span 735, ending at 855 like the separator
// lines; an entry at top 360 starts 37 + 360 = 397 twips down.
QRect entryRect(int top)
{
    return twipsRect(edgeTwips + 120, edgeTwips + top, 735, 255);
}

void setBackground(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
    label->setAutoFillBackground(true);
}

} // namespace

OptionsPopup::OptionsPopup(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette p = palette();
    p.setColor(QPalette::Window, popupBackground);
    setPalette(p);
    setAutoFillBackground(true);
    setMinimumSize(0, 0);
    // Built at full height; open() shrinks it to firstHeight before showing it.
    resize(px(widthTwips), px(lastHeight));

    struct Entry
    {
        const char *name;
        const char *caption;
        int top;
    };

    constexpr std::array<Entry, 3> table{{
            {"Label1", "סגור", 0},
            {"Label2", "עזרה", 360},
            {"Label3", "אודות", 840},
    }};
    // Index order fixes what the accessors return: 0 close, 1 help, 2 about.
    for (std::size_t i = 0; i < table.size(); ++i) {
        auto *label = new QLabel(QString::fromUtf8(table[i].caption), this);
        label->setObjectName(QLatin1String(table[i].name));
        label->setGeometry(entryRect(table[i].top));
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPixelSize(12);
        f.setBold(true);
        label->setFont(f);
        QPalette lp = label->palette();
        // Only the close entry gets white text and no fill; the other two get entryBackground.
        lp.setColor(QPalette::WindowText, i == 0 ? QColor(Qt::white) : entryText);
        label->setPalette(lp);
        if (i > 0)
            setBackground(label, entryBackground);
        label->setCursor(Qt::PointingHandCursor);
        // Tracking makes the label send MouseMove with no button held, which the filter reads as
        // hovering.
        label->setMouseTracking(true);
        label->installEventFilter(this);
        entries_[i] = label;
    }
}

void OptionsPopup::setHeightTwips(int twips)
{
    resize(width(), px(twips));
}

void OptionsPopup::unroll()
{
    // From 10 to 1860 in steps of 5 makes 371 heights. Each listed height is 10 plus a multiple of
    // 5, so the loop meets all seven and repaints at once only there.
    for (int h = firstHeight; h <= lastHeight; h += heightStep) {
        setHeightTwips(h);
        if (std::find(paintedHeights.begin(), paintedHeights.end(), h) != paintedHeights.end())
            repaint();
    }
}

void OptionsPopup::unrollWhenShown()
{
    // Painting a window the screen has not shown yet is lost: the unroll would go unseen.
    if (isVisible() && windowHandle() && windowHandle()->isExposed()) {
        unrollPending_ = false;
        unroll();
    } else {
        unrollPending_ = true;
    }
}

void OptionsPopup::paintEvent(QPaintEvent *)
{
    if (unrollPending_) {
        // Its first paint: the popup is on the screen now.
        unrollPending_ = false;
        // Queued so that unroll and its immediate repaints run after this paint event returns, not
        // inside it.
        QMetaObject::invokeMethod(this, &OptionsPopup::unroll, Qt::QueuedConnection);
    }
    QPainter painter(this);
    painter.setPen(QColor(0, 0, 128));
    // The frame follows the popup's height as it unrolls.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(64, 64, 160));
    for (int top : separatorTops) {
        const int y = px(edgeTwips + top);
        painter.drawLine(px(edgeTwips + 120), y, px(edgeTwips + 855), y);
    }
}

void OptionsPopup::onEntryHovered(QLabel *entry)
{
    // Only help and about light up; the close entry has no look of its own.
    if (entry == closeEntry())
        return;
    for (QLabel *label : entries_)
        setBackground(label, label == entry ? hoveredEntry : entryBackground);
}

void OptionsPopup::onEntryClicked(QLabel *entry)
{
    // The popup goes before the window it opens, which may be modal and hold the loop.
    emit closing();
    // deleteLater waits for the event loop, so the entry comparisons below still work after hide.
    hide();
    deleteLater();
    if (entry == helpEntry())
        emit helpRequested();
    else if (entry == aboutEntry())
        emit creditsRequested();
}

bool OptionsPopup::eventFilter(QObject *watched, QEvent *event)
{
    auto *entry = qobject_cast<QLabel *>(watched);
    if (entry && std::find(entries_.begin(), entries_.end(), entry) != entries_.end()) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            onEntryHovered(entry);
            break;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A release counts only inside the label, so pressing and sliding off chooses nothing.
            if (mouse->button() == Qt::LeftButton
                    && entry->rect().contains(mouse->position().toPoint())) {
                onEntryClicked(entry);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

OptionsPopupOpener::OptionsPopupOpener(QWidget &organ) : organ_(organ) { }

OptionsPopupOpener::~OptionsPopupOpener()
{
    // Null once a chosen entry's deleteLater has run.
    delete popup_;
}

QPoint OptionsPopupOpener::offset()
{
    return {px(490), px(1870)};
}

void OptionsPopupOpener::open()
{
    hiddenWithOrgan_ = false;
    if (!popup_) {
        popup_ = new OptionsPopup(&organ_);
        connect(popup_, &OptionsPopup::closing, this, &OptionsPopupOpener::closing);
        connect(popup_, &OptionsPopup::helpRequested, this, &OptionsPopupOpener::helpRequested);
        connect(popup_, &OptionsPopup::creditsRequested, this,
                &OptionsPopupOpener::creditsRequested);
    }
    popup_->move(organ_.pos() + offset());
    // Reset on every open, so a second click while the popup is shown unrolls it again.
    popup_->resize(popup_->width(), px(OptionsPopup::firstHeight));
    popup_->show();
    popup_->raise();
    popup_->unrollWhenShown();
}

void OptionsPopupOpener::hideWithOrgan()
{
    if (popup_ && popup_->isVisible()) {
        popup_->hide();
        hiddenWithOrgan_ = true;
    }
}

void OptionsPopupOpener::showWithOrgan()
{
    if (!popup_ || !hiddenWithOrgan_)
        return;
    hiddenWithOrgan_ = false;
    popup_->move(organ_.pos() + offset());
    // Comes back at full height without unrolling.
    popup_->resize(popup_->width(), px(OptionsPopup::lastHeight));
    popup_->show();
    popup_->raise();
}

} // namespace kalidon
