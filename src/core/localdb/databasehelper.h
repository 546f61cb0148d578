#pragma once

#include "localdb/shopfilecontent.h"
#include "localdb/sqliteconnection.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace GrnPlan { struct Stored; }

class DbWorker;
struct Allinfo;
struct AllUserReportResponse;
struct CreditorsReportResponse;
struct InvoiceReportRequest;
struct InvoiceReportResponse;
struct ProductPerformanceReportRequest;
struct ProductPerformanceReportResponse;
struct PurchaseReportDetailsModelResponse;
struct PurchaseReportResponse;
struct SalesReportProductAndEmployeeWiseResponse;
struct SettlementReportResponse;
struct UserReportResponse;
namespace PurchaseReportDetailsModel { struct Info; }
namespace PurchaseReportRequest { struct Info; }
namespace SettlementReportModel { struct Info; }
struct Category;
struct CategoryWiseProductResponse;
struct AddNewRoleResponse;
struct AllAccessTabResponse;
struct CheckoutResponse;
struct PricedCheckout;
struct InsertNewStaffResponse;
struct ShopAllRoleResponse;
struct ShopExpensesLogResponse;
struct ShopExpensesResponse;
struct ShopStaffResponse;
struct CreditNote;
struct CustomerSearchResponse;
struct FinalDocReport;
struct GSTROneReportResponse;
struct GSTRThreeBResponse;
struct GstCompositionResponse;
struct SalesReportResponse;
struct SalesReportResponseGst;
struct FavoriteProductsResponse;
struct InsertAddedProductResponse;
struct LoginResponse;
struct OrderHistoryResponse;
struct PaymentModeResponse;
struct PrinterSettingResponse;
struct ProductDam;
struct ProductFav;
struct ShopPrinterUpdateResponse;
struct TopSellingProductResponse;
namespace AddNewRole { struct Info; }
namespace AddProductWhileBillingPkg { struct Info; }
namespace AddSupplier { struct Info; }
namespace GrnHistory { struct Info; }
namespace PayGrnDueAmount { struct Info; }
namespace DueBooking { struct Outcome; }
namespace SaveGrnModel { struct Info; }
namespace SingleGrnTransactionDetail { struct Info; }
struct SaveGrnResponse;
struct SavePrnResponse;
namespace SavePrnModel { struct Info; }
struct GrnStock;
namespace InsertNewStaff { struct Info; }
namespace InsertShopExpenses { struct Info; }
namespace ShopAllRole { struct Info; }
namespace ShopExpenses { struct Info; }
namespace ShopExpensesLog { struct Info; }
namespace UpdateAccessTab { struct Info; }
namespace UpdateShopExpenses { struct Info; }
namespace UpdateStaffInfo { struct Info; }
namespace CustomerSearchPkj { struct Info; }
namespace RegisterRequest { struct Info; }
namespace SalesReportModel { struct Info; }
namespace ShopPrinterUpdateModel { struct Info; }
namespace UpdatePaymentMode { struct Info; }
struct Field;
namespace InsertProduct { struct Info; }
namespace ShopProductInfoModel { struct Info; }
namespace ShopProductInfoUpdateModel { struct Info; }
namespace UpdateProductModel { struct Info; }

/// The shop's own SQLite file of the local mode, "<Documents>/VelnoPosData/VelnoDb.sqlite".
/// One shared instance; the file is opened by the first operation and stays open. Every
/// operation runs as one job on the database worker thread (statements in order, each value a
/// bound parameter) and is awaited by the caller, so the window never waits on the disk.
/// Operations answer the records of the back end's matching calls, or the statuses its
/// screens test (see LocalStatus). An operation's SQLite failure reaches the caller's await
/// as DbError unless its contract names a failure value.
class Databasehelper
{
public:
    static Databasehelper &instance();
    ~Databasehelper();

