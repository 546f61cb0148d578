#include "databasehelper.h"

#include "backend/shopsession.h"
#include "common/apppaths.h"
#include "common/leftovers.h"
#include "grn/duebooking.h"
#include "localdb/catalogueimport.h"
#include "localdb/checkoutengine.h"
#include "localdb/checkoutsave.h"
#include "localdb/counterlookups.h"
#include "localdb/customers.h"
#include "localdb/dbworker.h"
#include "localdb/grnoperations.h"
#include "localdb/purchasenotes.h"
#include "localdb/keptcopies.h"
#include "localdb/localschema.h"
#include "localdb/localstatus.h"
#include "localdb/shopfilecheck.h"
#include "localdb/shopsettings.h"
#include "localdb/stock.h"
#include "records/checkout.h"
#include "records/counter.h"
#include "records/damagedstock.h"
#include "records/grn.h"
#include "records/paymentmodes.h"
#include "records/printer.h"
#include "records/productimport.h"
#include "records/session.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <cstdio>

#include <unistd.h>

Databasehelper &Databasehelper::instance()
{
    static Databasehelper helper;
    return helper;
}

Databasehelper::Databasehelper() : m_worker(std::make_unique<DbWorker>(&Databasehelper::_initDatabase))
{
}

Databasehelper::~Databasehelper() = default;

namespace {
// A write-ahead log synced at every commit: a saved bill is on the disk when the save answers
// (one sync per commit instead of the rollback journal's several), and readers never wait.
void applyJournalMode(SqliteConnection &db)
{
    db.execScript("PRAGMA journal_mode = WAL");
    db.execScript("PRAGMA synchronous = FULL");
}
}

namespace {
// What every shop file is brought to once it is open, imported or restored: each table of the
// schema there (missing ones added in their imported form), the current user version, and no
// staff password in clear.
void completeShopFile(SqliteConnection &db)
{
    SqliteTransaction completing(db);
    LocalSchema::refresh(db);
    db.setUserVersion(LocalSchema::version);
    LocalSchema::hashClearStaffPasswords(db);
    completing.commit();
}

// "<folder>/<prefix><local time>.sqlite", numbered when a copy of that second is there
// already: a kept copy is never overwritten by a later one.
QString unusedKeepPath(const QDir &folder, const QString &prefix)
{
    const QString stem = prefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString path = folder.filePath(stem + QStringLiteral(".sqlite"));
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = folder.filePath(stem + u'-' + QString::number(n) + QStringLiteral(".sqlite"));
    return path;
}

QString unusedReplacedDataPath()
{
    return unusedKeepPath(QDir(AppPaths::documentsDir()), QStringLiteral("velnodb-replaced-"));
}

// The exports made from this shop file carry a mark of their own: a table holding one random
// token, which the shop file lists among the tokens of its latest exports. A file at the
// export's name is this program's export of this shop only when it holds such a table whose one
// token the shop file lists: a person's file, another shop's export, or an export made before
// this shop's data was replaced by another's cannot hold it. The shop file's list moves with
// its data (an import of this shop's export brings its token along).
constexpr std::string_view exportMarks = "velno_exports";
// Enough for an export whose copy was cut off a few times after the mark was listed: the
// earlier export's token is still listed then.
constexpr int listedMarks = 8;

QString listNewExportMark(SqliteConnection &db)
{
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    SqliteTransaction listing(db);
    db.execScript("CREATE TABLE IF NOT EXISTS velno_exports (token TEXT PRIMARY KEY)");
    db.execute("INSERT INTO velno_exports (token) VALUES (?)", {token});
    db.execute("DELETE FROM velno_exports WHERE rowid NOT IN "
               "(SELECT rowid FROM velno_exports ORDER BY rowid DESC LIMIT ?)",
               {listedMarks});
    listing.commit();
    return token;
}

// Whether the file at `path` is an export this shop file made (see exportMarks).
bool isOwnExport(SqliteConnection &db, const QString &path)
{
    QStringList tokens;
    try {
        const auto file = SqliteConnection::openReadOnly(path);
        if (!LocalSchema::hasTable(*file, exportMarks))
            return false;
        for (const DbRow &row : file->select("SELECT token FROM velno_exports"))
            tokens << row.text(u"token");
    } catch (const DbError &) {
        return false;
    }
    return tokens.size() == 1 && LocalSchema::hasTable(db, exportMarks)
           && db.scalar("SELECT COUNT(*) FROM velno_exports WHERE token = ?", {tokens.front()}).toInt() == 1;
}

// Gives the file at `path` a second name of its own, "<name>-earlier-<local time>.sqlite"
// beside it, so that the export taking its name destroys nothing; answers that name. A second
// name of the same file (a hard link) keeps the file under `path` too until the new one
// replaces it. Where the disk has no such links, the file's bytes are copied to that name,
// under an unfinished name till whole: `path` keeps the file meanwhile all the same.
QString keepEarlier(const QString &path, bool hardLinks)
{
    const QFileInfo earlier(path);
    if (!earlier.isFile() && !earlier.isSymLink())
        throw DbError(QStringLiteral("cannot replace ") + path);
    const QString kept = unusedKeepPath(earlier.dir(), earlier.completeBaseName() + QStringLiteral("-earlier-"));
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(kept);
    if (hardLinks && ::link(from.constData(), to.constData()) == 0)
        return kept;
    const QString partial = Leftovers::unfinished(kept);
    QFile::remove(partial);
    QFile source(path);
    QFile target(partial);
    bool copied = source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly | QIODevice::Truncate);
    while (copied && !source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        copied = !block.isEmpty() && target.write(block) == block.size();
    }
    copied = copied && target.flush() && ::fsync(target.handle()) == 0;
    target.close();
    if (!copied || std::rename(QFile::encodeName(partial).constData(), to.constData()) != 0) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("cannot keep the earlier ") + path);
    }
    return kept;
}
}

