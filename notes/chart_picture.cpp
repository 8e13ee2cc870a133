/*
 * Draws the key chart with a QPainter in a 400 by 119 area: a navy background, twelve drum pads,
 * the white keys and then the black keys from keyLetters, two bars naming the computer keyboard's
 * letter rows, and a legend. The white keys' left edges are kept by key index, so the black keys
 * and the row split are placed from them. The painter's state is saved and restored, so a scale
 * the caller set, as for a PDF page, applies throughout.
 */
#include "notes/chart_picture.h"

#include "common/key_table.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace kalidon {

namespace {

constexpr int whiteWidth = 16;
constexpr int whiteCount = 22;
// 22 keys of 16 pixels take 352 of the 400, so the row starts at 24 and ends at 376.
constexpr int keysLeft = (chartPictureSize.width() - whiteWidth * whiteCount) / 2;
constexpr int keysTop = 22;
constexpr int whiteHeight = 66;
constexpr int blackWidth = 10;
constexpr int blackHeight = 40;
constexpr int upperRowFirst = 41; // Q starts the upper letter row of the computer keyboard

const QColor navy(0, 0, 128);
const QColor gold(255, 222, 130);
const QColor hint(255, 230, 0);

QFont ChartFont(int pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Hebrew reads from the right; key captions such as "[" must never be mirrored.
void DrawHebrew(QPainter &p, const QRectF &box, int flags, const QString &text)
{
    p.setLayoutDirection(Qt::RightToLeft);
    p.drawText(box, flags, text);
}

void DrawCaption(QPainter &p, const QRectF &box, QChar caption)
{
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, QString(caption));
}

QString SolfegeName(int index)
{
    static const std::array<const char16_t *, 12> names{u"דו", nullptr, u"רה", nullptr, u"מי",
            u"פה", nullptr, u"סול", nullptr, u"לה", nullptr, u"סי"};
    // Gives an empty string at the five black-key positions, where the table holds null; index 12
    // gives the same name as 0.
    const char16_t *name = names[static_cast<std::size_t>(index % 12)];
    return name ? QString::fromUtf16(name) : QString();
}

void PaintWhiteKey(QPainter &p, const QRectF &r, const KeyLetter &key)
{
    QPainterPath path;
    // The path reaches 3 pixels above the key and is clipped at its top, so only the bottom
    // corners are rounded.
    path.addRoundedRect(r.adjusted(0, -3, 0, 0), 2.5, 2.5);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, QColor(236, 233, 224));
    face.setColorAt(0.8, QColor(255, 254, 248));
    face.setColorAt(1, QColor(214, 209, 196));
    p.save();
    p.setClipRect(r);
    p.fillPath(path, face);
    p.setPen(QPen(QColor(40, 40, 80), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();

    p.setPen(QColor(120, 120, 150));
    p.setFont(ChartFont(8, false));
    // The name sits 41 pixels down, just below the 40-pixel black keys, so they do not cover it.
    DrawHebrew(p, QRectF(r.left(), r.top() + 41, r.width(), 10), Qt::AlignHCenter | Qt::AlignTop,
            SolfegeName(key.index));
    p.setPen(navy);
    p.setFont(ChartFont(12));
    DrawCaption(p, r.adjusted(0, 0, 0, -3), QChar(key.caption));
}

void PaintBlackKey(QPainter &p, const QRectF &r, const KeyLetter &key)
{
    QPainterPath path;
    path.addRoundedRect(r.adjusted(0, -3, 0, 0), 2, 2);
    QLinearGradient face(r.topLeft(), r.topRight());
    face.setColorAt(0, QColor(16, 16, 22));
    face.setColorAt(0.5, QColor(64, 64, 76));
    face.setColorAt(1, QColor(14, 14, 20));
    p.save();
    // The clip is one pixel wider each side and one lower, so the outline, which straddles the
    // edge, is not cut off.
    p.setClipRect(r.adjusted(-1, 0, 1, 1));
    p.fillPath(path, face);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();

    p.setPen(Qt::white);
    p.setFont(ChartFont(10));
    DrawCaption(p, r.adjusted(0, 0, 0, -3), QChar(key.caption));
    if (key.computerKey != key.caption) {
        // Played with another key than its caption says: show that key in yellow above.
        p.setPen(hint);
        // The box runs 2 pixels past each side of the key, and a minus sign gets a larger font
        // than other letters.
        p.setFont(ChartFont(key.computerKey == u'-' ? 12 : 10));
        DrawCaption(p, QRectF(r.left() - 2, r.top(), r.width() + 4, 22), QChar(key.computerKey));
    }
}

void PaintRowBar(QPainter &p, const QRectF &r, const QString &text, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::white);
    p.setFont(ChartFont(8));
    DrawHebrew(p, r, Qt::AlignCenter, text);
}

void PaintDrums(QPainter &p)
{
    constexpr int padWidth = 19;
    constexpr int gap = 2;
    constexpr int padsLeft = 6;
    for (int i = 0; i < 12; ++i) {
        const QRectF pad(padsLeft + i * (padWidth + gap), 4, padWidth, 13);
        p.setPen(QPen(QColor(30, 30, 60), 1));
        p.setBrush(QColor(192, 192, 255));
        p.drawRoundedRect(pad, 3, 3);
        p.setPen(navy);
        p.setFont(ChartFont(8));
        p.setLayoutDirection(Qt::LeftToRight);
        p.drawText(pad, Qt::AlignCenter, QStringLiteral("F%1").arg(i + 1));
    }
    p.setPen(gold);
    p.setFont(ChartFont(10));
    const qreal end = padsLeft + 12 * (padWidth + gap);
    // With right-to-left layout AlignLeft would mean right; AlignAbsolute keeps the word on the
    // left, just past the last pad, which ends at 256.
    DrawHebrew(p, QRectF(end + 4, 3, 40, 15), Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter,
            QStringLiteral("תופים"));
}

} // namespace

