#pragma once

#include "json/record.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QIODevice;

/// One file of the drive's files.list answer.
struct DriveFile
{
    QString id;
    std::optional<QString> name;
    std::optional<QString> createdTime;
    Json::Value trashed;

    bool operator==(const DriveFile &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::requiredText("id", &DriveFile::id), Json::text("name", &DriveFile::name),
                          Json::text("createdTime", &DriveFile::createdTime),
                          Json::any("trashed", &DriveFile::trashed)};
    }

    bool isTrashed() const;
    /// The creation time in UTC; invalid when the drive gave none.
    QDateTime created() const;
};

struct DriveFileList
{
    std::optional<std::vector<DriveFile>> files;
    std::optional<QString> nextPageToken;

    bool operator==(const DriveFileList &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("files", &DriveFileList::files),
                          Json::text("nextPageToken", &DriveFileList::nextPageToken)};
    }
};

/// The drive's files service for one signed-in account. Each call throws PosError with a text
/// of its own (the status, never a reply body) when the drive does not answer as expected.
class DriveFiles
{
public:
    DriveFiles(QUrl filesUrl, QUrl uploadUrl, QString accessToken);

    /// The files of exactly that name that are not in the trash, the newest first.
    QCoro::Task<std::vector<DriveFile>> newestFirst(QString name);
    /// The file's whole content into `target`.
    QCoro::Task<> download(QString fileId, QIODevice *target);
    /// A new file in the drive's root whose metadata holds only its name, with the content of
    /// the file at `path`; answers the new file's id.
    QCoro::Task<QString> upload(QString name, QString path);

    /// The files.list query of a name: "name='…'" with ' and \ escaped by a backslash.
    static QString nameQuery(const QString &name);

private:
    QUrl m_filesUrl;
    QUrl m_uploadUrl;
    QString m_token;
};