std::unique_ptr<SqliteConnection> Databasehelper::_initDatabase()
{
    if (AppPaths::documentsDir().isEmpty())
        throw DbError(QStringLiteral("no documents folder"));
    const QString folder = AppPaths::dataDir();
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("cannot create the folder ") + folder);
    std::unique_ptr<SqliteConnection> db =
        SqliteConnection::open(AppPaths::shopFile());
    const int version = db->userVersion();
    if (version != LocalSchema::version) {
        // A failure rolls the creation back and closes the file, which keeps user version 0,
        // so the next open starts the creation again.
        SqliteTransaction creation(*db, SqliteTransaction::Mode::Exclusive);
        if (version == 0)
            _onCreate(*db, LocalSchema::version);
        db->setUserVersion(LocalSchema::version);
        creation.commit();
    } else if (LocalSchema::lacksAnyTable(*db)) {
        // An import or restore cut off between replacing the data and adding the tables the
        // file lacked: the tables are added now, as the import would have.
        completeShopFile(*db);
    }
    if (version <= LocalSchema::version)
        LocalSchema::hashClearStaffPasswords(*db);
    LocalSchema::ensureIndexes(*db);
    // Room for a large catalogue in SQLite's own page cache (32 MB): the counter's name
    // search reads the whole product table, which then stays in memory between searches.
    db->execScript("PRAGMA cache_size = -32768");
    applyJournalMode(*db);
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

Databasehelper::Session Databasehelper::readSession()
{
    Session session;
    try {
        session.shop = std::make_shared<const LoginResponse>(shopData());
    } catch (...) {
        session.error = std::current_exception();
    }
    return session;
}

const LoginResponse &Databasehelper::Session::get() const
{
    if (error)
        std::rethrow_exception(error);
    return *shop;
}

// The operations below are plain functions that hand a job to the worker and return its
// task, so that no record argument ever becomes a coroutine parameter (see DbWorker::run).

QCoro::Task<> Databasehelper::databse()
{
    return m_worker->run([](SqliteConnection &) {});
}

