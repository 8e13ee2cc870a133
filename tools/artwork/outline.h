#pragma once

#include <QPainterPath>

namespace kalidon::artwork {

// The window outline every skin shares. Skins differ only in what they paint inside it,
// so the region the shell cuts from any of them is the same.
//
// The cabinet stands between side margins with its lid a few rows below the window top.
// The left end has a small rounded corner that keeps clear of the slider captions; the
// right end sweeps down in a quarter ellipse to the top of the skin selector strip.
class Outline
{
public:
    static constexpr int width = 719;
    static constexpr int height = 249;
    // Pixels of the key colour the finished picture must hold, no more, no fewer.
    static constexpr int keyPixels = 8226;
    // Empty columns at both ends of every row, and empty rows above the cabinet.
    static constexpr int margin = 4;
    static constexpr int top = 4;
    static constexpr double cornerRadius = 28;
    static constexpr double sweepDepth = 96;

    // Picks the sweep width that makes the hole count come out exact.
    Outline();

    bool isHole(int x, int y) const;
    int holeCount() const;

    double sweepWidth() const { return sweepWidth_; }

    double left() const { return margin; }

    double right() const { return width - margin; }

    // The cabinet silhouette as a smooth path, for antialiased painting under the mask;
    // inset shrinks it evenly, for trim lines that follow the edge.
    QPainterPath cabinetPath(double inset = 0) const;
    // The left side, top and right side of the cabinet, inset evenly, as an open path
    // from (left, leftBottom) to (right, rightBottom).
    QPainterPath rimPath(double inset, double leftBottom, double rightBottom) const;

private:
    double sweepWidth_ = 0;
};

} // namespace kalidon::artwork
