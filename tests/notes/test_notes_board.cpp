#include "common/twips.h"
#include "notes/board_pictures.h"
#include "notes/long_lines.h"
#include "notes/notes_board.h"
#include "notes/notes_board_names.h"
#include "notes/notes_controller.h"
#include "notes/notes_file.h"
#include "shell/file_dialogs.h"
#include "shell/region.h"
#include "test_main.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>
#include <sys/stat.h>

using namespace kalidon;

namespace {

const QString noNotes = QStringLiteral("אין תווים");

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A board over a scratch program folder (cwd), with dialogs that answer what the test says.
struct Rig
{
    QTemporaryDir cwd;
    QTemporaryDir elsewhere;
    QString oldCwd = QDir::currentPath();
    QStringList answer; // what the next dialog chooses; empty: cancelled
    QList<DialogRequest> requests;
    FileDialogs dialogs{[this](const DialogRequest &r) {
        requests.append(r);
        return answer;
    }};
    int firstKeyFocus = 0;
    QList<QUrl> opened;
    QStringList messages;
    QStringList notices;

    explicit Rig(const QByteArray *defaultNotes = nullptr)
    {
        // The working folder is elsewhere: the board must find its files by the program folder.
        QDir::setCurrent(elsewhere.path());
        if (defaultNotes)
            WriteBytes(path("dvash.tav"), *defaultNotes);
    }

    ~Rig() { QDir::setCurrent(oldCwd); }

    QString path(const char *name) const
    {
        return QDir(cwd.path()).filePath(QString::fromUtf8(name));
    }

    // Counts the board's calls for the organ's keyboard focus.
    void watchFocus(NotesBoard &board)
    {
        QObject::connect(&board, &NotesBoard::organFocusWanted, [this] {
            ++firstKeyFocus;
        });
    }

    BoardServices services()
    {
        BoardServices s;
        s.dialogs = &dialogs;
        s.programFolder = cwd.path();
        s.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        s.showMessage = [this](QWidget *, const QString &text) {
            messages.append(text);
        };
        s.showNotice = [this](QWidget *, const QString &text) {
            notices.append(text);
        };
        return s;
    }
};

QPlainTextEdit *BoardText(QWidget &board)
{
    return board.findChild<QPlainTextEdit *>(QLatin1String(notes_board_names::text));
}

QString FileNameShown(QWidget &board)
{
    return board.findChild<QLabel *>(QLatin1String(notes_board_names::fileNameLabel))->text();
}

QWidget *Child(QWidget &board, const char *name)
{
    return board.findChild<QWidget *>(QString::fromLatin1(name));
}

// Which lock look the board shows and whether its text takes typing.
struct LockLook
{
    bool readOnly;
    bool lockIconShown;
    bool unlockIconShown;
    bool operator==(const LockLook &) const = default;
};

LockLook Look(QWidget &board)
{
    return {BoardText(board)->isReadOnly(), !Child(board, notes_board_names::lockIcon)->isHidden(),
            !Child(board, notes_board_names::unlockIcon)->isHidden()};
}

const LockLook loadLook{false, false, true};
const LockLook unlocked{false, true, false};
const LockLook locked{true, false, true};

} // namespace

namespace QTest {
template <>
char *toString(const LockLook &l)
{
    return qstrdup(qPrintable(QStringLiteral("readOnly %1, lock icon %2, unlock icon %3")
                                      .arg(l.readOnly)
                                      .arg(l.lockIconShown)
                                      .arg(l.unlockIconShown)));
}
} // namespace QTest

class TestNotesBoard : public QObject
{
    Q_OBJECT

private slots:
    void loadReadsDefaultNotes_data();
    void loadReadsDefaultNotes();
    void shapedFromDesignPictureOnce();
    void lockUnlockAndClear();
    void loadCommand_data();
    void loadCommand();
    void saveCommand_data();
    void saveCommand();
    void saveRefusesCharactersTheFileCannotHold();
    void savesWhatItLoaded_data();
    void savesWhatItLoaded();
    void refusesWhatIsNoNotesFile_data();
    void refusesWhatIsNoNotesFile();
    void loadsEncodings_data();
    void loadsEncodings();
    void oneHugeLineIsShownInPieces();
    void webButtonOpensNotesPage();

    void notesButtonOpensAndCloses();
    void boardFollowsTheOrgan();
    void skinPictureCreatesHiddenBoard();
};

