#pragma once

#include "help/help_window.h"

namespace kalidon {

class OrganWindow;
class MixerWindow;

// Pictures of the program's windows as they look now, each with its hot spots over the
// controls they explain, found by the controls' names.
HelpPicture OrganPicture(OrganWindow &organ);
HelpPicture NotesBoardPicture(OrganWindow &organ);
// No mixer: its background picture, without hot spots.
HelpPicture MixerPicture(MixerWindow *mixer);

HelpPictures WindowPictures(OrganWindow &organ, MixerWindow *mixer);

} // namespace kalidon
