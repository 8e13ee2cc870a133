/*
 * Serves and knocks on a local socket that carries one fixed exchange: the client sends the
 * request word, the server answers with the reply word, hangs up and emits knocked(). open() must
 * succeed before any connection is taken. knock() is the blocking client for the same path and
 * words.
 */
#include "shell/front_door.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

namespace kalidon {

namespace {
// Both sides compare these exact bytes, so changing either one makes every knock fail.
const QByteArray request = QByteArrayLiteral("front\n");
const QByteArray answer = QByteArrayLiteral("ok\n");
} // namespace

FrontDoor::FrontDoor(QObject *parent) : QObject(parent) { }

FrontDoor::~FrontDoor() = default;

QString FrontDoor::pathIn(const QString &runtimeFolder)
{
    if (runtimeFolder.isEmpty())
        return {};
    // A runtime folder "/tmp/r" gives "/tmp/r/kalidon.front"; an empty folder gives an empty path,
    // which open() and knock() both refuse.
    return QDir(runtimeFolder).filePath(QStringLiteral("kalidon.front"));
}

bool FrontDoor::open(const QString &path)
{
    if (path.isEmpty())
        return false;
    delete server_;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Clears a socket file left at the path, without which listen() would fail there.
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) {
        // Left null on failure, so a later open() starts afresh.
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &FrontDoor::onConnection);
    return true;
}

void FrontDoor::onConnection()
{
    // One newConnection signal can stand for several waiting sockets, so all are taken.
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A caller that never finishes its word is let go rather than held on to.
        QTimer::singleShot(2000, socket, [socket] {
            socket->abort();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Waits for all six bytes; a part is left for the next readyRead or the two-second
            // abort.
            if (socket->bytesAvailable() < request.size())
                return;
            const bool asked = socket->read(request.size()) == request;
            if (asked) {
                socket->write(answer);
                socket->flush();
            }
            // Any first word, right or wrong, ends the call; only the right one is answered and
            // raises knocked().
            socket->disconnectFromServer();
            if (asked)
                emit knocked();
        });
    }
}

bool FrontDoor::knock(const QString &path, int timeoutMs)
{
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    // Each wait gets the whole timeoutMs, so a slow peer can take several timeouts in all.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The reply may arrive in pieces, so reading waits until all three bytes are there.
    while (socket.bytesAvailable() < answer.size()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.read(answer.size()) == answer;
}

} // namespace kalidon
