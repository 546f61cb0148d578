#include "localdb/keptcopies.h"

#include "common/apppaths.h"
#include "localdb/localschema.h"
#include "localdb/sqliteconnection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace KeptCopies {
namespace {
constexpr std::string_view markTable = "velno_replaced";
}

void mark(SqliteConnection &copy)
{
    copy.execScript("DROP TABLE IF EXISTS velno_replaced;"
                    "CREATE TABLE velno_replaced (kept INTEGER NOT NULL)");
    copy.execute("INSERT INTO velno_replaced (kept) VALUES (?)", {QDateTime::currentMSecsSinceEpoch()});
}

QStringList removeBeyondBound()
{
    const QString documents = AppPaths::documentsDir();
    if (documents.isEmpty())
        return {};
    const QDir folder(documents);
    static const QRegularExpression name(
        QStringLiteral("^velnodb-replaced-\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(-\\d+)?\\.sqlite$"));
    // The program's own copies, oldest first (by the time each mark holds; names of one second
    // are numbered, which no name order sorts).
    std::vector<std::pair<qint64, QString>> copies;
    for (const QString &file : folder.entryList({QStringLiteral("velnodb-replaced-*.sqlite")}, QDir::Files)) {
        if (!name.match(file).hasMatch())
            continue;
        const QString path = folder.filePath(file);
        try {
            const auto copy = SqliteConnection::openReadOnly(path);
            if (!LocalSchema::hasTable(*copy, markTable))
                continue;
            const DbRows rows = copy->select("SELECT kept FROM velno_replaced");
            if (rows.size() == 1)
                copies.emplace_back(rows.front().value(u"kept").toLongLong(), path);
        } catch (const DbError &) {
        }
    }
    std::sort(copies.begin(), copies.end());
    QStringList removed;
    for (std::size_t i = 0; i + bound < copies.size(); ++i) {
        if (QFile::remove(copies[i].second))
            removed << copies[i].second;
    }
    return removed;
}
}
