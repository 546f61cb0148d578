/*
 * Signs in to the drive with OAuth and answers the account's credentials and e-mail address, or
 * nothing after notifying the user. _getDriveApi takes the cached token while it is current, has
 * an expired one refreshed, and otherwise asks for consent in the browser, with a loopback
 * redirect and PKCE. Refresh and consent both write the new credentials to the cache, and the
 * e-mail address is then fetched with whichever token resulted. Failures travel up as exceptions
 * and become one message in _getDriveApi, except that a failed refresh leads to consent.
 */
#include "backup/drivesignin.h"

#include "backup/credentialstore.h"
#include "backup/drivehttp.h"
#include "backup/loopbackreceiver.h"
#include "common/errors.h"
#include "common/installsettings.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace {
constexpr char invalidExchange[] = "Failed to exchange authorization code. Invalid server response.";

QString base64url(const QByteArray &bytes)
{
    // This alphabet uses - and _ in place of + and / and drops the trailing =, as PKCE requires,
    // so the text also needs no escaping in an address.
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray randomBytes(int count)
{
    // The count has to be a multiple of 4: the generator fills whole 32-bit words, so 32 bytes are
    // 8 words, while the remainder of an uneven count would stay uninitialized.
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    return bytes;
}

QDateTime now()
{
    // A clock set in nowUtc serves both the computing of an expiry and the check against it, so
    // the two agree.
    return DriveSignIn::nowUtc ? DriveSignIn::nowUtc() : QDateTime::currentDateTimeUtc();
}

void openInSystemBrowser(const QUrl &url)
{
    if (!QDesktopServices::openUrl(url))
        throw PosError(QStringLiteral("no program of this computer opened the sign-in page"));
}

nlohmann::json parsed(const QByteArray &body)
{
    // Broken JSON gives a discarded value instead of an exception, so callers test is_object
    // before they look anything up.
    return nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
}

QString text(const nlohmann::json &json, const char *key)
{
    // A missing key and a value that is no string both read as "", the same as an empty text.
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The token endpoint's answer to a code exchange or a refresh: the new access token and its
// expiry. Its body is never quoted in a message: it holds the tokens.
struct TokenAnswer
{
    QString accessToken;
    QDateTime expiry;
    QString idToken;
    std::optional<QString> refreshToken;
    std::optional<QString> scope;
};

// Shared by the code exchange and the refresh. Only the exchange requires a scope, since a refresh
// answer may leave it out and the cached scopes are then kept.
TokenAnswer readTokenAnswer(const DriveReply &reply, bool scopeRequired)
{
    if (!reply.error.isEmpty())
        throw PosError(QStringLiteral("Failed to exchange authorization code. ") + reply.error);
    if (reply.status != 200)
        throw PosError(QStringLiteral("Failed to exchange authorization code. The server answered with status %1.")
                           .arg(reply.status));
    const nlohmann::json json = parsed(reply.body);
    if (!json.is_object())
        throw PosError(QString::fromLatin1(invalidExchange));
    const auto type = json.find("token_type");
    const auto access = json.find("access_token");
    const auto expires = json.find("expires_in");
    // The lifetime has to be a JSON integer: 3600 passes, while "3600" or 3600.0 is refused like a
    // missing token.
    if (type == json.end() || !type->is_string() || type->get<std::string>() != "Bearer" || access == json.end()
        || !access->is_string() || access->get<std::string>().empty() || expires == json.end()
        || !expires->is_number_integer())
        throw PosError(QString::fromLatin1(invalidExchange));
    TokenAnswer answer;
    answer.accessToken = QString::fromStdString(access->get<std::string>());
    // The server gives a lifetime in seconds, stored here as a point in time: 3600 read at
    // 10:00:00 UTC gives 11:00:00.
    answer.expiry = now().addSecs(expires->get<qint64>());
    answer.idToken = text(json, "id_token");
    if (const QString refresh = text(json, "refresh_token"); !refresh.isEmpty())
        answer.refreshToken = refresh;
    const auto scope = json.find("scope");
    if (scope != json.end() && scope->is_string())
        answer.scope = QString::fromStdString(scope->get<std::string>());
    else if (scopeRequired)
        throw PosError(QStringLiteral("The response did not include a `scope` value of type `String`."));
    return answer;
}
}

DriveClientSettings DriveClientSettings::fromInstallation()
{
    const InstallSettings &install = InstallSettings::get();
    DriveClientSettings s;
    s.clientId = install.driveClientId;
    s.clientSecret = install.driveClientSecret;
    s.authorizationUrl = QUrl(install.driveAuthorizationUrl);
    s.tokenUrl = QUrl(install.driveTokenUrl);
    s.userInfoUrl = QUrl(install.driveUserInfoUrl);
    s.filesUrl = QUrl(install.driveFilesUrl);
    s.uploadUrl = QUrl(install.driveUploadUrl);
    s.consentTimeoutSeconds = install.driveConsentTimeoutSeconds;
    // The first scope reaches only files this program created or was given, not the whole drive;
    // the second is what fetchEmail needs.
    s.scopes = {QStringLiteral("https://www.googleapis.com/auth/drive.file"),
                QStringLiteral("https://www.googleapis.com/auth/userinfo.email")};
    return s;
}

QString Pkce::makeVerifier()
{
    // 32 bytes encode to 43 characters, the shortest verifier PKCE allows, so fewer bytes would be
    // refused.
    return base64url(randomBytes(32));
}

QString Pkce::challengeOf(const QString &verifier)
{
    // The hash runs over the verifier's text, not over the bytes it encodes. The provider repeats
    // this on the verifier sent with the code, so both sides have to hash the same characters.
    return base64url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
}

QString Pkce::makeState()
{
    return base64url(randomBytes(32));
}

DriveSignIn::DriveSignIn(DriveClientSettings settings, Notify notify)
    : m_settings(std::move(settings)), m_notify(std::move(notify))
{
}

QCoro::Task<std::optional<DriveAccount>> DriveSignIn::_getDriveApi()
{
    std::optional<DriveAccount> account;
    try {
        auto loading = usableCache();
        std::optional<DriveCredentials> cached = co_await std::move(loading);
        if (cached) {
            // The cached credentials carry no ID token, so idToken keeps its default on this path;
            // only consent fills it.
            account.emplace();
            account->credentials = std::move(*cached);
        } else {
            auto asking = consent();
            account = co_await std::move(asking);
        }
        // The address is not part of the cached credentials, so it is asked for at each sign-in,
        // even with a current token.
        auto fetching = fetchEmail(account->credentials.data);
        std::optional<QString> email = co_await std::move(fetching);
        // fetchEmail has already notified the user in this case, so no second message follows.
        if (!email)
            co_return std::nullopt;
        if (email->isEmpty())
            throw PosError(QStringLiteral("the account gave no e-mail address"));
        account->email = *email;
    } catch (const std::exception &e) {
        m_notify(QStringLiteral("Auth error: ") + exceptionText(e));
        // The account may already hold credentials when fetching the address throws, so an empty
        // result is returned explicitly.
        co_return std::nullopt;
    }
    co_return account;
}

QCoro::Task<std::optional<DriveCredentials>> DriveSignIn::usableCache()
{
    auto loading = CredentialStore::instance().load();
    std::optional<DriveCredentials> cached = co_await std::move(loading);
    if (!cached)
        co_return std::nullopt;
    // An unreadable expiry counts as expired too, so such an entry goes on to the refresh instead
    // of being used as it is.
    if (!cached->expiredAt(now()))
        co_return cached;
    // An expired token without a refresh token would only fail the calls that follow: consent
    // is asked for again instead.
    if (!cached->refreshToken || cached->refreshToken->isEmpty())
        co_return std::nullopt;
    try {
        auto refreshing = refresh(*cached);
        DriveCredentials refreshed = co_await std::move(refreshing);
        // An exception from the save also ends in the catch below, so the refreshed token is then
        // not used and consent follows.
        auto saving = CredentialStore::instance().save(refreshed);
        co_await std::move(saving);
        co_return refreshed;
    } catch (...) {
        // A failed refresh leads to consent, not to a message.
        co_return std::nullopt;
    }
}

QCoro::Task<DriveCredentials> DriveSignIn::refresh(DriveCredentials cached)
{
    // `cached` must hold a refresh token, because it is dereferenced unchecked here; usableCache
    // makes sure of that before the call.
    QList<QPair<QString, QString>> form{{QStringLiteral("client_id"), m_settings.clientId},
                                        {QStringLiteral("client_secret"), m_settings.clientSecret},
                                        {QStringLiteral("refresh_token"), *cached.refreshToken},
                                        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")}};
    auto posting = DriveHttp::postForm(QNetworkRequest(m_settings.tokenUrl), std::move(form));
    const DriveReply reply = co_await std::move(posting);
    const TokenAnswer answer = readTokenAnswer(reply, false);
    // Starting from the cached record carries over the refresh token and the scopes, which the
    // next refresh and save still need.
    DriveCredentials refreshed = cached;
    refreshed.type = QStringLiteral("Bearer");
    refreshed.data = answer.accessToken;
    refreshed.expiry = DriveCredentials::expiryText(answer.expiry);
    co_return refreshed;
}

QCoro::Task<DriveAccount> DriveSignIn::consent()
{
    LoopbackReceiver receiver;
    // Listening comes first: the redirect address is taken from the receiver, and it has to be
    // reachable before the browser opens the page.
    receiver.listen();
    const QString state = Pkce::makeState();
    const QString verifier = Pkce::makeVerifier();
    // Kept in a variable because OAuth requires the code exchange to name the same redirect
    // address as the consent page did.
    const QString redirectUri = receiver.redirectUri();

    QUrl address = m_settings.authorizationUrl;
    // Starting from the address's own query keeps parameters that the configured URL already
    // contains.
    QUrlQuery query(address);
    const auto add = [&query](const char *name, const QString &value) {
        query.addQueryItem(QString::fromLatin1(name), QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add("client_id", m_settings.clientId);
    add("redirect_uri", redirectUri);
    add("response_type", QStringLiteral("code"));
    add("scope", m_settings.scopes.join(u' '));
    add("state", state);
    add("code_challenge", Pkce::challengeOf(verifier));
    add("code_challenge_method", QStringLiteral("S256"));
    // Without it the provider gives no refresh token, and every backup would ask for consent.
    add("access_type", QStringLiteral("offline"));
    address.setQuery(query);

    try {
        const BrowserOpener open = browserOpener ? browserOpener : BrowserOpener(&openInSystemBrowser);
        open(address);
    } catch (const std::exception &e) {
        // The user can still open the page by hand; the wait goes on.
        m_notify(QStringLiteral("Could not launch browser: ") + exceptionText(e));
    }

    // The receiver is given the same state that went into the address, which ties the redirect to
    // this request. The timeout is converted to milliseconds, so 120 seconds become 120000.
    auto waiting = receiver.waitForCode(state, m_settings.consentTimeoutSeconds * 1000);
    const QString code = co_await std::move(waiting);

    QList<QPair<QString, QString>> form{{QStringLiteral("client_id"), m_settings.clientId},
                                        {QStringLiteral("client_secret"), m_settings.clientSecret},
                                        {QStringLiteral("code"), code},
                                        {QStringLiteral("code_verifier"), verifier},
                                        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                        {QStringLiteral("redirect_uri"), redirectUri}};
    auto posting = DriveHttp::postForm(QNetworkRequest(m_settings.tokenUrl), std::move(form));
    const DriveReply reply = co_await std::move(posting);
    const TokenAnswer answer = readTokenAnswer(reply, true);

    DriveAccount account;
    account.credentials.type = QStringLiteral("Bearer");
    account.credentials.data = answer.accessToken;
    account.credentials.expiry = DriveCredentials::expiryText(answer.expiry);
    account.credentials.refreshToken = answer.refreshToken;
    // The scope is certain to be set, because readTokenAnswer was told to require it and throws
    // otherwise. These are the scopes granted, which can be fewer than those asked for.
    account.credentials.scopes = answer.scope->split(u' ', Qt::SkipEmptyParts);
    account.idToken = answer.idToken;
    // The save is awaited before the account is returned, so an exception from it ends the sign-in
    // even though consent was given.
    auto saving = CredentialStore::instance().save(account.credentials);
    co_await std::move(saving);
    co_return account;
}

// Has three outcomes: an exception when no HTTP answer came, nothing when the status is not 200
// and the user was told, and otherwise a text, which is "" if the answer holds no usable address.
QCoro::Task<std::optional<QString>> DriveSignIn::fetchEmail(QString accessToken)
{
    auto asking = DriveHttp::get(DriveHttp::authorized(m_settings.userInfoUrl, accessToken));
    const DriveReply reply = co_await std::move(asking);
    if (!reply.error.isEmpty())
        throw PosError(reply.error);
    if (reply.status != 200) {
        m_notify(QStringLiteral("Failed to fetch user email"));
        co_return std::nullopt;
    }
    const nlohmann::json json = parsed(reply.body);
    co_return json.is_object() ? text(json, "email") : QString();
}
