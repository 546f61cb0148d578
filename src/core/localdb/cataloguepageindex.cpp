/*
 * Keeps a small entry per product row and picks the ids of one list page from them. SQLite
 * computes the flags when the row cache reads a row, `entryOf` turns them into an Entry, and
 * `page` then walks the entries, counts the matches and stops once the page is full.
 */
#include "cataloguepageindex.h"

#include "common/comman.h"
#include "localdb/sqliteconnection.h"

#include <algorithm>

namespace {
// Every flag is SQLite's own answer for the row, so that the lists keep the statements'
// meaning (numeric comparison of the stock with its threshold, text comparison of flags).
constexpr const char *entryColumns =
    "IsActive = 'Y' AS active, IsActive = 'N' AS inactive, "
    "(quantity <= alertOnProductQuantity AND IsActive = 'Y') AS low, "
    "homeDelivery = 'N' AS homeOff, categoryId";
}

CataloguePageIndex::CataloguePageIndex(SqliteConnection &db)
    : m_rows(db, entryColumns, &CataloguePageIndex::entryOf)
{
}

CataloguePageIndex::Entry CataloguePageIndex::entryOf(std::int64_t id, const DbRow &row)
{
    // A flag that SQLite answers with NULL, as when the stock or its threshold is null, converts
    // to 0 and counts as false.
    Entry entry{id,
                row.value(u"active").toLongLong() == 1,
                row.value(u"inactive").toLongLong() == 1,
                row.value(u"low").toLongLong() == 1,
                row.value(u"homeOff").toLongLong() == 1,
                std::nullopt,
                {}};
    const QVariant category = row.value(u"categoryId");
    if (category.typeId() == QMetaType::LongLong || category.typeId() == QMetaType::Double)
        entry.categoryNumber = category.toDouble();
    entry.categoryText = dbValueText(category).toStdString();
    return entry;
}

std::vector<std::int64_t> CataloguePageIndex::page(ProductList list, const QString &categoryId,
                                                   std::int64_t skip, std::int64_t count)
{
    // A text that reads as a number is compared as one, as SQLite does against the column's
    // numeric affinity.
    const std::optional<double> wantedNumber =
        list == ProductList::category ? Comman::tryParseDouble(categoryId) : std::nullopt;
    const std::string wantedText = categoryId.toStdString();
    auto matches = [&](const Entry &e) {
        switch (list) {
        case ProductList::active:
            return e.active;
        case ProductList::lowStock:
            return e.low;
        case ProductList::inactive:
            return e.inactive;
        case ProductList::homeDeliveryOff:
            return e.homeDeliveryOff;
        case ProductList::category:
            // Numbers meet only numbers and texts only texts: a wanted 5 finds categories 5 and
            // 5.0, while A5 finds only the text A5.
            return wantedNumber ? e.categoryNumber && *e.categoryNumber == *wantedNumber
                                : !e.categoryNumber && e.categoryText == wantedText;
        }
        return false;
    };
    std::vector<std::int64_t> ids;
    if (count <= 0)
        return ids;
    skip = std::max<std::int64_t>(skip, 0);
    for (const Entry &e : m_rows.entries()) {
        if (!matches(e))
            continue;
        // Skips are counted in matches, not in entries: with `skip` 20 and `count` 20 the ids are
        // those of the 21st to the 40th match.
        if (skip > 0) {
            --skip;
            continue;
        }
        ids.push_back(e.id);
        if (std::int64_t(ids.size()) == count)
            break;
    }
    return ids;
}
