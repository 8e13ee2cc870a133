/*
 * Builds the notes controller for an organ window and wires it both ways: the window's notes,
 * chart and skin signals drive the controller, and the controller's focus and open-state signals
 * drive the window. The caller owns the result.
 */
#include "organ/organ_notes.h"

#include "organ/organ_window.h"
#include "organ/play_along_controller.h"

namespace kalidon {

std::unique_ptr<NotesController> ConnectNotes(OrganWindow &organ)
{
    auto notes = std::make_unique<NotesController>(organ.notesHost());
    NotesController *n = notes.get();
    QObject::connect(
            &organ, &OrganWindow::notesRequested, n, &NotesController::onNotesButtonClicked);
    QObject::connect(
            &organ, &OrganWindow::chartRequested, n, &NotesController::onChartButtonClicked);
    QObject::connect(
            &organ, &OrganWindow::boardPictureChanged, n, &NotesController::setBoardPicture);
    QObject::connect(n, &NotesController::organFocusWanted, &organ, &OrganWindow::focusBack);
    QObject::connect(n, &NotesController::boardOpenChanged, &organ, &OrganWindow::showNotesOpen);
    // Goes with the board's controller, while the organ is still there.
    new PlayAlongController(organ.controller(), *n, n);
    const QPixmap board = organ.currentBoardPicture();
    // A null picture is skipped, so the board keeps the picture it was built with.
    if (!board.isNull())
        n->setBoardPicture(board);
    return notes;
}

} // namespace kalidon
