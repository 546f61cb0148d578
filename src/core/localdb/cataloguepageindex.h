#pragma once

#include "localdb/productrowcache.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Which product list a page belongs to, with the same rules as the statements it replaces.
enum class ProductList {
    active,          ///< IsActive = 'Y'
    lowStock,        ///< quantity <= alertOnProductQuantity AND IsActive = 'Y'
    inactive,        ///< IsActive = 'N'
    homeDeliveryOff, ///< homeDelivery = 'N', active or not
    category,        ///< categoryId = the given id, active or not
};

/// The membership of every product in the catalogue's lists, held in memory so that any page
/// of a list costs a walk over small entries plus 20 row reads, where OFFSET would step over
/// (page - 1) x 20 rows of the table. Kept per connection and refreshed like
/// ProductSearchIndex: rows this connection changes are read again before the next page, and
/// a change made to the file from elsewhere reads the whole table again. The flags are
/// computed by SQLite itself, so they follow its comparison and affinity rules.
class CataloguePageIndex
{
public:
    explicit CataloguePageIndex(SqliteConnection &db);

    /// The ids, ascending, of the rows `skip` to `skip + count - 1` of the list.
    std::vector<std::int64_t> page(ProductList list, const QString &categoryId, std::int64_t skip,
                                   std::int64_t count);

private:
    struct Entry
    {
        std::int64_t id;
        bool active;
        bool inactive;
        bool low;
        bool homeDeliveryOff;
        std::optional<double> categoryNumber; // a numeric categoryId
        std::string categoryText;             // its text form
    };
    static Entry entryOf(std::int64_t id, const DbRow &row);

    ProductRowCache<Entry> m_rows;
};
