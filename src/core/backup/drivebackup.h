#pragma once

#include "backup/drivesignin.h"
#include "localdb/shopfilecontent.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

/// Backup of the shop file to the owner's cloud drive and its restore. Every press signs in
/// again (DriveSignIn) and reports its outcome through `notify`. A backup uploads a consistent
/// snapshot of the shop file (never the live file), and only of a file that holds shop data. A
/// restore offers the newest backup of the account that is not in the trash and holds shop
/// data (a backup without any is passed over, never offered): it downloads it into a temporary
/// file, checks it, asks before it replaces the shop's data, and then replaces it in one step,
/// keeping a copy of what it replaced (CartsAfterReplace::replaceShopData, which also settles
/// the carts' goods on the new data). Any failure leaves the
/// shop's data as it was, and no temporary file stays behind.
class DriveBackup
{
public:
    using Notify = std::function<void(const QString &)>;

    /// What a restore offers: the backup, what it holds and what the shop file holds now.
    struct Offer
    {
        QDateTime created; ///< UTC
        ShopFileContent backup;
        ShopFileContent shop;
        /// Newer backups of the account that hold no shop data, passed over.
        int passedOver = 0;
    };
    /// Asks whether the offered backup may replace the shop's data.
    using ConfirmRestore = std::function<QCoro::Task<bool>(Offer offer)>;
    /// Tells where the data a restore replaced is kept ("" when none was) and what else the
    /// person is to know of the replace (CartsAfterReplace::toldAfterReplace: older copies
    /// removed, the settle's words or its failure; "" when nothing); once told, the replace
    /// `token` counts as told (CartsAfterReplace::toldToThePerson).
    using TellKept = std::function<QCoro::Task<>(QString keptPath, QString cartsWords, QString token)>;

    DriveBackup(Notify notify, ConfirmRestore confirm, TellKept tellKept);

    /// Removes the downloads and snapshots in the data folder that no running backup or restore
    /// holds: those of one the program did not live to finish. Each backup and restore calls
    /// it first, and so does the program's start.
    static void removeLeftovers();

    /// "velnoOfflineDbBackup_" + the address with "@" as "_at_" + ".sqlite".
    static QString backupFileName(const QString &email);

    QCoro::Task<> _backupToDrive();
    QCoro::Task<> _restoreFromDrive();

    /// The account of the last successful sign-in ("" before one).
    QString email() const { return m_email; }

private:
    QCoro::Task<std::optional<DriveAccount>> signIn();

    Notify m_notify;
    ConfirmRestore m_confirm;
    TellKept m_tellKept;
    QString m_email;
};
