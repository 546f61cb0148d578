#pragma once

#include "backup/drivebackup.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

/// The export/import screen's operations. Each reports its outcome on the screen (a snack
/// bar or a dialog over `context`; an import or restore whose screen was left meanwhile, over
/// the window it was in) and answers nothing. The file work runs on the database
/// worker; the shop's data is replaced only by a file that has passed the shop-file check, and
/// what it replaced is kept in the documents folder (told in a dialog). They work on the owner's
/// login only: in the server mode this PC's shop file is not the shop's.
class ExportImportScreenState : public QObject
{
    Q_OBJECT
public:
    /// Answers the picked file, or nothing when the dialog was cancelled; may throw.
    using FilePicker = std::function<QCoro::Task<std::optional<QString>>(QWidget *context)>;

    explicit ExportImportScreenState(QWidget *context);
    ~ExportImportScreenState() override;

    /// "Export (Local)": a consistent copy of the shop file as "<Documents>/velnodb.sqlite".
    QCoro::Task<> _exportLocal();
    /// "Import (Local)": a picked file replaces the shop's data after the check.
    QCoro::Task<> _importLocal();
    /// "Backup to Google Drive" and "Restore from Google Drive".
    QCoro::Task<> _backupToDrive();
    QCoro::Task<> _restoreFromDrive();

    /// The file-open dialog "Select a DB file" unless a test puts another picker here.
    static inline FilePicker filePicker;
    /// The export file's path.
    static QString exportPath();
    /// The account of the last sign-in of this screen ("" before one).
    QString email() const;

    /// "Replace this shop's data with the backup of <dd-MM-yyyy HH:mm>?" (local time), then
    /// what the backup and the shop hold, and that a copy of the replaced data is kept.
    static QString restoreQuestion(const DriveBackup::Offer &offer);
    /// What every operation says in the server mode, where this PC's file is not the shop's.
    static inline const QString serverModeRefusal =
        QStringLiteral("Not in this login: the shop's data is on the shop's server, not in this PC's file.");
    /// Where the data an import or a restore replaced is kept, and how to bring it back.
    static QString keptCopyText(const QString &keptPath);
    /// At the program's start: finishes what a replace of the shop's data left when the last run
    /// ended during it or before it was told (CartsAfterReplace::finishPendingSettle), telling
    /// over `context` what took place and what it changed, or that it failed again, in a dialog
    /// that stays.
    static QCoro::Task<> finishPendingSettle(QWidget *context);
    /// What "Export Successfully" says below the export's path when a file of its name was
    /// there before: where that file is kept.
    static QString earlierKeptText(const QString &keptPath);

private:
    static QCoro::Task<bool> confirmRestore(QPointer<QWidget> context, DriveBackup::Offer offer);
    /// Tells over `over`, in a dialog that stays, where the replaced data is kept and what became
    /// of the carts' goods of it; then the replace `token` counts as told. With nothing to tell
    /// over (the screen and its window closed), its record keeps the words for the next start.
    static QCoro::Task<> tellReplaced(QPointer<QWidget> over, QString keptPath, QString cartsWords, QString token);
    /// True, after saying so, when the shop's data is not in this PC's file.
    bool refusedInServerMode();

    QPointer<QWidget> m_context;
    /// The window of the screen at the start of the last operation (the drive's words fall back on it).
    std::shared_ptr<QPointer<QWidget>> m_window;
    /// Shared with the drive operation running: it ends its work and its words after the screen
    /// is gone.
    std::shared_ptr<DriveBackup> m_drive;
};

/// "/exportimport_screen": "Export/Import" with its four buttons, each always enabled and
/// starting its operation at once.
class ExportImportScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ExportImportScreen(QWidget *parent = nullptr);

    ExportImportScreenState &state() { return *m_state; }
    QPushButton *button(const QString &label) const;

private:
    ExportImportScreenState *m_state;
};
