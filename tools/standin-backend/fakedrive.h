#pragma once

#include "common/installsettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

/// A stand-in for the cloud drive and its sign-in, on 127.0.0.1 only, in its own thread: the
/// consent page (answering at once with a redirect that carries a code and the state, or
/// refusing, or staying silent), the token service (client, code, redirect address and PKCE
/// "S256" verifier checked; refresh; tokens as short-lived as asked), the user information,
/// and the files service (list by name with the trashed flag and creation time, download,
/// multipart upload), each with its bearer token checked. For tests and for trying the
/// backup by hand; never shipped.
class FakeDrive
{
public:
    enum class Consent { Grant, Deny, Silent };

    struct File
    {
        QString id;
        QString name;
        QString owner; ///< the e-mail address of the account that made it
        QDateTime created;
        bool trashed = false;
        QByteArray content;
        QByteArray metadata; ///< the upload's metadata part as sent
    };

    FakeDrive();
    ~FakeDrive();

    /// Listens on 127.0.0.1:`port` (0: a free port) and answers the port; -1 when it cannot.
    int start(int port = 0);
    void stop();
    int port() const;
    QString baseUrl() const;

    /// The installation settings with the drive's addresses, its client and the time-out set.
    InstallSettings pointedAt(InstallSettings base, int consentTimeoutSeconds = 300) const;
    static constexpr char clientId[] = "123456789012-fakedriveclient.apps.example";
    static constexpr char clientSecret[] = "FAKE-drive-client-secret-0123456789";

    /// The account that gives consent next ("" gives an account without an e-mail address).
    void setAccount(const QString &email);
    void setConsent(Consent consent);
    /// Lifetime of the access tokens handed out from now on, in seconds.
    void setTokenLifetime(int seconds);
    /// Whether the token service hands out refresh tokens.
    void setGiveRefreshToken(bool give);
    /// Downloads send half the content and then break off the connection.
    void setCutDownloads(bool cut);
    /// Requests whose path starts with `pathPrefix` are answered with this status.
    void forceStatus(const QString &pathPrefix, int status);
    void clearForced();

    /// A file put on the drive directly (as if uploaded at `created`); answers its id.
    QString addFile(const QString &name, const QString &owner, const QDateTime &created,
                    const QByteArray &content, bool trashed = false);
    void trash(const QString &fileId);
    std::vector<File> files() const;

    /// Consents given (codes issued), code exchanges that passed every check, refreshes.
    int consents() const;
    int exchanges() const;
    int refreshes() const;
    /// Every secret text the drive handed out or was given: codes, access and refresh tokens,
    /// verifiers and the client secret (to look for them where they must not be).
    QStringList secrets() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
