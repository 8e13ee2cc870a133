/*
 * Tests reading, decoding, writing and installing .tav notes files through ReadNotesFile,
 * DecodeNotes, WriteNotesFile, EncodeNotes, NotesSavePath and InstallDefaultNotesFile. Each test
 * writes raw bytes into a temporary folder, reads them back, and compares the text, the encoding
 * flag, the count of invalid bytes and the problem text that problemText builds from
 * NotesReadProblem. The write tests check that a refused or failed save leaves the old bytes in
 * place, using a file-size limit to make a write fail part of the way through. The last test
 * checks the shipped notes file, line by line, against the captions in keyLetters.
 */
#include "common/folders.h"
#include "common/key_table.h"
#include "notes/notes_file.h"
#include "shell/problem_text.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace kalidon;

namespace {

// Builds Windows-1255 test bytes from readable UTF-8 source literals.
QByteArray Cp1255(const char *utf8)
{
    QStringEncoder encoder("windows-1255");
    return encoder.encode(QString::fromUtf8(utf8));
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // The "<missing>" marker never equals any expected bytes, so a missing file shows up in the
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The QVERIFY and QCOMPARE here return only from this helper, not from the calling test, which
// goes on running.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A token counts only if it is a single character equal to some key's caption, so an empty token
// from a doubled space fails.
bool IsKeyCaption(QStringView token)
{
    return token.size() == 1
            && std::any_of(keyLetters.begin(), keyLetters.end(), [&](const KeyLetter &k) {
                   return token[0] == QChar(k.caption);
               });
}

} // namespace

class TestNotesFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void readsLines_data();
    void readsLines();
    void refusesWhatIsNoNotesFile_data();
    void refusesWhatIsNoNotesFile();
    void refusesWhatWindows1255CannotHold();
    void failedSaveKeepsTheOldFile();
    void savePathAddsTavOnce_data();
    void savePathAddsTavOnce();
    void installsDefaultNotesOnce();
    void shippedNotesAreWrittenInKeyLetters();

private:
    // Shared by the slots; rows reuse the same file names, and each WriteBytes truncates the
    // earlier content.
    QTemporaryDir dir_;
};

// A file read and written again unchanged comes back byte for byte, whatever its last line.
void TestNotesFile::roundTrip_data()
{
    // text is the lines joined by LF, without a last line end; whether the file ended with CR LF
    // is kept apart in finalLineEnd.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("finalLineEnd");

    QTest::newRow("final CR LF") << QByteArray("Q W\r\nE R\r\n") << QStringLiteral("Q W\nE R")
                                 << true;
    QTest::newRow("no final CR LF")
            << QByteArray("Q W\r\nE R") << QStringLiteral("Q W\nE R") << false;
    // An empty file and a lone CR LF both read as empty text, and only the flag tells them apart,
    // so each is written back exactly as it was.
    QTest::newRow("empty file") << QByteArray() << QString() << false;
    QTest::newRow("only CR LF") << QByteArray("\r\n") << QString() << true;
    // Three CR LFs give three empty lines, which means two LFs in the text plus the flag.
    QTest::newRow("only empty lines")
            << QByteArray("\r\n\r\n\r\n") << QStringLiteral("\n\n") << true;
    QTest::newRow("trailing empty lines")
            << QByteArray("T Y\r\n\r\n\r\n") << QStringLiteral("T Y\n\n") << true;
    QTest::newRow("leading empty line, no final")
            << QByteArray("\r\nT Y") << QStringLiteral("\nT Y") << false;
    QTest::newRow("commas, quotes, leading blanks, tab")
            << QByteArray("  Z, X \"C\" 'V'\r\n\t, . /\r\n")
            << QStringLiteral("  Z, X \"C\" 'V'\n\t, . /") << true;
    // Points, the no-break space and the mark are all encoded in Windows-1255 here, so the read
    // finds no invalid bytes.
    QTest::newRow("hebrew, points, no-break space and marks")
            << Cp1255("שָׁלוֹם\u00a0Z\u200f\r\nT Y ]\r\n")
            << QStringLiteral("שָׁלוֹם\u00a0Z\u200f\nT Y ]") << true;
    QTest::newRow("hebrew without final CR LF")
            << Cp1255("כוכב\r\nZ Z B B") << QStringLiteral("כוכב\nZ Z B B") << false;
}

