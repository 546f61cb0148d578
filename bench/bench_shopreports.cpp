// The settlement and product-wise sales of the local shop database on the generated shop:
// 100,000 products and 50,000 saved bills of 2025 (bench/benchbills.cpp).
#include "../tests/support/runtask.h"
#include "benchshop.h"
#include "localdb/databasehelper.h"
#include "records/shopreports.h"

#include <benchmark/benchmark.h>

namespace {
// All three benchmarks must pass the same two sizes: openBillsShop builds the shop on its first
// call and ignores the arguments of later ones.
constexpr int productCount = 100000;
constexpr int billCount = 50000;
}

static void BM_YearSettlement(benchmark::State &state)
{
    // Called before the timed loop, so the benchmark that happens to run first does not time the
    // building of the shop.
    BenchShop::openBillsShop(productCount, billCount);
    SettlementReportModel::Info info;
    info.shopId = BenchShop::shopId;
    info.startDate = QStringLiteral("2025-01-01");
    info.endDate = QStringLiteral("2025-12-31");
    for (auto _ : state) {
        const SettlementReportResponse reply = runTask(Databasehelper::instance().getSettlementReport(info));
        // The reply holds the count as text, hence the comparison with "50000". Returns are part
        // of that number. It relies on fillBills keeping all bills inside 2025: with 50,000 bills
        // the last falls before 22:00 on 31 December.
        if (reply.no_of_billing != QString::number(billCount))
            state.SkipWithError("expected every bill of the year");
    }
}
BENCHMARK(BM_YearSettlement)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_DayProductWiseSales(benchmark::State &state)
{
    BenchShop::openBillsShop(productCount, billCount);
    for (auto _ : state) {
        // Bills are 630 seconds apart on average, so one day holds about 137 of them.
        const auto reply = runTask(Databasehelper::instance().productwisesales(QStringLiteral("2025-06-15")));
        if (!reply.Product_detail || reply.Product_detail->empty())
            state.SkipWithError("expected the day's products");
        state.counters["products"] = double(reply.Product_detail->size());
    }
}
BENCHMARK(BM_DayProductWiseSales)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One regular customer's report (about 70 bills among the year's 50,000).
static void BM_CustomerReport(benchmark::State &state)
{
    BenchShop::openBillsShop(productCount, billCount);
    for (auto _ : state) {
        // This is the mobile of customer 18 in fillBills: 9810000000 + 18 * 7919. Changing that
        // formula leaves this benchmark without bills.
        const auto reply = runTask(Databasehelper::instance().customerNotes(QStringLiteral("9810142542"), BenchShop::shopId));
        if (!reply.history || reply.history->empty())
            state.SkipWithError("expected the customer's bills");
        state.counters["bills"] = double(reply.history->size());
    }
}
BENCHMARK(BM_CustomerReport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
