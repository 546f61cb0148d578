#include "backup/drivebackup.h"

#include "backup/drivefiles.h"
#include "common/apppaths.h"
#include "common/errors.h"
#include "localdb/databasehelper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace {
QString shopFilePath()
{
    return AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite");
}

// Removes the file (and what SQLite may have left beside it) when the operation ends.
struct RemovedAtEnd
{
    QString path;
    ~RemovedAtEnd()
    {
        if (path.isEmpty())
            return;
        for (const char *suffix : {"", ".partial", "-journal", "-wal", "-shm"})
            QFile::remove(path + QString::fromLatin1(suffix));
    }
};

QString failureText(const std::exception &e)
{
    const QString text = exceptionText(e);
    return text.isEmpty() ? QStringLiteral("unknown failure") : text;
}
}

DriveBackup::DriveBackup(Notify notify, ConfirmRestore confirm)
    : m_notify(std::move(notify)), m_confirm(std::move(confirm))
{
}

QString DriveBackup::backupFileName(const QString &email)
{
    QString name = email;
    name.replace(u'@', QStringLiteral("_at_"));
    return QStringLiteral("velnoOfflineDbBackup_") + name + QStringLiteral(".sqlite");
}

QCoro::Task<std::optional<DriveAccount>> DriveBackup::signIn()
{
    DriveSignIn signing(DriveClientSettings::fromInstallation(), m_notify);
    auto asking = signing._getDriveApi();
    std::optional<DriveAccount> account = co_await std::move(asking);
    if (account)
        m_email = account->email;
    co_return account;
}

QCoro::Task<> DriveBackup::_backupToDrive()
{
    auto signing = signIn();
    const std::optional<DriveAccount> account = co_await std::move(signing);
    if (!account || account->email.isEmpty())
        co_return;
    // Checked before the database is opened: opening would create an empty shop file.
    if (!QFile::exists(shopFilePath())) {
        m_notify(QStringLiteral("Database file not found!"));
        co_return;
    }
    const DriveClientSettings settings = DriveClientSettings::fromInstallation();
    RemovedAtEnd snapshot;
    try {
        QTemporaryFile reserve(AppPaths::dataDir() + QStringLiteral("/backup-XXXXXX.sqlite"));
        if (!reserve.open())
            throw PosError(QStringLiteral("cannot make a temporary file in ") + AppPaths::dataDir());
        snapshot.path = reserve.fileName();
        reserve.close();
        reserve.setAutoRemove(false);
        // A snapshot through the database: the live file misses what its log holds, and may
        // change while it is read.
        auto copying = Databasehelper::instance().exportTo(snapshot.path);
        co_await std::move(copying);
        DriveFiles files(settings.filesUrl, settings.uploadUrl, account->credentials.data);
        auto uploading = files.upload(backupFileName(account->email), snapshot.path);
        co_await std::move(uploading);
    } catch (const std::exception &e) {
        m_notify(QStringLiteral("Backup failed: ") + failureText(e));
        co_return;
    }
    m_notify(QStringLiteral("Backup uploaded for ") + account->email);
}

QCoro::Task<> DriveBackup::_restoreFromDrive()
{
    auto signing = signIn();
    const std::optional<DriveAccount> account = co_await std::move(signing);
    if (!account || account->email.isEmpty())
        co_return;
    const DriveClientSettings settings = DriveClientSettings::fromInstallation();
    RemovedAtEnd download;
    try {
        DriveFiles files(settings.filesUrl, settings.uploadUrl, account->credentials.data);
        auto listing = files.newestNamed(backupFileName(account->email));
        const std::optional<DriveFile> newest = co_await std::move(listing);
        if (!newest) {
            m_notify(QStringLiteral("No backup found for ") + account->email);
            co_return;
        }
        if (!QDir().mkpath(AppPaths::dataDir()))
            throw PosError(QStringLiteral("cannot create the folder ") + AppPaths::dataDir());
        // Downloaded beside the shop file, never over it: a broken download changes nothing.
        QTemporaryFile target(AppPaths::dataDir() + QStringLiteral("/restore-XXXXXX.sqlite"));
        if (!target.open())
            throw PosError(QStringLiteral("cannot make a temporary file in ") + AppPaths::dataDir());
        download.path = target.fileName();
        target.setAutoRemove(false);
        auto fetching = files.download(newest->id, &target);
        co_await std::move(fetching);
        if (!target.flush())
            throw PosError(QStringLiteral("the download could not be written to the disk"));
        target.close();

        Databasehelper &db = Databasehelper::instance();
        auto checking = db.checkImportFile(download.path);
        co_await std::move(checking);
        auto asking = m_confirm(newest->created());
        const bool confirmed = co_await std::move(asking);
        if (!confirmed) {
            m_notify(QStringLiteral("Restore cancelled."));
            co_return;
        }
        auto importing = db.importFrom(download.path);
        co_await std::move(importing);
        auto adding = db.updateimport();
        co_await std::move(adding);
    } catch (const std::exception &e) {
        m_notify(QStringLiteral("Restore failed: ") + failureText(e));
        co_return;
    }
    m_notify(QStringLiteral("Backup restored for ") + account->email);
}
