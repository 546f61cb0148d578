/*
 * Keeps the billing, goods-received and purchase-return carts in one SQLite file and lets callers
 * follow them through live queries. An operation pairs a condition with its bound values, asks for
 * the connection, which opens and migrates the file on first use, and passes both to the CartTable
 * templates. A write then reports its table and line count, which sets off that table's live
 * queries. The two purchase carts share one template; billing carts have their own methods, since
 * their lines are found by cart and product and BillAmounts must hear when a cart runs empty.
 * Grouped writes hold their reports until the transaction ends.
 */
#include "database.h"

#include <algorithm>

#include "cartsqlite.h"
#include "carttable.h"
#include "common/apppaths.h"
#include "checkout/billamounts.h"
#include "common/comman.h"

#include <QDir>
#include <QFileInfo>

using CartSqlite::Value;
using CartTable::Where;

namespace {
QString tableName(const char *name)
{
    return QString::fromLatin1(name);
}

Where cartWhere(qint64 cartNo)
{
    return {QStringLiteral("cart_no = ?"), {cartNo}};
}

// Lines are named by cart and catalogue id with "=": an id is a name, never a pattern, so
// "12" does not reach "123" and a "%" or "_" in an id matches only itself.
Where lineWhere(qint64 cartNo, const QString &catelogId)
{
    return {QStringLiteral("cart_no = ? AND catelog_id = ?"), {cartNo, catelogId}};
}

Where idWhere(qint64 id)
{
    return {QStringLiteral("id = ?"), {id}};
}

// The alias has to stay "total", because getTotalInCart asks the aggregate for its value by that
// name. A cart without lines sums to SQL NULL, which the aggregate turns into 0.
const QString cartTotalSql =
    QStringLiteral("SELECT SUM(total) AS total FROM product_table WHERE cart_no = ?");
// numProductInCart reads the value by the alias "numPro", so the two names must change together.
const QString cartCountSql =
    QStringLiteral("SELECT COUNT(catelog_id) AS numPro FROM product_table WHERE cart_no = ?");

// GST and cess are charged on the amount after the discount.
template<class Table>
QString purchaseTotalSql()
{
    // The inner query works out t once per line, so GST and cess are both taken on t and neither
    // is charged on the other. The discount counts once for the line, not per unit. A price of 50,
    // quantity 4 and discount 20 give t = 180; with gst 5 and cess 1 the line adds 180 + 9 + 1.8 =
    // 190.8.
    return QStringLiteral("SELECT SUM(t + (t * gst) / 100 + (t * cess) / 100) AS total FROM "
                          "(SELECT purchase_price * quantity - discount AS t, gst, cess FROM ")
           + tableName(Table::name) + u')';
}

// Reads a decimal integer with blanks around it allowed: " 18 " gives 18, while an empty text,
// "18.0" or "18%" throws a Format error. The message quotes the text as it was typed, before
// trimming.
qint64 wholeNumber(const QString &text, const char *field)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok) {
        throw CartStoreError(CartStoreError::Kind::Format,
                             QStringLiteral("Invalid whole number for %1: \"%2\"")
                                 .arg(QString::fromLatin1(field), text));
    }
    return value;
}

double decimalNumber(const QString &text, const char *field)
{
    // A typed amount: an infinite or NaN discount would make the cart's total infinite.
    const std::optional<double> read = Comman::tryParseAmount(text);
    // The 0 only fills the variable when the parse failed; the check below throws before it could
    // be returned as a discount.
    const double value = read.value_or(0);
    if (!read) {
        throw CartStoreError(CartStoreError::Kind::Format,
                             QStringLiteral("Invalid number for %1: \"%2\"")
                                 .arg(QString::fromLatin1(field), text));
    }
    return value;
}
}

/// The goods-received and purchase-return carts are one design on two tables.
template<class Table>
struct PurchaseCart
{
    using Data = typename Table::Data;
    using Row = PartialRow<Table>;

