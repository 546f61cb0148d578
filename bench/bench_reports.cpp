// The month reports of the local shop database on the generated shop: 100,000 products and
// 50,000 saved bills of 2025 (bench/benchbills.cpp), one month's sales by GST rate and one
// month's GSTR-1 return (B2CS, HSN summary with its product names, documents issued).
#include "../tests/support/runtask.h"
#include "benchshop.h"
#include "localdb/databasehelper.h"
#include "records/gstreturns.h"
#include "records/salesreport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {
constexpr int productCount = 100000;
constexpr int billCount = 50000;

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
        // Months are the shop's local months: India's.
        qputenv("TZ", "IST-5:30");
        tzset();
        BenchShop::fill(m_dir.path(), productCount);
        BenchShop::fillBills(billCount);
    }
    QTemporaryDir m_dir;
};

SalesReportModel::Info june()
{
    SalesReportModel::Info info;
    info.shopId = BenchShop::shopId;
    info.month = QStringLiteral("2025-06");
    return info;
}
}

static void BM_MonthSalesByGst(benchmark::State &state)
{
    Shop::get();
    for (auto _ : state) {
        const SalesReportResponseGst reply = runTask(Databasehelper::instance().getSalesbyGst(june()));
        if (reply.order_detail->productWiseArray->inclusive->size() != 4)
            state.SkipWithError("expected four taxed rates");
    }
}
BENCHMARK(BM_MonthSalesByGst)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_MonthGstr1(benchmark::State &state)
{
    Shop::get();
    for (auto _ : state) {
        const GSTROneReportResponse reply = runTask(Databasehelper::instance().getgstr1Report(
            std::nullopt, BenchShop::shopId, QStringLiteral("2025-06"), QStringLiteral("Pune, Maharashtra")));
        if (reply.final_hsn_report->hsn->report->size() < 2)
            state.SkipWithError("expected HSN rows");
    }
}
BENCHMARK(BM_MonthGstr1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_MonthGstr3b(benchmark::State &state)
{
    Shop::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(runTask(Databasehelper::instance().getgstr3bReport(
            std::nullopt, BenchShop::shopId, QStringLiteral("2025-06"))));
}
BENCHMARK(BM_MonthGstr3b)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

