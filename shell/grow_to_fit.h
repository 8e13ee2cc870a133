#pragma once

class QWidget;

namespace kalidon {

// Grows a window whose controls are placed by hand until every label's and button's text
// fits its control: positions, sizes, pixel-sized fonts and pictures grow by one factor,
// so the window keeps its look at any font size. Does nothing where all fits already.
// Controls inside layouts are left to their layouts.
void GrowToFitText(QWidget &window);

} // namespace kalidon
