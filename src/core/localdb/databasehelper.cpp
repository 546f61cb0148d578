#include "databasehelper.h"

#include "backend/shopsession.h"
#include "common/apppaths.h"
#include "localdb/catalogueimport.h"
#include "localdb/checkoutengine.h"
#include "localdb/checkoutsave.h"
#include "localdb/counterlookups.h"
#include "localdb/customers.h"
#include "localdb/dbworker.h"
#include "localdb/localschema.h"
#include "localdb/localstatus.h"
#include "localdb/shopsettings.h"
#include "localdb/stock.h"
#include "records/checkout.h"
#include "records/counter.h"
#include "records/damagedstock.h"
#include "records/paymentmodes.h"
#include "records/printer.h"
#include "records/productimport.h"
#include "records/session.h"

#include <QDir>

#include <nlohmann/json.hpp>

Databasehelper &Databasehelper::instance()
{
    static Databasehelper helper;
    return helper;
}

Databasehelper::Databasehelper() : m_worker(std::make_unique<DbWorker>(&Databasehelper::_initDatabase))
{
}

Databasehelper::~Databasehelper() = default;

std::unique_ptr<SqliteConnection> Databasehelper::_initDatabase()
{
    if (AppPaths::documentsDir().isEmpty())
        throw DbError(QStringLiteral("no documents folder"));
    const QString folder = AppPaths::dataDir();
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("cannot create the folder ") + folder);
    std::unique_ptr<SqliteConnection> db =
        SqliteConnection::open(folder + QStringLiteral("/VelnoDb.sqlite"));
    const int version = db->userVersion();
    if (version != LocalSchema::version) {
        // A failure rolls the creation back and closes the file, which keeps user version 0,
        // so the next open starts the creation again.
        SqliteTransaction creation(*db, SqliteTransaction::Mode::Exclusive);
        if (version == 0)
            _onCreate(*db, LocalSchema::version);
        db->setUserVersion(LocalSchema::version);
        creation.commit();
    }
    LocalSchema::ensureIndexes(*db);
    return db;
}

void Databasehelper::_onCreate(SqliteConnection &db, int version)
{
    Q_UNUSED(version);
    LocalSchema::create(db);
}

LoginResponse Databasehelper::shopData()
{
    return ShopSession::restore();
}

QCoro::Task<> Databasehelper::databse()
{
    co_await m_worker->run([](SqliteConnection &) {});
}

QCoro::Task<> Databasehelper::close()
{
    co_await m_worker->close();
}

QCoro::Task<LoginResponse> Databasehelper::getShopData()
{
    co_return shopData();
}

QCoro::Task<> Databasehelper::updateimport()
{
    co_await m_worker->run([](SqliteConnection &db) {
        LocalSchema::refresh(db);
        LocalSchema::ensureIndexes(db);
    });
}

QCoro::Task<QVariantMap> Databasehelper::registerUser(RegisterRequest::Info request)
{
    co_return co_await m_worker->run(
        [request](SqliteConnection &db) { return Customers::registerUser(db, request); });
}

QCoro::Task<QString> Databasehelper::getPaymentMode(QString shopId)
{
    co_return co_await m_worker->run(
        [shopId](SqliteConnection &db) { return Customers::getPaymentMode(db, shopId); });
}

QCoro::Task<QVariantMap> Databasehelper::getusershoppinginfo(QString shopId, QString userId)
{
    co_return co_await m_worker->run([shopId, userId](SqliteConnection &db) {
        return Customers::getusershoppinginfo(db, shopId, userId);
    });
}

QCoro::Task<CreditNote> Databasehelper::getusersCreditNote(QString userId, QString shopId)
{
    co_return co_await m_worker->run([userId, shopId](SqliteConnection &db) {
        return Customers::getusersCreditNote(db, userId, shopId);
    });
}

QCoro::Task<CustomerSearchResponse> Databasehelper::searchCustomer(CustomerSearchPkj::Info info)
{
    co_return co_await m_worker->run(
        [info](SqliteConnection &db) { return Customers::searchCustomer(db, info); });
}

QCoro::Task<int> Databasehelper::update_user_table(QString userId, QString name, QString address)
{
    co_return co_await m_worker->run([userId, name, address](SqliteConnection &db) {
        return Customers::update_user_table(db, userId, name, address);
    });
}

QCoro::Task<CheckoutResponse> Databasehelper::checkoutRegister(RegisterRequest::Info request)
{
    const LoginResponse shop = shopData();
    co_return co_await m_worker->run([request, shop](SqliteConnection &db) {
        SqliteTransaction transaction(db);
        CheckoutResponse response = CheckoutEngine::checkoutRegister(db, request, shop);
        transaction.commit();
        return response;
    });
}

QCoro::Task<int> Databasehelper::checkout_update(nlohmann::ordered_json updateMap)
{
    const LoginResponse shop = shopData();
    co_return co_await m_worker->run([updateMap, shop](SqliteConnection &db) mutable {
        return LocalStatus::saved(CheckoutSave::checkout_update(db, updateMap, shop) == 1);
    });
}

QCoro::Task<DbRows> Databasehelper::getProductFromSearchbyScan(QString code)
{
    co_return co_await m_worker->run(
        [code](SqliteConnection &db) { return CounterLookups::getProductFromSearchbyScan(db, code); });
}