void TestNotesBoard::loadReadsDefaultNotes_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::newRow("present") << true << QStringLiteral("כוכב\nZ Z B B")
                             << QStringLiteral("Dvash.tav");
    QTest::newRow("missing") << false << QString() << noNotes;
}

void TestNotesBoard::loadReadsDefaultNotes()
{
    QFETCH(bool, present);
    QFETCH(QString, text);
    QFETCH(QString, label);
    const QByteArray bytes("\xeb\xe5\xeb\xe1\r\nZ Z B B\r\n");
    Rig rig(present ? &bytes : nullptr);
    NotesBoard board(rig.services());
    QCOMPARE(board.notesText(), text);
    QCOMPARE(FileNameShown(board), label);
    QCOMPARE(Look(board), loadLook);
    QCOMPARE(board.size(), QSize(285, 144));
    QCOMPARE(Child(board, notes_board_names::text)->geometry(), twipsRect(930, 330, 2350, 990));
}

// The outline comes from the design picture at load; a skin picture later changes only
// what is painted.
void TestNotesBoard::shapedFromDesignPictureOnce()
{
    Rig rig;
    NotesBoard board(rig.services());
    const QRegion design = RegionFromPicture(BoardDesignPicture(), boardKeyColour);
    QVERIFY(!design.isEmpty());
    QVERIFY(design != QRegion(QRect(QPoint(), boardPictureSize)));
    QCOMPARE(board.outline(), design);
    QCOMPARE(board.mask(), design);

    QImage other(boardPictureSize, QImage::Format_RGB32);
    other.fill(Qt::darkGreen);
    board.setBackgroundPicture(QPixmap::fromImage(other));
    QCOMPARE(board.backgroundPicture().toImage().pixel(10, 10), QColor(Qt::darkGreen).rgb());
    QCOMPARE(board.mask(), design);
}

void TestNotesBoard::lockUnlockAndClear()
{
    const QByteArray bytes("Z X C\r\n");
    Rig rig(&bytes);
    NotesBoard board(rig.services());
    rig.watchFocus(board);
    board.show();

    // Right after loading the icons look locked, the text takes typing, and clear does nothing.
    QTest::mouseClick(Child(board, notes_board_names::clearIcon), Qt::LeftButton);
    QCOMPARE(board.notesText(), QStringLiteral("Z X C"));

    QTest::mouseClick(Child(board, notes_board_names::unlockIcon), Qt::LeftButton);
    QCOMPARE(Look(board), unlocked);
    QCOMPARE(rig.firstKeyFocus, 0);
    QTest::mouseClick(Child(board, notes_board_names::clearIcon), Qt::LeftButton);
    QCOMPARE(board.notesText(), QString());

    // Ctrl+Z brings back what a clear by mistake took.
    BoardText(board)->undo();
    QCOMPARE(board.notesText(), QStringLiteral("Z X C"));

    QTest::mouseClick(Child(board, notes_board_names::lockIcon), Qt::LeftButton);
    QCOMPARE(Look(board), locked);
    QCOMPARE(rig.firstKeyFocus, 1);
    QTest::mouseClick(Child(board, notes_board_names::clearIcon), Qt::LeftButton);
    QCOMPARE(board.notesText(), QStringLiteral("Z X C"));
}

void TestNotesBoard::loadCommand_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");

    const QString before = QStringLiteral("before");
    const QString untouched = QStringLiteral("Dvash.tav");
    QTest::newRow("cancelled") << QStringList() << before << untouched;
    QTest::newRow("missing file") << QStringList{QStringLiteral("missing.tav")} << before
                                  << untouched;
    QTest::newRow("several files name none")
            << QStringList{QStringLiteral("song.tav"), QStringLiteral("empty.tav")} << before
            << untouched;
    QTest::newRow("empty file keeps the text")
            << QStringList{QStringLiteral("empty.tav")} << before << QStringLiteral("empty.tav");
    QTest::newRow("notes file") << QStringList{QStringLiteral("song.tav")}
                                << QStringLiteral("T Y U ]\n") << QStringLiteral("song.tav");
}

