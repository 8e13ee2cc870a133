#include "shell/minimise_slide.h"

#include "common/twips.h"

#include <QWidget>

namespace kalidon {

namespace {
constexpr int slideEnd = 4000;
constexpr int slidePass = 100 + 500;

// A pixel stands for 15 twips; the slide counts from the first of them, so a window placed
// at a top given in twips slides as from that top.
constexpr int firstTwipsOf(int pixel)
{
    return pixel * twipsPerPixel - twipsPerPixel / 2;
}

static_assert(px(firstTwipsOf(px(2200))) == px(2200) && firstTwipsOf(px(2200)) <= 2200);
} // namespace

std::vector<SlidePlace> MinimiseSlide(int startTop)
{
    std::vector<SlidePlace> places;
    for (int i = startTop; i <= slideEnd; i += slidePass)
        places.push_back({i + startTop, i});
    return places;
}

void SlideAway(QWidget &window)
{
    const int startTop = firstTwipsOf(window.pos().y());
    for (const SlidePlace &place : MinimiseSlide(startTop)) {
        window.move(px(place.left), px(place.top));
        window.repaint();
    }
}

} // namespace kalidon
