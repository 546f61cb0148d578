#include "common/singleinstance.h"

#include "common/apppaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr char showRequest[] = "show\n";

// The data folder's path in one spelling, whether or not the folder exists yet.
QString dataFolderKey()
{
    const QFileInfo documents(AppPaths::documentsDir());
    const QString canonical = documents.canonicalFilePath();
    return (canonical.isEmpty() ? documents.absoluteFilePath() : canonical)
        + QStringLiteral("/VelnoPosData");
}
}

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath()
{
    return AppPaths::documentsDir() + QStringLiteral("/VelnoPosData.lock");
}

QString SingleInstance::serverName()
{
    const QByteArray hash =
        QCryptographicHash::hash(dataFolderKey().toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("velnopos-") + QString::fromLatin1(hash.left(24));
}

bool SingleInstance::claim()
{
    if (m_lock)
        return true;
    const QString documents = AppPaths::documentsDir();
    if (documents.isEmpty() || !QDir().mkpath(documents))
        return true; // without a documents folder nothing of the shop can be opened either
    auto lock = std::make_unique<QLockFile>(lockPath());
    // Only a lock whose process is gone is stale: a program may run for weeks.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return false;
        // An unwritable folder leaves the shop files unopenable as well; their own errors tell.
        return true;
    }
    m_lock = std::move(lock);
    listen();
    return true;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName();
    if (!m_server->listen(name)) {
        // A program that was killed left its socket behind; the lock says it is ours now.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name))
            return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                const bool asked = socket->readLine() == showRequest;
                socket->disconnectFromServer();
                if (asked)
                    Q_EMIT showRequested();
            });
        }
    });
}

bool SingleInstance::askRunningToShow(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(showRequest);
    return socket.waitForBytesWritten(timeoutMs);
}
