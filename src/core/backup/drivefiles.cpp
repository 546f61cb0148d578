/*
 * Lists, downloads and uploads backup files through the drive's HTTP interface with one access
 * token. Each call builds its address from one of the two base URLs, awaits a DriveHttp exchange
 * and passes the reply to requireOk, so a transport failure or a status outside 200 to 299 becomes
 * a PosError before any reply is parsed. The listing gathers pages, filters the entries once more
 * and sorts them by creation time.
 */
#include "backup/drivefiles.h"

#include "backup/drivehttp.h"
#include "common/errors.h"
#include "json/codec.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QUrlQuery>

#include <algorithm>

#include <nlohmann/json.hpp>

VELNO_JSON_RECORD(DriveFile)
VELNO_JSON_RECORD(DriveFileList)

namespace {
// Pages followed at most when listing the backups of one name.
constexpr int maxPages = 50;

void requireOk(const DriveReply &reply, const QString &what)
{
    // The error goes first because DriveHttp sets the status to 0 along with it; the status check
    // alone would report a meaningless 0.
    if (!reply.error.isEmpty())
        throw PosError(what + QStringLiteral(": ") + reply.error);
    if (reply.status < 200 || reply.status > 299)
        throw PosError(what + QStringLiteral(": the drive answered with status %1").arg(reply.status));
}
}

bool DriveFile::isTrashed() const
{
    // Only a JSON true counts as trashed; a missing value, null or the string "true" reads as not
    // trashed.
    return !trashed.isNull() && trashed.json().is_boolean() && trashed.json().get<bool>();
}

QDateTime DriveFile::created() const
{
    if (!createdTime)
        return {};
    QDateTime time = QDateTime::fromString(*createdTime, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(*createdTime, Qt::ISODate);
    // An absent or unreadable time ends up invalid, and Qt orders invalid times before valid ones,
    // so such a file comes last in newestFirst.
    return time.isValid() ? time.toUTC() : QDateTime();
}

DriveFiles::DriveFiles(QUrl filesUrl, QUrl uploadUrl, QString accessToken)
    : m_filesUrl(std::move(filesUrl)), m_uploadUrl(std::move(uploadUrl)), m_token(std::move(accessToken))
{
}

QString DriveFiles::nameQuery(const QString &name)
{
    QString escaped;
    // A name a'b becomes name='a\'b'; without the backslash the quote would end the literal early
    // and break the query.
    for (QChar c : name) {
        if (c == u'\'' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return QStringLiteral("name='") + escaped + u'\'';
}

QCoro::Task<std::vector<DriveFile>> DriveFiles::newestFirst(QString name)
{
    std::vector<DriveFile> found;
    QString pageToken;
    // At 100 entries a page, at most 50 * 100 = 5000 entries are read. The newest are asked for
    // first, so the oldest are the ones beyond that limit.
    for (int page = 0; page < maxPages; ++page) {
        QUrl url = m_filesUrl;
        QUrlQuery query;
        // QUrlQuery leaves a plus sign as it is, and servers commonly read that as a space.
        // Encoding the value first turns it into %2B, which matters for names built from an e-mail
        // address.
        const auto add = [&query](const char *key, const QString &value) {
            query.addQueryItem(QString::fromLatin1(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
        };
        add("q", nameQuery(name) + QStringLiteral(" and trashed=false"));
        add("orderBy", QStringLiteral("createdTime desc"));
        add("fields", QStringLiteral("nextPageToken, files(id, name, createdTime, trashed)"));
        add("spaces", QStringLiteral("drive"));
        add("pageSize", QStringLiteral("100"));
        if (!pageToken.isEmpty())
            add("pageToken", pageToken);
        url.setQuery(query);
        auto asking = DriveHttp::get(DriveHttp::authorized(url, m_token));
        const DriveReply reply = co_await std::move(asking);
        requireOk(reply, QStringLiteral("the list of backups could not be read"));
        DriveFileList list;
        try {
            list = Json::fromText<DriveFileList>(reply.body);
        } catch (...) {
            throw PosError(QStringLiteral("the drive's list of backups could not be read"));
        }
        // The query asks for the right files already; the choice is still made here, so that
        // a trashed or misnamed file is never restored whatever the list holds.
        for (const DriveFile &file : list.files.value_or(std::vector<DriveFile>{})) {
            if (file.name == name && !file.isTrashed())
                found.push_back(file);
        }
        if (!list.nextPageToken || list.nextPageToken->isEmpty())
            break;
        pageToken = *list.nextPageToken;
    }
    // Sorting by the parsed times makes the result independent of the order the pages came in;
    // files with equal times keep the drive's order.
    std::stable_sort(found.begin(), found.end(),
                     [](const DriveFile &a, const DriveFile &b) { return a.created() > b.created(); });
    co_return found;
}

QCoro::Task<> DriveFiles::download(QString fileId, QIODevice *target)
{
    QUrl url = m_filesUrl;
    url.setPath(url.path() + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(fileId)));
    // With alt=media the drive sends the file's content instead of its metadata.
    url.setQuery(QStringLiteral("alt=media"));
    auto getting = DriveHttp::download(DriveHttp::authorized(url, m_token), target);
    const DriveReply reply = co_await std::move(getting);
    // By now the reply's body is already in `target`, even that of an error answer, so what it
    // holds counts only when this does not throw.
    requireOk(reply, QStringLiteral("the backup could not be downloaded"));
}

QCoro::Task<QString> DriveFiles::upload(QString name, QString path)
{
    auto *content = new QFile(path);
    if (!content->open(QIODevice::ReadOnly)) {
        delete content;
        throw PosError(QStringLiteral("cannot read ") + path);
    }
    auto *parts = new QHttpMultiPart(QHttpMultiPart::RelatedType);
    // From here the parts own the file, and postMultipart hands the parts to the reply. The file
    // therefore stays open while the body is being sent and is freed along with the reply.
    content->setParent(parts);
    QHttpPart metadata;
    metadata.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=UTF-8"));
    metadata.setBody(QByteArray::fromStdString(nlohmann::json{{"name", name.toStdString()}}.dump()));
    parts->append(metadata);
    // The drive's multipart upload expects the metadata as the first part and the content as the
    // second, so the order of the two appends matters.
    QHttpPart media;
    media.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    media.setBodyDevice(content);
    parts->append(media);

    QUrl url = m_uploadUrl;
    url.setQuery(QStringLiteral("uploadType=multipart&fields=id"));
    auto posting = DriveHttp::postMultipart(DriveHttp::authorized(url, m_token), parts);
    const DriveReply reply = co_await std::move(posting);
    requireOk(reply, QStringLiteral("the drive did not take the file"));
    // With exceptions turned off, broken JSON gives a discarded value, which is no object and so
    // fails the check below.
    const auto json = nlohmann::json::parse(reply.body.constData(), reply.body.constData() + reply.body.size(), nullptr, false);
    if (!json.is_object() || !json.contains("id") || !json["id"].is_string())
        throw PosError(QStringLiteral("the drive's answer to the upload could not be read"));
    co_return QString::fromStdString(json["id"].get<std::string>());
}