void PaintChart(QPainter &p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRect(QPoint(), chartPictureSize), navy);

    PaintDrums(p);
    p.setPen(gold);
    p.setFont(ChartFont(11));
    DrawHebrew(p, QRectF(302, 3, 92, 15), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter,
            QStringLiteral("תרשים תוים"));

    // White keys first, so the black ones lie over them.
    std::array<qreal, lastLetteredKey + 1> whiteLeft{};
    int whites = 0;
    for (const KeyLetter &key : keyLetters) {
        if (IsBlackKeyIndex(key.index))
            continue;
        // Left edges step by 16 from 24, e.g. the third white key starts at 56; each is drawn half
        // a pixel in and one pixel narrower, leaving a gap between neighbours.
        const qreal left = keysLeft + whites * whiteWidth;
        whiteLeft[static_cast<std::size_t>(key.index)] = left;
        PaintWhiteKey(p, QRectF(left + 0.5, keysTop, whiteWidth - 1, whiteHeight), key);
        ++whites;
    }
    for (const KeyLetter &key : keyLetters) {
        if (!IsBlackKeyIndex(key.index))
            continue;
        // A black key sits on the line after the white key below it.
        const qreal line = whiteLeft[static_cast<std::size_t>(key.index - 1)] + whiteWidth;
        // Centred on that line: after a white key at 24 the line is at 40 and the black key spans
        // 35 to 45.
        PaintBlackKey(p, QRectF(line - blackWidth / 2.0, keysTop, blackWidth, blackHeight), key);
    }

    // Which letter row of the computer keyboard plays which part.
    const qreal split = whiteLeft[upperRowFirst];
    // 22 + 66 + 3 gives 91, so the 10-pixel bars end at 101, where the legend rows begin.
    const qreal barTop = keysTop + whiteHeight + 3;
    PaintRowBar(p, QRectF(keysLeft + 1, barTop, split - keysLeft - 2, 10),
            QStringLiteral("השורה התחתונה: Z עד /"), QColor(40, 90, 200));
    PaintRowBar(p, QRectF(split + 1, barTop, keysLeft + whiteCount * whiteWidth - split - 2, 10),
            QStringLiteral("השורה העליונה: Q עד ]"), QColor(150, 40, 150));

    // The legend for the yellow letters, right of the buttons.
    p.setPen(Qt::NoPen);
    p.setBrush(hint);
    p.drawRoundedRect(QRectF(385, 105, 8, 8), 2, 2);
    p.setPen(QColor(220, 220, 255));
    p.setFont(ChartFont(8, false));
    // The box ends at 382 and is right-aligned, so the text stops just left of the swatch at 385.
    DrawHebrew(p, QRectF(286, 101, 96, 16), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter,
            QStringLiteral("צהוב: המקש להקשה"));
    DrawHebrew(p, QRectF(6, 101, 118, 16), Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter,
            QStringLiteral("רווח: פתיחת לוח התוים"));
    p.restore();
}

} // namespace kalidon
