// What a counter offers of a typed search's reply of 200,000 lines received before against
// 200,000 catalogue products of their codes: looked up by code and prices, so the time grows
// with the length of the reply (a pair-by-pair comparison would take hours).
#include "grn/purchaseoffers.h"

#include <benchmark/benchmark.h>

static void BM_OffersOfAReplyOf200000Lines(benchmark::State &state)
{
    const int size = int(state.range(0));
    std::vector<GrnProduct::Records> lines(size_t(size), GrnProduct::Records{});
    std::vector<BillingPage::Products> products(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        const QString code = QStringLiteral("89%1").arg(i, 11, 10, QLatin1Char('0'));
        lines[size_t(i)].barcode = code;
        lines[size_t(i)].mrp = QStringLiteral("120");
        lines[size_t(i)].purchasePrice = QStringLiteral("90");
        // Every other line was repriced since.
        lines[size_t(i)].sellingPrice = i % 2 ? QStringLiteral("110") : QStringLiteral("105");
        products[size_t(i)].barcode = code;
        products[size_t(i)].price = QStringLiteral("120.0");
        products[size_t(i)].purchaseprice = QStringLiteral("90.0");
        products[size_t(i)].sellingPrice = QStringLiteral("110.0");
    }
    for (auto _ : state) {
        auto offered = PurchaseOffers::offersOf(lines, products, PurchaseOffers::Batches::every, {});
        benchmark::DoNotOptimize(offered);
    }
}
BENCHMARK(BM_OffersOfAReplyOf200000Lines)->Arg(20000)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
