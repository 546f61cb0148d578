// The counter's scan in the local mode on a shop of 100,000 products: from the Enter that
// ends a 13-digit code in the key buffer to the new line in the cart store (clean-up, lookup
// in the shop file, add-to-cart rule, insert). The digits before Enter are not timed.
#include "../tests/support/runtask.h"
#include "benchshop.h"
#include "cartstore/database.h"
#include "common/preferences.h"
#include "records/counter.h"
#include "scanning/countercart.h"
#include "scanning/counterlookup.h"
#include "scanning/scankeybuffer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int productCount = 100000;
using BenchShop::barcodeOf;

class ScanShop
{
public:
    static ScanShop &get()
    {
        static ScanShop shop;
        return shop;
    }
    Database &carts() { return m_carts; }

private:
    ScanShop() : m_carts(m_dir.filePath(QStringLiteral("carts.sqlite")))
    {
        BenchShop::fill(m_dir.path(), productCount);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
    }

    QTemporaryDir m_dir;
    Database m_carts;
};

// The counter's path after Enter, as BillingPosScreen::scanProduct takes it; without a cart
// store only the lookup.
QCoro::Task<> scanToCart(Database *carts, QString collected)
{
    const QString code = ScanKeyBuffer::cleanCode(collected);
    auto lookup = CounterLookup::byBarcode(nullptr, code);
    const auto found = co_await std::move(lookup);
    if (found.size() != 1)
        throw std::runtime_error("scan did not find its product");
    const BillingPage::Products &product = found.front();
    if (carts) {
        CounterCart::addProductToCart(*carts, 1, product.productCatelogId,
                                      [&] { return CounterCart::lineFromProduct(product, 1); });
    }
}
}

// Argument 1: up to the new line in the cart store; 0: up to the product found, which
// shows how much of the time the cart store's own write takes.
static void BM_EnterToNewCartLine(benchmark::State &state)
{
    ScanShop &shop = ScanShop::get();
    Database &carts = shop.carts();
    Database *target = state.range(0) ? &carts : nullptr;
    auto lines = carts.watchAllCartProduct(1); // the counter's cart list follows every insert
    ScanKeyBuffer buffer([] { return std::chrono::milliseconds(0); }); // every key at a scanner's pace
    QString scanned;
    QObject::connect(&buffer, &ScanKeyBuffer::codeScanned, [&](const QString &code) { scanned = code; });
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (carts.numProductInCart(1) >= 50)
            carts.deleteProductInCart(1);
        for (QChar digit : barcodeOf((i++ * 7919) % productCount))
            buffer.keyEvent({true, false, QString(digit)});
        state.ResumeTiming();
        buffer.keyEvent({true, true, {}});
        runTask(scanToCart(target, scanned));
    }
}
BENCHMARK(BM_EnterToNewCartLine)
    ->ArgName("insert")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