    /// Opens the file if it is not open yet (creating folder, tables and seed rows, user
    /// version 1). Throws DbError when the file cannot be opened or created.
    QCoro::Task<> databse();
    /// Closes the file after the queued operations; the next operation opens it again under
    /// the documents folder then in force.
    QCoro::Task<> close();
    /// The session record decoded from the preference "shop_info" (read on every call).
    /// Throws the JSON reader's error when it is missing or not a session record.
    static QCoro::Task<LoginResponse> getShopData();
    /// Adds the tables an imported or restored file lacks; existing tables keep their columns
    /// and rows, no seed row is written, the user version stays as it is.
    QCoro::Task<> updateimport();
    /// What becomes of a file already at an export's path.
    enum class EarlierFile {
        /// Replaced when it is an export this shop file made (it carries the export's mark, see
        /// writeExport); any other file is kept as "<name>-earlier-<yyyy-MM-dd_HH-mm-ss>.sqlite"
        /// beside it (a name no file has yet).
        Keep,
        /// Replaced: a file the caller made for the copy (it gets no mark).
        Replace,
    };
    /// Writes a consistent copy of the shop's file to `path`, a single file without a log beside
    /// it, whatever the open file holds in its write-ahead log. The copy takes the name in one
    /// step once it is complete: at any moment `path` holds the earlier file or the copy, whole.
    /// Answers the kept earlier file's path, "" when none was kept. Throws DbError.
    QCoro::Task<QString> exportTo(QString path, EarlierFile earlier = EarlierFile::Keep);
    /// The steps of an export, in their order; Replacing comes right before the rename.
    enum class ExportStep { Copied, EarlierKept, Replacing, Replaced };
    struct ExportHooks
    {
        /// Runs after each step.
        std::function<void(ExportStep)> done;
        /// false: the disk is taken to make no hard links (the kept file's copy is made instead).
        bool hardLinks = true;
    };
    /// `exportTo` on `db`, on the calling thread. With EarlierFile::Keep, the copy carries a mark
    /// (a table of one random token) that `db` lists among its latest exports' marks.
    static QString writeExport(SqliteConnection &db, const QString &path, EarlierFile earlier,
                               const ExportHooks &hooks);
    /// Replaces the shop's data with the database file at `path`, in one step: a file that is
    /// missing, damaged or holds none of the shop's tables is refused with DbError and the shop
    /// keeps its data. Call `updateimport` afterwards for the tables the file lacks.
    /// When the shop file holds shop data, a copy of it is kept first in the documents folder
    /// as "velnodb-replaced-<yyyy-MM-dd_HH-mm-ss>.sqlite" (a name no file has yet); a copy that
    /// cannot be written refuses the import. Answers the copy's path, "" when none was needed.
    QCoro::Task<QString> importFrom(QString path);
    /// What `importReplacing` did.
    struct Imported
    {
        /// The copy of the data it replaced ("" when none was kept).
        QString kept;
        /// Why the file could not be completed after its data took the place of the shop's (the
        /// tables it lacks, its indexes; a full disk): "" when nothing failed. The data is
        /// replaced all the same.
        QString failure;
    };
    /// `importFrom` as a replace of the shop's data that a record names by `token` (written by
    /// `markReplacing` first): the kept copy carries the token, and the replace takes the token
    /// away with the data it replaces, so that `holdsReplacing` tells afterwards whether it took
    /// place. Throws only before the replace (nothing changed, no copy kept); from the replace on
    /// a failure is answered in `failure`. `passed` is called, on the database's own thread, with
    /// each stage passed: "copied" (the copy's pages written, before its name), "kept",
    /// "swapped" (the data replaced, before the file is completed).
    QCoro::Task<Imported> importReplacing(QString path, QString token,
                                          std::function<void(const QString &stage)> passed = {});
    /// Writes `token` into the shop file as the mark of the data a replace is about to replace.
    QCoro::Task<> markReplacing(QString token);
    /// Whether the shop file still holds the mark `token`: its data was not replaced since.
    QCoro::Task<bool> holdsReplacing(QString token);
    /// Drops the mark `token` from the shop file (a replace that did not take place).
    QCoro::Task<> dropReplacing(QString token);
    /// Removes from the documents folder the unfinished copies of the shop file that an export
    /// or an import killed while copying left there (Leftovers::unfinished names only). For the
    /// program's start, before any copy runs.
    static void removeUnfinishedCopies();
    /// The check `importFrom` applies, alone: throws DbError with the reason when the file at
    /// `path` is missing, not a database, damaged or holds none of the shop's tables; answers
    /// what the file holds.
    QCoro::Task<ShopFileContent> checkImportFile(QString path);
    /// What the shop file holds (opening it, as every operation does).
    QCoro::Task<ShopFileContent> content();
    /// A cart line's product looked for in the shop file as it is now.
    struct SoughtProduct
    {
        QString code;
        QString id;
        QString name;
    };
    /// For each sought line, the active product of its code (ASCII case ignored; the first when
    /// the data holds several), or for a line without a code the product of its id and name
    /// without a code; none when there is no such product.
    QCoro::Task<std::vector<std::optional<DbRow>>> productsFoundAgain(std::vector<SoughtProduct> sought);