// Whatever the dialog gives, the board ends up locked and the focus back on the organ.
void TestNotesBoard::loadCommand()
{
    QFETCH(QStringList, chosen);
    QFETCH(QString, text);
    QFETCH(QString, label);
    const QByteArray bytes("before\r\n");
    Rig rig(&bytes);
    WriteBytes(rig.path("song.tav"), "T Y U ]\r\n\r\n");
    WriteBytes(rig.path("empty.tav"), QByteArray());
    for (const QString &name : chosen)
        rig.answer.append(rig.path(name.toUtf8().constData()));
    NotesBoard board(rig.services());
    rig.watchFocus(board);

    board.onLoadClicked();
    QCOMPARE(board.notesText(), text);
    QCOMPARE(FileNameShown(board), label);
    QCOMPARE(Look(board), locked);
    QCOMPARE(rig.firstKeyFocus, 1);

    QCOMPARE(rig.requests.size(), 1);
    const DialogRequest &request = rig.requests.front();
    QCOMPARE(request.kind, DialogRequest::Kind::Open);
    QCOMPARE(request.owner, &board);
    QCOMPARE(request.title, QStringLiteral("בחר קובץ תוים לפתיחה"));
    QCOMPARE(request.filter, QStringLiteral("קובץ תוים - קלידון (*.tav)"));
    // Not the program folder: the user's files folder, which the real dialog finds.
    QVERIFY(request.folder.isEmpty());
}

void TestNotesBoard::saveCommand_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("cancelled") << QString() << QString();
    QTest::newRow("bare name gets .tav") << QStringLiteral("song") << QStringLiteral("song.tav");
    QTest::newRow("existing .tav is not doubled")
            << QStringLiteral("old.tav") << QStringLiteral("old.tav");
}

void TestNotesBoard::saveCommand()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    const QByteArray bytes("Z, X \"C\"\r\n  V\r\n");
    Rig rig(&bytes);
    WriteBytes(rig.path("old.tav"), "old\r\n");
    if (!chosen.isEmpty())
        rig.answer = QStringList{rig.path(chosen.toUtf8().constData())};
    NotesBoard board(rig.services());
    const LockLook lookBefore = Look(board);

    board.onSaveClicked();
    QStringList expectedFiles{QStringLiteral("dvash.tav"), QStringLiteral("old.tav")};
    if (!written.isEmpty()) {
        QCOMPARE(FileBytes(rig.path(written.toUtf8().constData())),
                QByteArray("Z, X \"C\"\r\n  V\r\n"));
        if (!expectedFiles.contains(written))
            expectedFiles.append(written);
    }
    expectedFiles.sort();
    QCOMPARE(QDir(rig.cwd.path()).entryList(QDir::Files), expectedFiles);
    QCOMPARE(FileNameShown(board), QStringLiteral("Dvash.tav"));
    QCOMPARE(Look(board), lookBefore);
    QVERIFY(rig.messages.isEmpty());

    const DialogRequest &request = rig.requests.front();
    QCOMPARE(request.kind, DialogRequest::Kind::Save);
    QCOMPARE(request.title, QStringLiteral("שמירת ערכת תוים כקובץ TAV"));
    QCOMPARE(request.filter, QStringLiteral("קובץ תוים - קלידון (*.tav)"));
    QCOMPARE(request.defaultSuffix, QStringLiteral("tav"));
}

void TestNotesBoard::saveRefusesCharactersTheFileCannotHold()
{
    Rig rig;
    WriteBytes(rig.path("old.tav"), "old\r\n");
    rig.answer = QStringList{rig.path("old.tav")};
    NotesBoard board(rig.services());
    BoardText(board)->setPlainText(QStringLiteral("Z X\nЖ"));

    board.onSaveClicked();
    QCOMPARE(FileBytes(rig.path("old.tav")), QByteArray("old\r\n"));
    QCOMPARE(rig.messages.size(), 1);
    QVERIFY(rig.messages.front().contains(QStringLiteral("Ж")));
    QVERIFY(rig.messages.front().contains(QStringLiteral("2")));
}

// A file loaded and saved unchanged comes back byte for byte, read as the default notes or
// through the load button, and so does it after a second trip.
void TestNotesBoard::savesWhatItLoaded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("final CR LF") << QByteArray("Z X\r\n  C, V\r\n");
    QTest::newRow("no final CR LF") << QByteArray("Z X\r\n  C, V");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("only CR LF") << QByteArray("\r\n");
    QTest::newRow("trailing empty lines") << QByteArray("T Y\r\n\r\n\r\n");
    QTest::newRow("hebrew and no-break space")
            << QByteArray("\xf9\xe9\xf8\xa0\xe4\xf9\xee\xe7\xe4\r\nU U I\r\n");
    QTest::newRow("a long line") << QByteArray("Q").repeated(5000) + "\r\nW";
}

