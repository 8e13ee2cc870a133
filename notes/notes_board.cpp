#include "notes/notes_board.h"

#include "common/shown_path.h"
#include "common/twips.h"
#include "notes/board_pictures.h"
#include "notes/icon_button.h"
#include "notes/long_lines.h"
#include "notes/notes_board_names.h"
#include "notes/notes_file.h"
#include "notes/play_me_colour.h"
#include "shell/file_dialogs.h"
#include "shell/problem_text.h"
#include "shell/region.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace kalidon {

namespace {

const QString noNotes = QStringLiteral("אין תווים");
const QString notesFilter = QStringLiteral("קובץ תוים - קלידון (*.tav)");

// A plain face with Hebrew: at this size its Latin capitals and punctuation, the notes
// themselves, read best.
QFont BoardFont(int pixelSize)
{
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Miriam CLM")});
    f.setPixelSize(pixelSize);
    f.setBold(true);
    return f;
}

// Long file names end in "…" instead of running off the label.
class FileNameLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QRect box = contentsRect().adjusted(2, 0, -2, 0);
        p.drawText(box, Qt::AlignCenter,
                fontMetrics().elidedText(text(), Qt::ElideMiddle, box.width()));
    }
};

// The board's buttons: a background of their own, the board's dark blue for text and frame.
QString ButtonStyle(QLatin1String background, QLatin1String text = QLatin1String("rgb(0,0,96)"))
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid rgb(0,0,96);"
                          " border-radius: 3px; padding: 0px; }"
                          "QPushButton:hover { border-color: rgb(255,255,255); }"
                          "QPushButton:pressed { background: rgb(160,160,235); }")
            .arg(background, text);
}

// A play-along button: red with white text while what it started runs, as the organ's buttons
// show what runs.
QString RunningButtonStyle(bool running)
{
    return running ? ButtonStyle(QLatin1String("rgb(255,0,0)"), QLatin1String("rgb(255,255,255)"))
                   : ButtonStyle(QLatin1String("rgb(192,192,255)"));
}

QPushButton *MakeButton(QWidget *parent,
        const char *name,
        const QString &caption,
        const QString &tip,
        const QRect &where,
        const char *background)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setGeometry(where);
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    QFont f = BoardFont(11);
    button->setFont(f);
    button->setStyleSheet(ButtonStyle(QLatin1String(background)));
    return button;
}

// A small note in the board's colours, over the lower part of the text; a click puts it away.
class PlayNote : public QLabel
{
public:
    explicit PlayNote(QWidget *parent) : QLabel(parent)
    {
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setLayoutDirection(Qt::RightToLeft);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("לחיצה מסתירה את ההודעה"));
        setStyleSheet(QStringLiteral(
                "QLabel { background: rgb(255,255,255); color: rgb(0,0,192);"
                " border: 1px solid rgb(0,0,96); border-radius: 4px; padding: 1px; }"));
        hide();
    }

protected:
    void mousePressEvent(QMouseEvent *) override { hide(); }
};

} // namespace

// The notes text box: shows over-long lines broken (see long_lines.h) and hands out the
// text as it is, on copying too.
class NotesTextBox : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

    // Raw text keeps no-break spaces, which Windows-1255 has and plain text would turn
    // into blanks.
    QString notesText() const { return JoinLongLines(document()->toRawText(), softBreak_); }

    void setNotesText(const QString &text)
    {
        softBreak_ = SoftBreakMarker(text);
        setPlainText(BreakLongLines(text, softBreak_));
    }

    // Where a line and column of notesText() stand in the box, whose over-long lines are
    // shown as several paragraphs.
    int positionOf(int line, qsizetype column) const
    {
        QTextBlock block = document()->firstBlock();
        for (int n = 0; n < line && block.isValid(); block = block.next()) {
            if (!endsInBreak(block))
                ++n;
        }
        while (block.isValid() && endsInBreak(block) && column >= block.length() - 2) {
            column -= block.length() - 2;
            block = block.next();
        }
        if (!block.isValid())
            return -1;
        return block.position() + static_cast<int>(std::min<qsizetype>(column, block.length() - 1));
    }

    int lineOf(int position) const
    {
        const QTextBlock at = document()->findBlock(position);
        int n = 0;
        for (QTextBlock block = document()->firstBlock(); block.isValid() && block != at;
                block = block.next()) {
            if (!endsInBreak(block))
                ++n;
        }
        return n;
    }

protected:
    QMimeData *createMimeDataFromSelection() const override
    {
        auto *data = new QMimeData;
        data->setText(JoinLongLines(textCursor().selectedText(), softBreak_));
        return data;
    }