void TestNotesFile::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, finalLineEnd);
    // Checks the Cp1255 helper first, so the Hebrew rows below are built from the intended code
    // page.
    QVERIFY(Cp1255("ש") == QByteArray("\xf9"));
    const QString path = dir_.filePath(QStringLiteral("round.tav"));
    WriteBytes(path, bytes);
    const NotesRead read = ReadNotesFile(path);
    QVERIFY(read.ok());
    QCOMPARE(read.notes.text, text);
    QCOMPARE(read.notes.finalLineEnd, finalLineEnd);
    QCOMPARE(read.notes.invalidBytes, 0);
    // None of these files is read as UTF-8, so writing them back must produce Windows-1255 again.
    QVERIFY(!read.notes.utf8);
    QVERIFY(problemText(NotesReadProblem(read, path)).isEmpty());

    // Removing the file first shows that WriteNotesFile created the bytes, instead of the old file
    // simply surviving.
    QVERIFY(QFile::remove(path));
    const NotesWrite written = WriteNotesFile(path, read.notes.text, read.notes.finalLineEnd);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(FileBytes(path), bytes);
}

// Each line as it was, in whichever of the two encodings the file is in; what stands for
// no character is counted, so that loading can say so.
void TestNotesFile::readsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<int>("invalid");
    QTest::addColumn<int>("firstInvalidLine");

    // CR LF, a lone LF and a lone CR each end a line; the last CR LF becomes the final line end,
    // so an empty fourth line stays as a trailing LF.
    QTest::newRow("lone LF and CR end lines too")
            << QByteArray("a\nb\rc\r\n\r\n") << QStringLiteral("a\nb\nc\n") << false << 0 << 0;
    QTest::newRow("windows-1255 hebrew") << Cp1255("שיר השמחה\r\nU U I\r\n")
                                         << QStringLiteral("שיר השמחה\nU U I") << false << 0 << 0;
    QTest::newRow("bytes windows-1255 has no character for")
            << QByteArray("Z X\r\nZ\xffX\r\n\xca\r\n\xd9\xfb\xfc B \xf9")
            << QStringLiteral("Z X\nZ\ufffdX\n\ufffd\n\ufffd\ufffd\ufffd B ש") << false << 5 << 2;
    QTest::newRow("utf-8 with a byte order mark")
            << QByteArray("\xef\xbb\xbf") + QStringLiteral("כוכב\r\nZ X").toUtf8()
            << QStringLiteral("כוכב\nZ X") << true << 0 << 0;
    QTest::newRow("utf-8 without a byte order mark")
            << QStringLiteral("שיר\r\nT Y\r\n").toUtf8() << QStringLiteral("שיר\nT Y") << true << 0
            << 0;
    QTest::newRow("utf-8 byte order mark before plain ascii")
            << QByteArray("\xef\xbb\xbfZ X\r\n") << QStringLiteral("Z X") << true << 0 << 0;
    QTest::newRow("utf-8 characters windows-1255 lacks")
            << QStringLiteral("Ж \u20ac\r\n").toUtf8() << QStringLiteral("Ж \u20ac") << true << 0
            << 0;
    QTest::newRow("broken utf-8 after a byte order mark")
            << QByteArray("\xef\xbb\xbfZ\r\n\xd7\r\nX") << QStringLiteral("Z\n\ufffd\nX") << true
            << 1 << 2;
    // One broken sequence makes the whole file Windows-1255, as the old files are.
    QTest::newRow("almost utf-8 is windows-1255")
            << QByteArray("\xd7\xa9 \xe0") << QStringLiteral("\u05f3\u00a9 \u05d0") << false << 0
            << 0;
}

