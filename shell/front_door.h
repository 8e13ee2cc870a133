#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace kalidon {

// How a second start reaches the running organ where the desktop has no notification area
// to point at: the running one listens on a socket in the user's runtime folder (only the
// user can reach it) and comes to the front when asked. It takes one fixed word and nothing
// else, so whoever connects can do no more than that.
class FrontDoor : public QObject
{
    Q_OBJECT

public:
    explicit FrontDoor(QObject *parent = nullptr);
    ~FrontDoor() override;

    // Listens at path; a socket left there by a program that crashed is replaced (the
    // caller holds the instance lock, so no live organ owns it). False where it cannot.
    bool open(const QString &path);

    // Asks the organ that listens at path to come forward; true once it said it did.
    static bool knock(const QString &path, int timeoutMs = 2000);

    // The door's place beside the user's instance lock.
    static QString pathIn(const QString &runtimeFolder);

signals:
    void knocked();

private:
    void onConnection();

    QLocalServer *server_ = nullptr;
};

} // namespace kalidon
