#pragma once

#include <vector>

class QWidget;

namespace kalidon {

// One place of the minimise slide, in twips.
struct SlidePlace
{
    int top = 0;
    int left = 0;
    friend bool operator==(const SlidePlace &, const SlidePlace &) = default;
};

// Where a window whose top stands at startTop (twips) passes on its way out: down and to
// the right, 600 twips a pass, until the slide variable passes 4000. A window lower than
// that does not move.
std::vector<SlidePlace> MinimiseSlide(int startTop);

// Moves the window through its slide, painting it at each place so the movement is seen.
void SlideAway(QWidget &window);

} // namespace kalidon
