/*
 * Times a store that keeps cart lines in a SQLite file in a fresh temporary directory, writing a
 * cart line by line in one benchmark and reading it back in the other. Both use the same generated
 * lines, which all belong to cart 1, so every watch, read and delete here names that cart.
 */
#include "cartstore/database.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int cartLines = 200;

ProductTableData line(int i)
{
    ProductTableData row;
    row.productName = QStringLiteral("Product %1").arg(i);
    row.shopId = QStringLiteral("7");
    row.barcode = QStringLiteral("8901%1").arg(i);
    row.catelogId = QString::number(1000 + i);
    row.categoryId = QStringLiteral("3");
    row.weight = QStringLiteral("1");
    row.measureUnit = QStringLiteral("U");
    row.gstPercent = QStringLiteral("18");
    row.isAdded = row.isOffer = row.offerProduct = row.rouge = QStringLiteral("N");
    row.quantity = 40;
    row.count = 1;
    row.needQuantity = 1;
    row.total = row.price = row.sellingPrice = 10 + i % 17;
    row.cartNo = 1;
    return row;
}
}

// Filling a 200-line cart, alone or while the counter's three live queries (lines, count,
// total) follow it.
static void BM_Fill200LineCart(benchmark::State &state)
{
    QTemporaryDir dir;
    Database store(dir.filePath(QStringLiteral("cart.sqlite")));
    // Holding these pointers keeps the watches in use for the whole run. Declared after the store,
    // they are released before it is destroyed.
    std::shared_ptr<QObject> lines, count, total;
    if (state.range(0)) {
        lines = store.watchAllCartProduct(1);
        count = store.watchCountProduct(1);
        total = store.watchCartTotal(1);
    }
    for (auto _ : state) {
        for (int i = 0; i < cartLines; ++i)
            store.insertProductEntries(line(i));
        // Emptying the cart stays outside the timing, and without it the next round would insert
        // into a cart that is already full.
        state.PauseTiming();
        store.deleteProductInCart(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * cartLines);
}
BENCHMARK(BM_Fill200LineCart)->ArgName("watched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading a full cart once: its total (the live total's run) or its lines (the list's run).
static void BM_Read200LineCart(benchmark::State &state)
{
    QTemporaryDir dir;
    Database store(dir.filePath(QStringLiteral("cart.sqlite")));
    for (int i = 0; i < cartLines; ++i)
        store.insertProductEntries(line(i));
    const bool linesToo = state.range(0) != 0;
    for (auto _ : state) {
        if (linesToo)
            benchmark::DoNotOptimize(store.getAllCartProduct(1));
        else
            benchmark::DoNotOptimize(store.getTotalInCart(1));
    }
}
BENCHMARK(BM_Read200LineCart)->ArgName("lines")->Arg(0)->Arg(1);
