// The organ window's skins and their selector.
#include "notes/notes_controller.h"
#include "organ/keyboard.h"
#include "organ/layout.h"
#include "organ/panel_widgets.h"
#include "shell/skin.h"

#include <QLabel>

namespace kalidon {

namespace {
// Idle and hovered text colours. The "*" default label has its own pair, separate from the
// numbered labels.
const QColor selectorIdle(192, 192, 255);
const QColor defaultIdle(255, 192, 255);
const QColor selectorHovered(255, 255, 0);
const QColor defaultHovered(0, 255, 255);

void setTextColour(QLabel *label, const QColor &colour)
{
    // QColor::name() gives "#rrggbb", so selectorHovered becomes "color: #ffff00; background:
    // transparent;".
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
}
} // namespace

void keyboard::buildSkinSelector()
{
    // The strip lies under the selector labels; the pointer on it resets their colours.
    auto *strip = new HoverLabel(this);
    strip->setObjectName(QStringLiteral("Image3"));
    strip->setGeometry(layout::skinStrip);
    strip->setPixmap(QPixmap(QStringLiteral(":/kalidon/skins/strip.png")));
    strip->setToolTip(QStringLiteral("SKINS"));
    connect(strip, &HoverLabel::hovered, this, [this] {
        selectorHover(-1);
    });
    Image3_ = strip;

    // Label 0 is "*" and is kept in Label27_. Labels 1 to skinCount-1 go into lbl1_ at their own
    // index, so lbl1_[0] is never set here.
    for (int n = 0; n < skinCount; ++n) {
        auto *label = new HoverLabel(this);
        label->setText(n == 0 ? QStringLiteral("*") : QString::number(n));
        label->setObjectName(
                n == 0 ? QStringLiteral("Label27") : QStringLiteral("lbl1(%1)").arg(n));
        label->setGeometry(layout::skinLabel[static_cast<std::size_t>(n)]);
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        QFont f = label->font();
        f.setPixelSize(n == 0 ? 13 : 10);
        f.setBold(true);
        label->setFont(f);
        setTextColour(label, n == 0 ? defaultIdle : selectorIdle);
        connect(label, &HoverLabel::hovered, this, [this, n] {
            selectorHover(n);
        });
        connect(label, &HoverLabel::clicked, this, [this, n] {
            SelectSkin(n);
        });
        if (n == 0) {
            label->setToolTip(QStringLiteral("קביעת רקע המקור לקלידון"));
            Label27_ = label;
        } else {
            lbl1_[static_cast<std::size_t>(n)] = label;
        }
    }
}

void keyboard::selectorHover(int label)
{
    // Hovering "*" highlights only itself and leaves the numbered labels as they were. -1, from
    // the strip, resets "*" and all numbered labels. A numbered label highlights itself and idles
    // the others, but leaves "*" as it is.
    if (label == 0) {
        setTextColour(Label27_, defaultHovered);
        return;
    }
    if (label < 0)
        setTextColour(Label27_, defaultIdle);
    for (int k = 1; k < skinCount; ++k)
        setTextColour(
                lbl1_[static_cast<std::size_t>(k)], k == label ? selectorHovered : selectorIdle);
}

void keyboard::SelectSkin(int n)
{
    // An out-of-range n is rejected before currentSkin changes.
    if (n < 0 || n >= skinCount)
        return;
    currentSkin = n;
    // Only the pictures change: the outline was cut once, from the design picture.
    const QImage organPicture = n == userSkin
            ? skin::userOrganPicture(controller_.folders().program)
            : skin::organPicture(n);
    // A null image, when no picture could be read, keeps the previous background. The board goes
    // to the notes controller only once buildNotes has created it.
    if (!organPicture.isNull())
        setBackgroundPicture(QPixmap::fromImage(organPicture));
    const QImage board = currentBoardPicture();
    if (!board.isNull() && notes_)
        notes_->setBoardPicture(QPixmap::fromImage(board));
}

QImage keyboard::currentBoardPicture() const
{
    // The user skin is read from the program folder, and every other skin comes from
    // skin::boardPicture by number.
    return currentSkin == userSkin ? skin::userBoardPicture(controller_.folders().program)
                                   : skin::boardPicture(currentSkin);
}

} // namespace kalidon
