#include "localdb/shopfilecontent.h"

#include "localdb/localschema.h"
#include "localdb/sqliteconnection.h"

#include <array>
#include <string>
#include <string_view>

namespace {
qint64 rows(SqliteConnection &file, std::string_view table)
{
    // A file from an older version may lack a later table: it holds none of its rows.
    if (!LocalSchema::hasTable(file, table))
        return 0;
    return file.scalar("SELECT COUNT(*) FROM \"" + std::string(table) + '"').toLongLong();
}

QString counted(qint64 count, const char *one, const char *many)
{
    return QString::number(count) + u' ' + QString::fromLatin1(count == 1 ? one : many);
}
}

ShopFileContent ShopFileContent::of(SqliteConnection &file)
{
    ShopFileContent content;
    content.products = rows(file, "product");
    content.bills = rows(file, "orders");
    // A note's lines are rows of "grn"; the note itself is its transaction row.
    content.grns = rows(file, "grn_Transaction");
    content.expenses = rows(file, "expenses");
    constexpr std::array<std::string_view, 8> others = {"grn", "user", "supplier_detail", "PRN", "prn_Transaction",
                                                        "damageProduct", "lending_table", "expensesLog"};
    for (std::string_view table : others)
        content.otherRecords += rows(file, table);
    return content;
}

QString ShopFileContent::describe() const
{
    return counted(products, "product", "products") + QStringLiteral(", ") + counted(bills, "bill", "bills")
           + QStringLiteral(", ") + QString::number(grns) + QStringLiteral(" GRN, ")
           + counted(expenses, "expense", "expenses");
}
