#include "installsettings.h"

#include <QCoreApplication>
#include <QSettings>

#include <optional>

namespace {
std::optional<InstallSettings> &current()
{
    static std::optional<InstallSettings> settings;
    return settings;
}

QString value(const QSettings &file, const char *key, const char *env)
{
    const QString fromEnv = qEnvironmentVariable(env);
    if (!fromEnv.isEmpty())
        return fromEnv;
    return file.value(QLatin1String(key)).toString();
}
}

QString InstallSettings::defaultFile()
{
    const QString env = qEnvironmentVariable("VELNO_SETTINGS_FILE");
    if (!env.isEmpty())
        return env;
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QStringLiteral(".");
    return dir + QStringLiteral("/velnopos.ini");
}

InstallSettings InstallSettings::load(const QString &path)
{
    QSettings file(path, QSettings::IniFormat);
    InstallSettings s;
    s.baseUrl = value(file, "backend/baseUrl", "VELNO_BASE_URL");
    while (s.baseUrl.endsWith(u'/'))
        s.baseUrl.chop(1);
    s.imageHost = value(file, "backend/imageHost", "VELNO_IMAGE_HOST");
    s.updateManifestUrl = value(file, "update/manifestUrl", "VELNO_UPDATE_MANIFEST_URL");
    s.updaterPath = value(file, "update/updaterPath", "VELNO_UPDATER_PATH");
    s.driveClientId = value(file, "drive/clientId", "VELNO_DRIVE_CLIENT_ID");
    s.driveClientSecret = value(file, "drive/clientSecret", "VELNO_DRIVE_CLIENT_SECRET");
    s.staffPlaceholderPassword =
        value(file, "localdb/staffPlaceholderPassword", "VELNO_STAFF_PLACEHOLDER_PASSWORD");
    return s;
}

const InstallSettings &InstallSettings::get()
{
    if (!current())
        current() = load(defaultFile());
    return *current();
}

void InstallSettings::set(const InstallSettings &settings)
{
    current() = settings;
}
