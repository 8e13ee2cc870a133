#include "notes/notes_controller.h"

#include "common/twips.h"
#include "shell/screen_place.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>

namespace kalidon {

NotesController::NotesController(NotesHost host, QObject *parent)
    : QObject(parent),
      host_(std::move(host)),
      organ_(host_.organ)
{
    if (organ_)
        organ_->installEventFilter(this);
}

NotesController::~NotesController()
{
    if (organ_)
        organ_->removeEventFilter(this);
    delete board_;
}

NotesBoard &NotesController::ensureBoard()
{
    if (!board_) {
        board_ = new NotesBoard(host_.board, organ_);
        board_->installEventFilter(this);
        connect(board_, &NotesBoard::organFocusWanted, this, &NotesController::organFocusWanted);
        connect(board_, &NotesBoard::playAlongClicked, this, &NotesController::playAlongRequested);
        connect(board_, &NotesBoard::listenClicked, this, &NotesController::listenRequested);
        connect(board_, &NotesBoard::notesChanged, this, &NotesController::boardNotesChanged);
    }
    return *board_;
}

void NotesController::setBoardPicture(const QPixmap &picture)
{
    ensureBoard().setBackgroundPicture(picture);
}

void NotesController::onNotesButtonClicked()
{
    setBoardPicture(host_.boardPicture ? host_.boardPicture() : QPixmap());
    if (!boardOpen_) {
        boardOpen_ = true;
        emit boardOpenChanged(true);
        placeBoard();
        board_->show();
    } else {
        // Unsaved text goes with the window; the next opening reads the default file again.
        delete board_;
        boardOpen_ = false;
        emit boardOpenChanged(false);
    }
    emit organFocusWanted();
}

void NotesController::onChartButtonClicked()
{
    if (chart_) {
        chart_->show();
        chart_->raise();
        chart_->activateWindow();
        return;
    }
    chart_ = new KeyChartWindow(host_.chart, organ_);
    // Centred on the organ's screen.
    const QScreen *screen = organ_ && organ_->screen() ? organ_->screen() : chart_->screen();
    if (screen) {
        const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                chart_->frameGeometry().size(), screen->availableGeometry());
        PlaceWindow(*chart_, centred.topLeft(), screen);
    }
    chart_->show();
    chart_->activateWindow();
}

void NotesController::placeBoard()
{
    if (!board_ || !organ_)
        return;
    // On the organ's screen, however near its edge the organ stands.
    PlaceWindow(*board_, organ_->pos() + QPoint(px(3200), px(-2000)), organ_->screen());
}

bool NotesController::eventFilter(QObject *watched, QEvent *event)
{
    // Closed from the window manager (Alt+F4): the same as the notes button, so its caption
    // and the chart button stay true. Not from inside the board's own close event, though.
    // The event type comes first: while the board is being destroyed it still gets events,
    // and comparing with board_ then casts an object that is no NotesBoard any more.
    if (event->type() == QEvent::Close && boardOpen_ && watched == board_) {
        event->ignore();
        QMetaObject::invokeMethod(
                this,
                [this] {
                    if (boardOpen_)
                        onNotesButtonClicked();
                },
                Qt::QueuedConnection);
        return true;
    }
    if (watched == organ_ && board_ && boardOpen_) {
        switch (event->type()) {
        case QEvent::Move:
            placeBoard();
            break;
        case QEvent::Hide:
            board_->hide();
            break;
        case QEvent::Show:
            placeBoard();
            board_->show();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kalidon