void TestNotesFile::readsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, utf8);
    QFETCH(int, invalid);
    QFETCH(int, firstInvalidLine);
    const QString path = dir_.filePath(QStringLiteral("lines.tav"));
    WriteBytes(path, bytes);
    const NotesRead read = ReadNotesFile(path);
    QVERIFY(read.ok());
    QCOMPARE(read.notes.text, text);
    QCOMPARE(read.notes.utf8, utf8);
    QCOMPARE(read.notes.invalidBytes, qsizetype(invalid));
    QCOMPARE(read.notes.firstInvalidLine, firstInvalidLine);
    const QString problem = problemText(NotesReadProblem(read, path));
    // The problem text exists exactly when bytes were invalid, and it names their count, the first
    // line and the encoding used.
    QCOMPARE(problem.isEmpty(), invalid == 0);
    if (invalid > 0) {
        QVERIFY(problem.contains(QString::number(invalid)));
        QVERIFY(problem.contains(QStringLiteral("בשורה %1").arg(firstInvalidLine)));
        QVERIFY(problem.contains(utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1255")));
    }
}

// Only a regular file of a notes file's size is read: a pipe is never opened (it would
// block until something writes to it), and a huge file is refused before it is read.
void TestNotesFile::refusesWhatIsNoNotesFile_data()
{
    // kind chooses what is created at the path; said is a piece of the problem text that must
    // appear, and empty means no problem text.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");

    // A missing file has its own status but produces no problem text.
    QTest::newRow("missing") << "missing" << int(NotesRead::Status::Missing) << QString();
    QTest::newRow("pipe") << "fifo" << int(NotesRead::Status::NotAFile)
                          << QStringLiteral("אינו קובץ רגיל");
    QTest::newRow("folder") << "folder" << int(NotesRead::Status::NotAFile)
                            << QStringLiteral("אינו קובץ רגיל");
    QTest::newRow("200 MB") << "huge" << int(NotesRead::Status::TooLarge)
                            << QStringLiteral("גדול מדי");
    QTest::newRow("a byte over the limit")
            << "over" << int(NotesRead::Status::TooLarge) << QStringLiteral("גדול מדי");
    QTest::newRow("too many lines")
            << "lines" << int(NotesRead::Status::TooLarge) << QStringLiteral("גדול מדי");
    QTest::newRow("at the limits") << "limits" << int(NotesRead::Status::Read) << QString();
    QTest::newRow("no permission")
            << "private" << int(NotesRead::Status::Unreadable) << QStringLiteral("לא ניתן לקרוא");
}

void TestNotesFile::refusesWhatIsNoNotesFile()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, said);
    // A fresh folder for each row, because the folder and FIFO rows take the name song.tav.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.tav"));
    const QByteArray native = QFile::encodeName(path);
    if (kind == "fifo") {
        // A FIFO readable by the owner; ReadNotesFile must refuse it without opening it.
        QCOMPARE(mkfifo(native.constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("song.tav")));
    } else if (kind == "huge" || kind == "over") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sparse: costs no disk, and a read of it would cost the whole size in memory.
        QVERIFY(file.resize(kind == "huge" ? qint64(200) << 20 : maxNotesFileBytes + 1));
    } else if (kind == "lines") {
        // maxNotesFileLines + 1 lines of three bytes each: few bytes, but too many lines.
        WriteBytes(path, QByteArray("Z\r\n").repeated(maxNotesFileLines + 1));
    } else if (kind == "limits") {
        // maxNotesFileLines - 1 ended lines plus an unended "Z" give exactly maxNotesFileLines
        // lines, and the X padding then makes the size exactly maxNotesFileBytes.
        QByteArray bytes = QByteArray("Z\r\n").repeated(maxNotesFileLines - 1) + "Z";
        bytes += QByteArray(maxNotesFileBytes - bytes.size(), 'X');
        WriteBytes(path, bytes);
    } else if (kind == "private") {
        WriteBytes(path, "Z\r\n");
        // Only the owner write bit remains, so the file cannot be read.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        // A user who can still open the file, such as root, cannot test this row.
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("Running as a user who reads every file");
    }

    const NotesRead read = ReadNotesFile(path);
    QCOMPARE(int(read.status), status);
    const QString problem = problemText(NotesReadProblem(read, path));
    QCOMPARE(problem.isEmpty(), said.isEmpty());
    QVERIFY2(problem.contains(said), qPrintable(problem));
    if (!said.isEmpty())
        QVERIFY(problem.contains(path));
    // At the limits there is no final line end, so the line count is the number of LFs plus one;
    // every refusal leaves the text empty.
    if (read.ok())
        QCOMPARE(read.notes.text.count(u'\n') + 1, maxNotesFileLines);
    else
        QVERIFY(read.notes.text.isEmpty());
}

// Nothing is written in place of a character the code page lacks; the old file stays.
void TestNotesFile::refusesWhatWindows1255CannotHold()
{
    const QString path = dir_.filePath(QStringLiteral("refused.tav"));
    WriteBytes(path, "old\r\n");
    const QString text = QStringLiteral("Z X\nשלום \U0001F600 Ж\nЖ \ufffd");
    const NotesWrite written = WriteNotesFile(path, text);
    QVERIFY(!written.ok);
    // Each unencodable character is listed once, in order of first appearance, so Ж appears once;
    // U+FFFD is refused rather than written.
    QCOMPARE(written.unencodable, QStringLiteral("\U0001F600Ж\ufffd"));
    QCOMPARE(written.firstBadLine, 2);
    QCOMPARE(FileBytes(path), QByteArray("old\r\n"));
    // EncodeNotes reports the same refusal without touching the disk.
    QVERIFY(!EncodeNotes(text).ok());
}

// A disk that fills up half-way through must not cost the user the file being replaced.
void TestNotesFile::failedSaveKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.tav"));
    WriteBytes(path, "Z X C\r\n");

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // A 64-byte limit makes the 4096-byte save fail part of the way through.
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const NotesWrite written = WriteNotesFile(path, QString(4096, u'Q'));
    // The limit and the handler are restored before any check, because a failing QCOMPARE returns
    // at once.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!written.ok);
    QVERIFY(!written.error.isEmpty());
    QCOMPARE(FileBytes(path), QByteArray("Z X C\r\n"));
    // Hidden files are listed too, so any leftover temporary file beside song.tav fails the check.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("song.tav")});
}

