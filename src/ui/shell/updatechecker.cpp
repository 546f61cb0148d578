#include "updatechecker.h"

#include "common/errors.h"
#include "common/installsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>

#include <nlohmann/json.hpp>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

struct UpdateChecker::Manifest
{
    QString version;
    QString downloadUrl;
};

namespace {
using Manifest = UpdateChecker::Manifest;

QString textOf(const nlohmann::json &manifest, const char *key)
{
    auto it = manifest.find(key);
    if (it == manifest.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw PosError(QStringLiteral("manifest key \"%1\" is not a text").arg(QLatin1String(key)));
    return QString::fromStdString(it->get<std::string>());
}

QCoro::Task<Manifest> fetchManifest(const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkReply *const answered = co_await network.get(QNetworkRequest(url));
    std::unique_ptr<QNetworkReply> reply(answered);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw PosError(reply->errorString());
    // An error page is not a manifest, whatever it holds.
    if (status.toInt() != 200)
        throw PosError(QStringLiteral("the update server answered %1").arg(status.toInt()));
    const QByteArray body = reply->readAll();
    const nlohmann::json manifest = nlohmann::json::parse(body.constData(),
                                                          body.constData() + body.size());
    if (!manifest.is_object())
        throw PosError(QStringLiteral("the manifest is not a JSON object"));
    Manifest m{textOf(manifest, "windowsversionName"), textOf(manifest, "windowsapkUrl")};
    if (m.version.isEmpty())
        throw PosError(QStringLiteral("the manifest names no version"));
    if (m.downloadUrl.isEmpty())
        throw PosError(QStringLiteral("the manifest names no download address"));
    co_return m;
}

void writeHandOverFile(const QString &path, const Manifest &manifest, const QString &appFolder,
                       const QString &programName)
{
    nlohmann::ordered_json config;
    config["download_url"] = manifest.downloadUrl.toStdString();
    config["zip_name"] = "update.zip";
    config["app_folder"] = QDir::toNativeSeparators(appFolder).toStdString();
    config["app_exe"] = programName.toStdString();
    QFile file(path);
    const QByteArray text = QByteArray::fromStdString(config.dump());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        throw PosError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}
}

UpdateChecker::UpdateChecker(QObject *parent)
    : QObject(parent), m_manifestUrl(InstallSettings::get().updateManifestUrl),
      m_updaterPath(InstallSettings::get().updaterPath),
      m_programPath(QCoreApplication::applicationFilePath()),
      m_endProgram([] { QCoreApplication::exit(0); })
{
}

void UpdateChecker::setStatus(const QString &status)
{
    m_status = status;
    Q_EMIT statusChanged(status);
}

QCoro::Task<> UpdateChecker::checkForUpdate()
{
    // The screen may close while the manifest is on its way.
    QPointer<UpdateChecker> self(this);
    const QUrl url = m_manifestUrl;
    setStatus(QStringLiteral("Checking for update..."));
    try {
        const Manifest manifest = co_await fetchManifest(url);
        if (self)
            handOver(manifest);
    } catch (...) {
        if (self)
            setStatus(QStringLiteral("Error: ") + exceptionText(std::current_exception()));
    }
}

void UpdateChecker::handOver(const Manifest &manifest)
{
    if (manifest.version == builtInVersion) {
        setStatus(QStringLiteral("You have the latest version."));
        return;
    }
    setStatus(QStringLiteral("Update available! Preparing updater..."));
    const QFileInfo program(m_programPath);
    QDir appDir = program.absoluteDir();
    if (!appDir.cdUp())
        throw PosError(QStringLiteral("the program's folder has no parent folder"));
    const QString appFolder = appDir.absolutePath();
    writeHandOverFile(appFolder + QStringLiteral("/updater_config.json"), manifest, appFolder,
                      program.fileName());

    setStatus(QStringLiteral("Launching updater..."));
    const QString updater = QDir(appFolder).absoluteFilePath(m_updaterPath);
    if (m_updaterPath.isEmpty() || !QProcess::startDetached(updater, {}))
        throw PosError(QStringLiteral("cannot start the updater %1").arg(updater));
    m_endProgram();
}
