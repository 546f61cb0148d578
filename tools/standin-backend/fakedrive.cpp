/*
 * Imitates Google's sign-in and Drive endpoints on a loopback server, with tokens and files kept
 * in memory. A client goes from the consent page to a one-time code, trades that for tokens at
 * /token, and shows the access token on the userinfo, list, download and upload routes, where it
 * decides whose files are seen. The setters change how later requests are answered; the counters
 * and the list of secrets tell what took place. Handlers run on server threads, so they share this
 * state with the caller's methods under one mutex.
 */
#include "fakedrive.h"

#include "loopbackserver.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace {
std::string token(const char *prefix)
{
    // The 24 bytes are filled as six 32-bit numbers, so the two figures must change together or
    // part of the buffer stays uninitialised. In base64 they give 32 characters after the prefix.
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 6);
    return prefix + bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
}

QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}

void json(httplib::Response &response, int status, const nlohmann::json &body)
{
    response.status = status;
    response.set_content(body.dump(), "application/json; charset=UTF-8");
}

// The name of a files.list query "name='…'" (backslash escapes undone), and whether it
// leaves out trashed files.
bool parseQuery(const std::string &q, std::string &name, bool &untrashedOnly)
{
    const std::string head = "name='";
    if (q.rfind(head, 0) != 0)
        return false;
    // For name='Bob\'s' and trashed=false the loop yields Bob's and leaves i on the closing quote.
    size_t i = head.size();
    name.clear();
    for (; i < q.size(); ++i) {
        if (q[i] == '\\' && i + 1 < q.size()) {
            name += q[++i];
        } else if (q[i] == '\'') {
            break;
        } else {
            name += q[i];
        }
    }
    // The loop ran off the end, so the name was never closed.
    if (i >= q.size())
        return false;
    // The search starts at the closing quote, so a file whose own name contains trashed=false does
    // not switch the filter on.
    untrashedOnly = q.find("trashed=false", i) != std::string::npos || q.find("trashed = false", i) != std::string::npos;
    return true;
}
}

struct FakeDrive::Private
{
    LoopbackServer listener;
    // Refers into listener, which must therefore stay declared before it.
    httplib::Server &server = listener.http();

    // Guards the members below. It is not recursive: bearer() takes it for itself, so a handler
    // locks only after bearer() has returned, while issue(), newId() and createdNow() take no lock
    // and rely on their caller holding it.
    mutable std::mutex mutex;
    // Copied into a code at consent, so a later change leaves codes and tokens already given with
    // their old account.
    QString account = QStringLiteral("owner@shop.in");
    Consent consent = Consent::Grant;
    // In seconds, read when a token is issued. With 0 or less the token has expired by its first
    // use.
    int lifetime = 3600;
    bool giveRefresh = true;
    bool cut = false;
    std::map<std::string, int> forced;
    struct Code
    {
        std::string challenge, method, redirect, email;
    };
    std::map<std::string, Code> codes;
    struct Access
    {
        std::string email;
        std::chrono::steady_clock::time_point expiry;
    };
    std::map<std::string, Access> tokens;
    std::map<std::string, std::string> refreshTokens; // refresh token to e-mail
    std::vector<File> files;
    // Time of the latest upload only; addFile() neither reads nor moves it.
    QDateTime lastCreated;
    int nextId = 1;
    int consents = 0;
    int exchanges = 0;
    int refreshes = 0;
    // Starts with the client secret and grows with each code and token issued and with the
    // verifier sent for a known code, even when that exchange is then refused.
    QStringList secrets{QString::fromLatin1(FakeDrive::clientSecret)};

    // The account of a valid bearer token, or nothing (the response then says why).
    std::optional<std::string> bearer(const httplib::Request &request, httplib::Response &response)
    {
        // An expired token stays in the map but gets the same 401 as an unknown one, so a client
        // cannot tell the two apart. The lock ends with this call, and the e-mail is returned as a
        // copy.
        const std::string header = request.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        std::lock_guard lock(mutex);
        if (header.rfind(prefix, 0) == 0) {
            const auto it = tokens.find(header.substr(prefix.size()));
            if (it != tokens.end() && std::chrono::steady_clock::now() < it->second.expiry)
                return it->second.email;
        }
        json(response, 401, {{"error", {{"code", 401}, {"message", "Request had invalid authentication credentials."}}}});
        return std::nullopt;
    }

