// Saving a 50-line purchase return (40 lines of catalogue products, whose stock goes down, and
// 10 that match none) on the generated shop of 100,000 products, through the shop file's
// worker with a full sync at each commit.
#include "../tests/support/runtask.h"
#include "benchshop.h"
#include "localdb/databasehelper.h"
#include "records/prn.h"

#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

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
    Shop() { BenchShop::fill(m_dir.path(), productCount); }
    QTemporaryDir m_dir;
};

SavePrnModel::Info returnOf(int round)
{
    SavePrnModel::Info note;
    note.distributorId = QStringLiteral("1");
    note.InvoiceDate = QStringLiteral("2026-12-14");
    note.invoiceNo = QString();
    note.paid = QStringLiteral("0");
    note.payment = QStringLiteral("Cash");
    note.shopId = BenchShop::shopId;
    note.total = QStringLiteral("5040.5");
    note.chequeNo = QStringLiteral("0");
    for (int i = 0; i < 50; ++i) {
        SavePrnModel::Products p;
        const bool known = i < 40;
        // Catalogue products at their own prices match; the others match no product.
        p.barcode = known ? BenchShop::barcodeOf((round * 977 + i * 2503) % productCount)
                          : QStringLiteral("66%1%2").arg(round, 6, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
        p.productName = known ? BenchShop::nameOf(i) : QStringLiteral("Unknown item %1").arg(i);
        p.quantity = QStringLiteral("1.0");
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
        p.exp_time = QStringLiteral("2027-01-01");
        p.parentPosition = QStringLiteral("1");
        note.products.push_back(p);
    }
    return note;
}
}

static void BM_PrnActivity50Lines(benchmark::State &state)
{
    Shop::get();
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SavePrnModel::Info note = returnOf(++round);
        state.ResumeTiming();
        const SavePrnResponse reply = runTask(Databasehelper::instance().prnactivity(std::move(note)));
        if (!reply.saved())
            state.SkipWithError("the return was not saved");
    }
}
// The save runs on the worker thread, so the time is the wall clock's; a fixed number of saves
// per repetition, so the returns stored grow alike in every run.
BENCHMARK(BM_PrnActivity50Lines)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(10)
    ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
