// The local shop database on a generated shop of 100,000 products and 50,000 stored orders:
// the counter's scan lookup (against the plain sqlite3 query for the same row), the name
// search, a 20-line checkout with its save, and the resident memory with that shop open.
#include "../tests/support/runtask.h"
#include "benchshop.h"
#include "common/apppaths.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "records/checkout.h"
#include "records/counter.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <memory>

namespace {
constexpr int productCount = 100000;
constexpr int orderCount = 50000;
using BenchShop::barcodeOf;
using BenchShop::nameOf;
using BenchShop::shopId;

// Product ids start at 1 but barcodeOf and nameOf count from 0, so pid 1 takes the code and name
// of index 0. The quantity follows from the pid and stays between 1 and 3.
Product lineOf(int pid)
{
    Product line;
    line.MeasureUnit = QStringLiteral("NA");
    line.barcode_id = barcodeOf(pid - 1);
    line.categoryId = QStringLiteral("3");
    line.discount = QStringLiteral("0.0");
    line.isMeasurable = QStringLiteral("N");
    line.pid = QString::number(pid);
    line.price = QStringLiteral("120.0");
    line.processed_type = QStringLiteral("POS");
    line.productName = nameOf(pid - 1);
    line.quantity = 1 + pid % 3;
    line.rouge = QStringLiteral("N");
    line.selling_price = QStringLiteral("110.0");
    line.shop_id = shopId;
    line.transection_type = QStringLiteral("sell");
    line.isReturn = QStringLiteral("N");
    line.weight = QStringLiteral("1.0");
    line.action = QStringLiteral("purchased");
    line.empId = QStringLiteral("3");
    line.isDiscount = QStringLiteral("N");
    line.productCatelogId = *line.pid;
    line.state = QStringLiteral("checkout");
    line.timestamp = QStringLiteral("2026-06-01 10:00:00");
    return line;
}

// The mobile is 98 and eight random digits, ten in all. Products are drawn at random too:
// bounded() gives 0 to 99,999 and the added 1 turns that into a valid pid. One product may
// therefore appear on several lines. The total counts 110 per line, so 20 lines make 2200.
RegisterRequest::Info requestOf(int lines)
{
    RegisterRequest::Info request;
    request.action = QStringLiteral("purchased");
    request.clintType = QStringLiteral("androidPos");
    request.empId = QStringLiteral("3");
    request.mobile = QStringLiteral("98%1").arg(QRandomGenerator::global()->bounded(10000000, 99999999));
    std::vector<Product> products;
    for (int i = 0; i < lines; ++i)
        products.push_back(lineOf(1 + QRandomGenerator::global()->bounded(productCount)));
    request.product = std::move(products);
    request.shop_id = shopId;
    request.totalAmount = 110.0 * lines;
    request.updated_user = QStringLiteral("Y");
    request.authId = request.auth_id = 0;
    return request;
}

// A shop as the program would have written it, generated once per run.
class Shop
{
public:
    // The shop is built on the first call, and the benchmarks call this before their loop so that
    // generating it is never timed. They all share the one shop, so whatever one of them writes is
    // still there for those that run later.
    static Shop &get()
    {
        static Shop shop;
        return shop;
    }
    QString file() const { return AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"); }

private:
    Shop()
    {
        // This has to come first: the rows below go into the product shop it generates, in the
        // file opened on the next line.
        BenchShop::fill(m_dir.path(), productCount);
        auto db = SqliteConnection::open(file());
        // One transaction spans all 50,000 rounds. Without it each of the 100,000 inserts would be
        // a commit of its own and the setup would take far longer.
        SqliteTransaction fill(*db);
        for (int i = 0; i < orderCount; ++i) {
            RegisterRequest::Info request = requestOf(3);
            // The cart id doubles as the order's key, from 7_12_1 to 7_12_50000, so it must differ
            // in each round.
            request.cartId = QStringLiteral("7_12_%1").arg(i + 1);
            nlohmann::ordered_json raw = Json::write(request);
            raw["gstDetail"] = nlohmann::ordered_json::object();
            db->execute("INSERT INTO cart (authId, shopId, state) VALUES (?, 12, '')", {i});
            db->execute("INSERT INTO orders (ordersId, invId, shopId, status, mobile, raw, empId, time) "
                        "VALUES (?, ?, 12, 'purchased', ?, ?, 3, datetime('now', ?))",
                        {*request.cartId, QStringLiteral("202601%1").arg(i + 1, 3, 10, QLatin1Char('0')),
                         *request.mobile, QString::fromStdString(raw.dump()),
                         QStringLiteral("-%1 minutes").arg(orderCount - i)});
        }
        fill.commit();
    }

    // The directory lives as long as the static shop, so the database file stays in place until
    // the program ends.
    QTemporaryDir m_dir;
};

// Takes the number from the VmRSS line that Linux keeps for the process: the label's six
// characters are cut off, then the unit after the space. Returns 0 where the file can't be opened
// or has no such line.
long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}
}

