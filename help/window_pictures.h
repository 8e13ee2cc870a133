#pragma once

#include "help/help_window.h"

namespace kalidon {

class OrganWindow;
class MixerWindow;
class NotesBoard;

// Pictures of the program's windows as they look now, each with its hot spots over the
// controls they explain, found by the controls' names.
HelpPicture OrganPicture(OrganWindow &organ);
// No board: no picture.
HelpPicture NotesBoardPicture(NotesBoard *board);
// No mixer: its background picture, without hot spots.
HelpPicture MixerPicture(MixerWindow *mixer);

HelpPictures WindowPictures(OrganWindow &organ, NotesBoard *board, MixerWindow *mixer);

} // namespace kalidon