    // Customers and credit.
    /// The customer of the request's mobile, created when new: "userid", "authiD" (the
    /// checkout's key), and for an existing one "name", "address", "gst_no", "updateName",
    /// "paymodes", "message" "already exist", "responsecode" "500" (new: "200").
    QCoro::Task<QVariantMap> registerUser(RegisterRequest::Info request);
    /// The name of the shop's first accepted payment mode; "null" when it has none.
    QCoro::Task<QString> getPaymentMode(QString shopId);
    /// "Total", "TotalPrices", "MaxDate", "MinDate", "AvgPurchasedPrice" of the customer at
    /// the shop; empty when the customer has no relation row there.
    QCoro::Task<QVariantMap> getusershoppinginfo(QString shopId, QString userId);
    /// The customer's open credit: one record with count 1, or an empty note.
    QCoro::Task<CreditNote> getusersCreditNote(QString userId, QString shopId);
    /// Customers whose name (when `userName` is set) or mobile starts with the given text.
    QCoro::Task<CustomerSearchResponse> searchCustomer(CustomerSearchPkj::Info info);
    /// Sets a customer's name and address: 204 when a row changed, else 0.
    QCoro::Task<int> update_user_table(QString userId, QString name, QString address);

    // Checkout.
    /// Prices the request, books it as an order in "Register" and answers as the back end's
    /// checkout does. All of its rows are written or none.
    QCoro::Task<CheckoutResponse> checkoutRegister(RegisterRequest::Info request);
    /// The same checkout, answering also the lines as priced and stored, for the documents of
    /// the bill (their rate and HSN code may differ from those the counter sent).
    QCoro::Task<PricedCheckout> checkoutRegisterPriced(RegisterRequest::Info request);
    /// Saves a verified order from the payment panel's update map: invoice number, status,
    /// stock, customer totals and credit row, in one transaction. Answers 1 when saved, 0 when
    /// the map lacks a key, the order is unknown or no longer in "Register".
    QCoro::Task<int> checkout_update(nlohmann::ordered_json updateMap);

    // Counter lookups.
    /// Active products whose barcode is the code, ASCII case ignored (any shop).
    QCoro::Task<DbRows> getProductFromSearchbyScan(QString code);
    /// Active products whose name contains `name`, or, when `name` is empty, whose barcode
    /// ends with `barcode` (LIKE: ASCII case ignored, % and _ are wildcards).
    QCoro::Task<DbRows> getProductFromSearch(QString name, QString barcode);
    /// The session shop's products of one category, inactive ones included.
    QCoro::Task<CategoryWiseProductResponse> getProductsbyCategory(QString categoryId);
    /// The favourites in rank order (a list, empty when there are none).
    QCoro::Task<FavoriteProductsResponse> getCurrentFavouriteProduct();
    /// Replaces the favourite list (ranks from 2): 200, or 0 with the old list kept.
    QCoro::Task<int> addfavouriteProduct(std::vector<ProductFav> products);
    /// Products of the session shop's 30 newest purchased orders of the last ten days, most
    /// sold first.
    QCoro::Task<TopSellingProductResponse> getTopSellingProducts();
    /// Creates a product at the counter; the answer carries its id, or none when not created.
    QCoro::Task<InsertAddedProductResponse> addProduct(AddProductWhileBillingPkg::Info info);

    // Import and categories.
    /// Stores every row of an imported sheet as a new product: "success", or "error" with
    /// nothing stored. A row whose product is already stored is passed by (see
    /// CatalogueImport::AllProduct).
    QCoro::Task<QString> AllProduct(Allinfo sheet);
    struct ImportOutcome
    {
        /// "success" or "error".
        QString result;
        /// The rows passed by, as "<name> (<code>)".
        QStringList passedBy;
    };
    /// AllProduct, telling the rows it passed by.
    QCoro::Task<ImportOutcome> importProducts(Allinfo sheet);
    /// Writes the login's categories, replacing the rows of the shops they belong to.
    QCoro::Task<> createCategory(Category categories);
    /// The name of the first stored category with that id; throws when there is none.
    QCoro::Task<QString> getCategoryNameById(QString categoryId);
    /// Category id to name for the ids that have a category (the last stored copy's name).
    QCoro::Task<QMap<QString, QString>> getCategoryNameByIds(QStringList categoryIds);
    /// Every stored category's name by its id.
    QCoro::Task<QMap<QString, QString>> categoryNames();
    /// Name and unit of the shop's first product of that HSN code and rate ("quantity" "1").
    QCoro::Task<ProductFav> getProductbyhsngst(QString hsn, QString gst, QString shopId);