QCoro::Task<> Databasehelper::close()
{
    return m_worker->close();
}

QCoro::Task<LoginResponse> Databasehelper::getShopData()
{
    co_return shopData();
}

QCoro::Task<> Databasehelper::updateimport()
{
    return m_worker->run([](SqliteConnection &db) {
        completeShopFile(db);
        LocalSchema::ensureIndexes(db);
    });
}

QString Databasehelper::writeExport(SqliteConnection &db, const QString &path, EarlierFile earlier,
                                    const ExportHooks &hooks)
{
    const auto done = [&](ExportStep step) {
        if (hooks.done)
            hooks.done(step);
    };
    QString kept;
    if (earlier == EarlierFile::Replace) {
        db.copyTo(path, {}, [&] { done(ExportStep::Replacing); });
    } else {
        const QString token = listNewExportMark(db);
        db.copyTo(
            path,
            [&](SqliteConnection &copy) {
                copy.execute("DELETE FROM velno_exports WHERE token <> ?", {token});
            },
            [&] {
                done(ExportStep::Copied);
                const QFileInfo there(path);
                if ((there.exists() || there.isSymLink()) && !isOwnExport(db, path))
                    kept = keepEarlier(path, hooks.hardLinks);
                done(ExportStep::EarlierKept);
                done(ExportStep::Replacing);
            });
    }
    done(ExportStep::Replaced);
    return kept;
}

QCoro::Task<QString> Databasehelper::exportTo(QString path, EarlierFile earlier)
{
    return m_worker->run([path, earlier](SqliteConnection &db) { return writeExport(db, path, earlier, {}); });
}

namespace {
// The import on the database's own thread (Databasehelper::importReplacing).
Databasehelper::Imported importOn(SqliteConnection &db, const QString &path, const QString &token,
                                  const std::function<void(const QString &)> &passed)
{
    const auto stage = [&](const char *name) {
        if (passed)
            passed(QString::fromLatin1(name));
    };
    const auto source = SqliteConnection::openReadOnly(path);
    ShopFileCheck::check(*source);
    Databasehelper::Imported imported;
    // What the import replaces is kept where the shop can import it again: a backup or a
    // file of no shop data would otherwise empty the shop beyond recall.
    if (ShopFileContent::of(db).holdsShopData()) {
        const QString kept = unusedReplacedDataPath();
        db.copyTo(kept, [&](SqliteConnection &copy) {
            stage("copied");
            KeptCopies::mark(copy, token);
        });
        imported.kept = kept;
    }
    try {
        stage("kept");
        db.replaceFrom(*source);
    } catch (...) {
        // A copy of data the shop still holds is no copy of replaced data.
        if (!imported.kept.isEmpty())
            QFile::remove(imported.kept);
        throw;
    }
    try {
        stage("swapped");
        applyJournalMode(db);
        // A kept copy imported back brings its mark along, and a file made from a shop file
        // while it was being replaced the mark of that replace: the shop's data is neither.
        db.execScript("DROP TABLE IF EXISTS velno_replaced; DROP TABLE IF EXISTS velno_replacing");
        // At once, in the same job; should the program end between the two steps, the next
        // open completes the file instead.
        completeShopFile(db);
        LocalSchema::ensureIndexes(db);
    } catch (...) {
        imported.failure = exceptionText(std::current_exception());
        if (imported.failure.isEmpty())
            imported.failure = QStringLiteral("unknown failure");
    }
    return imported;
}
}

QCoro::Task<QString> Databasehelper::importFrom(QString path)
{
    return m_worker->run([path](SqliteConnection &db) {
        const Imported imported = importOn(db, path, QString(), {});
        if (!imported.failure.isEmpty())
            throw DbError(imported.failure);
        return imported.kept;
    });
}

QCoro::Task<Databasehelper::Imported> Databasehelper::importReplacing(QString path, QString token,
                                                                      std::function<void(const QString &)> passed)
{
    return m_worker->run(
        [path, token, passed](SqliteConnection &db) { return importOn(db, path, token, passed); });
}

