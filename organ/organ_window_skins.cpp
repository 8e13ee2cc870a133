// The organ window's skins and their selector.
#include "notes/board_pictures.h"
#include "organ/organ_controls.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "organ/panel_widgets.h"
#include "shell/picture.h"
#include "shell/skin.h"

#include <QLabel>

namespace kalidon {

namespace {
// Idle and hovered caption colours, one pair for the numbered labels and one for the default "*".
const QColor selectorIdle(192, 192, 255);
const QColor defaultIdle(255, 192, 255);
const QColor selectorHovered(255, 255, 0);
const QColor defaultHovered(0, 255, 255);

// Replaces the whole style sheet, setting the caption colour and keeping the background
// transparent over the strip.
void setSkinCaptionColour(QLabel *label, const QColor &colour)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
}
} // namespace

void OrganWindow::buildSkinSelector()
{
    // The strip lies under the selector labels; the pointer on it resets their colours.
    auto *strip = place(new HoverLabel(this), specOf<OrganControl::SkinStrip>());
    strip->setPixmap(ShippedPixmap(QStringLiteral(":/kalidon/skins/strip.png")));
    connect(strip, &HoverLabel::hovered, this, [this] {
        onSkinLabelHovered(-1);
    });
    skinStrip_ = strip;

    // Label 0 is the default "*" and the rest are numbered, which leaves skinLabels_[0] unused.
    for (int n = 0; n < skinCount; ++n) {
        auto *label = new HoverLabel(this);
        label->setText(n == 0 ? QStringLiteral("*") : QString::number(n));
        label->setObjectName(n == 0 ? nameOf(OrganControl::DefaultSkinLabel)
                                    : nameOf(OrganControl::SkinLabel, n));
        // Positioned from layout::skinLabel and named by hand, without place.
        label->setGeometry(layout::skinLabel[static_cast<std::size_t>(n)]);
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        QFont f = label->font();
        f.setPixelSize(n == 0 ? 13 : 10);
        f.setBold(true);
        label->setFont(f);
        setSkinCaptionColour(label, n == 0 ? defaultIdle : selectorIdle);
        connect(label, &HoverLabel::hovered, this, [this, n] {
            onSkinLabelHovered(n);
        });
        connect(label, &HoverLabel::clicked, this, [this, n] {
            selectSkin(n);
        });
        if (n == 0) {
            label->setToolTip(tooltipOf(specOf<OrganControl::DefaultSkinLabel>()));
            defaultSkinLabel_ = label;
        } else {
            skinLabels_[static_cast<std::size_t>(n)] = label;
        }
    }
}

// 0 lights the default label only and leaves the numbered ones as they are. -1 rests every label.
// n ≥ 1 lights label n and rests the other numbered labels but not the default: after hovering 0
// and then 2, "*" stays lit until the strip is hovered.
void OrganWindow::onSkinLabelHovered(int label)
{
    if (label == 0) {
        setSkinCaptionColour(defaultSkinLabel_, defaultHovered);
        return;
    }
    if (label < 0)
        setSkinCaptionColour(defaultSkinLabel_, defaultIdle);
    for (int k = 1; k < skinCount; ++k)
        setSkinCaptionColour(skinLabels_[static_cast<std::size_t>(k)],
                k == label ? selectorHovered : selectorIdle);
}

void OrganWindow::selectSkin(int n)
{
    // An out-of-range skin is ignored.
    if (n < 0 || n >= skinCount)
        return;
    // The skin is set first, so currentBoardPicture below reads the new one.
    controller_.setSkin(n);
    // Only the pictures change: the outline was cut once, from the design picture.
    const QImage organPicture = n == userSkin
            ? SkinPictures::userOrganPicture(controller_.folders().program)
            : SkinPictures::organPicture(n, ScreenRatio());
    // A picture that fails to load leaves the current background and board as they were.
    if (!organPicture.isNull())
        setBackgroundPicture(WindowPicture(organPicture, organKeyColour));
    const QPixmap board = currentBoardPicture();
    if (!board.isNull())
        emit boardPictureChanged(board);
}

QPixmap OrganWindow::currentBoardPicture() const
{
    // The user skin's board picture comes from the program folder, and every other skin's from the
    // picture set for the screen ratio.
    return WindowPicture(controller_.skin() == userSkin
                    ? SkinPictures::userBoardPicture(controller_.folders().program)
                    : SkinPictures::boardPicture(controller_.skin(), ScreenRatio()),
            boardKeyColour);
}

} // namespace kalidon
