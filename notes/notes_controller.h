#pragma once

#include "notes/key_chart_window.h"
#include "notes/notes_board.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <functional>

class QWidget;

namespace kalidon {

// What the organ window lends the notes board and the chart.
struct NotesHost
{
    // The organ window: the board is placed from its position and follows it, and both
    // windows stay above it.
    QWidget *organ = nullptr;
    // The board picture of the current skin; a null picture keeps the board's own.
    std::function<QPixmap()> boardPicture;
    BoardServices board;
    ChartServices chart;
};

// Opens and closes the notes board from the organ's notes button, keeps it in its place
// above the organ, and opens the key chart.
class NotesController : public QObject
{
    Q_OBJECT

public:
    explicit NotesController(NotesHost host, QObject *parent = nullptr);
    ~NotesController() override;

    // While the board is open through the notes button.
    bool isBoardOpen() const { return boardOpen_; }

    NotesBoard *board() const { return board_; }

    KeyChartWindow *chart() const { return chart_; }

    void onNotesButtonClicked(); // open or close the board
    void onChartButtonClicked(); // open the chart or bring it forward

    // A skin change: gives the board its new picture, creating the board (hidden, with
    // the default notes read) when there is none yet.
    void setBoardPicture(const QPixmap &picture);
    // Board top = organ top - 2000 twips, board left = organ left + 3200 twips, kept inside
    // the available area of the organ's screen.
    void placeBoard();

signals:
    // The board opened or closed: the notes button's caption says which it will do next,
    // and the chart button shows only while the board is open.
    void boardOpenChanged(bool open);
    // The board opened or closed, or asked for it itself: the organ takes the keyboard back,
    // so typing plays again.
    void organFocusWanted();
    // The board's play-along and listen buttons, and its text changing.
    void playAlongRequested();
    void listenRequested();
    void boardNotesChanged();

protected:
    // Follows the organ window: moves with it, hides with it and comes back with it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NotesBoard &ensureBoard();

    NotesHost host_;
    // The organ may go first at shut-down; its board and chart go with it.
    QPointer<QWidget> organ_;
    QPointer<NotesBoard> board_;
    QPointer<KeyChartWindow> chart_;
    bool boardOpen_ = false;
};

} // namespace kalidon