static void BM_ScanLookup(benchmark::State &state)
{
    Shop::get();
    int i = 0;
    for (auto _ : state) {
        // Steps of 7919 spread the lookups over the catalogue instead of reading neighbouring
        // rows: indexes 0, 7919, 15838 and, at i = 13, 102947 % 100000 = 2947. The plain sqlite3
        // benchmark below uses the same sequence, so the two times can be compared.
        const DbRows rows = runTask(Databasehelper::instance().getProductFromSearchbyScan(
            barcodeOf((i++ * 7919) % productCount)));
        if (rows.size() != 1)
            state.SkipWithError("scan did not find its product");
    }
}
BENCHMARK(BM_ScanLookup)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same row read with the sqlite3 library directly: prepare, bind, step every column, finalize.
static void BM_ScanLookupPlainSqlite(benchmark::State &state)
{
    const QByteArray path = Shop::get().file().toUtf8();
    sqlite3 *db = nullptr;
    // A second, read-only connection to the same file, opened before the loop so that opening it
    // is not timed.
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    int i = 0;
    for (auto _ : state) {
        const QByteArray code = barcodeOf((i++ * 7919) % productCount).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM product WHERE barcode = ? AND IsActive = 'Y'", -1, &stmt, nullptr);
        // SQLITE_STATIC makes SQLite use the bytes in place without copying them, so code must
        // stay alive and unchanged until the statement is finalized.
        sqlite3_bind_text(stmt, 1, code.constData(), static_cast<int>(code.size()), SQLITE_STATIC);
        int found = 0;
        // Stepping on to the end, not just to the first row, lets the check below notice a second
        // match as well as none.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++found;
        }
        sqlite3_finalize(stmt);
        if (found != 1)
            state.SkipWithError("scan did not find its product");
    }
    sqlite3_close(db);
}
BENCHMARK(BM_ScanLookupPlainSqlite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The result is not checked, so DoNotOptimize is what keeps the compiler from dropping it.
static void BM_NameSearch(benchmark::State &state)
{
    Shop::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            runTask(Databasehelper::instance().getProductFromSearch(QStringLiteral("dal ghee"), QString())));
}
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Each round makes two calls that depend on each other: the register call returns the order id,
// user, auth id and total, and the update sends them back to save that same order. Building the
// random 20-line request and the JSON is part of the measured time.
static void BM_Checkout20LinesAndSave(benchmark::State &state)
{
    Shop::get();
    for (auto _ : state) {
        const CheckoutResponse checkout = runTask(Databasehelper::instance().checkoutRegister(requestOf(20)));
        nlohmann::ordered_json update;
        update["clintType"] = "andoidPos";
        update["instant_discount"] = 0.0;
        update["empId"] = "3";
        update["order_id"] = checkout.orderId->toStdString();
        update["payment"] = "self";
        update["shop_id"] = shopId.toStdString();
        update["state"] = "purchased";
        update["type"] = "POS";
        // The nested braces become a JSON object with one key, Cash. Its amount is the 20 lines at
        // 110 each that requestOf totals, so it must change if the line count or the price does.
        update["pay-modes"] = {{"Cash", "2200.0"}};
        update["userId"] = checkout.userId.toDouble();
        update["authId"] = update["auth_id"] = checkout.authId->toStdString();
        update["total"] = checkout.total;
        update["subtotal"] = checkout.total;
        update["RoundoffAmount"] = "0";
        update["invoiceId"] = "0";
        // Any result other than 1 counts as a refused save and fails the benchmark.
        if (runTask(Databasehelper::instance().checkout_update(update)) != 1)
            state.SkipWithError("the save was refused");
    }
}
BENCHMARK(BM_Checkout20LinesAndSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A search and the top sellers query run first, so the reading includes what the process still
// holds after real work on the shop. The figure that matters is the counter, in units of 1024
// kilobytes; the loop only times the reading itself.
static void BM_ResidentMemoryWithShopOpen(benchmark::State &state)
{
    Shop::get();
    runTask(Databasehelper::instance().getProductFromSearch(QStringLiteral("rice"), QString()));
    runTask(Databasehelper::instance().getTopSellingProducts());
    for (auto _ : state)
        benchmark::DoNotOptimize(residentKilobytes());
    state.counters["resident_MB"] = static_cast<double>(residentKilobytes()) / 1024.0;
}
// One round is enough, because the result is a memory figure and not a time.
BENCHMARK(BM_ResidentMemoryWithShopOpen)->Iterations(1);
