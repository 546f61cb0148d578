#pragma once

#include "localdb/sqliteconnection.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

class DbWorker;
struct Allinfo;
struct Category;
struct CategoryWiseProductResponse;
struct CheckoutResponse;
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
struct PaymentModeResponse;
struct PrinterSettingResponse;
struct ProductDam;
struct ProductFav;
struct ShopPrinterUpdateResponse;
struct TopSellingProductResponse;
namespace AddProductWhileBillingPkg { struct Info; }
namespace CustomerSearchPkj { struct Info; }
namespace RegisterRequest { struct Info; }
namespace SalesReportModel { struct Info; }
namespace ShopPrinterUpdateModel { struct Info; }
namespace UpdatePaymentMode { struct Info; }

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
    /// Writes a consistent copy of the shop's file to `path` (replaced only once the copy is
    /// complete), a single file without a log beside it, whatever the open file holds in its
    /// write-ahead log. Throws DbError.
    QCoro::Task<> exportTo(QString path);
    /// Replaces the shop's data with the database file at `path`, in one step: a file that is
    /// missing, damaged or holds none of the shop's tables is refused with DbError and the shop
    /// keeps its data. Call `updateimport` afterwards for the tables the file lacks.
    QCoro::Task<> importFrom(QString path);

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
    /// Saves a verified order from the payment panel's update map: invoice number, status,
    /// stock, customer totals and credit row, in one transaction. Answers 1 when saved, 0 when
    /// the map lacks a key, the order is unknown or no longer in "Register".
    QCoro::Task<int> checkout_update(nlohmann::ordered_json updateMap);

    // Counter lookups.
    /// Active products whose barcode equals the code (any shop).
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
    /// nothing stored.
    QCoro::Task<QString> AllProduct(Allinfo sheet);
    /// Writes the login's categories, replacing the rows of the shops they belong to.
    QCoro::Task<> createCategory(Category categories);
    /// The name of the first stored category with that id; throws when there is none.
    QCoro::Task<QString> getCategoryNameById(QString categoryId);
    /// Category id to name for the ids that have a category (the last stored copy's name).
    QCoro::Task<QMap<QString, QString>> getCategoryNameByIds(QStringList categoryIds);
    /// Name and unit of the shop's first product of that HSN code and rate ("quantity" "1").
    QCoro::Task<ProductFav> getProductbyhsngst(QString hsn, QString gst, QString shopId);

    // Stock.
    /// A product's stock; throws when the product does not exist.
    QCoro::Task<double> getProductQuantity(QString productId);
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

    // Goods received and suppliers.

    // Purchase returns and damaged stock.

    // Order history.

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

    // Staff, roles, expenses.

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
