#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

/// One running program per shop data folder. Two programs on the same shop file and cart
/// store would bill the same cart twice, so a start first claims the lock beside the data folder
/// (in the documents folder, where the cart store lives too) before anything of the shop is
/// opened. The lock belongs to the process: a program that ended or was killed leaves a lock
/// that the next start takes over. The holder listens for later starts, which ask it to bring
/// its window forward.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    /// Takes the lock of the current documents folder; false when another running program holds
    /// it. Creates the documents folder when it is missing, and nothing else.
    bool claim();
    /// Asks the program holding the lock to show its window; false when it does not answer.
    bool askRunningToShow(int timeoutMs = 2000) const;

    /// The lock file: "<Documents>/VelnoPosData.lock".
    static QString lockPath();
    /// The name the holder listens on, made from the data folder's path, so that programs
    /// of different homes never answer each other.
    static QString serverName();

Q_SIGNALS:
    /// A later start asked this program to show its window.
    void showRequested();

private:
    void listen();

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
