#include "mixer/frame_animation.h"

#include "mixer/gif_frames.h"

#include "shell/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace kalidon {

namespace {

// The timer's range; a GIF delay can reach 655350 ms, and such a delay leaves the interval
// as it was.
constexpr int longestInterval = 65535;
constexpr int firstInterval = 500;
// Where no picture has been loaded yet, element 0 covers the animation's corner.
constexpr QSize emptySize(60, 60);

} // namespace

FrameAnimation::FrameAnimation(QWidget *window, QPoint element0)
    : QObject(window),
      m_window(window),
      m_element0(element0)
{
    m_timer.setObjectName(QStringLiteral("AnimationTimer"));
    m_timer.setInterval(firstInterval);
    connect(&m_timer, &QTimer::timeout, this, &FrameAnimation::tick);
    auto *first = new QLabel(window);
    first->setObjectName(QStringLiteral("AnimatedGIF(0)"));
    first->setGeometry(QRect(element0, emptySize));
    first->show();
    m_elements.push_back(first);
    m_delays.push_back(-1);
}

int FrameAnimation::elementCount() const
{
    return static_cast<int>(m_elements.size());
}

QLabel *FrameAnimation::element(int i) const
{
    return i >= 0 && i < elementCount() ? m_elements[static_cast<std::size_t>(i)] : nullptr;
}

int FrameAnimation::delayOf(int i) const
{
    return i >= 0 && i < elementCount() ? m_delays[static_cast<std::size_t>(i)] : -1;
}

QLabel *FrameAnimation::addElement(QPoint offset)
{
    auto *label = new QLabel(m_window);
    label->setObjectName(QStringLiteral("AnimatedGIF(%1)").arg(elementCount()));
    label->hide();
    label->raise();
    label->move(m_element0 + offset);
    m_elements.push_back(label);
    m_delays.push_back(-1);
    return label;
}

// An interval of 0 stops the animation at the frame it shows; QTimer would fire
// continuously instead.
void FrameAnimation::setInterval(int ms)
{
    if (ms < 0 || ms > longestInterval)
        return;
    m_timer.setInterval(ms);
    if (ms == 0)
        m_timer.stop();
}

void FrameAnimation::load(const QString &file)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    m_timer.stop();
    while (m_elements.size() > 1) {
        delete m_elements.back();
        m_elements.pop_back();
        m_delays.pop_back();
    }
    // The file sits in the user's folder: a pipe or a huge file there must not hang the mixer.
    const RegularFileRead in = ReadRegularFile(file, maxAnimationBytes);
    if (!in.ok())
        return;
    const GifSplit split = SplitGifFrames(in.bytes);
    // Every frame is decoded from memory, so no frame file is written anywhere, and loading
    // is quick enough that pending window events need not run between frames (which would
    // let the window close or reload under the loop).
    for (std::size_t n = 0; n < split.frames.size(); ++n) {
        const GifFrame &frame = split.frames[n];
        QLabel *label = n == 0 ? m_elements.front() : addElement(frame.offset);
        m_delays[n] = frame.delayMs;
        const QImage picture = DecodeGifFrame(frame);
        if (picture.isNull())
            return;
        label->setPixmap(QPixmap::fromImage(picture));
        label->resize(picture.size());
    }
    if (!split.complete)
        return;
    m_current = 0;
    m_last = elementCount() - 1;
    setInterval(m_delays.front());
    if (m_timer.interval() > 0)
        m_timer.start();
}

void FrameAnimation::tick()
{
    // A load that failed part way may have left fewer elements than the last index counts.
    const int last = std::min(m_last, elementCount() - 1);
    if (m_current < last) {
        ++m_current;
        m_elements[static_cast<std::size_t>(m_current)]->show();
        setInterval(m_delays[static_cast<std::size_t>(m_current)]);
    } else {
        m_current = 0;
        for (int i = 1; i <= last; ++i)
            m_elements[static_cast<std::size_t>(i)]->hide();
        setInterval(m_delays.front());
    }
}

} // namespace kalidon
