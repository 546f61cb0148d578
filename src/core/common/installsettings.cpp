/*
 * Builds the settings by asking, for each key, the environment, then the ini file, then for some a
 * built-in default, and holds one copy for the whole process. get() fills that copy on its first
 * call and set() replaces it, while load() only returns a value and leaves the copy alone. A file
 * changed after the first get() therefore counts only once it is loaded and passed to set().
 */
#include "installsettings.h"

#include <QCoreApplication>
#include <QSettings>

#include <optional>

namespace {
std::optional<InstallSettings> &current()
{
    // Empty until the first get() or set(), which is how get() knows whether it must load.
    static std::optional<InstallSettings> settings;
    return settings;
}

QString value(const QSettings &file, const char *key, const char *env)
{
    // A variable set to nothing counts as not set, so it cannot blank a key of the file.
    const QString fromEnv = qEnvironmentVariable(env);
    if (!fromEnv.isEmpty())
        return fromEnv;
    return file.value(QLatin1String(key)).toString();
}

/// A count of seconds above 0, else `fallback`.
int seconds(const QSettings &file, const char *key, const char *env, int fallback)
{
    bool ok = false;
    // Text that is no int leaves ok false; "0" and "-5" parse but fail the test for above 0. All
    // of them give the fallback, "45" gives 45.
    const int set = value(file, key, env).toInt(&ok);
    return ok && set > 0 ? set : fallback;
}

QString valueOr(const QSettings &file, const char *key, const char *env, const char *fallback)
{
    const QString set = value(file, key, env);
    return set.isEmpty() ? QString::fromLatin1(fallback) : set;
}
}

QString InstallSettings::defaultFile()
{
    const QString env = qEnvironmentVariable("VELNO_SETTINGS_FILE");
    if (!env.isEmpty())
        return env;
    // applicationDirPath() needs the application object; before there is one, the working
    // directory is used.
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
    // The member's own initial value goes in as the fallback, so the default is written once, in
    // the struct.
    s.writeTimeoutSeconds = seconds(file, "backend/writeTimeoutSeconds", "VELNO_BACKEND_WRITE_TIMEOUT",
                                    s.writeTimeoutSeconds);
    s.imageHost = value(file, "backend/imageHost", "VELNO_IMAGE_HOST");
    s.updateManifestUrl = value(file, "update/manifestUrl", "VELNO_UPDATE_MANIFEST_URL");
    s.updaterPath = value(file, "update/updaterPath", "VELNO_UPDATER_PATH");
    s.driveClientId = value(file, "drive/clientId", "VELNO_DRIVE_CLIENT_ID");
    s.driveClientSecret = value(file, "drive/clientSecret", "VELNO_DRIVE_CLIENT_SECRET");
    s.driveAuthorizationUrl = valueOr(file, "drive/authorizationUrl", "VELNO_DRIVE_AUTHORIZATION_URL",
                                      "https://accounts.google.com/o/oauth2/v2/auth");
    s.driveTokenUrl = valueOr(file, "drive/tokenUrl", "VELNO_DRIVE_TOKEN_URL",
                              "https://oauth2.googleapis.com/token");
    s.driveUserInfoUrl = valueOr(file, "drive/userInfoUrl", "VELNO_DRIVE_USERINFO_URL",
                                 "https://www.googleapis.com/oauth2/v3/userinfo");
    s.driveFilesUrl = valueOr(file, "drive/filesUrl", "VELNO_DRIVE_FILES_URL",
                              "https://www.googleapis.com/drive/v3/files");
    s.driveUploadUrl = valueOr(file, "drive/uploadUrl", "VELNO_DRIVE_UPLOAD_URL",
                               "https://www.googleapis.com/upload/drive/v3/files");
    s.driveConsentTimeoutSeconds = seconds(file, "drive/consentTimeoutSeconds",
                                           "VELNO_DRIVE_CONSENT_TIMEOUT", s.driveConsentTimeoutSeconds);
    s.staffPlaceholderPassword =
        value(file, "localdb/staffPlaceholderPassword", "VELNO_STAFF_PLACEHOLDER_PASSWORD");
    return s;
}

const InstallSettings &InstallSettings::get()
{
    // After an earlier set() the file is not read at all.
    if (!current())
        current() = load(defaultFile());
    return *current();
}

void InstallSettings::set(const InstallSettings &settings)
{
    // Assigned in place once filled: a reference get() gave out earlier then shows the new values.
    current() = settings;
}