    // Every column but the id, the dialog's values and the fixed values; conversions first,
    // so a bad text writes nothing.
    template<class Values>
    static Row line(const Values &v)
    {
        const qint64 gst = wholeNumber(v.gst, "gst");
        const qint64 cess = wholeNumber(v.cess, "cess");
        const double discount = decimalNumber(v.discount, "discount");
        const QString no = QStringLiteral("N");
        Row row;
        // The test is made at compile time on the values type, so one function serves dialogs with
        // and without these three fields. A field the type lacks stays absent from the row: an
        // update leaves its column as it is, and an insert is refused if the column is required.
        if constexpr (requires { v.measureUnit; })
            row.set(&Data::measureUnit, v.measureUnit);
        if constexpr (requires { v.catelogId; })
            row.set(&Data::catelogId, v.catelogId);
        if constexpr (requires { v.touched; })
            row.set(&Data::touched, v.touched);
        // The fixed values are written by updates as well as inserts, so saving a line again puts
        // count back to 1, childPosition to "4" and the offer fields to "N", whatever
        // addGrnProduct or addPrnProduct stored there.
        row.set(&Data::productName, v.productName)
            .set(&Data::barcode, v.barcode)
            .set(&Data::parentBarcode, QStringLiteral(""))
            .set(&Data::categoryId, v.categoryId)
            .set(&Data::description, std::optional<QString>(QStringLiteral("")))
            .set(&Data::gst, gst)
            .set(&Data::hsnNo, v.hsnNo)
            .set(&Data::cess, cess)
            .set(&Data::isOfferOnProduct, no)
            .set(&Data::exp_time, v.exp_time)
            .set(&Data::distributorId, v.distributorId)
            .set(&Data::alertOnProductQuantity, v.alertOnProductQuantity)
            .set(&Data::freeProductKey, no)
            .set(&Data::free, no)
            .set(&Data::childPosition, QStringLiteral("4"))
            .set(&Data::offerPerProduct, no)
            .set(&Data::discount, discount)
            .set(&Data::quantity, v.quantity)
            .set(&Data::count, qint64(1))
            .set(&Data::parentPosition, v.parentPosition)
            .set(&Data::total, v.total)
            .set(&Data::mrp, v.mrp)
            .set(&Data::sellingPrice, v.sellingPrice)
            .set(&Data::purchasePrice, v.purchasePrice)
            .set(&Data::rouge, v.rouge);
        return row;
    }

    // The report comes after the insert, so a refused row throws first and no live query runs for
    // it.
    static qint64 add(Database &store, const Row &row)
    {
        const qint64 id = CartTable::insert<Table>(store.connection(), row);
        store.changed(Table::name, 1);
        return id;
    }

    template<class Values>
    static int update(Database &store, const Values &values, qint64 id)
    {
        // Built before the connection is asked for, so a bad number throws without even opening
        // the file.
        const Row row = line(values);
        const int lines = CartTable::update<Table>(store.connection(), row, idWhere(id));
        store.changed(Table::name, lines);
        return lines;
    }

    static std::vector<Data> select(Database &store, const Where &where)
    {
        return CartTable::select<Table>(store.connection(), where);
    }

    // The query calls select afresh on each run and so gets whatever connection the store has
    // then, which is how it survives close(). It holds the store by reference and must not run
    // once the store is destroyed.
    static std::shared_ptr<LiveQuery<std::vector<Data>>> watchAll(Database &store)
    {
        return store.m_live.watch<std::vector<Data>>(
            tableName(Table::name) + QStringLiteral("|lines"), {tableName(Table::name)},
            [&store] { return select(store, {}); });
    }

    static int remove(Database &store, const Where &where)
    {
        const int lines = CartTable::remove<Table>(store.connection(), where);
        store.changed(Table::name, lines);
        return lines;
    }

    // No values are bound because the sum covers the whole table: each purchase table holds a
    // single cart.
    static double total(Database &store)
    {
        return CartTable::aggregate<double>(store.connection(), purchaseTotalSql<Table>(), {}, "total");
    }