    // Stock.
    /// A product's stock; throws when the product does not exist.
    QCoro::Task<double> getProductQuantity(QString productId);
    /// The row of the product of that id and barcode (any barcode when empty); no row without
    /// such a product.
    QCoro::Task<DbRows> heldProduct(QString productId, QString barcode);
    /// Overwrites a product's stock; true once run (also when no product has the id).
    QCoro::Task<bool> setProductQuantity(QString productId, double quantity);
    /// Books damaged stock and takes it off the product's stock in one transaction: 200, or
    /// 0 with nothing stored when the product does not exist.
    QCoro::Task<int> insertdamageProduct(ProductDam entry);

    // Payment modes and printer settings.
    QCoro::Task<PaymentModeResponse> getAvailablePaymentModes(QString shopId);
    /// Replaces the shop's accepted modes by those flagged "1": 204, or 0 with nothing changed.
    QCoro::Task<int> updatePaymentMode(UpdatePaymentMode::Info info);
    /// The shop's printer row as one record; throws when the shop has none.
    QCoro::Task<PrinterSettingResponse> getPrinterSettings(QString shopId);
    /// Stores the login's printer settings (first record) as the shop's row: 1.
    QCoro::Task<int> insert_Printer_setting(PrinterSettingResponse settings);
    /// Writes the 17 receipt columns of the shop's row; code 1 whether or not a row matched.
    QCoro::Task<ShopPrinterUpdateResponse> update_Printer_Setting(ShopPrinterUpdateModel::Info info);

    // Catalogue: product lists, edit, upload.
    /// One page of 20 rows (page `offset` from 1) of a catalogue list by `type`:
    /// "damageProduct", "lowInventry", "inActive", "homeDeliveryOff"; otherwise one category's
    /// products (inactive too) or the active products. See CatalogueOperations::getAllProduct.
    QCoro::Task<DbRows> getAllProduct(ShopProductInfoModel::Info info);
    /// The upload lookup: active products by name ("productName") or barcode tail.
    QCoro::Task<DbRows> getProduct(Field field);
    /// A new product from the record's non-null keys; answers its key.
    QCoro::Task<qint64> createItem(InsertProduct::Info info);
    /// Sets the record's non-null keys on its product; answers the rows changed.
    QCoro::Task<int> updateProduct(UpdateProductModel::Info info);
    /// As updateProduct, on the product of the record's catalogue id and barcode only.
    QCoro::Task<int> editProduct(UpdateProductModel::Info info);
    /// As updateProduct, leaving the product inactive.
    QCoro::Task<int> deleteProduct(UpdateProductModel::Info info);
    /// Sets IsActive to `flag` ("N" off, "Y" back on) and the record's shop id; rows changed.
    QCoro::Task<int> deleteProductBy(ShopProductInfoUpdateModel::Info info, QString flag);
    /// The barcodes of the catalogue that start with `prefix` (for generated barcodes).
    QCoro::Task<QSet<QString>> barcodesStartingWith(QString prefix);