void TestNotesBoard::savesWhatItLoaded()
{
    QFETCH(QByteArray, bytes);
    Rig rig(&bytes);
    WriteBytes(rig.path("song.tav"), bytes);
    NotesBoard board(rig.services());
    NotesBoard loader(rig.services());
    rig.answer = QStringList{rig.path("song.tav")};
    loader.onLoadClicked();
    QCOMPARE(loader.notesText(), board.notesText());

    for (const char *name : {"first.tav", "second.tav"}) {
        rig.answer = QStringList{rig.path(name)};
        board.onSaveClicked();
        QCOMPARE(FileBytes(rig.path(name)), bytes);
        board.onLoadClicked();
    }
    rig.answer = QStringList{rig.path("loaded.tav")};
    loader.onSaveClicked();
    QCOMPARE(FileBytes(rig.path("loaded.tav")), bytes);
    QVERIFY(rig.messages.isEmpty());
}

// A pipe is never opened (it would wait for a writer for ever, deaf even to SIGTERM), and a
// file far too big for notes is refused before it is read; the user is told either way.
void TestNotesBoard::refusesWhatIsNoNotesFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("pipe") << "fifo" << QStringLiteral("אינו קובץ רגיל");
    QTest::newRow("200 MB") << "huge" << QStringLiteral("גדול מדי");
}

void TestNotesBoard::refusesWhatIsNoNotesFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);
    auto makeBad = [&](const QString &path) {
        if (kind == "fifo") {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(200) << 20));
        }
    };

    // As the default notes file: the board is built (the program starts) and says so once
    // it shows, without waiting on the user.
    {
        Rig rig;
        makeBad(rig.path("dvash.tav"));
        NotesBoard board(rig.services());
        QCOMPARE(board.notesText(), QString());
        QCOMPARE(FileNameShown(board), noNotes);
        QCOMPARE(rig.notices.size(), 0);
        board.show();
        QTRY_COMPARE(rig.notices.size(), 1);
        QVERIFY2(rig.notices.front().contains(said), qPrintable(rig.notices.front()));
        board.hide();
        board.show();
        QTest::qWait(10); // shown again, it must not tell again: a moment in which it could
        QCOMPARE(rig.notices.size(), 1);
        QVERIFY(rig.messages.isEmpty());
    }

    // Chosen in the load dialog: the board keeps its text and name.
    const QByteArray bytes("before\r\n");
    Rig rig(&bytes);
    makeBad(rig.path("bad.tav"));
    rig.answer = QStringList{rig.path("bad.tav")};
    NotesBoard board(rig.services());
    board.onLoadClicked();
    QCOMPARE(board.notesText(), QStringLiteral("before"));
    QCOMPARE(FileNameShown(board), QStringLiteral("Dvash.tav"));
    QCOMPARE(Look(board), locked);
    QCOMPARE(rig.messages.size(), 1);
    QVERIFY2(rig.messages.front().contains(said), qPrintable(rig.messages.front()));
    QVERIFY(rig.messages.front().contains(rig.path("bad.tav")));
    QVERIFY(rig.notices.isEmpty());
}

// A UTF-8 file reads as its letters; bytes that are no character are shown as U+FFFD and
// the user is told at once, not only when a save is refused.
void TestNotesBoard::loadsEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray star("\xeb\xe5\xeb\xe1");
    QTest::newRow("utf-8") << QStringLiteral("כוכב\r\nZ Z B B\r\n").toUtf8()
                           << QStringLiteral("כוכב\nZ Z B B") << QString()
                           << star + "\r\nZ Z B B\r\n";
    QTest::newRow("utf-8 with byte order mark")
            << QByteArray("\xef\xbb\xbf") + QStringLiteral("כוכב").toUtf8()
            << QStringLiteral("כוכב") << QString() << star;
    QTest::newRow("windows-1255") << star + "\r\nZ\r\n"
                                  << QStringLiteral("כוכב\nZ") << QString() << star + "\r\nZ\r\n";
    QTest::newRow("undefined windows-1255 bytes")
            << QByteArray("Z\r\nX\xca\xff\r\n") << QStringLiteral("Z\nX\ufffd\ufffd")
            << QStringLiteral("בשורה 2") << QByteArray("<missing>");
}

