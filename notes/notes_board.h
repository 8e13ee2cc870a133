#pragma once

#include "shell/links.h"
#include "shell/message_box.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kalidon {

class IconButton;
class NotesTextBox;
struct NotesText;
class FileDialogs;
struct DialogSettings;

// Where the board sends people for more notes files.
inline constexpr const char *notesPageUrl = webAddresses.notesPage;

// What the notes board needs from the program around it.
struct BoardServices
{
    // The centred open and save dialogs, shared with the recording commands.
    FileDialogs *dialogs = nullptr;
    // Where the dialogs start.
    QString programFolder;
    std::function<bool(const QUrl &)> openUrl;
    // Answers to a command the user gave: the user reads them before going on.
    ShowMessage showMessage;
    // About the default notes file, told when the board first shows: it must wait for
    // nobody, since the board is read while the program starts.
    ShowMessage showNotice;
};

// The notes board: a free text of melodies written in the organ's key letters, read from
// and saved to notes files, locked against typing while the user plays.
class NotesBoard : public QWidget
{
    Q_OBJECT

public:
    // Builds the board and reads the default notes file from the program folder. Unset
    // openUrl, showMessage and showNotice get the real ones.
    explicit NotesBoard(BoardServices services, QWidget *parent = nullptr);

    // The skin's board picture; the outline taken at load stays.
    void setBackgroundPicture(const QPixmap &picture);

    const QPixmap &backgroundPicture() const { return background_; }

    // The outline cut from the design picture when the board loaded.
    const QRegion &outline() const { return outline_; }

    // The board's text, lines separated by '\n'.
    QString notesText() const;
    bool isLocked() const;

    void onLoadClicked(); // load a notes file
    void onSaveClicked(); // save the board as a notes file
    void onWebClicked(); // the notes page on the web
    void onLockClicked();
    void onUnlockClicked();
    void onClearClicked(); // only while unlocked

    // The text line the cursor is on, counted as the notes file counts its lines.
    int cursorLine() const;
    // While play-along runs the text is locked, so letters play the organ; the lock the user
    // had comes back after it. The play-along button shows it runs.
    void setPlayingAlong(bool on);

    bool isPlayingAlong() const { return playingAlong_; }

    // "האזן" shows red while the line is played to be heard.
    void setListening(bool on);

    // Marks the letters of the step that waits (line and column as in notesText()) and
    // brings them into view; a negative line takes the mark away.
    void markStep(int line, qsizetype column, qsizetype length);
    // The small note on the board that says how a line went; an empty text hides it.
    void showPlayNote(const QString &text);
    QString playNote() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

signals:
    // A file was read or the board locked: the organ takes the keyboard, so typing plays.
    void organFocusWanted();
    // "נגן איתי": play-along starts, or ends when it runs.
    void playAlongClicked();
    // "האזן": the line is played to be heard first.
    void listenClicked();
    // The text changed: typed, cleared or read from a file.
    void notesChanged();

private:
    // The notes files' filter and the program folder to start in, under the given title.
    DialogSettings dialogSettings(const QString &title) const;
    void buildControls();
    void loadDefaultNotes();
    void setNotes(const NotesText &notes);
    void lock();

    BoardServices services_;
    QPixmap background_;
    QRegion outline_;
    // Whether a save ends the last line with a line end: as the file last read did, so an
    // unchanged text is saved byte for byte; a board that read no file ends it.
    bool finalLineEnd_ = true;
    // What was wrong with the default notes file, until the board shows and tells it.
    QString pendingNotice_;
    NotesTextBox *text_ = nullptr;
    QLabel *fileNameLabel_ = nullptr;
    QPushButton *loadButton_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    QPushButton *webButton_ = nullptr;
    IconButton *lockIcon_ = nullptr;
    IconButton *unlockIcon_ = nullptr;
    IconButton *clearIcon_ = nullptr;
    QPushButton *playAlongButton_ = nullptr;
    QPushButton *listenButton_ = nullptr;
    QLabel *playNote_ = nullptr;
    bool playingAlong_ = false;
    bool lockedBeforePlaying_ = false;
};

} // namespace kalidon
