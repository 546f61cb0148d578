#include "localdb/shopfilecheck.h"

#include "localdb/localschema.h"
#include "localdb/sqliteconnection.h"

void ShopFileCheck::check(SqliteConnection &file)
{
    // The full check, not the quick one: a file cut short or with a broken index must never
    // replace a shop's good data.
    const QString result = file.scalar("PRAGMA integrity_check").toString();
    if (result != QLatin1String("ok"))
        throw DbError(QStringLiteral("the file is damaged: ") + result);
    // Tables of the shop's names are not enough (another program may have a "user" table):
    // each must hold the columns the program reads and writes, as the refresh cannot add them.
    const QString lacked = LocalSchema::firstLackedColumn(file);
    if (!lacked.isEmpty())
        throw DbError(QStringLiteral("the file is not a shop database (no column ") + lacked + u')');
    // Nor is a single one of them: a sample table or a part of the shop's tables beside
    // another program's would replace the shop with next to nothing.
    const QString missing = LocalSchema::firstLackedCoreTable(file);
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("the file is not a shop database (no table ") + missing + u')');
}
