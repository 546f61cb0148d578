// Saving a 50-line GRN (40 lines of catalogue products, 10 new) on the generated shop of
// 100,000 products, through the shop file's worker with a full sync at each commit.
#include "../tests/support/runtask.h"
#include "benchshop.h"
#include "localdb/databasehelper.h"
#include "records/grn.h"

#include <QTemporaryDir>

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
BENCHMARK(BM_GrnActivity50Lines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
