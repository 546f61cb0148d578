#pragma once

// What the GRN and the return save benchmarks share: the shop of 100,000 products made once,
// the fifty lines of a note, and the timing of one save after another.

#include "../tests/support/runtask.h"
#include "benchshop.h"

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

namespace PurchaseNoteBench {
constexpr int productCount = 100000;

/// The generated shop, made on first use; `extra` runs once on it (past notes, for instance).
inline void shop(const std::function<void()> &extra = {})
{
    static QTemporaryDir dir;
    static const bool made = [&] {
        BenchShop::fill(dir.path(), productCount);
        if (extra)
            extra();
        return true;
    }();
    (void)made;
}

/// The note's head and fifty lines of `quantity` each: 40 catalogue products at their own
/// prices, then 10 whose barcodes (`prefix`, the round, the line) match no product.
template<class Note>
Note note(int round, const QString &prefix, const QString &quantity)
{
    Note note;
    note.distributorId = QStringLiteral("1");
    note.shopId = BenchShop::shopId;
    note.payment = QStringLiteral("Cash");
    note.chequeNo = QStringLiteral("0");
    for (int i = 0; i < 50; ++i) {
        typename decltype(note.products)::value_type p;
        const bool known = i < 40;
        p.barcode = known ? BenchShop::barcodeOf((round * 977 + i * 2503) % productCount)
                          : prefix + QStringLiteral("%1%2").arg(round, 6, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
        p.productName = known ? BenchShop::nameOf(i) : QStringLiteral("Unlisted item %1").arg(i);
        p.quantity = quantity;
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

/// Times `save` of the note `make` gives for each round; the note is made outside the timing.
template<class Make, class Save>
void timeSaves(benchmark::State &state, Make make, Save save)
{
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto note = make(++round);
        state.ResumeTiming();
        const auto reply = runTask(save(std::move(note)));
        if (!reply.saved())
            state.SkipWithError("the note was not saved");
    }
}

/// The save runs on the worker thread, so the time is the wall clock's; a fixed number of saves
/// per repetition, so the notes stored grow alike in every run.
inline void fixedRounds(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(20)
        ->Repetitions(10)
        ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}
}