    static std::shared_ptr<LiveQuery<double>> watchTotal(Database &store)
    {
        return store.m_live.watch<double>(tableName(Table::name) + QStringLiteral("|total"),
                                          {tableName(Table::name)}, [&store] { return total(store); });
    }
};

using GrnCart = PurchaseCart<GrnProductTable>;
using PrnCart = PurchaseCart<PrnProductTable>;

// m_defaultPath is worked out from m_path, not from the parameter, which has been moved from by
// then. This relies on m_path being declared first in the class, as members are initialised in
// declaration order.
Database::Database(QString filePath, QObject *parent)
    : QObject(parent), m_path(std::move(filePath)), m_defaultPath(m_path.isEmpty())
{
}

// Defined here because the header only forward-declares CartSqlite::Connection, and the unique_ptr
// needs the complete type to delete it.
Database::~Database() = default;

Database &Database::instance()
{
    static Database store;
    return store;
}

// A path given to the constructor is kept; only one looked up in the documents folder is cleared,
// so that the next opening looks it up again. Dropping the stored failure is what allows a new
// attempt after an opening that failed.
void Database::close()
{
    m_connection.reset();
    m_openFailure = nullptr;
    if (m_defaultPath)
        m_path.clear();
}

CartSqlite::Connection &Database::connection()
{
    if (m_connection)
        return *m_connection;
    // An opening that failed is not tried again at each statement: every later call throws the
    // same exception until close() forgets it.
    if (m_openFailure)
        std::rethrow_exception(m_openFailure);
    try {
        if (m_path.isEmpty()) {
            const QString documents = AppPaths::documentsDir();
            if (documents.isEmpty())
                throw CartStoreError(CartStoreError::Kind::Sqlite, QStringLiteral("No documents folder"));
            m_path = documents + u'/' + QString::fromLatin1(fileName);
        }
        // SQLite creates a missing file but not a missing folder, so the folder is made first.
        // mkpath also succeeds when the folder already exists.
        const QString folder = QFileInfo(m_path).absolutePath();
        if (!QDir().mkpath(folder))
            throw CartStoreError(CartStoreError::Kind::Sqlite,
                                 QStringLiteral("Cannot create the folder ") + folder);
        m_connection = std::make_unique<CartSqlite::Connection>(m_path);
    } catch (...) {
        m_openFailure = std::current_exception();
        throw;
    }
    // A failed migration reaches this statement; later ones use the file as it was left, and
    // the next start migrates again because the version was not written.
    migrate(*m_connection);
    return *m_connection;
}

// A new file reports version 0, as does one that never had a version set. With schemaVersion 19, a
// file at 18 or 20 loses its tables and gets new ones, a file at 0 keeps any table it has because
// the creation is IF NOT EXISTS, and a file at 19 goes straight to the missing columns.
void Database::migrate(CartSqlite::Connection &db)
{
    const qint64 stored = db.userVersion();
    if (stored != schemaVersion) {
        const QString creates[] = {CartTable::createSql<ProductTable>(), CartTable::createSql<GrnProductTable>(),
                                   CartTable::createSql<PrnProductTable>()};
        const QString drops[] = {CartTable::dropSql<ProductTable>(), CartTable::dropSql<GrnProductTable>(),
                                 CartTable::dropSql<PrnProductTable>()};
        // Drops and creations are paired by index, so both arrays must list the tables in the same
        // order, and a further table needs an entry in each as well as a higher loop bound.
        for (int i = 0; i < 3; ++i) {
            if (stored != 0)
                db.exec(drops[i]);
            db.exec(creates[i]);
        }
        // A newer file is brought to this version too: it now holds this version's tables, and
        // keeping its number would empty the carts again at every start.
        db.setUserVersion(schemaVersion);
    }
    // A column added at this same version (or a table kept from a file without a version)
    // joins the file's table; its lines stay.
    addMissingColumns(db);
}

