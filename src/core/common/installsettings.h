#pragma once

#include <QString>

/// Settings of the installation, not of the user: read once from the settings file
/// (VELNO_SETTINGS_FILE, else "velnopos.ini" beside the program) with an environment
/// variable overriding each key.
struct InstallSettings
{
    QString baseUrl;            ///< back end, e.g. "http://127.0.0.1:8080" (no trailing slash); VELNO_BASE_URL
    /// How long a back-end call that changes data waits for its reply, in seconds (120);
    /// VELNO_BACKEND_WRITE_TIMEOUT.
    int writeTimeoutSeconds = 120;
    QString imageHost;          ///< category pictures; VELNO_IMAGE_HOST
    QString updateManifestUrl;  ///< the published version manifest; VELNO_UPDATE_MANIFEST_URL
    QString updaterPath;        ///< the updater program, relative to the application folder (above the program's folder) or absolute; VELNO_UPDATER_PATH
    QString driveClientId;      ///< cloud-drive OAuth client; VELNO_DRIVE_CLIENT_ID
    QString driveClientSecret;  ///< VELNO_DRIVE_CLIENT_SECRET
    /// The cloud drive's consent page, token, user-information, files and upload addresses;
    /// VELNO_DRIVE_AUTHORIZATION_URL, VELNO_DRIVE_TOKEN_URL, VELNO_DRIVE_USERINFO_URL,
    /// VELNO_DRIVE_FILES_URL, VELNO_DRIVE_UPLOAD_URL (defaults: the provider's published ones).
    QString driveAuthorizationUrl;
    QString driveTokenUrl;
    QString driveUserInfoUrl;
    QString driveFilesUrl;
    QString driveUploadUrl;
    /// How long the sign-in waits for the browser's answer, in seconds (300);
    /// VELNO_DRIVE_CONSENT_TIMEOUT.
    int driveConsentTimeoutSeconds = 300;
    QString staffPlaceholderPassword; ///< password of the local schema's placeholder staff row; VELNO_STAFF_PLACEHOLDER_PASSWORD

    /// The settings in force; loaded on first use.
    static const InstallSettings &get();
    /// Replaces the settings in force (tests, or a re-read after a change).
    static void set(const InstallSettings &settings);
    /// Reads a settings file and applies the environment overrides.
    static InstallSettings load(const QString &file);
    /// The file get() reads.
    static QString defaultFile();
};