    // Records a new access token and builds the /token reply; the caller holds the mutex. An empty
    // scope is left out of the reply. The id_token is random text with no claims inside, so the
    // account's e-mail can be learned only from userinfo.
    nlohmann::json issue(const std::string &email, bool withRefresh, const std::string &scope)
    {
        const std::string access = token("ya29.fake-");
        tokens[access] = {email, std::chrono::steady_clock::now() + std::chrono::seconds(lifetime)};
        secrets << qs(access);
        nlohmann::json body{{"access_token", access}, {"expires_in", lifetime}, {"token_type", "Bearer"}};
        if (!scope.empty())
            body["scope"] = scope;
        if (withRefresh && giveRefresh) {
            const std::string refresh = token("1//fake-refresh-");
            refreshTokens[refresh] = email;
            secrets << qs(refresh);
            body["refresh_token"] = refresh;
        }
        const std::string id = token("eyJfake.");
        secrets << qs(id);
        body["id_token"] = id;
        return body;
    }

    QString newId() { return QStringLiteral("file-%1").arg(nextId++); }

    // Keeps upload times strictly rising: two uploads in the same millisecond, say at .500, get
    // .500 and .501, and a clock set back cannot reverse them. Sorting by createdTime therefore
    // has no ties among uploads.
    QDateTime createdNow()
    {
        QDateTime now = QDateTime::currentDateTimeUtc();
        if (lastCreated.isValid() && now <= lastCreated)
            now = lastCreated.addMSecs(1);
        lastCreated = now;
        return now;
    }

    void routes();
};

