// A second start reaching the running organ through its door, where no notification icon is.
#include "shell/front_door.h"
#include "test_main.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>

using kalidon::FrontDoor;

class TestFrontDoor : public QObject
{
    Q_OBJECT

private slots:
    void knockBringsTheOrganForward();
    void nobodyHome();
    void strangersAreIgnored();
};

namespace {
// The knock blocks as a second program's would, so it runs beside this event loop.
std::future<bool> knockAside(const QString &path)
{
    return std::async(std::launch::async, [path] {
        return FrontDoor::knock(path, 5000);
    });
}

bool finished(std::future<bool> &result)
{
    return result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
}
} // namespace

void TestFrontDoor::knockBringsTheOrganForward()
{
    QTemporaryDir runtime;
    const QString path = FrontDoor::pathIn(runtime.path());
    // A crashed organ's socket file is in the way; the new organ takes the place over.
    {
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
    }
    FrontDoor door;
    QVERIFY(door.open(path));
    QSignalSpy knocked(&door, &FrontDoor::knocked);
    for (int i = 0; i < 2; ++i) {
        auto result = knockAside(path);
        QTRY_VERIFY(finished(result));
        QVERIFY(result.get());
        QTRY_COMPARE(knocked.count(), i + 1);
    }
    // Only the user gets in.
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
}

void TestFrontDoor::nobodyHome()
{
    QTemporaryDir runtime;
    QVERIFY(!FrontDoor::knock(FrontDoor::pathIn(runtime.path()), 500));
    QVERIFY(!FrontDoor::knock(QString(), 500));
    FrontDoor door;
    QVERIFY(!door.open(QString()));
    QVERIFY(!door.open(runtime.filePath(QStringLiteral("no-such-folder/kalidon.front"))));
}

void TestFrontDoor::strangersAreIgnored()
{
    QTemporaryDir runtime;
    const QString path = FrontDoor::pathIn(runtime.path());
    FrontDoor door;
    QVERIFY(door.open(path));
    QSignalSpy knocked(&door, &FrontDoor::knocked);
    QLocalSocket stranger;
    stranger.connectToServer(path);
    QVERIFY(stranger.waitForConnected(2000));
    stranger.write("rm -rf ~\n");
    QVERIFY(stranger.waitForBytesWritten(2000));
    QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
    // A caller that says nothing is let go too, and the door still opens for a real knock.
    QLocalSocket silent;
    silent.connectToServer(path);
    QVERIFY(silent.waitForConnected(2000));
    QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(knocked.count(), 0);
    auto result = knockAside(path);
    QTRY_VERIFY(finished(result));
    QVERIFY(result.get());
    QCOMPARE(knocked.count(), 1);
}

KALIDON_TEST_MAIN(TestFrontDoor)
#include "test_front_door.moc"
