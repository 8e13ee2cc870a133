// The organ window's demonstration tunes.
#include "organ/keyboard.h"

namespace kalidon {

void keyboard::TuneButton_Click(int tune)
{
    focusBack();
    controller_.startTune(tune);
}

void keyboard::Timer6_Timer()
{
    controller_.tuneWatchTick();
}

} // namespace kalidon