void FakeDrive::Private::routes()
{
    // Runs ahead of the routes, so a forced status checks no token, uses up no code and moves no
    // counter.
    server.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        std::lock_guard lock(mutex);
        // The map is walked in sorted order and the first match wins: with both /drive and
        // /drive/v3/files forced, the shorter /drive decides.
        for (const auto &[prefix, status] : forced) {
            if (request.path.rfind(prefix, 0) == 0) {
                json(response, status, {{"error", {{"code", status}, {"message", "forced"}}}});
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    server.Get("/o/oauth2/v2/auth", [this](const httplib::Request &request, httplib::Response &response) {
        const std::string redirect = request.get_param_value("redirect_uri");
        const std::string state = request.get_param_value("state");
        if (request.get_param_value("client_id") != FakeDrive::clientId || redirect.rfind("http://127.0.0.1:", 0) != 0
            || request.get_param_value("response_type") != "code") {
            response.status = 400;
            response.set_content("<html><body>Error 400: invalid_request</body></html>", "text/html");
            return;
        }
        std::lock_guard lock(mutex);
        // The page loads but never redirects, so the client hears nothing and has to end the wait
        // itself.
        if (consent == Consent::Silent) {
            response.set_content("<html><body>Choose an account to continue</body></html>", "text/html");
            return;
        }
        QUrl target(qs(redirect));
        QUrlQuery query;
        // A refusal still redirects and carries the state, but creates no code and does not count
        // as a consent.
        if (consent == Consent::Deny) {
            query.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
        } else {
            const std::string code = token("4/fake-code-");
            // The challenge, its method and the redirect address are kept because the exchange at
            // /token must match them.
            codes[code] = {request.get_param_value("code_challenge"), request.get_param_value("code_challenge_method"),
                           redirect, account.toStdString()};
            secrets << qs(code);
            ++consents;
            // QUrlQuery takes values as already percent-encoded, so they are encoded first.
            // Otherwise a state holding the literal text %26 would reach the client as an
            // ampersand.
            query.addQueryItem(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(qs(code))));
            query.addQueryItem(QStringLiteral("scope"),
                               QString::fromLatin1(QUrl::toPercentEncoding(qs(request.get_param_value("scope")))));
        }
        query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(QUrl::toPercentEncoding(qs(state))));
        target.setQuery(query);
        response.set_redirect(target.toString(QUrl::FullyEncoded).toStdString(), 302);
    });

    server.Post("/token", [this](const httplib::Request &request, httplib::Response &response) {
        const auto fail = [&response](const char *error) { json(response, 400, {{"error", error}}); };
        if (request.get_param_value("client_id") != FakeDrive::clientId
            || request.get_param_value("client_secret") != FakeDrive::clientSecret)
            return fail("invalid_client");
        const std::string grant = request.get_param_value("grant_type");
        std::lock_guard lock(mutex);
        if (grant == "authorization_code") {
            const auto it = codes.find(request.get_param_value("code"));
            if (it == codes.end())
                return fail("invalid_grant");
            // Copied because the erase below invalidates the iterator. The erase comes before the
            // checks, so a wrong verifier or redirect address uses the code up as well.
            const Code code = it->second;
            codes.erase(it); // a code is good for one exchange only
            const std::string verifier = request.get_param_value("code_verifier");
            secrets << qs(verifier);
            // PKCE's S256 form: the SHA-256 of the verifier in unpadded base64url, which is 43
            // characters for the 32-byte digest. The plain method is refused below, and so is a
            // verifier shorter than the standard's minimum of 43.
            const QByteArray challenge =
                QCryptographicHash::hash(QByteArray::fromStdString(verifier), QCryptographicHash::Sha256)
                    .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
            if (code.method != "S256" || challenge.toStdString() != code.challenge || verifier.size() < 43
                || request.get_param_value("redirect_uri") != code.redirect)
                return fail("invalid_grant");
            ++exchanges;
            json(response, 200,
                 issue(code.email, true,
                       "https://www.googleapis.com/auth/drive.file https://www.googleapis.com/auth/userinfo.email"));
            return;
        }
        if (grant == "refresh_token") {
            // A refresh token is not used up: it serves again and again, and the reply brings
            // neither a new one nor a scope.
            const auto it = refreshTokens.find(request.get_param_value("refresh_token"));
            if (it == refreshTokens.end())
                return fail("invalid_grant");
            ++refreshes;
            json(response, 200, issue(it->second, false, {}));
            return;
        }
        fail("unsupported_grant_type");
    });

    server.Get("/oauth2/v3/userinfo", [this](const httplib::Request &request, httplib::Response &response) {
        const auto email = bearer(request, response);
        if (!email)
            return;
        // The same e-mail gives the same sub within a run. Being a hash cut to at most five
        // digits, it can be equal for two different accounts.
        nlohmann::json body{{"sub", "1000" + std::to_string(std::hash<std::string>{}(*email) % 100000)}};
        // An account set to an empty e-mail still signs in, but its reply has no email field.
        if (!email->empty()) {
            body["email"] = *email;
            body["email_verified"] = true;
        }
        json(response, 200, body);
    });

    server.Get("/drive/v3/files", [this](const httplib::Request &request, httplib::Response &response) {
        const auto email = bearer(request, response);
        if (!email)
            return;
        std::string name;
        bool untrashedOnly = false;
        if (!parseQuery(request.get_param_value("q"), name, untrashedOnly))
            return json(response, 400, {{"error", {{"code", 400}, {"message", "Invalid Value"}}}});
        // Held until the reply is built, because found points into files and an upload meanwhile
        // could move the elements.
        std::lock_guard lock(mutex);
        std::vector<const File *> found;
        for (const File &file : files) {
            // Another account's file is simply absent from the list. A trashed one is listed,
            // marked as such, unless the query leaves it out.
            if (file.owner.toStdString() == *email && file.name.toStdString() == name && !(untrashedOnly && file.trashed))
                found.push_back(&file);
        }
        // Newest first when asked, with equal times staying in the order they were added; without
        // orderBy the whole list keeps that order.
        if (request.get_param_value("orderBy").find("createdTime desc") != std::string::npos)
            std::stable_sort(found.begin(), found.end(), [](const File *a, const File *b) { return a->created > b->created; });
        nlohmann::json list = nlohmann::json::array();
        for (const File *file : found)
            list.push_back({{"id", file->id.toStdString()}, {"name", file->name.toStdString()},
                            {"createdTime", file->created.toString(Qt::ISODateWithMs).toStdString()},
                            {"trashed", file->trashed}});
        json(response, 200, {{"files", list}});
    });

    server.Get(R"(/drive/v3/files/([^/]+))", [this](const httplib::Request &request, httplib::Response &response) {
        const auto email = bearer(request, response);
        if (!email)
            return;
        if (request.get_param_value("alt") != "media")
            return json(response, 400, {{"error", "only downloads"}});
        std::lock_guard lock(mutex);
        const QString id = qs(request.matches[1]);
        for (const File &file : files) {
            // A file of another owner ends in the same 404 as an unknown id. Trashed files can
            // still be downloaded.
            if (file.id != id || file.owner.toStdString() != *email)
                continue;
            // The provider runs after this handler has returned and released the lock, so it
            // shares ownership of a copy instead of referring to the file.
            auto content = std::make_shared<std::string>(file.content.toStdString());
            // A cut download still announces the full size: of 100 bytes the client is promised
            // 100 and gets 50, which it can notice only by comparing the two.
            const size_t stopAt = cut ? content->size() / 2 : content->size();
            response.set_content_provider(
                content->size(), "application/octet-stream",
                [content, stopAt](size_t offset, size_t length, httplib::DataSink &sink) {
                    if (offset >= stopAt)
                        return false; // breaks the connection off
                    // At most 64 KiB go out per call, and never past stopAt, so the next call
                    // begins there or before it.
                    const size_t n = std::min({length, stopAt - offset, size_t(64 * 1024)});
                    sink.write(content->data() + offset, n);
                    return true;
                });
            return;
        }
        json(response, 404, {{"error", {{"code", 404}, {"message", "File not found"}}}});
    });

    server.Post("/upload/drive/v3/files", [this](const httplib::Request &request, httplib::Response &response) {
        const auto email = bearer(request, response);
        if (!email)
            return;
        if (request.get_param_value("uploadType") != "multipart")
            return json(response, 400, {{"error", "multipart only"}});
        const std::string type = request.get_header_value("Content-Type");
        const size_t at = type.find("boundary=");
        if (type.rfind("multipart/related", 0) != 0 || at == std::string::npos)
            return json(response, 400, {{"error", "not multipart/related"}});
        std::string boundary = type.substr(at + 9);
        // A quoted boundary is taken without its quotes, since the delimiters in the body do not
        // have them.
        if (!boundary.empty() && boundary.front() == '"')
            boundary = boundary.substr(1, boundary.find('"', 1) - 1);
        const std::string delimiter = "--" + boundary;
        std::vector<std::string> parts;
        size_t pos = request.body.find(delimiter);
        // Each round starts with pos on a delimiter and steps over it. Two dashes right after it
        // mark the closing one.
        while (pos != std::string::npos) {
            pos += delimiter.size();
            if (request.body.compare(pos, 2, "--") == 0)
                break;
            // The line break before a delimiter belongs to the delimiter, so it is not added to
            // the file's content. For the same reason, delimiter text in the middle of a line does
            // not split a part.
            const size_t next = request.body.find("\r\n" + delimiter, pos);
            if (next == std::string::npos)
                break;
            std::string part = request.body.substr(pos, next - pos);
            // Headers end at the first blank line. A part without one counts as an empty part, so
            // the check for two parts still sees it.
            const size_t bodyAt = part.find("\r\n\r\n");
            parts.push_back(bodyAt == std::string::npos ? std::string() : part.substr(bodyAt + 4));
            // Skips only the line break, which puts pos back on the delimiter for the next round.
            pos = next + 2;
        }
        if (parts.size() != 2)
            return json(response, 400, {{"error", "expected metadata and media"}});
        // Parsing without exceptions turns broken JSON into a discarded value, which is no object
        // and so gets the 400 below.
        const auto metadata = nlohmann::json::parse(parts[0], nullptr, false);
        if (!metadata.is_object() || !metadata.contains("name") || !metadata["name"].is_string())
            return json(response, 400, {{"error", "metadata without a name"}});
        std::lock_guard lock(mutex);
        File file;
        file.id = newId();
        file.name = qs(metadata["name"].get<std::string>());
        file.owner = qs(*email);
        file.created = createdNow();
        file.content = QByteArray::fromStdString(parts[1]);
        // The metadata is kept as the bytes received, so fields other than the name can be looked
        // at later through files().
        file.metadata = QByteArray::fromStdString(parts[0]);
        files.push_back(file);
        json(response, 200, {{"id", file.id.toStdString()}, {"name", file.name.toStdString()}});
    });
}

