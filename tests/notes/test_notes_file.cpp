#include "common/folders.h"
#include "common/key_letters.h"
#include "notes/notes_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace kalidon;

namespace {

QByteArray Cp1255(const char *utf8)
{
    QStringEncoder encoder("windows-1255");
    return encoder.encode(QString::fromUtf8(utf8));
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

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
    void refusesWhatWindows1255CannotHold();
    void failedSaveKeepsTheOldFile();
    void savePathAddsTavOnce_data();
    void savePathAddsTavOnce();
    void installsDefaultNotesOnce();
    void shippedNotesAreWrittenInKeyLetters();

private:
    QTemporaryDir dir_;
};

// The board's text is written whole with one CR LF after it, and every line comes back
// with its own line end.
void TestNotesFile::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("commas, quotes, leading blanks")
            << QStringLiteral("  Z, X \"C\" 'V'\n\t, . /")
            << QByteArray("  Z, X \"C\" 'V'\r\n\t, . /\r\n")
            << QStringLiteral("  Z, X \"C\" 'V'\n\t, . /\n");
    QTest::newRow("hebrew, points and no-break space")
            << QStringLiteral("שָׁלוֹם\u00a0Z\nT Y ]") << Cp1255("שָׁלוֹם\u00a0Z\r\nT Y ]\r\n")
            << QStringLiteral("שָׁלוֹם\u00a0Z\nT Y ]\n");
    QTest::newRow("ending in a line end gains an empty line")
            << QStringLiteral("Q W\n") << QByteArray("Q W\r\n\r\n") << QStringLiteral("Q W\n\n");
    QTest::newRow("empty board") << QString() << QByteArray("\r\n") << QStringLiteral("\n");
}

void TestNotesFile::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    QVERIFY(Cp1255("ש") == QByteArray("\xf9"));
    const QString path = dir_.filePath(QStringLiteral("round.tav"));
    const NotesWrite written = WriteNotesFile(path, text);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(FileBytes(path), bytes);
    const NotesRead read = ReadNotesFile(path);
    QVERIFY(read.opened && read.complete);
    QCOMPARE(read.text, readBack);
    QCOMPARE(read.invalidBytes, 0);
}

void TestNotesFile::readsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("invalid");

    QTest::newRow("empty file") << QByteArray() << QString() << 0;
    QTest::newRow("last line without line end")
            << QByteArray("a\r\nb") << QStringLiteral("a\nb\n") << 0;
    QTest::newRow("lone LF and CR end lines too")
            << QByteArray("a\nb\rc\r\n\r\n") << QStringLiteral("a\nb\nc\n\n") << 0;
    QTest::newRow("bytes no character stands for")
            << QByteArray("Z\xffX\r\n\xca\r\nB \xf9") << QStringLiteral("Z\ufffdX\n\ufffd\nB ש\n")
            << 2;
}

void TestNotesFile::readsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, invalid);
    const QString path = dir_.filePath(QStringLiteral("lines.tav"));
    WriteBytes(path, bytes);
    const NotesRead read = ReadNotesFile(path);
    QVERIFY(read.opened && read.complete);
    QCOMPARE(read.text, text);
    QCOMPARE(read.invalidBytes, qsizetype(invalid));
    QVERIFY(!ReadNotesFile(dir_.filePath(QStringLiteral("none.tav"))).opened);
}

// Nothing is written in place of a character the code page lacks; the old file stays.
void TestNotesFile::refusesWhatWindows1255CannotHold()
{
    const QString path = dir_.filePath(QStringLiteral("refused.tav"));
    WriteBytes(path, "old\r\n");
    const QString text = QStringLiteral("Z X\nשלום \U0001F600 Ж\nЖ \ufffd");
    const NotesWrite written = WriteNotesFile(path, text);
    QVERIFY(!written.ok);
    QCOMPARE(written.unencodable, QStringLiteral("\U0001F600Ж\ufffd"));
    QCOMPARE(written.firstBadLine, 2);
    QCOMPARE(FileBytes(path), QByteArray("old\r\n"));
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
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const NotesWrite written = WriteNotesFile(path, QString(4096, u'Q'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!written.ok);
    QVERIFY(!written.error.isEmpty());
    QCOMPARE(FileBytes(path), QByteArray("Z X C\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("song.tav")});
}

void TestNotesFile::savePathAddsTavOnce_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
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
    const Folders folders{program.path(), data.path()};
    const QString installed = QDir(program.path()).filePath(QStringLiteral("dvash.tav"));

    QVERIFY(!InstallDefaultNotesFile(folders));
    QVERIFY(!QFile::exists(installed));

    WriteBytes(QDir(data.path()).filePath(QStringLiteral("dvash.tav")), "T Y U\r\n");
    QVERIFY(InstallDefaultNotesFile(folders));
    QCOMPARE(FileBytes(installed), QByteArray("T Y U\r\n"));

    // The user's own notes stay.
    WriteBytes(installed, "mine\r\n");
    QVERIFY(InstallDefaultNotesFile(folders));
    QCOMPARE(FileBytes(installed), QByteArray("mine\r\n"));
}

// Every line is a Hebrew title or a row of key captions, in Windows-1255 with CR LF.
void TestNotesFile::shippedNotesAreWrittenInKeyLetters()
{
    const QByteArray bytes = FileBytes(QStringLiteral(KALIDON_SHIPPED_NOTES));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    qsizetype invalid = -1;
    const QString text = NotesFromBytes(bytes, &invalid);
    QCOMPARE(invalid, 0);

    int titles = 0;
    int noteLines = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        if (std::any_of(line.begin(), line.end(), [](QChar c) {
                return c >= u'\u05d0' && c <= u'\u05ea';
            })) {
            ++titles;
            continue;
        }
        ++noteLines;
        for (const QString &token : line.split(u' '))
            QVERIFY2(IsKeyCaption(token), qPrintable(line));
    }
    QVERIFY(titles >= 5);
    QVERIFY(noteLines >= 20);
}

QTEST_GUILESS_MAIN(TestNotesFile)
#include "test_notes_file.moc"