QCoro::Task<> Databasehelper::markReplacing(QString token)
{
    return m_worker->run([token](SqliteConnection &db) {
        SqliteTransaction marking(db);
        db.execScript("CREATE TABLE IF NOT EXISTS velno_replacing (token TEXT NOT NULL); DELETE FROM velno_replacing");
        db.execute("INSERT INTO velno_replacing (token) VALUES (?)", {token});
        marking.commit();
    });
}

QCoro::Task<bool> Databasehelper::holdsReplacing(QString token)
{
    return m_worker->run([token](SqliteConnection &db) {
        return LocalSchema::hasTable(db, "velno_replacing")
               && db.scalar("SELECT COUNT(*) FROM velno_replacing WHERE token = ?", {token}).toInt() > 0;
    });
}

QCoro::Task<> Databasehelper::dropReplacing(QString token)
{
    return m_worker->run([token](SqliteConnection &db) {
        if (LocalSchema::hasTable(db, "velno_replacing")
            && db.scalar("SELECT COUNT(*) FROM velno_replacing WHERE token = ?", {token}).toInt() > 0)
            db.execScript("DROP TABLE velno_replacing");
    });
}

void Databasehelper::removeUnfinishedCopies()
{
    // The copies of exportTo and importFrom are written under their unfinished names (see
    // SqliteConnection::copyTo); neither names a file whole until it is renamed.
    if (!AppPaths::documentsDir().isEmpty())
        Leftovers::remove(AppPaths::documentsDir());
}

QCoro::Task<ShopFileContent> Databasehelper::checkImportFile(QString path)
{
    // On the worker: a large file's full check reads every page.
    return m_worker->run([path](SqliteConnection &) {
        const auto file = SqliteConnection::openReadOnly(path);
        ShopFileCheck::check(*file);
        return ShopFileContent::of(*file);
    });
}

QCoro::Task<std::vector<std::optional<DbRow>>> Databasehelper::productsFoundAgain(std::vector<SoughtProduct> sought)
{
    return m_worker->run([sought](SqliteConnection &db) {
        std::vector<std::optional<DbRow>> found;
        found.reserve(sought.size());
        for (const SoughtProduct &line : sought) {
            if (!line.code.isEmpty()) {
                const DbRows rows = CounterLookups::getProductFromSearchbyScan(db, line.code);
                found.push_back(rows.empty() ? std::nullopt : std::optional<DbRow>(rows.front()));
            } else {
                found.push_back(db.selectFirst("SELECT * FROM product WHERE productCatelogId = ? AND productName = ? "
                                               "AND TRIM(barcode) = ''",
                                               {line.id, line.name}));
            }
        }
        return found;
    });
}

QCoro::Task<ShopFileContent> Databasehelper::content()
{
    return m_worker->run([](SqliteConnection &db) { return ShopFileContent::of(db); });
}

QCoro::Task<QVariantMap> Databasehelper::registerUser(RegisterRequest::Info request)
{
    return m_worker->run(
        [request](SqliteConnection &db) { return Customers::registerUser(db, request); });
}

QCoro::Task<QString> Databasehelper::getPaymentMode(QString shopId)
{
    return m_worker->run(
        [shopId](SqliteConnection &db) { return Customers::getPaymentMode(db, shopId); });
}

QCoro::Task<QVariantMap> Databasehelper::getusershoppinginfo(QString shopId, QString userId)
{
    return m_worker->run([shopId, userId](SqliteConnection &db) {
        return Customers::getusershoppinginfo(db, shopId, userId);
    });
}

QCoro::Task<CreditNote> Databasehelper::getusersCreditNote(QString userId, QString shopId)
{
    return m_worker->run([userId, shopId](SqliteConnection &db) {
        return Customers::getusersCreditNote(db, userId, shopId);
    });
}

