// The organ window's small doors to the other windows: the mixer icon and the "+" label.
#include "organ/layout.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "organ/panel_widgets.h"

namespace kalidon {

namespace {
// Resting and pointer-over colours of a symbol label.
QString symbolStyle(const QColor &hover)
{
    return QStringLiteral("QLabel { color: rgb(192,192,255); background: transparent; }"
                          "QLabel:hover { color: %1; }")
            .arg(hover.name());
}
} // namespace

void OrganWindow::buildLinks()
{
    const QString mixerTip = QStringLiteral("מיקסר הערוצים");
    const auto mixerIcon = [&](OrganControl name, const char *picture) {
        auto *icon = new HoverLabel(this);
        icon->setObjectName(nameOf(name));
        icon->setGeometry(layout::mixerIcon);
        icon->setPixmap(QPixmap(QString::fromLatin1(picture)));
        icon->setAlignment(Qt::AlignCenter);
        icon->setToolTip(mixerTip);
        icon->setCursor(Qt::PointingHandCursor);
        return icon;
    };
    auto *open = mixerIcon(OrganControl::MixerOpenIcon, ":/kalidon/mixer/mixer_open.png");
    auto *close = mixerIcon(OrganControl::MixerCloseIcon, ":/kalidon/mixer/mixer_close.png");
    close->hide();
    connect(open, &HoverLabel::clicked, this, [this] {
        if (openMixer)
            openMixer();
    });
    connect(close, &HoverLabel::clicked, this, [this] {
        if (closeMixer)
            closeMixer();
    });
    mixerOpenIcon_ = open;
    mixerCloseIcon_ = close;

    auto *options = new HoverLabel(this);
    options->setObjectName(nameOf(OrganControl::OptionsLabel));
    options->setGeometry(layout::optionsLabel);
    options->setText(QStringLiteral("+"));
    options->setAlignment(Qt::AlignCenter);
    options->setToolTip(QStringLiteral("אפשרויות מתקדמות"));
    options->setCursor(Qt::PointingHandCursor);
    QFont f = options->font();
    f.setPixelSize(16);
    f.setBold(true);
    options->setFont(f);
    options->setStyleSheet(symbolStyle(QColor(255, 255, 0)));
    connect(options, &HoverLabel::clicked, this, [this] {
        if (showAdvancedOptions)
            showAdvancedOptions();
        focusBack();
    });
    optionsLabel_ = options;
}

void OrganWindow::showMixerOpen(bool open)
{
    mixerOpenIcon_->setVisible(!open);
    mixerCloseIcon_->setVisible(open);
    if (open)
        mixerCloseIcon_->repaint();
}

} // namespace kalidon