FakeDrive::FakeDrive() : d(std::make_unique<Private>())
{
    // One request per connection: no idle connection outlives a test or holds up stop().
    d->server.set_keep_alive_max_count(1);
    d->routes();
}

FakeDrive::~FakeDrive()
{
    // The handlers hold a pointer to Private, so the listener is stopped while Private still
    // exists.
    stop();
}

int FakeDrive::start(int port)
{
    return d->listener.start(port);
}

void FakeDrive::stop()
{
    d->listener.stop();
}

int FakeDrive::port() const
{
    return d->listener.port();
}

QString FakeDrive::baseUrl() const
{
    return d->listener.baseUrl();
}

// Works on a copy of the settings and replaces only the Drive fields. The addresses are fixed from
// baseUrl() at this call, so it belongs after start(), and again after a restart on another port.
InstallSettings FakeDrive::pointedAt(InstallSettings base, int consentTimeoutSeconds) const
{
    const QString url = baseUrl();
    base.driveClientId = QString::fromLatin1(clientId);
    base.driveClientSecret = QString::fromLatin1(clientSecret);
    base.driveAuthorizationUrl = url + QStringLiteral("/o/oauth2/v2/auth");
    base.driveTokenUrl = url + QStringLiteral("/token");
    base.driveUserInfoUrl = url + QStringLiteral("/oauth2/v3/userinfo");
    base.driveFilesUrl = url + QStringLiteral("/drive/v3/files");
    base.driveUploadUrl = url + QStringLiteral("/upload/drive/v3/files");
    base.driveConsentTimeoutSeconds = consentTimeoutSeconds;
    return base;
}

