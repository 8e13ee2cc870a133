#include "outline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kalidon::artwork {

namespace {

// Height of the cabinet's top edge over the pixel column centred at xc.
double TopEdge(double xc, double sweepWidth)
{
    double edge = Outline::top;
    const double r = Outline::cornerRadius;
    const double cornerEnd = Outline::margin + r;
    if (xc < cornerEnd) {
        const double dx = cornerEnd - xc;
        edge += r - std::sqrt(std::max(0.0, r * r - dx * dx));
    }
    const double sweepStart = Outline::width - Outline::margin - sweepWidth;
    if (xc > sweepStart) {
        const double u = (xc - sweepStart) / sweepWidth;
        edge += Outline::sweepDepth * (1 - std::sqrt(std::max(0.0, 1 - u * u)));
    }
    return edge;
}

bool Hole(int x, int y, double sweepWidth)
{
    if (y < Outline::top || x < Outline::margin || x >= Outline::width - Outline::margin)
        return true;
    return y + 0.5 < TopEdge(x + 0.5, sweepWidth);
}

int CountHoles(double sweepWidth)
{
    int count = 0;
    for (int y = 0; y < Outline::height; ++y) {
        for (int x = 0; x < Outline::width; ++x)
            count += Hole(x, y, sweepWidth) ? 1 : 0;
    }
    return count;
}

// Smallest sweep width whose count passes the target (or reaches it, when inclusive).
double Boundary(bool inclusive)
{
    double lo = 100;
    double hi = 220;
    while (hi - lo > 1e-9) {
        const double mid = (lo + hi) / 2;
        const int count = CountHoles(mid);
        if (inclusive ? count < Outline::keyPixels : count <= Outline::keyPixels)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

} // namespace

Outline::Outline()
{
    // A wider sweep only ever cuts more, so the widths giving the exact count form one
    // interval; taking its middle keeps the result clear of rounding at either end.
    sweepWidth_ = (Boundary(true) + Boundary(false)) / 2;
    if (CountHoles(sweepWidth_) != keyPixels)
        throw std::runtime_error("no sweep width gives the exact outline count");
}

bool Outline::isHole(int x, int y) const
{
    return Hole(x, y, sweepWidth_);
}

int Outline::holeCount() const
{
    return CountHoles(sweepWidth_);
}

QPainterPath Outline::cabinetPath(double inset) const
{
    QPainterPath path = rimPath(inset, height, height);
    path.closeSubpath();
    return path;
}

QPainterPath Outline::rimPath(double inset, double leftBottom, double rightBottom) const
{
    const double l = left() + inset;
    const double r = right() - inset;
    const double t = top + inset;
    const double radius = std::max(0.0, cornerRadius - inset);
    const double sw = std::max(0.0, sweepWidth_ - inset);
    const double sd = std::max(0.0, sweepDepth - inset);
    QPainterPath path;
    path.moveTo(l, leftBottom);
    path.lineTo(l, t + radius);
    path.arcTo(l, t, 2 * radius, 2 * radius, 180, -90);
    path.lineTo(r - sw, t);
    path.arcTo(r - 2 * sw, t, 2 * sw, 2 * sd, 90, -90);
    path.lineTo(r, rightBottom);
    return path;
}

} // namespace kalidon::artwork
