// The local order history on the generated shop: 100,000 products and 50,000 saved bills of
// 2025 (bench/benchbills.cpp), 20 bills a page, newest first.
#include "../tests/support/runtask.h"
#include "benchshop.h"
#include "localdb/databasehelper.h"
#include "localdb/orderhistory.h"
#include "records/orders.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int productCount = 100000;
constexpr int billCount = 50000;

OrderHistoryResponse page(int n)
{
    return runTask(Databasehelper::instance().getShopHistory(n));
}

// A bill from the middle of the year, as the list shows it.
const OrderHistoryModel::History &midYearBill()
{
    // Runs once, on first use, and opens the shop itself, so the search benchmarks need no setup
    // call of their own. With 20 bills a page it reads page 50000 / 20 / 2 = 1250 and keeps the
    // eighth bill, the 24,988th newest. The reference stays valid until the program ends.
    static const OrderHistoryModel::History bill = [] {
        BenchShop::openBillsShop(productCount, billCount);
        return page(billCount / OrderHistory::pageSize / 2).history->at(7);
    }();
    return bill;
}

// Callers fetch the search text from midYearBill before calling, which keeps opening the shop out
// of the timed loop. The counter is overwritten each round and holds the size of page 1 of the
// matches, not their full number.
void search(benchmark::State &state, const QString &text, const QString &field)
{
    for (auto _ : state) {
        const OrderHistoryResponse found =
            runTask(Databasehelper::instance().getparticularShopHistory(1, text, field));
        if (found.history->empty())
            state.SkipWithError("nothing found");
        state.counters["bills"] = double(found.history->size());
    }
}
}

// Every page of the newest day, as an owner scrolling through today's bills loads them.
static void BM_NewestDayPages(benchmark::State &state)
{
    BenchShop::openBillsShop(productCount, billCount);
    for (auto _ : state) {
        const OrderHistoryResponse first = page(1);
        // The first ten characters of a bill's time serve as its day, here and in the comparison
        // below.
        const QString day = first.history->at(0).order->time.toText().left(10);
        int bills = 0;
        for (int n = 1;; ++n) {
            // Page 1 was already read to learn the day, so it is reused and not queried twice.
            const OrderHistoryResponse p = n == 1 ? first : page(n);
            // An empty page also ends the loop, which covers a history whose bills all fall on one
            // day. Otherwise it ends after the first page holding an older bill: 70 bills of the
            // day take four pages, and 60 take four as well, since only the fourth shows that the
            // day is over.
            bool older = p.history->empty();
            for (const auto &bill : *p.history) {
                if (bill.order->time.toText().left(10) != day)
                    older = true;
                else
                    ++bills;
            }
            if (older)
                break;
        }
        state.counters["bills"] = bills;
    }
}
BENCHMARK(BM_NewestDayPages)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_Page2000(benchmark::State &state)
{
    BenchShop::openBillsShop(productCount, billCount);
    for (auto _ : state) {
        // Page 2000 covers bills 39,981 to 40,000 of the 50,000, so it must be full.
        if (page(2000).history->size() != OrderHistory::pageSize)
            state.SkipWithError("expected a full page");
    }
}
BENCHMARK(BM_Page2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SearchInvoice(benchmark::State &state)
{
    search(state, midYearBill().order->invoice.toText(), OrderHistory::invoiceKey);
}
BENCHMARK(BM_SearchInvoice)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SearchOrderId(benchmark::State &state)
{
    search(state, midYearBill().order->id.toText(), OrderHistory::orderIdKey);
}
BENCHMARK(BM_SearchOrderId)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A regular customer's first page (the generated customers have about 70 bills each).
static void BM_SearchMobile(benchmark::State &state)
{
    const OrderHistoryModel::History &bill = midYearBill();
    // The stand-by number is used only when the chosen bill carries no customer or no mobile.
    const QString mobile = bill.user && bill.user->mobile ? *bill.user->mobile : QStringLiteral("9810000000");
    search(state, mobile, OrderHistory::mobileKey);
}
BENCHMARK(BM_SearchMobile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