QCoro::Task<DbRows> Databasehelper::getProductFromSearch(QString name, QString barcode)
{
    co_return co_await m_worker->run([name, barcode](SqliteConnection &db) {
        return CounterLookups::getProductFromSearch(db, name, barcode);
    });
}

QCoro::Task<CategoryWiseProductResponse> Databasehelper::getProductsbyCategory(QString categoryId)
{
    const QString shopId = shopData().shopId;
    co_return co_await m_worker->run([categoryId, shopId](SqliteConnection &db) {
        return CounterLookups::getProductsbyCategory(db, categoryId, shopId);
    });
}

QCoro::Task<FavoriteProductsResponse> Databasehelper::getCurrentFavouriteProduct()
{
    co_return co_await m_worker->run(
        [](SqliteConnection &db) { return CounterLookups::getCurrentFavouriteProduct(db); });
}

QCoro::Task<int> Databasehelper::addfavouriteProduct(std::vector<ProductFav> products)
{
    try {
        const QString shopId = shopData().shopId;
        co_await m_worker->run([products, shopId](SqliteConnection &db) {
            CounterLookups::addfavouriteProduct(db, products, shopId);
        });
    } catch (const std::exception &) {
        co_return LocalStatus::stored(false);
    }
    co_return LocalStatus::stored(true);
}

QCoro::Task<TopSellingProductResponse> Databasehelper::getTopSellingProducts()
{
    const QString shopId = shopData().shopId;
    co_return co_await m_worker->run(
        [shopId](SqliteConnection &db) { return CounterLookups::getTopSellingProducts(db, shopId); });
}

QCoro::Task<InsertAddedProductResponse> Databasehelper::addProduct(AddProductWhileBillingPkg::Info info)
{
    co_return co_await m_worker->run(
        [info](SqliteConnection &db) { return CounterLookups::addProduct(db, info); });
}

QCoro::Task<QString> Databasehelper::AllProduct(Allinfo sheet)
{
    try {
        co_await m_worker->run(
            [sheet](SqliteConnection &db) { CatalogueImport::AllProduct(db, sheet); });
    } catch (const std::exception &) {
        co_return LocalStatus::importResult(false);
    }
    co_return LocalStatus::importResult(true);
}

QCoro::Task<> Databasehelper::createCategory(Category categories)
{
    co_await m_worker->run(
        [categories](SqliteConnection &db) { CatalogueImport::createCategory(db, categories); });
}

QCoro::Task<QString> Databasehelper::getCategoryNameById(QString categoryId)
{
    co_return co_await m_worker->run([categoryId](SqliteConnection &db) {
        return CatalogueImport::getCategoryNameById(db, categoryId);
    });
}

QCoro::Task<QMap<QString, QString>> Databasehelper::getCategoryNameByIds(QStringList categoryIds)
{
    co_return co_await m_worker->run([categoryIds](SqliteConnection &db) {
        return CatalogueImport::getCategoryNameByIds(db, categoryIds);
    });
}

QCoro::Task<ProductFav> Databasehelper::getProductbyhsngst(QString hsn, QString gst, QString shopId)
{
    co_return co_await m_worker->run([hsn, gst, shopId](SqliteConnection &db) {
        return CatalogueImport::getProductbyhsngst(db, hsn, gst, shopId);
    });
}

QCoro::Task<double> Databasehelper::getProductQuantity(QString productId)
{
    co_return co_await m_worker->run(
        [productId](SqliteConnection &db) { return Stock::getProductQuantity(db, productId); });
}

QCoro::Task<bool> Databasehelper::setProductQuantity(QString productId, double quantity)
{
    co_await m_worker->run([productId, quantity](SqliteConnection &db) {
        Stock::setProductQuantity(db, productId, quantity);
    });
    co_return true;
}

QCoro::Task<int> Databasehelper::insertdamageProduct(ProductDam entry)
{
    const bool stored = co_await m_worker->run(
        [entry](SqliteConnection &db) { return Stock::insertdamageProduct(db, entry); });
    co_return LocalStatus::stored(stored);
}

QCoro::Task<PaymentModeResponse> Databasehelper::getAvailablePaymentModes(QString shopId)
{
    co_return co_await m_worker->run(
        [shopId](SqliteConnection &db) { return ShopSettings::getAvailablePaymentModes(db, shopId); });
}

QCoro::Task<int> Databasehelper::updatePaymentMode(UpdatePaymentMode::Info info)
{
    try {
        co_await m_worker->run(
            [info](SqliteConnection &db) { ShopSettings::updatePaymentMode(db, info); });
    } catch (const std::exception &) {
        co_return LocalStatus::updateDone(false);
    }
    co_return LocalStatus::updateDone(true);
}

QCoro::Task<PrinterSettingResponse> Databasehelper::getPrinterSettings(QString shopId)
{
    co_return co_await m_worker->run(
        [shopId](SqliteConnection &db) { return ShopSettings::getPrinterSettings(db, shopId); });
}

QCoro::Task<int> Databasehelper::insert_Printer_setting(PrinterSettingResponse settings)
{
    co_await m_worker->run(
        [settings](SqliteConnection &db) { ShopSettings::insert_Printer_setting(db, settings); });
    co_return 1;
}

QCoro::Task<ShopPrinterUpdateResponse> Databasehelper::update_Printer_Setting(ShopPrinterUpdateModel::Info info)
{
    co_return co_await m_worker->run(
        [info](SqliteConnection &db) { return ShopSettings::update_Printer_Setting(db, info); });
}
