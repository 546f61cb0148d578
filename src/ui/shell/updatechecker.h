#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>

/// The update check behind "/update_screen": fetches the published manifest and, when it
/// names another version than this program's, writes "updater_config.json" into the
/// application folder (the folder above the program's own), starts the updater detached and
/// ends the program. Every failure ends as the status "Error: …" and the program runs on.
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    /// The version built into this program.
    static inline const QString builtInVersion = QStringLiteral("12.13.05");

    /// Defaults: the installation's manifest address and updater path, the running program's
    /// file, and QCoreApplication::exit(0) to end the program.
    explicit UpdateChecker(QObject *parent = nullptr);

    QString status() const { return m_status; }

    void setManifestUrl(const QUrl &url) { m_manifestUrl = url; }
    /// The updater: absolute, or relative to the application folder.
    void setUpdaterPath(const QString &path) { m_updaterPath = path; }
    void setProgramPath(const QString &path) { m_programPath = path; }
    void setEndProgram(std::function<void()> end) { m_endProgram = std::move(end); }

    /// Runs one check to its end; never throws.
    QCoro::Task<> checkForUpdate();

    struct Manifest;

Q_SIGNALS:
    void statusChanged(const QString &status);

private:
    void setStatus(const QString &status);
    void handOver(const Manifest &manifest);

    QString m_status = QStringLiteral("Idle");
    QUrl m_manifestUrl;
    QString m_updaterPath;
    QString m_programPath;
    std::function<void()> m_endProgram;
};
