/*
 * Finds the program's own copies of replaced shop data in the documents folder and decides which
 * of them go. One scan filters by file name, opens each match read-only for its mark and sorts
 * what it found; numbering, bounding and the look-up by token all start from such a scan, and no
 * list is kept between calls. Naming the copies beyond the bound deletes nothing: the paths go to
 * a separate removal, which reads each mark again first.
 */
#include "localdb/keptcopies.h"

#include "common/apppaths.h"
#include "localdb/localschema.h"
#include "localdb/sqliteconnection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace KeptCopies {
namespace {
constexpr std::string_view markTable = "velno_replaced";

struct Copy
{
    /// 0 for a copy marked before the copies were numbered: before every numbered one.
    qint64 sequence = 0;
    qint64 kept = 0;
    QString token;
    QString path;
};

// The mark of the program's copy at `path`; none for any other file.
std::optional<Copy> markOf(const QString &path)
{
    try {
        const auto copy = SqliteConnection::openReadOnly(path);
        if (!LocalSchema::hasTable(*copy, markTable))
            return std::nullopt;
        // Selecting * lets a mark table without a sequence column still be read, where naming the
        // column would fail the statement.
        const DbRows rows = copy->select("SELECT * FROM velno_replaced");
        if (rows.size() != 1)
            return std::nullopt;
        const DbRow &row = rows.front();
        return Copy{row.value(u"sequence").toLongLong(), row.value(u"kept").toLongLong(),
                    row.value(u"token").toString(), path};
    } catch (const DbError &) {
        return std::nullopt;
    }
}

// The program's own copies in the documents folder, oldest first.
std::vector<Copy> copies()
{
    const QString documents = AppPaths::documentsDir();
    if (documents.isEmpty())
        return {};
    const QDir folder(documents);
    static const QRegularExpression name(
        QStringLiteral("^velnodb-replaced-\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(-\\d+)?\\.sqlite$"));
    std::vector<Copy> found;
    for (const QString &file : folder.entryList({QStringLiteral("velnodb-replaced-*.sqlite")}, QDir::Files)) {
        if (!name.match(file).hasMatch())
            continue;
        if (std::optional<Copy> copy = markOf(folder.filePath(file)))
            found.push_back(std::move(*copy));
    }
    // Copies without a number share sequence 0, so the time they were kept orders them.
    std::sort(found.begin(), found.end(), [](const Copy &a, const Copy &b) {
        return std::tie(a.sequence, a.kept, a.path) < std::tie(b.sequence, b.kept, b.path);
    });
    return found;
}
}

void mark(SqliteConnection &copy, const QString &token)
{
    // Copies numbered 0, 4 and 5 make the new one 6; an empty folder makes it 1.
    qint64 sequence = 1;
    for (const Copy &earlier : copies())
        sequence = std::max(sequence, earlier.sequence + 1);
    // The copy is of a shop file marked for this replace (Databasehelper::markReplacing): a
    // replace of the data from it later is none of this one.
    copy.execScript("DROP TABLE IF EXISTS velno_replacing;"
                    "DROP TABLE IF EXISTS velno_replaced;"
                    "CREATE TABLE velno_replaced (kept INTEGER NOT NULL, sequence INTEGER NOT NULL, token TEXT)");
    copy.execute("INSERT INTO velno_replaced (kept, sequence, token) VALUES (?, ?, ?)",
                 {QDateTime::currentMSecsSinceEpoch(), sequence, token});
}

QStringList beyondBound(const QString &justKept)
{
    std::vector<Copy> kept = copies();
    // The copy just kept counts among the bound, whatever its order.
    const std::size_t others =
        bound - std::erase_if(kept, [&](const Copy &copy) {
            return !justKept.isEmpty() && QFileInfo(copy.path) == QFileInfo(justKept);
        });
    QStringList beyond;
    // With `justKept` among five copies, two others may stay of the four left, so i = 0 and 1 are
    // listed. Adding to i instead of subtracting from size() keeps the unsigned count from
    // wrapping when there are few copies.
    for (std::size_t i = 0; i + others < kept.size(); ++i)
        beyond << kept[i].path;
    return beyond;
}

QStringList remove(const QStringList &paths)
{
    QStringList removed;
    for (const QString &path : paths) {
        if (markOf(path) && QFile::remove(path))
            removed << path;
    }
    return removed;
}

namespace {
QStringList pathsOf(const QString &token)
{
    QStringList ofToken;
    for (const Copy &copy : copies()) {
        // Copies without a token read back as an empty one, so an empty token must match none, or
        // removeOf would delete them.
        if (!token.isEmpty() && copy.token == token)
            ofToken << copy.path;
    }
    return ofToken;
}
}

QString keptFor(const QString &token)
{
    const QStringList paths = pathsOf(token);
    return paths.isEmpty() ? QString() : paths.constLast();
}

QStringList removeOf(const QString &token)
{
    return remove(pathsOf(token));
}
}
