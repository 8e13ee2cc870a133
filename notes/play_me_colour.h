#pragma once

#include <QColor>

namespace kalidon {

// What play-along waits for, on the organ's key and on the board's letters alike: a colour no
// other part of the organ wears.
inline const QColor playMeColour(235, 0, 235);

} // namespace kalidon