    // Goods received and suppliers.
    /// The shop's distributors in id order.
    QCoro::Task<DbRows> getAllSupplier(QString shopId);
    /// Every shop's distributors whose name contains the text.
    QCoro::Task<DbRows> getSupplierbyName(QString text);
    /// The same search, for the GRN and PRN counters' distributor field.
    QCoro::Task<DbRows> getSupplierFromSearch(QString text);
    /// Stores a new distributor and answers its id.
    QCoro::Task<qint64> addSupplier(AddSupplier::Info info);
    /// Lines received before, the latest entry of each barcode: by name (when not empty),
    /// else by barcodes containing `barcode`; each row with `entrydate`. Then the matching
    /// products of the shop's catalogue never received, in the same columns.
    QCoro::Task<DbRows> getProductFromGrnSearch(QString name, QString barcode, QString shopId);
    /// The latest entry of that barcode (ASCII case ignored), then the shop's never-received
    /// products of it.
    QCoro::Task<DbRows> getProductFromGrnSearchbyScan(QString code, QString shopId);
    /// Stores a GRN in one transaction, numbered inside it; "ok" and the number. Fails (with
    /// nothing stored) when any of it cannot be stored.
    QCoro::Task<SaveGrnResponse> grnActivity(SaveGrnModel::Info note);
    /// The same, booked only while the products are those the plan shown at SAVE was made from
    /// (`shown`, GrnOperations::grnActivity).
    QCoro::Task<SaveGrnResponse> grnActivity(SaveGrnModel::Info note, std::vector<GrnPlan::Stored> shown);
    /// The shop's products of the codes as a GRN's plan reads them (PurchaseNotes::productsOfCodes).
    QCoro::Task<std::vector<GrnPlan::Stored>> grnProductsOfCodes(QStringList codes, QString shopId);
    /// The shop's GRNs, each as its latest ledger row with the distributor's name ("NA" when
    /// the distributor is unknown), newest billing date first.
    QCoro::Task<DbRows> updateGrnTransactionInfo(GrnHistory::Info info);
    /// The same for one distributor.
    QCoro::Task<DbRows> grnTransactionInfobySupplier(QString shopId, QString supplierId);
    /// Every ledger row of a GRN, oldest first.
    QCoro::Task<DbRows> singleGrnTransactionInfo(SingleGrnTransactionDetail::Info info);
    /// Every received line of a GRN, in the order written.
    QCoro::Task<DbRows> grnProductDetailInfo(QString grnNumber);
    /// Value, quantity and number of every received line.
    QCoro::Task<GrnStock> getGrnProductStock();
    /// Appends a payment to a GRN's ledger against its due as it stands then
    /// (GrnOperations::CleargrnTransaction).
    QCoro::Task<DueBooking::Outcome> CleargrnTransaction(PayGrnDueAmount::Info payment);

    // Purchase returns.
    /// Lines received from the distributor in the shop, the latest entry of each barcode: by
    /// name (when not empty), else by barcodes containing `barcodeTail`; each row with
    /// `entrydate`. Then the matching products of the shop's catalogue never received, in the
    /// same columns.
    QCoro::Task<DbRows> getProductFromPrnSearch(QString name, QString barcodeTail, QString distributorId,
                                                QString shopId);
    /// The same for exactly that barcode (a scan), the catalogue's included.
    QCoro::Task<DbRows> getProductFromPrnSearchbyScan(QString code, QString distributorId, QString shopId);
    /// Stores a return in one transaction, numbered inside it, lowering matching stock; "ok"
    /// and the number. Fails (with nothing stored) when any of it cannot be stored.
    QCoro::Task<SavePrnResponse> prnactivity(SavePrnModel::Info note);

    // Damaged stock.
    /// Books several damage entries, each taking its quantity off its product's stock, in one
    /// transaction: 200 when all are stored; 0, with nothing stored, when an entry's quantity
    /// is not a finite number above 0, its product does not exist, or SQLite fails.
    QCoro::Task<int> insertdamageProducts(std::vector<ProductDam> entries);

    // Order history.
    /// Page `page` (from 1) of the shop's purchased, returned and cancelled bills, newest
    /// first, 20 a page, as the back end's shop history answers it ("orderDate" "sdf").
    QCoro::Task<OrderHistoryResponse> getShopHistory(int page);
    /// The same page of the bills whose invoice number ("Invoice No."), order id ("Order Id")
    /// or customer mobile ("Mobile No." and any other field) equals `text` exactly.
    QCoro::Task<OrderHistoryResponse> getparticularShopHistory(int page, QString text, QString field);

    // Sales by GST, HSN and category; GST returns.
    // The session shop's bills "purchased" and "returned" of the request's local month
    // ("yyyy-MM"), newest first; the rouge variants count only lines flagged with the
    // request's "rouge". A request without "month" (rouge variants: without "rouge") and a
    // stored bill that does not read fail the whole report.
    QCoro::Task<SalesReportResponseGst> getSalesbyGst(SalesReportModel::Info info);
    QCoro::Task<SalesReportResponseGst> getRougeSalesbyGst(SalesReportModel::Info info);
    QCoro::Task<SalesReportResponse> getSalesbyHsn(SalesReportModel::Info info);
    QCoro::Task<SalesReportResponse> getRougeSalesbyHsn(SalesReportModel::Info info);
    QCoro::Task<SalesReportResponse> getSalesbyCategory(SalesReportModel::Info info);
    QCoro::Task<SalesReportResponse> getRougeSalesbyCategory(SalesReportModel::Info info);
    /// GSTR-1 of the shop's month: B2CS and HSN from one walk of its bills (rouge: only lines
    /// flagged with it), and the documents issued (every purchased bill).
    QCoro::Task<GSTROneReportResponse> getgstr1Report(std::optional<QString> rouge, QString shopId,
                                                      QString month, QString placeOfSupply);
    QCoro::Task<FinalDocReport> getgstr1doc(QString month, QString shopId);
    QCoro::Task<GSTRThreeBResponse> getgstr3bReport(std::optional<QString> rouge, QString shopId,
                                                    QString month);
    QCoro::Task<GstCompositionResponse> getgstCompositionReport(QString shopId, QString month);