void TestNotesFile::savePathAddsTavOnce_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // ".tav" is added unless the name already ends in it, in any case; "song.tav.bak" ends in
    // ".bak", so it gets ".tav" too.
    QTest::newRow("bare name") << "/n/song"
                               << "/n/song.tav";
    QTest::newRow("already .tav") << "/n/song.tav"
                                  << "/n/song.tav";
    QTest::newRow("any case") << "/n/SONG.TAV"
                              << "/n/SONG.TAV";
    QTest::newRow("other suffix") << "/n/song.txt"
                                  << "/n/song.txt.tav";
    QTest::newRow("tav inside") << "/n/song.tav.bak"
                                << "/n/song.tav.bak.tav";
}

void TestNotesFile::savePathAddsTavOnce()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(NotesSavePath(chosen), written);
}

void TestNotesFile::installsDefaultNotesOnce()
{
    QTemporaryDir program;
    QTemporaryDir data;
    // The program folder receives the installed copy; the data folder holds the shipped one.
    const Folders folders{program.path(), data.path()};
    const QString installed = QDir(program.path()).filePath(QStringLiteral("dvash.tav"));

    // With nothing shipped the call fails and creates nothing.
    QVERIFY(!InstallDefaultNotesFile(folders));
    QVERIFY(!QFile::exists(installed));

    WriteBytes(QDir(data.path()).filePath(QStringLiteral("dvash.tav")), "T Y U\r\n");
    // The shipped bytes are copied unchanged.
    QVERIFY(InstallDefaultNotesFile(folders));
    QCOMPARE(FileBytes(installed), QByteArray("T Y U\r\n"));

    // The user's own notes stay.
    WriteBytes(installed, "mine\r\n");
    // An existing installed file counts as success and is not overwritten.
    QVERIFY(InstallDefaultNotesFile(folders));
    QCOMPARE(FileBytes(installed), QByteArray("mine\r\n"));

    // A pipe in either place is left alone and never waited on.
    QVERIFY(QFile::remove(installed));
    QCOMPARE(mkfifo(QFile::encodeName(installed).constData(), 0600), 0);
    // A FIFO where the copy would go is treated as already installed, and is left in place.
    QVERIFY(InstallDefaultNotesFile(folders));
    QVERIFY(QFileInfo(installed).exists() && !QFileInfo(installed).isFile());
    QVERIFY(QFile::remove(installed));
    const QString shipped = QDir(data.path()).filePath(QStringLiteral("dvash.tav"));
    QVERIFY(QFile::remove(shipped));
    QCOMPARE(mkfifo(QFile::encodeName(shipped).constData(), 0600), 0);
    // A shipped FIFO fails the install, and nothing is created.
    QVERIFY(!InstallDefaultNotesFile(folders));
    QVERIFY(!QFileInfo::exists(installed));
}

// Every line is a Hebrew title or a row of key captions, in Windows-1255 with CR LF.
void TestNotesFile::shippedNotesAreWrittenInKeyLetters()
{
    // The path of the shipped file comes from the build's KALIDON_SHIPPED_NOTES macro.
    const QByteArray bytes = FileBytes(QStringLiteral(KALIDON_SHIPPED_NOTES));
    QVERIFY(bytes.endsWith("\r\n"));
    // Every LF and every CR must belong to a CR LF pair.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    const NotesText notes = DecodeNotes(bytes);
    QCOMPARE(notes.invalidBytes, 0);
    QVERIFY(!notes.utf8);
    const QString &text = notes.text;

    int titles = 0;
    int noteLines = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        // Any letter from alef (U+05D0) to tav (U+05EA) makes the line a title.
        if (std::any_of(line.begin(), line.end(), [](QChar c) {
                return c >= u'\u05d0' && c <= u'\u05ea';
            })) {
            ++titles;
            continue;
        }
        ++noteLines;
        // Splitting on single spaces means a doubled or trailing space gives an empty token, and
        // the line fails.
        for (const QString &token : line.split(u' '))
            QVERIFY2(IsKeyCaption(token), qPrintable(line));
    }
    // Lower bounds so that an empty or cut-short file cannot pass.
    QVERIFY(titles >= 5);
    QVERIFY(noteLines >= 20);
}

// Needs no GUI application, unlike the chart tests.
KALIDON_TEST_GUILESS_MAIN(TestNotesFile)
#include "test_notes_file.moc"
