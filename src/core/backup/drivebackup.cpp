#include "backup/drivebackup.h"

#include "backup/drivefiles.h"
#include "common/apppaths.h"
#include "common/errors.h"
#include "common/leftovers.h"
#include "localdb/databasehelper.h"
#include "scanning/cartsafterreplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <optional>

namespace {
// The temporary files of the backups and restores running now (event thread only): a
// restore's download or a backup's snapshot that no running operation holds was left by one
// that the program did not live to finish.
QSet<QString> &filesInUse()
{
    static QSet<QString> paths;
    return paths;
}

// A temporary file beside the shop file, under an unfinished name of the program's own
// (".velnopos-unfinished-<kind>-XXXXXX.sqlite", see Leftovers); it is removed, with what
// SQLite may have left beside it, when the operation ends.
struct TemporaryShopFile
{
    QString path;

    explicit TemporaryShopFile(const char *prefix)
    {
        if (!QDir().mkpath(AppPaths::dataDir()))
            throw PosError(QStringLiteral("cannot create the folder ") + AppPaths::dataDir());
        QTemporaryFile reserve(Leftovers::unfinished(AppPaths::dataDir() + u'/' + QString::fromLatin1(prefix)
                                                     + QStringLiteral("-XXXXXX.sqlite")));
        if (!reserve.open())
            throw PosError(QStringLiteral("cannot make a temporary file in ") + AppPaths::dataDir());
        reserve.setAutoRemove(false);
        path = reserve.fileName();
        filesInUse().insert(path);
    }
    ~TemporaryShopFile()
    {
        for (const QString &file : {path, Leftovers::unfinished(path)}) {
            for (const char *suffix : {"", "-journal", "-wal", "-shm"})
                QFile::remove(file + QString::fromLatin1(suffix));
        }
        filesInUse().remove(path);
    }
    TemporaryShopFile(const TemporaryShopFile &) = delete;
    TemporaryShopFile &operator=(const TemporaryShopFile &) = delete;
};

QString failureText(const std::exception &e)
{
    const QString text = exceptionText(e);
    return text.isEmpty() ? QStringLiteral("unknown failure") : text;
}
}

DriveBackup::DriveBackup(Notify notify, ConfirmRestore confirm, TellKept tellKept)
    : m_notify(std::move(notify)), m_confirm(std::move(confirm)), m_tellKept(std::move(tellKept))
{
}

void DriveBackup::removeLeftovers()
{
    // Only the program's own unfinished names: a person's "Backup-Jan.sqlite" stays.
    Leftovers::remove(AppPaths::dataDir(), [](const QString &path) {
        const QString name = QFileInfo(path).fileName();
        for (const QString &inUse : filesInUse()) {
            if (name.contains(QFileInfo(inUse).fileName()))
                return true;
        }
        return false;
    });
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
    if (!QFile::exists(AppPaths::shopFile())) {
        m_notify(QStringLiteral("Database file not found!"));
        co_return;
    }
    const DriveClientSettings settings = DriveClientSettings::fromInstallation();
    removeLeftovers();
    std::optional<TemporaryShopFile> snapshot;
    try {
        // A file without the shop's bookings (a new one, or one that only a login wrote to) is
        // never uploaded: it would be the newest backup, and its restore would empty the shop.
        auto reading = Databasehelper::instance().content();
        const ShopFileContent content = co_await std::move(reading);
        if (!content.holdsShopData()) {
            m_notify(QStringLiteral("Backup refused: ") + ShopFileContent::noShopData);
            co_return;
        }
        snapshot.emplace("backup");
        // A snapshot through the database: the live file misses what its log holds, and may
        // change while it is read.
        auto copying = Databasehelper::instance().exportTo(snapshot->path, Databasehelper::EarlierFile::Replace);
        co_await std::move(copying);
        DriveFiles files(settings.filesUrl, settings.uploadUrl, account->credentials.data);
        auto uploading = files.upload(backupFileName(account->email), snapshot->path);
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
    removeLeftovers();
    std::optional<TemporaryShopFile> download;
    CartsAfterReplace::Replaced replaced;
    try {
        DriveFiles files(settings.filesUrl, settings.uploadUrl, account->credentials.data);
        auto listing = files.newestFirst(backupFileName(account->email));
        const std::vector<DriveFile> backups = co_await std::move(listing);
        if (backups.empty()) {
            m_notify(QStringLiteral("No backup found for ") + account->email);
            co_return;
        }
        Databasehelper &db = Databasehelper::instance();
        std::optional<Offer> offer;
        for (const DriveFile &backup : backups) {
            // Downloaded beside the shop file, never over it: a broken download changes nothing.
            download.reset();
            download.emplace("restore");
            QFile target(download->path);
            if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw PosError(QStringLiteral("cannot write ") + download->path);
            auto fetching = files.download(backup.id, &target);
            co_await std::move(fetching);
            if (!target.flush())
                throw PosError(QStringLiteral("the download could not be written to the disk"));
            target.close();
            auto checking = db.checkImportFile(download->path);
            const ShopFileContent content = co_await std::move(checking);
            // A backup of a file without the shop's bookings (one uploaded from a PC that works
            // on the shop's server) is no state of this shop to go back to.
            if (content.holdsShopData()) {
                offer = Offer{backup.created(), content, {}, int(&backup - backups.data())};
                break;
            }
        }
        if (!offer) {
            m_notify(QStringLiteral("No backup with shop data found for ") + account->email);
            co_return;
        }
        auto reading = db.content();
        offer->shop = co_await std::move(reading);
        auto asking = m_confirm(*offer);
        const bool confirmed = co_await std::move(asking);
        if (!confirmed) {
            m_notify(QStringLiteral("Restore cancelled."));
            co_return;
        }
        auto replacing = CartsAfterReplace::replaceShopData(
            download->path, QStringLiteral("Backup restored for ") + account->email,
            QStringLiteral("The restore of the backup for ") + account->email
                + QStringLiteral(" was cut off before it replaced the shop's data: the shop's data is as it was, and "
                                 "no copy of it was kept. Restore again."));
        replaced = co_await std::move(replacing);
    } catch (const std::exception &e) {
        m_notify(QStringLiteral("Restore failed: ") + failureText(e));
        co_return;
    }
    m_notify(QStringLiteral("Backup restored for ") + account->email);
    download.reset();
    auto telling = m_tellKept(replaced.kept, CartsAfterReplace::toldAfterReplace(replaced), replaced.token);
    co_await std::move(telling);
}
