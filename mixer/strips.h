#pragma once

#include "midi/channel_messages.h"

#include <QFrame>
#include <QImage>

#include <functional>
#include <optional>

namespace kalidon {

// The narrow key strip: the pointer's height picks the note on channel 0, with or without a
// button held. A note stops when the pointer moves to another note or leaves the strip.
class KeyStrip : public QFrame
{
    Q_OBJECT

public:
    KeyStrip(midi::ChannelMessages &cmd, std::function<int()> volume, QWidget *parent);
    ~KeyStrip() override;

    // The note sounding because the pointer rests on it, if any.
    std::optional<int> soundingNote() const { return sounding_ ? lastNote_ : std::nullopt; }

    // Forget the note without a note-off (everything was silenced already).
    void forgetNote() { sounding_ = false; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::optional<int> noteUnder(QPoint pos) const;
    void stop();

    midi::ChannelMessages &cmd_;
    std::function<int()> volume_;
    QImage picture_;
    std::optional<int> lastNote_;
    bool sounding_ = false;
};

// The bender: the pointer's height bends channel 0 down, most at the top. A red line drawn
// by XOR marks the last height.
class BenderStrip : public QFrame
{
    Q_OBJECT

public:
    BenderStrip(midi::ChannelMessages &cmd, QWidget *parent);

    // Where the marker line was last drawn, in pixels below the drawing area's top.
    int markerHeight() const { return markerHeight_; }

    // The drawing area as shown, marker lines included.
    const QImage &canvas() const { return canvas_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void xorLine(int y);

    midi::ChannelMessages &cmd_;
    QImage canvas_;
    int markerHeight_ = 0;
};

} // namespace kalidon