void TestNotesBoard::loadsEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, said);
    QFETCH(QByteArray, saved);
    Rig rig(&bytes);
    WriteBytes(rig.path("song.tav"), bytes);
    NotesBoard board(rig.services());
    QCOMPARE(board.notesText(), text);
    board.show();
    if (said.isEmpty()) {
        QTest::qWait(10); // nothing to tell: a moment in which a notice could come
        QVERIFY(rig.notices.isEmpty());
    } else {
        QTRY_COMPARE(rig.notices.size(), 1);
        QVERIFY2(rig.notices.front().contains(said), qPrintable(rig.notices.front()));
    }

    rig.answer = QStringList{rig.path("song.tav")};
    board.onLoadClicked();
    QCOMPARE(board.notesText(), text);
    QCOMPARE(FileNameShown(board), QStringLiteral("song.tav"));
    QCOMPARE(rig.messages.size(), said.isEmpty() ? 0 : 1);
    if (!said.isEmpty())
        QVERIFY2(rig.messages.front().contains(said), qPrintable(rig.messages.front()));

    // Saved as every notes file is, in Windows-1255; refused while a stand-in is in it.
    rig.answer = QStringList{rig.path("saved.tav")};
    board.onSaveClicked();
    QCOMPARE(FileBytes(rig.path("saved.tav")), saved);
}

// The text box lays out a paragraph in a time that grows with the square of its length, so
// a megabyte on one line is shown in pieces; what the board holds, saves and copies is
// still that one line.
void TestNotesBoard::oneHugeLineIsShownInPieces()
{
    QByteArray line;
    while (line.size() < 1000000)
        line += "ZXCVBNM,./\xf9\xec\xe5\xed";
    const QByteArray bytes = line + "\r\nT Y\r\n";
    Rig rig;
    WriteBytes(rig.path("long.tav"), bytes);
    rig.answer = QStringList{rig.path("long.tav")};
    NotesBoard board(rig.services());
    board.onLoadClicked();
    const QString text = DecodeNotes(bytes).text;
    QCOMPARE(board.notesText(), text);

    QTextDocument *document = BoardText(board)->document();
    QVERIFY(document->blockCount() > 1000);
    int longest = 0;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        longest = std::max(longest, b.length());
    QVERIFY2(longest <= longestShownLine + 2, qPrintable(QString::number(longest)));

    BoardText(board)->selectAll();
    BoardText(board)->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);

    // An edit inside keeps the rest of the line whole.
    QTextCursor cursor(document);
    cursor.setPosition(1500);
    cursor.insertText(QStringLiteral("\n"));
    QString edited = board.notesText();
    const qsizetype at =
            std::mismatch(text.begin(), text.end(), edited.begin()).first - text.begin();
    QVERIFY(at > 1400 && at < 1600);
    QCOMPARE(edited[at], u'\n');
    QCOMPARE(edited.remove(at, 1), text);

    rig.answer = QStringList{rig.path("saved.tav")};
    BoardText(board)->undo();
    board.onSaveClicked();
    QCOMPARE(FileBytes(rig.path("saved.tav")), bytes);
}

void TestNotesBoard::webButtonOpensNotesPage()
{
    Rig rig;
    NotesBoard board(rig.services());
    QTest::mouseClick(Child(board, notes_board_names::webButton), Qt::LeftButton);
    QCOMPARE(rig.opened.size(), 1);
    QCOMPARE(rig.opened.front(), QUrl(QString::fromLatin1(notesPageUrl)));
    QCOMPARE(rig.opened.front().scheme(), QStringLiteral("https"));
}

namespace {

// A plain window stands in for the organ; what the board tells it is noted.
struct OrganRig : Rig
{
    QWidget organ;
    QList<bool> shownOpen; // each boardOpenChanged
    QPixmap skinPicture;
    int organFocus = 0;
    std::unique_ptr<NotesController> notes;

    explicit OrganRig(const QByteArray *defaultNotes = nullptr) : Rig(defaultNotes)
    {
        organ.resize(719, 249);
        organ.move(300, 400);
        NotesHost host;
        host.organ = &organ;
        host.boardPicture = [this] {
            return skinPicture;
        };
        host.board = services();
        notes = std::make_unique<NotesController>(std::move(host));
        QObject::connect(notes.get(), &NotesController::organFocusWanted, [this] {
            ++organFocus;
        });
        QObject::connect(notes.get(), &NotesController::boardOpenChanged, [this](bool open) {
            shownOpen << open;
        });
    }
};

} // namespace