QCoro::Task<CustomerSearchResponse> Databasehelper::searchCustomer(CustomerSearchPkj::Info info)
{
    return m_worker->run([info](SqliteConnection &db) { return Customers::searchCustomer(db, info); });
}

QCoro::Task<int> Databasehelper::update_user_table(QString userId, QString name, QString address)
{
    return m_worker->run([userId, name, address](SqliteConnection &db) {
        return Customers::update_user_table(db, userId, name, address);
    });
}

QCoro::Task<CheckoutResponse> Databasehelper::checkoutRegister(RegisterRequest::Info request)
{
    auto priced = checkoutRegisterPriced(std::move(request));
    auto answer = co_await std::move(priced);
    co_return std::move(answer.response);
}

QCoro::Task<PricedCheckout> Databasehelper::checkoutRegisterPriced(RegisterRequest::Info request)
{
    return m_worker->run([request, session = readSession()](SqliteConnection &db) {
        const LoginResponse &shop = session.get();
        RegisterRequest::Info stored = request;
        SqliteTransaction transaction(db);
        PricedCheckout priced;
        priced.response = CheckoutEngine::checkoutRegister(db, stored, shop);
        transaction.commit();
        priced.lines = stored.product.value_or(std::vector<Product>{});
        return priced;
    });
}

QCoro::Task<int> Databasehelper::checkout_update(nlohmann::ordered_json updateMap)
{
    return m_worker->run([updateMap, session = readSession()](SqliteConnection &db) mutable {
        return LocalStatus::saved(CheckoutSave::checkout_update(db, updateMap, session.get()) == 1);
    });
}

QCoro::Task<DbRows> Databasehelper::getProductFromSearchbyScan(QString code)
{
    return m_worker->run(
        [code](SqliteConnection &db) { return CounterLookups::getProductFromSearchbyScan(db, code); });
}

QCoro::Task<DbRows> Databasehelper::getProductFromSearch(QString name, QString barcode)
{
    return m_worker->run([name, barcode](SqliteConnection &db) {
        return CounterLookups::getProductFromSearch(db, name, barcode);
    });
}

QCoro::Task<CategoryWiseProductResponse> Databasehelper::getProductsbyCategory(QString categoryId)
{
    return m_worker->run([categoryId, session = readSession()](SqliteConnection &db) {
        return CounterLookups::getProductsbyCategory(db, categoryId, session.get().shopId);
    });
}

QCoro::Task<FavoriteProductsResponse> Databasehelper::getCurrentFavouriteProduct()
{
    return m_worker->run(
        [](SqliteConnection &db) { return CounterLookups::getCurrentFavouriteProduct(db); });
}

QCoro::Task<int> Databasehelper::addfavouriteProduct(std::vector<ProductFav> products)
{
    return m_worker->run([products, session = readSession()](SqliteConnection &db) {
        try {
            CounterLookups::addfavouriteProduct(db, products, session.get().shopId);
        } catch (const std::exception &) {
            return LocalStatus::stored(false);
        }
        return LocalStatus::stored(true);
    });
}

QCoro::Task<TopSellingProductResponse> Databasehelper::getTopSellingProducts()
{
    return m_worker->run([session = readSession()](SqliteConnection &db) {
        return CounterLookups::getTopSellingProducts(db, session.get().shopId);
    });
}

QCoro::Task<InsertAddedProductResponse> Databasehelper::addProduct(AddProductWhileBillingPkg::Info info)
{
    return m_worker->run([info](SqliteConnection &db) { return CounterLookups::addProduct(db, info); });
}

QCoro::Task<QString> Databasehelper::AllProduct(Allinfo sheet)
{
    auto import = importProducts(std::move(sheet));
    const ImportOutcome outcome = co_await std::move(import);
    co_return outcome.result;
}