    // Settlement, invoice, product-wise, performance, purchase, creditors and customer reports.
    // Read only; days and months are local ones (see ReportQueries).
    QCoro::Task<SettlementReportResponse> getSettlementReport(SettlementReportModel::Info info);
    /// The session shop's bills of the month in `request.info.month` ("yyyy-MM").
    QCoro::Task<InvoiceReportResponse> getinvoicereport(InvoiceReportRequest request);
    /// The session shop's net sales per product of a day "yyyy-MM-dd" ("" for every day).
    QCoro::Task<SalesReportProductAndEmployeeWiseResponse> productwisesales(QString day);
    QCoro::Task<ProductPerformanceReportResponse> getProductPerformanceReport(ProductPerformanceReportRequest request);
    QCoro::Task<PurchaseReportResponse> getPurchaseReport(PurchaseReportRequest::Info info);
    QCoro::Task<PurchaseReportDetailsModelResponse> getPurchaseDetailReport(PurchaseReportDetailsModel::Info info);
    /// The shop's customers; no list when it has none.
    QCoro::Task<AllUserReportResponse> getalluserdetails(QString shopId);
    /// Each customer's latest credit entry when it is open ("CR" or "P"), newest first.
    QCoro::Task<CreditorsReportResponse> getcreditorreport(QString shopId);
    /// The purchased bills of the shop's customer with that mobile, newest first.
    QCoro::Task<UserReportResponse> customerNotes(QString mobile, QString shopId);

    // Staff, roles, expenses.
    /// Every menu tab, "Flag" "1" where the role has it.
    QCoro::Task<AllAccessTabResponse> getTabsbyRole(QString roleId);
    /// The session shop's roles.
    QCoro::Task<ShopAllRoleResponse> getAllRoles();
    /// Adds a role (first page "Order") and answers its new id.
    QCoro::Task<AddNewRoleResponse> insertRole(AddNewRole::Info info);
    /// Replaces the role's tabs by the ticked ones and stores its first page: 204, or 0 with
    /// nothing changed.
    QCoro::Task<int> updateRoleTab(UpdateAccessTab::Info info);
    /// The shop's accounts but the deleted ones (passwords listed as ""), and its roles.
    QCoro::Task<ShopStaffResponse> getAllStaff(ShopAllRole::Info info);
    /// Adds or revives an account, its password stored hashed: "response" "inserted"; no
    /// "response" when the mobile is already active or inactive in the shop.
    QCoro::Task<InsertNewStaffResponse> insertStaff(InsertNewStaff::Info info);
    /// Changes the shop's account of that id (an empty password keeps the stored one): 204
    /// when a row changed, else 0.
    QCoro::Task<int> updateStaff(UpdateStaffInfo::Info info);
    /// Marks the shop's account deleted: 204 when a row changed, else 0.
    QCoro::Task<int> deleteStaff(QString shopId, QString stafId);
    /// Adds an expense; answers the current month's list.
    QCoro::Task<ShopExpensesResponse> insertShopExpense(InsertShopExpenses::Info info);
    /// Logs the stored version and writes the edit or deletion over it, all or nothing;
    /// answers the current month's list.
    QCoro::Task<ShopExpensesResponse> updateExpense(UpdateShopExpenses::Info info);
    /// The expenses added in the info's local month ("yyyy-MM"; empty: this month).
    QCoro::Task<ShopExpensesResponse> getShopExpense(ShopExpenses::Info info);
    /// The logged versions of one expense and its present state.
    QCoro::Task<ShopExpensesLogResponse> getShopExpenseLogbyid(ShopExpensesLog::Info info);

private:
    Databasehelper();
    static std::unique_ptr<SqliteConnection> _initDatabase();
    static void _onCreate(SqliteConnection &db, int version);
    static LoginResponse shopData();
    // The session read on the caller's thread (the preference store is not shared with the
    // worker); a failure to read it is rethrown by the job that needs it.
    struct Session
    {
        std::shared_ptr<const LoginResponse> shop;
        std::exception_ptr error;
        const LoginResponse &get() const;
    };
    static Session readSession();

    std::unique_ptr<DbWorker> m_worker;
};