void TestNotesBoard::notesButtonOpensAndCloses()
{
    const QByteArray bytes("T Y U\r\n");
    OrganRig rig(&bytes);
    rig.organ.show();
    QVERIFY(rig.shownOpen.isEmpty());

    rig.notes->onNotesButtonClicked();
    QPointer<NotesBoard> board = rig.notes->board();
    QVERIFY(board);
    QVERIFY(rig.notes->isBoardOpen());
    QCOMPARE(rig.shownOpen, QList<bool>{true});
    QVERIFY(board->isVisible());
    QCOMPARE(rig.organFocus, 1);

    // Closing discards the text; the next opening reads the default notes file again.
    BoardText(*board)->setPlainText(QStringLiteral("unsaved"));
    rig.notes->onNotesButtonClicked();
    QVERIFY(!board);
    QVERIFY(!rig.notes->isBoardOpen());
    QCOMPARE(rig.shownOpen, (QList<bool>{true, false}));
    QCOMPARE(rig.organFocus, 2);

    rig.notes->onNotesButtonClicked();
    QCOMPARE(rig.notes->board()->notesText(), QStringLiteral("T Y U"));

    // Closed from the window manager, the board closes as through the notes button.
    QVERIFY(!rig.notes->board()->close());
    QTRY_VERIFY(!rig.notes->isBoardOpen());
    QVERIFY(!rig.notes->board());
    QCOMPARE(rig.shownOpen, (QList<bool>{true, false, true, false}));
    rig.notes->onNotesButtonClicked();

    // A default notes file in the working folder is not the program's.
    QDir::setCurrent(rig.cwd.path());
    QVERIFY(QFile::remove(rig.path("dvash.tav")));
    WriteBytes(QDir(rig.elsewhere.path()).filePath(QStringLiteral("dvash.tav")), bytes);
    QDir::setCurrent(rig.elsewhere.path());
    rig.notes->onNotesButtonClicked();
    rig.notes->onNotesButtonClicked();
    QCOMPARE(rig.notes->board()->notesText(), QString());
    QCOMPARE(FileNameShown(*rig.notes->board()), noNotes);
}

// 2000 twips above and 3200 twips right of the organ's corner, wherever the organ goes,
// and hidden while the organ is.
void TestNotesBoard::boardFollowsTheOrgan()
{
    OrganRig rig;
    rig.organ.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.organ));
    rig.notes->onNotesButtonClicked();
    NotesBoard *board = rig.notes->board();
    const QPoint offset(px(3200), px(-2000));
    QCOMPARE(offset, QPoint(213, -133));
    QCOMPARE(board->pos(), rig.organ.pos() + offset);

    for (const QPoint to : {QPoint(120, 500), QPoint(250, 260)}) {
        rig.organ.move(to);
        QTRY_COMPARE(rig.organ.pos(), to);
        QTRY_COMPARE(board->pos(), to + offset);
    }

    rig.organ.hide();
    QVERIFY(!board->isVisible());
    rig.organ.show();
    QVERIFY(board->isVisible());
    QCOMPARE(board->pos(), rig.organ.pos() + offset);
}

// A skin change before the board was ever opened creates it hidden; opening it then uses
// the current skin's picture.
void TestNotesBoard::skinPictureCreatesHiddenBoard()
{
    OrganRig rig;
    QImage skin(boardPictureSize, QImage::Format_RGB32);
    skin.fill(Qt::darkCyan);
    rig.notes->setBoardPicture(QPixmap::fromImage(skin));
    QVERIFY(rig.notes->board());
    QVERIFY(!rig.notes->board()->isVisible());
    QVERIFY(!rig.notes->isBoardOpen());

    skin.fill(Qt::darkMagenta);
    rig.skinPicture = QPixmap::fromImage(skin);
    rig.notes->onNotesButtonClicked();
    QCOMPARE(rig.notes->board()->backgroundPicture().toImage().pixel(20, 20),
            QColor(Qt::darkMagenta).rgb());
    QCOMPARE(rig.notes->board()->mask(), rig.notes->board()->outline());
}

KALIDON_TEST_MAIN(TestNotesBoard)
#include "test_notes_board.moc"