// Runs at each opening, whatever the version. Only nullable columns are added; a new required
// column does not reach an existing table this way and needs a new schemaVersion, which empties
// the carts.
void Database::addMissingColumns(CartSqlite::Connection &db)
{
    CartTable::addMissingNullColumns<ProductTable>(db);
    CartTable::addMissingNullColumns<GrnProductTable>(db);
    CartTable::addMissingNullColumns<PrnProductTable>(db);
}

// A write that met no line is not reported, so live queries do not run for nothing. Inside
// inTransaction the report is held until the transaction is over.
void Database::changed(const char *table, int lines)
{
    if (lines > 0)
        m_live.tableChanged(tableName(table));
}

// The writes must not call inTransaction themselves, as SQLite refuses a BEGIN inside an open
// transaction. A failing COMMIT is rolled back like a failing write, and the exception goes on to
// the caller.
void Database::inTransaction(const std::function<void(CartSqlite::Connection &db)> &writes)
{
    // Fetched before the notices are held: if opening the file throws here, there is no hold left
    // to undo.
    auto &db = connection();
    m_live.holdNotices();
    try {
        db.exec(QStringLiteral("BEGIN"));
        try {
            writes(db);
            db.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            db.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    } catch (...) {
        // Also reached when BEGIN or ROLLBACK itself throws. Without this release the notices
        // would stay held after the failure.
        m_live.releaseNotices();
        throw;
    }
    m_live.releaseNotices();
}

void Database::insertProductEntries(const ProductTableData &row)
{
    inTransaction([&](CartSqlite::Connection &db) {
        CartTable::insert<ProductTable>(db, ProductTableCompanion::fromRow(row));
        changed(ProductTable::name, 1);
    });
}

std::vector<ProductTableData> Database::getProductById(const QString &catelogId, qint64 cartNo)
{
    return CartTable::select<ProductTable>(connection(), lineWhere(cartNo, catelogId));
}

std::vector<ProductTableData> Database::getAllCartProduct(qint64 cartNo)
{
    return CartTable::select<ProductTable>(connection(), cartWhere(cartNo));
}

// The cart number is part of the key, so cart 7 is watched as "product_table|lines|7", apart from
// other carts and from the count and total queries. Reports name only the table, so a write to one
// cart also re-runs the queries of the others.
std::shared_ptr<LiveQuery<std::vector<ProductTableData>>> Database::watchAllCartProduct(qint64 cartNo)
{
    return m_live.watch<std::vector<ProductTableData>>(
        QStringLiteral("product_table|lines|%1").arg(cartNo), {tableName(ProductTable::name)},
        [this, cartNo] { return getAllCartProduct(cartNo); });
}

qint64 Database::numProductInCart(qint64 cartNo)
{
    return CartTable::aggregate<qint64>(connection(), cartCountSql, {cartNo}, "numPro");
}

std::shared_ptr<LiveQuery<qint64>> Database::watchCountProduct(qint64 cartNo)
{
    return m_live.watch<qint64>(QStringLiteral("product_table|count|%1").arg(cartNo),
                                {tableName(ProductTable::name)},
                                [this, cartNo] { return numProductInCart(cartNo); });
}

double Database::getTotalInCart(qint64 cartNo)
{
    return CartTable::aggregate<double>(connection(), cartTotalSql, {cartNo}, "total");
}

std::shared_ptr<LiveQuery<double>> Database::watchCartTotal(qint64 cartNo)
{
    return m_live.watch<double>(QStringLiteral("product_table|total|%1").arg(cartNo),
                                {tableName(ProductTable::name)},
                                [this, cartNo] { return getTotalInCart(cartNo); });
}

// The total is stored as given and not checked against the quantity. If the product stands on
// several lines of the cart, each of them gets the same two values.
int Database::updateProductQty(qint64 cartNo, const QString &catelogId, double needQuantity, double total)
{
    ProductTableCompanion row;
    row.set(&ProductTableData::needQuantity, needQuantity).set(&ProductTableData::total, total);
    const int lines = CartTable::update<ProductTable>(connection(), row, lineWhere(cartNo, catelogId));
    changed(ProductTable::name, lines);
    return lines;
}

int Database::updateQtyMrpSp(qint64 cartNo, const QString &catelogId, double mrp, double quantity,
                             double sellingPrice, double weight)
{
    // A weight of 0 would store an infinite amount; the counter means 1 by it.
    const double divisor = weight == 0 ? 1 : weight;
    // The MRP goes into the price column, and the weight only divides and is not stored. A selling
    // price of 40 for a weight of 500 with quantity 250 gives 40 × 250 / 500 = 20.
    ProductTableCompanion row;
    row.set(&ProductTableData::needQuantity, quantity)
        .set(&ProductTableData::total, (sellingPrice * quantity) / divisor)
        .set(&ProductTableData::price, mrp)
        .set(&ProductTableData::sellingPrice, sellingPrice);
    const int lines = CartTable::update<ProductTable>(connection(), row, lineWhere(cartNo, catelogId));
    changed(ProductTable::name, lines);
    return lines;
}

// Only the amount changes; quantity and prices stay, so the stored total need not equal their
// product afterwards.
int Database::updateProductTotal(qint64 cartNo, const QString &catelogId, double total)
{
    ProductTableCompanion row;
    row.set(&ProductTableData::total, total);
    const int lines = CartTable::update<ProductTable>(connection(), row, lineWhere(cartNo, catelogId));
    changed(ProductTable::name, lines);
    return lines;
}

int Database::updateProductName(qint64 cartNo, const QString &catelogId, const QString &productName)
{
    ProductTableCompanion row;
    row.set(&ProductTableData::productName, productName);
    const int lines = CartTable::update<ProductTable>(connection(), row, lineWhere(cartNo, catelogId));
    changed(ProductTable::name, lines);
    return lines;
}

// A write that leaves a billing cart without goods (its last line deleted, the cart or every
// cart emptied, its lines replaced by none) tells BillAmounts that the cart's bill begins again.
int Database::deleteSingleProductInCart(qint64 cartNo, const QString &catelogId)
{
    // The count of deleted lines matters below: an id that matches nothing in an already empty
    // cart must not announce the cart as emptied again.
    const int lines = CartTable::remove<ProductTable>(connection(), lineWhere(cartNo, catelogId));
    changed(ProductTable::name, lines);
    // Its last line deleted, the cart's bill is gone: the next goods are another bill's.
    if (lines > 0 && numProductInCart(cartNo) == 0)
        BillAmounts::instance().cartEmptied(cartNo);
    return lines;
}

int Database::deleteProductInCart(qint64 cartNo)
{
    const int lines = CartTable::remove<ProductTable>(connection(), cartWhere(cartNo));
    changed(ProductTable::name, lines);
    // Told even when the cart had no lines, unlike the deletion of a single product, which first
    // checks that it removed something.
    BillAmounts::instance().cartEmptied(cartNo);
    return lines;
}

int Database::clearProductTable()
{
    const int lines = CartTable::remove<ProductTable>(connection(), {});
    changed(ProductTable::name, lines);
    BillAmounts::instance().everyCartEmptied();
    return lines;
}

std::vector<ProductTableData> Database::getAllBillingLines()
{
    std::vector<ProductTableData> lines = CartTable::select<ProductTable>(connection(), {});
    // The select has no order by cart, so lines come as stored. The sort must be stable to keep
    // the order within a cart: lines a, b, c of carts 2, 1, 2 become b, a, c.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ProductTableData &a, const ProductTableData &b) { return a.cartNo < b.cartNo; });
    return lines;
}

// cartNo selects only the lines to delete. The new lines are inserted with their own fields, so
// each must already carry this cart number. BillAmounts is told after the commit, so a replacement
// that fails and is rolled back leaves the bill as it was.
void Database::replaceCartLines(qint64 cartNo, const std::vector<ProductTableData> &lines)
{
    inTransaction([&](CartSqlite::Connection &db) {
        changed(ProductTable::name, CartTable::remove<ProductTable>(db, cartWhere(cartNo)));
        for (const ProductTableData &line : lines)
            CartTable::insert<ProductTable>(db, ProductTableCompanion::fromRow(line));
        // With no new lines this reports nothing, and the removal above has already reported the
        // lines that went.
        changed(ProductTable::name, int(lines.size()));
    });
    if (lines.empty())
        BillAmounts::instance().cartEmptied(cartNo);
}

qint64 Database::insertGrnProduct(const GrnLineValues &values)
{
    return GrnCart::add(*this, GrnCart::line(values));
}

// The row is inserted as the caller filled it, without the fixed values insertGrnProduct adds; a
// missing required column throws InvalidData.
qint64 Database::addGrnProduct(const GrnProductTableCompanion &row)
{
    return GrnCart::add(*this, row);
}

int Database::updateGrnProduct(const GrnLineValues &values, qint64 id)
{
    return GrnCart::update(*this, values, id);
}

std::vector<GrnProductTableData> Database::getGrnProductByBarcode(const QString &barcode)
{
    return GrnCart::select(*this, {QStringLiteral("barcode = ? COLLATE NOCASE"), {barcode}});
}

std::vector<GrnProductTableData> Database::getAllGrnCartProduct()
{
    return GrnCart::select(*this, {});
}

std::shared_ptr<LiveQuery<std::vector<GrnProductTableData>>> Database::watchAllGrnCartProduct()
{
    return GrnCart::watchAll(*this);
}

int Database::deleteProductInGrnCart(qint64 id)
{
    return GrnCart::remove(*this, idWhere(id));
}

// The empty condition leaves out the WHERE clause, so the whole table is emptied. BillAmounts is
// not told, as it follows the billing carts alone.
int Database::clearProductInGrnCart()
{
    return GrnCart::remove(*this, {});
}

double Database::getTotalInGrnCart()
{
    return GrnCart::total(*this);
}

std::shared_ptr<LiveQuery<double>> Database::watchGrnCartTotal()
{
    return GrnCart::watchTotal(*this);
}

qint64 Database::insertPrnProduct(const PrnLineValues &values)
{
    return PrnCart::add(*this, PrnCart::line(values));
}

qint64 Database::addPrnProduct(const PrnProductTableCompanion &row)
{
    return PrnCart::add(*this, row);
}

// Throws a Format error for a bad gst, cess or discount text before the line is touched; an id
// that matches no line answers 0 and reports nothing.
int Database::updatePrnProduct(const PrnLineValues &values, qint64 id)
{
    return PrnCart::update(*this, values, id);
}

std::vector<PrnProductTableData> Database::getPrnProductByBarcode(const QString &barcode)
{
    return PrnCart::select(*this, {QStringLiteral("barcode = ? COLLATE NOCASE"), {barcode}});
}

std::vector<PrnProductTableData> Database::getAllPrnCartProduct()
{
    return PrnCart::select(*this, {});
}

std::shared_ptr<LiveQuery<std::vector<PrnProductTableData>>> Database::watchAllPrnCartProduct()
{
    return PrnCart::watchAll(*this);
}

int Database::deleteProductInPrnCart(qint64 id)
{
    return PrnCart::remove(*this, idWhere(id));
}

int Database::clearProductInPrnCart()
{
    return PrnCart::remove(*this, {});
}

double Database::getTotalInPrnCart()
{
    return PrnCart::total(*this);
}

// Kept under a key that starts with the table's name, so this total and the goods-received one
// stay separate queries, and a write to one cart does not re-run the other's.
std::shared_ptr<LiveQuery<double>> Database::watchPrnCartTotal()
{
    return PrnCart::watchTotal(*this);
}
