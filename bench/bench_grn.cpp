// Saving a 50-line GRN (40 lines of catalogue products, 10 new) on the generated shop of
// 100,000 products with two years of goods received behind it (2,000 GRNs, 100,000 lines),
// through the shop file's worker with a full sync at each commit. Timed by the wall clock:
// the work runs on the worker thread, so the calling thread's CPU time says nothing.
#include "../tests/support/runtask.h"
#include "benchshop.h"
#include "common/apppaths.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "records/grn.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
constexpr int productCount = 100000;

class Shop
{
public:
    static Shop &get()
    {
        static Shop shop;
        return shop;
    }

private:
    Shop()
    {
        BenchShop::fill(m_dir.path(), productCount);
        runTask(Databasehelper::instance().databse());
        auto file = SqliteConnection::open(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"));
        // Past GRNs numbered 1 to 2,000, fifty lines and one ledger row each.
        file->execScript(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
            "INSERT INTO grn (transactionId, flag, invoiceNo, invoiceDate, shopId, distributorId, quantity, barcode, "
            "productName, purchasePrice, discount, gst, hsnNo, mrp, sellingPrice, categoryId) "
            "SELECT CAST(i / 50 + 1 AS TEXT), 'grn', 'OLD-' || (i / 50 + 1), '2025-01-01', 12, 1, 12, "
            "'89' || printf('%011d', i % 100000), 'Old line ' || i, 90, '0', '12', '0402', 120, 110, 3 FROM n;"
            "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < 2000) "
            "INSERT INTO grn_Transaction (grnTransactionId, shopId, distributorId, stafId, grnInvoiceNo, total, "
            "paidAmount, dueAmount, paymentMode, billing_Date, getDate, status) "
            "SELECT CAST(i AS TEXT), 12, 1, '1', 'OLD-' || i, '45000.0', '45000.0', '0.0', 'Cash', '2025-01-01', "
            "'2025-01-01 10:00:00.000', 0 FROM g;"
            "COMMIT;");
    }
    QTemporaryDir m_dir;
};

SaveGrnModel::Info grnOf(int round)
{
    SaveGrnModel::Info note;
    note.distributorId = QStringLiteral("1");
    note.InvoiceDate = QStringLiteral("2026-12-10");
    note.invoiceNo = QStringLiteral("INV-%1").arg(round);
    note.paid = QStringLiteral("1000");
    note.payment = QStringLiteral("Cash");
    note.shopId = BenchShop::shopId;
    note.total = QStringLiteral("45000.0");
    note.chequeNo = QStringLiteral("0");
    for (int i = 0; i < 50; ++i) {
        SaveGrnModel::Products p;
        const bool known = i < 40;
        // Catalogue products at their own prices match; the others are new to the shop.
        p.barcode = known ? BenchShop::barcodeOf((round * 977 + i * 2503) % productCount)
                          : QStringLiteral("77%1%2").arg(round, 6, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
        p.productName = known ? BenchShop::nameOf(i) : QStringLiteral("New item %1").arg(i);
        p.quantity = QStringLiteral("12.0");
        p.purchasePrice = QStringLiteral("90.0");
        p.mrp = QStringLiteral("120.0");
        p.sellingPrice = QStringLiteral("110.0");
        p.discount = QStringLiteral("0.0");
        p.gst = QStringLiteral("12");
        p.cess = QStringLiteral("0");
        p.categoryId = QStringLiteral("3");
        p.hsnNo = QStringLiteral("0402");
        p.alertOnProductQuantity = QStringLiteral("0");
        p.rouge = QStringLiteral("N");
        p.measureUnit = QStringLiteral("U");
        p.exp_time = QStringLiteral("2027-01-01");
        p.parentPosition = QStringLiteral("1");
        note.products.push_back(p);
    }
    return note;
}
}

static void BM_GrnActivity50Lines(benchmark::State &state)
{
    Shop::get();
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SaveGrnModel::Info note = grnOf(++round);
        state.ResumeTiming();
        const SaveGrnResponse reply = runTask(Databasehelper::instance().grnActivity(std::move(note)));
        if (!reply.saved())
            state.SkipWithError("the GRN was not saved");
    }
}
// A fixed number of saves per repetition, so the history grows alike in every run.
BENCHMARK(BM_GrnActivity50Lines)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(10)
    ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
