#pragma once

#include "paint.h"

#include <QImage>
#include <QPainterPath>

namespace kalidon::artwork {

// The notes board's outline: a music-desk plaque with a name tab on top, a ledge the
// sheet rests on, and a short stem whose foot stands on the organ's lid below.
class BoardOutline
{
public:
    static constexpr int width = 283;
    static constexpr int height = 142;

    BoardOutline();

    // The plaque and its name tab, shrunk evenly by inset, for trim that follows the edge.
    static QPainterPath plaquePath(double inset = 0);

    const QPainterPath &path() const { return path_; }

    // A pixel whose centre lies outside the outline is cut away.
    bool isHole(int x, int y) const;
    int holeCount() const;

private:
    QPainterPath path_;
};

// Paints the whole board picture for a skin at scale (1 or 2); holes are left for the
// caller to stamp.
QImage PaintBoard(const BoardOutline &outline, const Skin &skin, int scale);

} // namespace kalidon::artwork