private:
    bool endsInBreak(const QTextBlock &block) const
    {
        return !softBreak_.isNull() && block.text().endsWith(softBreak_);
    }

    QChar softBreak_;
};

namespace {

QString ChosenPath(const Selection &selection)
{
    // Several names joined after the folder name no file, and so read nothing.
    return selection.folder + selection.names.join(QString());
}

} // namespace

NotesBoard::NotesBoard(BoardServices services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      services_(std::move(services))
{
    setObjectName(QLatin1String(notes_board_names::window));
    // A helper window of the organ: closing the organ ends the program, whatever this one says.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("תוים - קלידון"));
    // The controls sit at fixed places on the picture; only the text reads right to left.
    setLayoutDirection(Qt::LeftToRight);
    setFixedSize(twipsRect(0, 0, 4275, 2160).size());
    // Opening the board must not take the keyboard away from the organ.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (!services_.openUrl)
        services_.openUrl = &QDesktopServices::openUrl;
    if (!services_.showMessage)
        services_.showMessage = &ShowMessageBox;
    if (!services_.showNotice)
        services_.showNotice = &ShowNoticeBox;

    const QImage design = BoardDesignPicture();
    background_ = BoardDesignPixmap();
    buildControls();

    outline_ = ShapeWindow(*this, design, boardKeyColour);
    loadDefaultNotes();
}

void NotesBoard::buildControls()
{
    text_ = new NotesTextBox(this);
    text_->setObjectName(QLatin1String(notes_board_names::text));
    text_->setGeometry(twipsRect(930, 330, 2350, 990));
    text_->setFont(BoardFont(11));
    text_->setLayoutDirection(Qt::RightToLeft);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines sit at the right like Hebrew text, but each line takes its direction from its
    // first letter: a line of notes such as "T Y U ]" must not be reordered or mirrored.
    QTextOption option = text_->document()->defaultTextOption();
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    text_->document()->setDefaultTextOption(option);
    text_->setStyleSheet(QStringLiteral(
            "QPlainTextEdit { background: rgb(192,192,255); color: rgb(0,0,192);"
            " border: 1px solid rgb(0,0,96); selection-background-color: rgb(0,0,192);"
            " selection-color: rgb(255,255,255); }"
            "QScrollBar:vertical { background: rgb(170,170,235); width: 9px; margin: 0px; }"
            "QScrollBar::handle:vertical { background: rgb(0,0,160); min-height: 12px; "
            "border-radius: 3px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));

    fileNameLabel_ = new FileNameLabel(QStringLiteral("Dvash.tav"), this);
    fileNameLabel_->setObjectName(QLatin1String(notes_board_names::fileNameLabel));
    fileNameLabel_->setGeometry(twipsRect(1680, 120, 855, 225));
    fileNameLabel_->setFont(BoardFont(9));
    // A style sheet, so that one set on the organ window cannot reach the label.
    fileNameLabel_->setStyleSheet(
            QStringLiteral("QLabel { background: rgb(192,192,255); color: rgb(0,0,192); }"));

    loadButton_ = MakeButton(this, notes_board_names::loadButton, QStringLiteral("טען"),
            QStringLiteral("טעינת קובץ תוים מהמחשב"), twipsRect(2600, 1380, 615, 255),
            "rgb(192,192,255)");
    saveButton_ = MakeButton(this, notes_board_names::saveButton, QStringLiteral("שמור"),
            QStringLiteral("שמירת קובץ תוים במחשב"), twipsRect(1080, 1380, 615, 255),
            "rgb(192,192,255)");
    webButton_ = MakeButton(this, notes_board_names::webButton, QStringLiteral("אינטרנט"),
            QStringLiteral("הורד עוד קבצי תוים מאתר האינטרנט של קלידון"),
            twipsRect(1770, 1380, 750, 255), "rgb(255,192,255)");
    connect(loadButton_, &QPushButton::clicked, this, &NotesBoard::onLoadClicked);
    connect(saveButton_, &QPushButton::clicked, this, &NotesBoard::onSaveClicked);
    connect(webButton_, &QPushButton::clicked, this, &NotesBoard::onWebClicked);

    const QString lockTip = QStringLiteral("נעילת תווים");
    unlockIcon_ = new IconButton(BoardIcon("unlock"), QStringLiteral("פתח"), this);
    unlockIcon_->setObjectName(QLatin1String(notes_board_names::unlockIcon));
    unlockIcon_->setGeometry(twipsRect(510, 360, 465, 510));
    unlockIcon_->setToolTip(lockTip);
    lockIcon_ = new IconButton(BoardIcon("lock"), QStringLiteral("נעל"), this);
    lockIcon_->setObjectName(QLatin1String(notes_board_names::lockIcon));
    lockIcon_->setGeometry(twipsRect(480, 360, 480, 480));
    lockIcon_->setToolTip(lockTip);
    clearIcon_ = new IconButton(BoardIcon("clear"), QStringLiteral("מחק"), this);
    clearIcon_->setObjectName(QLatin1String(notes_board_names::clearIcon));
    clearIcon_->setGeometry(twipsRect(3360, 240, 480, 480));
    clearIcon_->setToolTip(QStringLiteral("מחיקת תווים בלוח"));
    connect(lockIcon_, &IconButton::clicked, this, &NotesBoard::onLockClicked);
    connect(unlockIcon_, &IconButton::clicked, this, &NotesBoard::onUnlockClicked);
    connect(clearIcon_, &IconButton::clicked, this, &NotesBoard::onClearClicked);

    // The board opens showing the unlock icon while its text can still be typed in.
    lockIcon_->hide();
    unlockIcon_->show();

    // Play-along on the board's two sides, read from the right: play along, then listen.
    playAlongButton_ =
            MakeButton(this, notes_board_names::playAlongButton, QStringLiteral("נגן איתי"),
                    QStringLiteral("נגינה עם הלוח: הקליד הבא בשורה יואר בסגול, והקלידון יחכה לו. "
                                   "Esc או לחיצה נוספת מסיימים"),
                    twipsRect(3345, 960, 810, 255), "rgb(192,192,255)");
    listenButton_ = MakeButton(this, notes_board_names::listenButton, QStringLiteral("האזן"),
            QStringLiteral("הקלידון ינגן את השורה לאט, כדי לשמוע אותה לפני שמנגנים; "
                           "כל מקש עוצר"),
            twipsRect(135, 960, 780, 255), "rgb(192,192,255)");
    for (QPushButton *b : {playAlongButton_, listenButton_})
        b->setFont(BoardFont(10));
    connect(playAlongButton_, &QPushButton::clicked, this, &NotesBoard::playAlongClicked);
    connect(listenButton_, &QPushButton::clicked, this, &NotesBoard::listenClicked);
    connect(text_, &QPlainTextEdit::textChanged, this, &NotesBoard::notesChanged);
    playNote_ = new PlayNote(this);
    playNote_->setObjectName(QLatin1String(notes_board_names::playNote));
    playNote_->setGeometry(twipsRect(990, 780, 2190, 510));
    playNote_->setFont(BoardFont(9));

    setTabOrder(text_, loadButton_);
    setTabOrder(loadButton_, webButton_);
    setTabOrder(webButton_, saveButton_);
}

void NotesBoard::loadDefaultNotes()
{
    text_->clear();
    // Without a program folder there is no default notes file: never one of the working folder.
    if (services_.programFolder.isEmpty()) {
        fileNameLabel_->setText(noNotes);
        return;
    }
    const QString path =
            QDir(services_.programFolder).filePath(QString::fromLatin1(defaultNotesName));
    const NotesRead read = ReadNotesFile(path);
    if (read.ok())
        setNotes(read.notes);
    else
        fileNameLabel_->setText(noNotes);
    pendingNotice_ = problemText(NotesReadProblem(read, path));
}

void NotesBoard::setBackgroundPicture(const QPixmap &picture)
{
    if (picture.isNull())
        return;
    background_ = picture;
    update();
}

QString NotesBoard::notesText() const
{
    return text_->notesText();
}

void NotesBoard::setNotes(const NotesText &notes)
{
    text_->setNotesText(notes.text);
    finalLineEnd_ = notes.finalLineEnd;
}

bool NotesBoard::isLocked() const
{
    return text_->isReadOnly();
}

DialogSettings NotesBoard::dialogSettings(const QString &title) const
{
    DialogSettings settings;
    settings.filter = notesFilter;
    // No folder of its own: notes files are the user's, looked for where the user keeps them.
    settings.title = title;
    return settings;
}

void NotesBoard::onLoadClicked()
{
    text_->setFocus();
    const DialogSettings settings = dialogSettings(QStringLiteral("בחר קובץ תוים לפתיחה"));
    const Selection selection =
            services_.dialogs ? services_.dialogs->chooseFileToOpen(this, settings) : Selection();
    QString problem;
    if (!selection.cancelled) {
        const QString path = ChosenPath(selection);
        const NotesRead read = ReadNotesFile(path);
        if (read.ok()) {
            // An empty file leaves the board as it was but still becomes the current file.
            if (!read.notes.text.isEmpty() || read.notes.finalLineEnd)
                setNotes(read.notes);
            fileNameLabel_->setText(QFileInfo(path).fileName());
        }
        problem = problemText(NotesReadProblem(read, path));
    }
    emit organFocusWanted();
    lock();
    if (!problem.isEmpty())
        services_.showMessage(this, problem);
}

void NotesBoard::onSaveClicked()
{
    text_->setFocus();
    DialogSettings settings = dialogSettings(QStringLiteral("שמירת ערכת תוים כקובץ TAV"));
    // The dialog adds the suffix to a bare name itself, so its overwrite question is about
    // the file that is really written.
    settings.defaultSuffix = QStringLiteral("tav");
    const Selection selection =
            services_.dialogs ? services_.dialogs->chooseFileToSave(this, settings) : Selection();
    if (selection.cancelled)
        return;
    const QString path = NotesSavePath(ChosenPath(selection));
    const NotesWrite written = WriteNotesFile(path, notesText(), finalLineEnd_);
    if (!written.unencodable.isEmpty()) {
        services_.showMessage(this,
                QStringLiteral("קובץ התוים לא נשמר: התווים %1 (בשורה %2) אינם נתמכים בקובץ תוים.\n"
                               "יש למחוק אותם מהלוח ולשמור שוב.")
                        .arg(written.unencodable)
                        .arg(written.firstBadLine));
    } else if (!written.ok) {
        services_.showMessage(this,
                QStringLiteral("לא ניתן לשמור את קובץ התוים (ייתכן שהדיסק מלא או שאין הרשאת "
                               "כתיבה):\n%1\n%2")
                        .arg(shownPath(path), written.error));
    }
}

void NotesBoard::onWebClicked()
{
    // Nothing to tell when no browser opens: the board goes on as before.
    services_.openUrl(QUrl(QString::fromLatin1(notesPageUrl)));
}

void NotesBoard::onLockClicked()
{
    emit organFocusWanted();
    lock();
}

void NotesBoard::onUnlockClicked()
{
    // Typing in the text would end play-along, whose letters play the organ.
    if (playingAlong_)
        emit playAlongClicked();
    text_->setReadOnly(false);
    lockIcon_->show();
    unlockIcon_->hide();
}

void NotesBoard::onClearClicked()
{
    if (lockIcon_->isHidden())
        return;
    // Through the cursor, so a clear by mistake is undone with Ctrl+Z.
    QTextCursor all(text_->document());
    all.select(QTextCursor::Document);
    all.removeSelectedText();
}

int NotesBoard::cursorLine() const
{
    return text_->lineOf(text_->textCursor().position());
}

void NotesBoard::setPlayingAlong(bool on)
{
    if (playingAlong_ == on)
        return;
    playingAlong_ = on;
    if (on) {
        lockedBeforePlaying_ = isLocked();
        lock();
    } else if (!lockedBeforePlaying_) {
        onUnlockClicked();
    }
    playAlongButton_->setStyleSheet(RunningButtonStyle(on));
    if (!on)
        markStep(-1, 0, 0);
}

void NotesBoard::setListening(bool on)
{
    listenButton_->setStyleSheet(RunningButtonStyle(on));
}

void NotesBoard::markStep(int line, qsizetype column, qsizetype length)
{
    const int from = line < 0 ? -1 : text_->positionOf(line, column);
    if (from < 0) {
        text_->setExtraSelections({});
        return;
    }
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(text_->document());
    mark.cursor.setPosition(from);
    mark.cursor.setPosition(text_->positionOf(line, column + length), QTextCursor::KeepAnchor);
    mark.format.setBackground(playMeColour);
    mark.format.setForeground(Qt::white);
    text_->setExtraSelections({mark});
    // The caret follows, so the line shows and a new start begins here.
    QTextCursor caret(text_->document());
    caret.setPosition(from);
    text_->setTextCursor(caret);
    // The line at the top, clear of the note that may stand over the lower lines.
    text_->verticalScrollBar()->setValue(text_->document()->findBlock(from).blockNumber());
    text_->ensureCursorVisible();
}

void NotesBoard::showPlayNote(const QString &text)
{
    playNote_->setText(text);
    playNote_->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        playNote_->raise();
}

QString NotesBoard::playNote() const
{
    return playNote_->isVisible() ? playNote_->text() : QString();
}

void NotesBoard::lock()
{
    text_->setReadOnly(true);
    lockIcon_->hide();
    unlockIcon_->show();
}

void NotesBoard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintInside(p, outline_, background_);
}

void NotesBoard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (pendingNotice_.isEmpty())
        return;
    // After the board is on screen, so the message stands over it.
    QTimer::singleShot(0, this, [this] {
        const QString notice = std::exchange(pendingNotice_, QString());
        if (!notice.isEmpty())
            services_.showNotice(this, notice);
    });
}

} // namespace kalidon
