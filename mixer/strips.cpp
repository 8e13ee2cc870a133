/*
 * Two pointer-driven strips send channel-0 messages through the shared ChannelMessages. The key
 * strip turns the pointer's row into a note and keeps lastNote_ and sounding_, so a note sounds
 * while the pointer rests on it and gets a note-off when the pointer moves to another note,
 * leaves, or the strip is destroyed. The bender turns the row into a pitch bend on every move and
 * keeps a marker line in its own canvas, which paintEvent copies to the screen. Both react to
 * moves without a button held, because mouse tracking is on for them.
 */
#include "mixer/strips.h"

#include "mixer/mixer_names.h"
#include "mixer/strip_scales.h"
#include "shell/picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace kalidon {

namespace {
// The strips' own pointers; Qt's where the picture is missing.
QCursor stripCursor(const char *picture, QPoint hotSpot, Qt::CursorShape fallback)
{
    const QPixmap pixmap(QString::fromLatin1(picture));
    return pixmap.isNull() ? QCursor(fallback) : QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

void setFlatBorder(QFrame &frame)
{
    frame.setFrameShape(QFrame::Box);
    frame.setLineWidth(1);
    // Without tracking, move events would arrive only while a button is held, and the strips could
    // not play or bend on hover.
    frame.setMouseTracking(true);
}
} // namespace

KeyStrip::KeyStrip(midi::ChannelMessages &cmd, std::function<int()> volume, QWidget *parent)
    : QFrame(parent),
      cmd_(cmd),
      volume_(std::move(volume)),
      picture_(ShippedImage(QStringLiteral(":/kalidon/mixer/strip.png")))
{
    setObjectName(mixer_names::keyStrip);
    setFlatBorder(*this);
    setCursor(stripCursor(":/kalidon/mixer/strip_cursor.png", {29, 15}, Qt::PointingHandCursor));
}

KeyStrip::~KeyStrip()
{
    // A note still sounding gets its note-off before the strip goes away.
    stop();
}

std::optional<int> KeyStrip::noteUnder(QPoint pos) const
{
    const QRect inside = contentsRect();
    // The one-pixel border lies outside the contents rect, so a pointer on it picks no note.
    if (!inside.contains(pos))
        return std::nullopt;
    return stripNoteAt(pos.y() - inside.top());
}

void KeyStrip::stop()
{
    if (sounding_ && lastNote_)
        cmd_.noteOff(0, *lastNote_);
    sounding_ = false;
}

void KeyStrip::mousePressEvent(QMouseEvent *event)
{
    const auto note = noteUnder(event->position().toPoint());
    if (!note)
        return;
    // Pressing on the note that already sounds sends no note-off first, so that note is struck
    // again.
    if (lastNote_ != note)
        stop();
    cmd_.noteOn(0, *note, volume_());
    lastNote_ = note;
    sounding_ = true;
}

void KeyStrip::mouseMoveEvent(QMouseEvent *event)
{
    const auto note = noteUnder(event->position().toPoint());
    if (note == lastNote_)
        return; // still the same note: it is not struck again
    // stop() turns off lastNote_, so it must run before lastNote_ is replaced; moving onto the
    // border leaves lastNote_ empty.
    stop();
    lastNote_ = note;
    if (!note)
        return;
    cmd_.noteOn(0, *note, volume_());
    sounding_ = true;
}

void KeyStrip::mouseReleaseEvent(QMouseEvent *event)
{
    const auto note = noteUnder(event->position().toPoint());
    if (!note)
        return;
    // The note-off goes to the note under the pointer; lastNote_ stays, so moving on within that
    // note does not strike it again.
    cmd_.noteOff(0, *note);
    if (note == lastNote_)
        sounding_ = false;
}

void KeyStrip::leaveEvent(QEvent *event)
{
    stop();
    // Forgetting the note lets a pointer that comes back onto the same note strike it afresh.
    lastNote_.reset();
    QFrame::leaveEvent(event);
}

void KeyStrip::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect inside = contentsRect();
    p.fillRect(inside, QColor(230, 225, 210));
    p.drawImage(inside.topLeft(), picture_);
    // The painter ends before the base class paints the border with its own painter on the same
    // widget.
    p.end();
    QFrame::paintEvent(event);
}

BenderStrip::BenderStrip(midi::ChannelMessages &cmd, QWidget *parent) : QFrame(parent), cmd_(cmd)
{
    setObjectName(mixer_names::bender);
    setFlatBorder(*this);
    setCursor(stripCursor(":/kalidon/mixer/bender_cursor.png", {15, 15}, Qt::SizeVerCursor));
    canvas_ = QImage(39, benderInsideHeight, QImage::Format_RGB32);
    canvas_.fill(QColor(120, 110, 100));
    QPainter p(&canvas_);
    p.drawImage(0, 0, QImage(QStringLiteral(":/kalidon/mixer/bender.png")));
}

void BenderStrip::xorLine(int y)
{
    if (y < 0 || y >= canvas_.height())
        return;
    // Format_RGB32 stores each pixel as one QRgb, so the row is walked as an array; XOR with
    // 0x00FF0000 flips only red, e.g. red 120 becomes 135, and a second pass brings back 120.
    auto *row = reinterpret_cast<QRgb *>(canvas_.scanLine(y));
    for (int x = 0; x < canvas_.width(); ++x)
        row[x] ^= 0x00FF0000u;
}

void BenderStrip::mouseMoveEvent(QMouseEvent *event)
{
    // Pointers above or below the drawing area count as on its top or bottom row.
    const int y = std::clamp(
            event->position().toPoint().y() - contentsRect().top(), 0, benderInsideHeight - 1);
    // Drawing again where the line was removes it; at the first move nothing was drawn there,
    // so a line stays at the top edge.
    xorLine(markerHeight_);
    cmd_.pitchBend(0, bendAt(y));
    xorLine(y);
    markerHeight_ = y;
    update();
}

void BenderStrip::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.drawImage(contentsRect().topLeft(), canvas_);
    p.end();
    QFrame::paintEvent(event);
}

} // namespace kalidon
