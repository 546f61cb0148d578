#pragma once

#include "backup/drivecredentials.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

/// The client settings of the cloud drive: the installation's OAuth client and the
/// provider's addresses (InstallSettings), with the two scopes asked for.
struct DriveClientSettings
{
    QString clientId;
    QString clientSecret;
    QUrl authorizationUrl;
    QUrl tokenUrl;
    QUrl userInfoUrl;
    QUrl filesUrl;
    QUrl uploadUrl;
    int consentTimeoutSeconds = 300;
    QStringList scopes;

    static DriveClientSettings fromInstallation();
};

/// A signed-in account: the credentials in force and the account's e-mail address.
struct DriveAccount
{
    DriveCredentials credentials;
    QString idToken; ///< kept in memory only
    QString email;
};

/// PKCE (method "S256") and the state of one consent.
namespace Pkce {
/// 43 characters of the unreserved set, from 32 random bytes.
QString makeVerifier();
/// base64url(SHA-256(verifier)) without padding.
QString challengeOf(const QString &verifier);
/// A random state of 32 bytes, base64url.
QString makeState();
}

/// Signs in to the cloud drive: the cached credentials, refreshed when expired, else the
/// consent flow for installed applications in the system browser (loopback redirect on
/// 127.0.0.1, state, PKCE "S256", time-out), then the account's e-mail address. It reports
/// why it failed through `notify` ("Could not launch browser: …", "Failed to fetch user email",
/// "Auth error: …"); tokens, codes and the client secret never reach a message.
class DriveSignIn
{
public:
    /// Opens the address in the system browser; throws PosError with the reason when it cannot.
    using BrowserOpener = std::function<void(const QUrl &)>;
    using Notify = std::function<void(const QString &)>;

    DriveSignIn(DriveClientSettings settings, Notify notify);

    /// The system browser (QDesktopServices) unless a test puts another opener here.
    static inline BrowserOpener browserOpener;
    /// The clock of the expiry checks (tests move it).
    static inline std::function<QDateTime()> nowUtc;

    /// The account, or nothing after `notify` has said why.
    QCoro::Task<std::optional<DriveAccount>> _getDriveApi();

private:
    QCoro::Task<std::optional<DriveCredentials>> usableCache();
    QCoro::Task<DriveCredentials> refresh(DriveCredentials cached);
    QCoro::Task<DriveAccount> consent();
    QCoro::Task<std::optional<QString>> fetchEmail(QString accessToken);

    DriveClientSettings m_settings;
    Notify m_notify;
};
