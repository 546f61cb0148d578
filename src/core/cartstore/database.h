#pragma once

#include "grnproducttable.h"
#include "livequery.h"
#include "livequeryregistry.h"
#include "prnproducttable.h"
#include "producttable.h"
#include "purchaselinevalues.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace CartSqlite {
class Connection;
}

/// The cart store: the SQLite file "mydatabseoffline12.sqlite" in the documents folder that
/// holds the open billing carts (by cart number), the goods-received cart and the
/// purchase-return cart across restarts, and the live queries the screens follow them with.
///
/// The file opens at the first statement (schema version 19; a file of any other non-zero
/// version has its three tables dropped and made again, losing every line). Every statement
/// runs at once on the calling (event) thread, in the order issued, with every value bound.
/// Failures throw CartStoreError and are not caught here. Every insert, and every update or
/// delete that changed a line, re-runs the live queries of its table before the call returns.
class Database : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 schemaVersion = 19;
    static constexpr char fileName[] = "mydatabseoffline12.sqlite";

    /// A store on the file; an empty path means "<Documents>/mydatabseoffline12.sqlite", looked
    /// up when the file opens. Nothing is opened here.
    explicit Database(QString filePath = {}, QObject *parent = nullptr);
    ~Database() override;

    /// The program's one store, made on first use and kept to the end of the run.
    static Database &instance();

    /// The file's path (known once it has been opened, or when given).
    QString filePath() const { return m_path; }
    /// Closes the file (and forgets a failed opening); the next statement opens it again, from
    /// the documents folder as it is then when no path was given. Live queries stay and follow
    /// the reopened file from their next run. For tests and a changed documents folder.
    void close();

    // Billing carts (product_table). A line is named by its cart and catalogue id; ids are
    // compared exactly.

    /// Adds the line to the cart `row.cartNo`, in a transaction of its own; no check for a
    /// line of the same product.
    void insertProductEntries(const ProductTableData &row);
    /// The lines of the cart whose catalogue id equals the id, oldest first.
    std::vector<ProductTableData> getProductById(const QString &catelogId, qint64 cartNo);
    /// The cart's lines in the order they were added.
    std::vector<ProductTableData> getAllCartProduct(qint64 cartNo);
    std::shared_ptr<LiveQuery<std::vector<ProductTableData>>> watchAllCartProduct(qint64 cartNo);
    /// The number of lines of the cart (not of quantities).
    qint64 numProductInCart(qint64 cartNo);
    std::shared_ptr<LiveQuery<qint64>> watchCountProduct(qint64 cartNo);
    /// The sum of the cart's line amounts, unrounded; 0 for a cart without lines.
    double getTotalInCart(qint64 cartNo);
    std::shared_ptr<LiveQuery<double>> watchCartTotal(qint64 cartNo);
    /// Sets the billed quantity and the amount of the product's lines in the cart; answers the
    /// number of lines changed.
    int updateProductQty(qint64 cartNo, const QString &catelogId, double needQuantity, double total);
    /// Sets quantity, MRP, selling price and the amount (selling price × quantity ÷ weight,
    /// unrounded; a weight of 0 counts as 1) of the product's lines in the cart.
    int updateQtyMrpSp(qint64 cartNo, const QString &catelogId, double mrp, double quantity,
                       double sellingPrice, double weight);
    /// Sets the amount as given (negated by the caller for a returned line).
    int updateProductTotal(qint64 cartNo, const QString &catelogId, double total);
    int updateProductName(qint64 cartNo, const QString &catelogId, const QString &productName);
    /// Deletes the product's lines of the cart; answers how many went.
    int deleteSingleProductInCart(qint64 cartNo, const QString &catelogId);
    /// Empties the cart.
    int deleteProductInCart(qint64 cartNo);
    /// Empties every billing cart (table carts and the scratch list too).
    int clearProductTable();
    /// The lines of every billing cart, cart by cart, each cart's in the order they were added.
    std::vector<ProductTableData> getAllBillingLines();
    /// Puts `lines` in place of the cart's lines, in one transaction.
    void replaceCartLines(qint64 cartNo, const std::vector<ProductTableData> &lines);

    // The goods-received cart (grn_product_table). Lines are named by their id.

    /// Adds a line from the dialog's values (fixed fields filled in) and answers its id. A GST
    /// or cess text that is not a whole number, or a discount text that is not a number,
    /// throws CartStoreError (Format) before anything is written.
    qint64 insertGrnProduct(const GrnLineValues &values);
    /// Inserts the present fields; answers the new id.
    qint64 addGrnProduct(const GrnProductTableCompanion &row);
    /// Rewrites every column but the id of the line with that id; answers 0 or 1.
    int updateGrnProduct(const GrnLineValues &values, qint64 id);
    /// The lines whose barcode is the text, ASCII case ignored (no wildcards): a scanned code
    /// meets the line of its product whatever the case its letters came in.
    std::vector<GrnProductTableData> getGrnProductByBarcode(const QString &barcode);
    std::vector<GrnProductTableData> getAllGrnCartProduct();
    std::shared_ptr<LiveQuery<std::vector<GrnProductTableData>>> watchAllGrnCartProduct();
    int deleteProductInGrnCart(qint64 id);
    int clearProductInGrnCart();
    /// Σ t + t × gst / 100 + t × cess / 100 with t = purchase price × quantity − discount,
    /// unrounded; 0 for an empty cart.
    double getTotalInGrnCart();
    std::shared_ptr<LiveQuery<double>> watchGrnCartTotal();

    // The purchase-return cart (prn_product_table): the same without the unit.

    qint64 insertPrnProduct(const PrnLineValues &values);
    qint64 addPrnProduct(const PrnProductTableCompanion &row);
    int updatePrnProduct(const PrnLineValues &values, qint64 id);
    /// As getGrnProductByBarcode, in the purchase-return cart.
    std::vector<PrnProductTableData> getPrnProductByBarcode(const QString &barcode);
    std::vector<PrnProductTableData> getAllPrnCartProduct();
    std::shared_ptr<LiveQuery<std::vector<PrnProductTableData>>> watchAllPrnCartProduct();
    int deleteProductInPrnCart(qint64 id);
    int clearProductInPrnCart();
    double getTotalInPrnCart();
    std::shared_ptr<LiveQuery<double>> watchPrnCartTotal();

private:
    CartSqlite::Connection &connection();
    void migrate(CartSqlite::Connection &db);
    static void addMissingColumns(CartSqlite::Connection &db);
    /// Reports the table to the live queries when the write changed lines.
    void changed(const char *table, int lines);
    /// Runs `writes` in one transaction, the live queries told once it ends.
    void inTransaction(const std::function<void(CartSqlite::Connection &db)> &writes);

    template<class Table>
    friend struct PurchaseCart;

    QString m_path;
    bool m_defaultPath;
    std::unique_ptr<CartSqlite::Connection> m_connection;
    std::exception_ptr m_openFailure;
    LiveQueryRegistry m_live;
};
