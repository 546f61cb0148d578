#include "cataloguepageindex.h"

#include "common/comman.h"
#include "localdb/sqliteconnection.h"

#include <algorithm>
#include <string_view>

namespace {
// Every flag is SQLite's own answer for the row, so that the lists keep the statements'
// meaning (numeric comparison of the stock with its threshold, text comparison of flags).
constexpr std::string_view entryColumns =
    "productCatelogId, IsActive = 'Y' AS active, IsActive = 'N' AS inactive, "
    "(quantity <= alertOnProductQuantity AND IsActive = 'Y') AS low, "
    "homeDelivery = 'N' AS homeOff, categoryId";
}

CataloguePageIndex::CataloguePageIndex(SqliteConnection &db) : m_db(db)
{
    m_db.addRowChangeListener([this](std::string_view table, qint64 rowid) {
        if (m_built && table.size() == 7
            && QString::fromLatin1(table.data(), 7).compare(u"product", Qt::CaseInsensitive) == 0)
            m_changed.insert(rowid);
    });
}

CataloguePageIndex::Entry CataloguePageIndex::entryOf(std::int64_t id, const DbRow &row) const
{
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
    refresh();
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
            return wantedNumber ? e.categoryNumber && *e.categoryNumber == *wantedNumber
                                : !e.categoryNumber && e.categoryText == wantedText;
        }
        return false;
    };
    std::vector<std::int64_t> ids;
    if (count <= 0)
        return ids;
    skip = std::max<std::int64_t>(skip, 0);
    for (const Entry &e : m_entries) {
        if (!matches(e))
            continue;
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

void CataloguePageIndex::refresh()
{
    const std::int64_t version = m_db.dataVersion();
    if (!m_built || version != m_dataVersion) {
        m_entries.clear();
        m_changed.clear();
        const std::string sql =
            "SELECT " + std::string(entryColumns) + " FROM product ORDER BY productCatelogId";
        for (const DbRow &row : m_db.select(sql))
            m_entries.push_back(entryOf(row.value(u"productCatelogId").toLongLong(), row));
        m_built = true;
        m_dataVersion = version;
        return;
    }
    for (std::int64_t id : m_changed)
        reread(id);
    m_changed.clear();
}

void CataloguePageIndex::reread(std::int64_t id)
{
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                     [](const Entry &e, std::int64_t key) { return e.id < key; });
    const bool known = at != m_entries.end() && at->id == id;
    const std::string sql =
        "SELECT " + std::string(entryColumns) + " FROM product WHERE productCatelogId = ?";
    const std::optional<DbRow> row = m_db.selectFirst(sql, {qint64(id)});
    if (!row) {
        if (known)
            m_entries.erase(at);
        return;
    }
    Entry entry = entryOf(id, *row);
    if (known)
        *at = std::move(entry);
    else
        m_entries.insert(at, std::move(entry));
}
