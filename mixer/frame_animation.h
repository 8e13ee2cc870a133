#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <vector>

class QLabel;
class QWidget;

namespace kalidon {

// The largest animation file read.
inline constexpr qint64 maxAnimationBytes = 4 * 1024 * 1024;

// The mixer's animated picture: frames as child labels of the window, revealed one after
// another by a timer; each shown frame stays until the cycle restarts.
class FrameAnimation : public QObject
{
    Q_OBJECT
public:
    // element0 is where frame 1 sits (pixels, in window coordinates); the labels are children
    // of window.
    FrameAnimation(QWidget *window, QPoint element0);

    // Cuts the GIF file into frames, one label each, and starts the timer. An empty name or a
    // missing file changes nothing; a file that fails part way keeps the frames loaded so far
    // and leaves the timer stopped.
    void load(const QString &file);

    int elementCount() const;
    QLabel *element(int i) const;

    int currentFrame() const { return m_current; }

    int lastFrame() const { return m_last; }

    // How long the element's frame shows, in ms; -1 while it has none.
    int delayOf(int i) const;

    QTimer &timer() { return m_timer; }

    // Reveals the next frame, or hides all but the first to start the cycle again.
    void tick();

private:
    QLabel *addElement(QPoint offset);
    void setInterval(int ms);

    QWidget *m_window;
    QPoint m_element0;
    std::vector<QLabel *> m_elements;
    std::vector<int> m_delays;
    int m_current = 0;
    int m_last = 0;
    QTimer m_timer;
};

} // namespace kalidon
