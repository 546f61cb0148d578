#pragma once

#include "cartstore/producttable.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class Database;
class Databasehelper;
class DbRow;

/// What becomes of the goods in the billing carts when the shop's data is replaced under them
/// (Import (Local), a restore from the cloud drive). A cart line is a copy of a product of the
/// data it was added from, billed and its stock moved by that product's id; in the data that
/// replaces it the id may name another product, or none. So no line is billed as it stood: each
/// is found again by its code in the new data (an active product of that code, ASCII case
/// ignored; a line without a code, by its id and name) and rebuilt from it, with the new data's
/// id, prices and tax and the cart's own quantity, or taken out when the new data holds no such
/// product.
namespace CartsAfterReplace {

/// One line that changed: as it stood, and as it is now (none: taken out).
struct Change
{
    ProductTableData before;
    std::optional<ProductTableData> after;
};

/// The carts' lines rebuilt from the products found again, `found[i]` being the row found for
/// `lines[i]` (none when the new data holds no such product).
struct Plan
{
    /// Each cart that changed with all of its lines now, in their order.
    std::vector<std::pair<qint64, std::vector<ProductTableData>>> carts;
    std::vector<Change> changes;
};
Plan plan(const std::vector<ProductTableData> &lines, const std::vector<std::optional<DbRow>> &found);

/// The line `line` becomes when `product` (a local product row) is its product now.
ProductTableData rebuilt(const ProductTableData &line, const DbRow &product);

/// Finds every billing cart's lines again in the shop file as it is now and writes the plan
/// into the cart store; answers the changes.
QCoro::Task<std::vector<Change>> settle(Database &carts, Databasehelper &shop);

/// What a replace of the shop's data did.
struct Replaced
{
    /// Where the data it replaced is kept ("" when none was).
    QString kept;
    std::vector<Change> carts;
    /// What became of the GRN and return counters (PurchasesAfterReplace::settle), "" when nothing changed.
    QString purchases;
};
/// The one road that replaces the shop's data with the checked shop file at `path`
/// (Databasehelper::importFrom, then the tables the file lacks), settles the carts on the new
/// data and tells ShopDataNotices. Throws as importFrom does, leaving everything as it was.
QCoro::Task<Replaced> replaceShopData(QString path);

/// The words that tell the cashier what became of each line that changed, "" when none did.
QString words(const std::vector<Change> &changes);
/// "Cart 4", "Return cart", "Table 3", "Scratch list".
QString cartName(qint64 cartNo);
}

/// Told whenever the shop's data has been replaced, after the carts are settled: what the
/// screens hold of the replaced data (a verified bill, its order) belongs to no data now.
class ShopDataNotices : public QObject
{
    Q_OBJECT
public:
    static ShopDataNotices &instance();

Q_SIGNALS:
    void replaced();
};
