#pragma once

#include <QByteArray>
#include <QSize>

#include <array>

class QSettings;

namespace kalidon {

// The size of every Kalidon window, in percent of its own pixels, as the advanced options
// offer it: bigger targets for small hands and touch screens on an ordinary screen.
inline constexpr std::array<int, 3> displaySizes{100, 150, 200};

// What must fit on the screen at a size: the organ, with the notes board above it.
inline constexpr QSize organFootprint(719, 249 + 133);

// The saved size ("display/size"); anything but one of displaySizes is 100.
int LoadDisplaySize(QSettings &settings);
void SaveDisplaySize(QSettings &settings, int percent);

// The QT_SCALE_FACTOR that shows Kalidon at percent, where the user set userFactor there
// (empty: not set). A factor the user set is the screen's own and the size multiplies it; one
// Qt cannot read counts as none, as Qt counts it. Empty: nothing to set.
QByteArray ScaleFactorFor(int percent, const QByteArray &userFactor);

// The largest size up to wanted at which organFootprint fits on a screen that offers
// available (in logical pixels) while size applied is in effect; 100 when none bigger does.
int FittingDisplaySize(int wanted, int applied, const QSize &available);

} // namespace kalidon
