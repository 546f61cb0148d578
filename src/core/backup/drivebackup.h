#pragma once

#include "backup/drivesignin.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

/// Backup of the shop file to the owner's cloud drive and its restore. Every press signs in
/// again (DriveSignIn) and reports its outcome through `notify`. A backup uploads a consistent
/// snapshot of the shop file (never the live file); a restore takes the newest backup of the
/// account that is not in the trash, downloads it into a temporary file, checks it, asks
/// before it replaces the shop's data, and then replaces it in one step. Any failure leaves
/// the shop's data as it was, and no temporary file stays behind.
class DriveBackup
{
public:
    using Notify = std::function<void(const QString &)>;
    /// Asks whether the backup made at that time (UTC) may replace the shop's data.
    using ConfirmRestore = std::function<QCoro::Task<bool>(QDateTime created)>;

    DriveBackup(Notify notify, ConfirmRestore confirm);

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
    QString m_email;
};
