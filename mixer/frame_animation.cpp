#include "mixer/frame_animation.h"

namespace kalidon {

FrameAnimation::FrameAnimation(QWidget *window, QPoint element0)
{
    auto *label = new QLabel(window);
    label->move(element0);
    label->setObjectName(QStringLiteral("AnimatedGIF(0)"));
    elements_.push_back(label);
    timer_.setObjectName(QStringLiteral("AnimationTimer"));
}

void FrameAnimation::load(const QString &file)
{
    QImage picture(file);
    if (!picture.isNull()) {
        elements_[0]->setPixmap(QPixmap::fromImage(picture));
        elements_[0]->adjustSize();
    }
}

} // namespace kalidon
