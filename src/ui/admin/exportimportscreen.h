#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class DriveBackup;
class QPushButton;

/// The export/import screen's operations. Each reports its outcome on the screen (a snack
/// bar or a dialog over `context`) and answers nothing. The file work runs on the database
/// worker; the shop's data is replaced only by a file that has passed the shop-file check.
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

    /// "Replace this shop's data with the backup of <dd-MM-yyyy HH:mm>?" (local time).
    static QString restoreQuestion(const QDateTime &created);

private:
    QCoro::Task<bool> confirmRestore(QDateTime created);

    QPointer<QWidget> m_context;
    std::unique_ptr<DriveBackup> m_drive;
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
