/*
 * Checks that files the user may replace are read only when they are small regular files. Each
 * data row uses Make to put nothing, bytes, a pipe, a folder or a sparse file at a path in a fresh
 * QTemporaryDir, then compares ReadRegularFile's status and bytes with the row. Device paths are
 * checked the same way without Make. The skin-picture rows put the same kinds of thing under both
 * picture names, then ask SkinPictures for the organ and board pictures.
 */
#include "shell/regular_file.h"
#include "shell/skin.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kalidon;

namespace {

using Status = RegularFileRead::Status;

// What a test puts where a file is looked for.
enum class Put { nothing, bytes, pipe, folder, sparse };

// A failed check inside returns from Make alone; the calling test then runs on, but QTest has
// already marked it failed.
void Make(const QString &path, Put put, qint64 size)
{
    switch (put) {
    case Put::nothing:
        return;
    case Put::bytes: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Every byte is 'k', so a reading test can rebuild the expected contents from the size
        // alone, as readsOnlySmallRegularFiles does.
        QCOMPARE(file.write(QByteArray(size, 'k')), size);
        return;
    }
    case Put::pipe:
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return;
    case Put::folder:
        QVERIFY(QDir().mkdir(path));
        return;
    case Put::sparse: {
        // Costs no disk; reading it would cost its whole size in memory.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
        return;
    }
    }
}

} // namespace

// Files the user may replace with anything: a pipe must not block the window (it would
// wait for a writer for ever), nor a huge file fill the memory.
class TestUserFiles : public QObject
{
    Q_OBJECT

private slots:
    void readsOnlySmallRegularFiles_data();
    void readsOnlySmallRegularFiles();
    void devicesAreNeverOpened();
    void userSkinPictures_data();
    void userSkinPictures();
};

void TestUserFiles::readsOnlySmallRegularFiles_data()
{
    QTest::addColumn<int>("put");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("status");

    QTest::newRow("missing") << int(Put::nothing) << qint64(0) << int(Status::Missing);
    QTest::newRow("empty") << int(Put::bytes) << qint64(0) << int(Status::Read);
    // The tests pass a limit of 100 bytes: 100 still reads and 101 is TooLarge, so a file exactly
    // at the limit is accepted.
    QTest::newRow("at the limit") << int(Put::bytes) << qint64(100) << int(Status::Read);
    QTest::newRow("a byte over") << int(Put::bytes) << qint64(101) << int(Status::TooLarge);
    // 200 << 20 is 209,715,200 bytes, about two million times the limit, though the file holds no
    // data on disk.
    QTest::newRow("200 MB sparse") << int(Put::sparse) << (qint64(200) << 20)
                                   << int(Status::TooLarge);
    QTest::newRow("pipe") << int(Put::pipe) << qint64(0) << int(Status::NotAFile);
    QTest::newRow("folder") << int(Put::folder) << qint64(0) << int(Status::NotAFile);
}

void TestUserFiles::readsOnlySmallRegularFiles()
{
    QFETCH(int, put);
    QFETCH(qint64, size);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file"));
    Make(path, Put(put), size);
    const RegularFileRead read = ReadRegularFile(path, 100);
    QCOMPARE(int(read.status), status);
    // Only a successful read carries bytes; for every other status the expected value is an empty
    // QByteArray.
    QCOMPARE(read.bytes, read.ok() ? QByteArray(size, 'k') : QByteArray());
}

void TestUserFiles::devicesAreNeverOpened()
{
    // /dev/zero never ends, and a terminal or tape may do something when opened.
    for (const char *device : {"/dev/zero", "/dev/null"}) {
        // A system without the device skips it instead of failing. /dev/null reports size 0, well
        // under the 1 MiB limit, so its NotAFile status must come from the file's kind and not its
        // size.
        if (QFileInfo::exists(QString::fromLatin1(device)))
            QCOMPARE(ReadRegularFile(QString::fromLatin1(device), 1 << 20).status,
                    Status::NotAFile);
    }
}

void TestUserFiles::userSkinPictures_data()
{
    QTest::addColumn<int>("put");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a picture") << int(Put::bytes) << true;
    QTest::newRow("missing") << int(Put::nothing) << false;
    QTest::newRow("pipe") << int(Put::pipe) << false;
    QTest::newRow("folder") << int(Put::folder) << false;
    QTest::newRow("larger than any skin") << int(Put::sparse) << false;
}

// The skin is read whatever the pictures' format; anything else leaves the window's picture.
void TestUserFiles::userSkinPictures()
{
    QFETCH(int, put);
    QFETCH(bool, shown);
    QTemporaryDir program;
    for (const char *name : {"skinu.gif", "skind.gif"}) {
        const QString path = QDir(program.path()).filePath(QString::fromLatin1(name));
        // Only the bytes rows get a real picture: PNG content under a .gif name.
        if (Put(put) == Put::bytes) {
            QImage picture(40, 20, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QVERIFY(picture.save(path, "PNG"));
        } else {
            // The size matters only for the sparse row, which becomes one byte over the skin
            // limit; Make ignores it for the other kinds.
            Make(path, Put(put), maxSkinPictureBytes + 1);
        }
    }
    const QImage organ = SkinPictures::userOrganPicture(program.path());
    const QImage board = SkinPictures::userBoardPicture(program.path());
    // A null image stands for "not shown", and both pictures must agree with the row.
    QCOMPARE(!organ.isNull(), shown);
    QCOMPARE(!board.isNull(), shown);
    if (shown)
        QCOMPARE(organ.pixel(5, 5), QColor(Qt::darkCyan).rgb());
}

KALIDON_TEST_MAIN(TestUserFiles)
#include "test_user_files.moc"