QCoro::Task<Databasehelper::ImportOutcome> Databasehelper::importProducts(Allinfo sheet)
{
    // Moved, never copied: a batch can hold 100,000 lines.
    return m_worker->run([sheet = std::move(sheet)](SqliteConnection &db) {
        ImportOutcome outcome;
        try {
            outcome.passedBy = CatalogueImport::AllProduct(db, sheet);
        } catch (const std::exception &) {
            outcome.result = LocalStatus::importResult(false);
            return outcome;
        }
        outcome.result = LocalStatus::importResult(true);
        return outcome;
    });
}

QCoro::Task<> Databasehelper::createCategory(Category categories)
{
    return m_worker->run(
        [categories](SqliteConnection &db) { CatalogueImport::createCategory(db, categories); });
}

QCoro::Task<QString> Databasehelper::getCategoryNameById(QString categoryId)
{
    return m_worker->run([categoryId](SqliteConnection &db) {
        return CatalogueImport::getCategoryNameById(db, categoryId);
    });
}

QCoro::Task<QMap<QString, QString>> Databasehelper::getCategoryNameByIds(QStringList categoryIds)
{
    return m_worker->run([categoryIds](SqliteConnection &db) {
        return CatalogueImport::getCategoryNameByIds(db, categoryIds);
    });
}

QCoro::Task<QMap<QString, QString>> Databasehelper::categoryNames()
{
    return m_worker->run([](SqliteConnection &db) { return CatalogueImport::categoryNames(db); });
}

QCoro::Task<ProductFav> Databasehelper::getProductbyhsngst(QString hsn, QString gst, QString shopId)
{
    return m_worker->run([hsn, gst, shopId](SqliteConnection &db) {
        return CatalogueImport::getProductbyhsngst(db, hsn, gst, shopId);
    });
}

QCoro::Task<double> Databasehelper::getProductQuantity(QString productId)
{
    return m_worker->run(
        [productId](SqliteConnection &db) { return Stock::getProductQuantity(db, productId); });
}

QCoro::Task<DbRows> Databasehelper::heldProduct(QString productId, QString barcode)
{
    return m_worker->run(
        [productId, barcode](SqliteConnection &db) { return Stock::heldProduct(db, productId, barcode); });
}

QCoro::Task<bool> Databasehelper::setProductQuantity(QString productId, double quantity)
{
    return m_worker->run([productId, quantity](SqliteConnection &db) {
        Stock::setProductQuantity(db, productId, quantity);
        return true;
    });
}

QCoro::Task<int> Databasehelper::insertdamageProduct(ProductDam entry)
{
    return m_worker->run([entry](SqliteConnection &db) {
        return LocalStatus::stored(Stock::insertdamageProduct(db, entry));
    });
}

QCoro::Task<PaymentModeResponse> Databasehelper::getAvailablePaymentModes(QString shopId)
{
    return m_worker->run(
        [shopId](SqliteConnection &db) { return ShopSettings::getAvailablePaymentModes(db, shopId); });
}

QCoro::Task<int> Databasehelper::updatePaymentMode(UpdatePaymentMode::Info info)
{
    return m_worker->run([info](SqliteConnection &db) {
        try {
            ShopSettings::updatePaymentMode(db, info);
        } catch (const std::exception &) {
            return LocalStatus::updateDone(false);
        }
        return LocalStatus::updateDone(true);
    });
}

QCoro::Task<PrinterSettingResponse> Databasehelper::getPrinterSettings(QString shopId)
{
    return m_worker->run(
        [shopId](SqliteConnection &db) { return ShopSettings::getPrinterSettings(db, shopId); });
}

QCoro::Task<int> Databasehelper::insert_Printer_setting(PrinterSettingResponse settings)
{
    return m_worker->run([settings](SqliteConnection &db) {
        ShopSettings::insert_Printer_setting(db, settings);
        return 1;
    });
}

QCoro::Task<ShopPrinterUpdateResponse> Databasehelper::update_Printer_Setting(ShopPrinterUpdateModel::Info info)
{
    return m_worker->run(
        [info](SqliteConnection &db) { return ShopSettings::update_Printer_Setting(db, info); });
}