void FakeDrive::setAccount(const QString &email)
{
    std::lock_guard lock(d->mutex);
    d->account = email;
}

void FakeDrive::setConsent(Consent consent)
{
    std::lock_guard lock(d->mutex);
    d->consent = consent;
}

void FakeDrive::setTokenLifetime(int seconds)
{
    std::lock_guard lock(d->mutex);
    d->lifetime = seconds;
}

void FakeDrive::setGiveRefreshToken(bool give)
{
    std::lock_guard lock(d->mutex);
    d->giveRefresh = give;
}

void FakeDrive::setCutDownloads(bool cut)
{
    std::lock_guard lock(d->mutex);
    d->cut = cut;
}

// Stays in force for every request under the prefix until clearForced(); a second call with the
// same prefix replaces the status.
void FakeDrive::forceStatus(const QString &pathPrefix, int status)
{
    std::lock_guard lock(d->mutex);
    d->forced[pathPrefix.toStdString()] = status;
}

void FakeDrive::clearForced()
{
    std::lock_guard lock(d->mutex);
    d->forced.clear();
}

// Places a file straight into an account, with no token and no check for a name already there. The
// creation time is the caller's, turned into UTC as uploads are, so equal times are possible here.
QString FakeDrive::addFile(const QString &name, const QString &owner, const QDateTime &created,
                           const QByteArray &content, bool trashed)
{
    std::lock_guard lock(d->mutex);
    File file;
    file.id = d->newId();
    file.name = name;
    file.owner = owner;
    file.created = created.toUTC();
    file.trashed = trashed;
    file.content = content;
    d->files.push_back(file);
    return file.id;
}

// Only marks the file, which keeps its content and place; an unknown id changes nothing.
void FakeDrive::trash(const QString &fileId)
{
    std::lock_guard lock(d->mutex);
    for (File &file : d->files) {
        if (file.id == fileId)
            file.trashed = true;
    }
}

// Returns a copy, so the caller can go through it while uploads continue, but must ask again to
// see them.
std::vector<FakeDrive::File> FakeDrive::files() const
{
    std::lock_guard lock(d->mutex);
    return d->files;
}

int FakeDrive::consents() const
{
    std::lock_guard lock(d->mutex);
    return d->consents;
}

// Counts only exchanges that passed the code, verifier and redirect checks.
int FakeDrive::exchanges() const
{
    std::lock_guard lock(d->mutex);
    return d->exchanges;
}

int FakeDrive::refreshes() const
{
    std::lock_guard lock(d->mutex);
    return d->refreshes;
}

QStringList FakeDrive::secrets() const
{
    std::lock_guard lock(d->mutex);
    return d->secrets;
}
