#pragma once

#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <vector>

namespace kalidon {

// Placeholder until the animation lands.
class FrameAnimation : public QObject
{
    Q_OBJECT

public:
    FrameAnimation(QWidget *window, QPoint element0);
    void load(const QString &file);
    int elementCount() const { return int(elements_.size()); }
    QLabel *element(int i) const { return elements_.at(std::size_t(i)); }
    int currentFrame() const { return 0; }
    int lastFrame() const { return 0; }
    int delayOf(int) const { return 0; }
    QTimer &timer() { return timer_; }
    void tick() { }

private:
    std::vector<QLabel *> elements_;
    QTimer timer_;
};

} // namespace kalidon

namespace kalidon {
// The largest animation file read.
inline constexpr qint64 maxAnimationBytes = 4 * 1024 * 1024;
}