// Goods received and suppliers.

QCoro::Task<DbRows> Databasehelper::getAllSupplier(QString shopId)
{
    return m_worker->run([shopId](SqliteConnection &db) { return GrnOperations::getAllSupplier(db, shopId); });
}

QCoro::Task<DbRows> Databasehelper::getSupplierbyName(QString text)
{
    return m_worker->run([text](SqliteConnection &db) { return GrnOperations::getSupplierbyName(db, text); });
}

QCoro::Task<DbRows> Databasehelper::getSupplierFromSearch(QString text)
{
    return m_worker->run([text](SqliteConnection &db) { return GrnOperations::getSupplierbyName(db, text); });
}

QCoro::Task<qint64> Databasehelper::addSupplier(AddSupplier::Info info)
{
    return m_worker->run([info](SqliteConnection &db) { return GrnOperations::addSupplier(db, info); });
}

QCoro::Task<DbRows> Databasehelper::getProductFromGrnSearch(QString name, QString barcode, QString shopId)
{
    return m_worker->run([name, barcode, shopId](SqliteConnection &db) {
        return GrnOperations::getProductFromGrnSearch(db, name, barcode, shopId);
    });
}

QCoro::Task<DbRows> Databasehelper::getProductFromGrnSearchbyScan(QString code, QString shopId)
{
    return m_worker->run([code, shopId](SqliteConnection &db) {
        return GrnOperations::getProductFromGrnSearchbyScan(db, code, shopId);
    });
}

QCoro::Task<SaveGrnResponse> Databasehelper::grnActivity(SaveGrnModel::Info note)
{
    return m_worker->run([note](SqliteConnection &db) { return GrnOperations::grnActivity(db, note); });
}

QCoro::Task<SaveGrnResponse> Databasehelper::grnActivity(SaveGrnModel::Info note, std::vector<GrnPlan::Stored> shown)
{
    return m_worker->run([note, shown = std::optional(std::move(shown))](SqliteConnection &db) {
        return GrnOperations::grnActivity(db, note, shown);
    });
}

QCoro::Task<std::vector<GrnPlan::Stored>> Databasehelper::grnProductsOfCodes(QStringList codes, QString shopId)
{
    return m_worker->run(
        [codes, shopId](SqliteConnection &db) { return PurchaseNotes::productsOfCodes(db, codes, shopId); });
}

QCoro::Task<DbRows> Databasehelper::updateGrnTransactionInfo(GrnHistory::Info info)
{
    return m_worker->run([info](SqliteConnection &db) {
        return GrnOperations::updateGrnTransactionInfo(db, info.shopId.value_or(QString()));
    });
}

QCoro::Task<DbRows> Databasehelper::grnTransactionInfobySupplier(QString shopId, QString supplierId)
{
    return m_worker->run([shopId, supplierId](SqliteConnection &db) {
        return GrnOperations::grnTransactionInfobySupplier(db, shopId, supplierId);
    });
}

QCoro::Task<DbRows> Databasehelper::singleGrnTransactionInfo(SingleGrnTransactionDetail::Info info)
{
    return m_worker->run([info](SqliteConnection &db) {
        return GrnOperations::singleGrnTransactionInfo(db, info.grnTransactionId.value_or(QString()));
    });
}

QCoro::Task<DbRows> Databasehelper::grnProductDetailInfo(QString grnNumber)
{
    return m_worker->run(
        [grnNumber](SqliteConnection &db) { return GrnOperations::grnProductDetailInfo(db, grnNumber); });
}

QCoro::Task<GrnStock> Databasehelper::getGrnProductStock()
{
    return m_worker->run([](SqliteConnection &db) { return GrnOperations::getGrnProductStock(db); });
}

QCoro::Task<DueBooking::Outcome> Databasehelper::CleargrnTransaction(PayGrnDueAmount::Info payment)
{
    return m_worker->run(
        [payment](SqliteConnection &db) { return GrnOperations::CleargrnTransaction(db, payment); });
}
