#pragma once

#include "notes/notes_controller.h"

#include <memory>

namespace kalidon {

class OrganWindow;

// The notes board and the key chart over the organ window: built on what the window lends,
// and listening to its notes and chart buttons and its skin changes, with play-along between
// the board and the organ (a PlayAlongController, the result's child). The board is made at
// once, hidden, with the current skin's picture. Keep the result while the window lives.
std::unique_ptr<NotesController> ConnectNotes(OrganWindow &organ);

} // namespace kalidon
