/*
 * Checks that a live query runs again when its table changes and hands each result to its
 * listeners. The tests on Database write to the store and compare what was heard with an expected
 * sequence, whose first entry is the result delivered on subscribing. The last three drive
 * LiveQuery and LiveQueryRegistry directly to reach failures, held notices and queries dropped in
 * mid-delivery. A query lives only while somebody holds the pointer that watching it returned.
 */
#include "cartfixtures.h"
#include "cartstore/cartstoreerror.h"
#include "temphome.h"

#include <QObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Records every result a live query hands its listener.
template<typename T>
struct Recorder
{
    // The subscription ends with this object. Being a QObject, it also makes the recorder
    // impossible to copy, so the pointer captured in follow stays valid.
    QObject context;
    std::vector<T> seen;
    int errors = 0;

    void follow(LiveQuery<T> &query)
    {
        query.subscribe(&context, [this](const T &value) { seen.push_back(value); },
                        [this](std::exception_ptr) { ++errors; });
    }
};
}

TEST(LiveCartQueries, ATotalListenerSeesEveryChangeOnceInOrder)
{
    TempHome home;
    Database store;
    auto total = store.watchCartTotal(1);
    Recorder<double> listener;
    listener.follow(*total);

    store.insertProductEntries(billingLine(1, QStringLiteral("1"), 10.5));
    store.insertProductEntries(billingLine(1, QStringLiteral("2"), 20));
    store.updateProductTotal(1, QStringLiteral("2"), -20);
    store.deleteSingleProductInCart(1, QStringLiteral("1"));
    store.deleteProductInCart(1);

    EXPECT_EQ(listener.seen, (std::vector<double>{0, 10.5, 30.5, -9.5, -20, 0}));
    EXPECT_EQ(listener.errors, 0);
}

TEST(LiveCartQueries, CountAndLinesFollowTheCart)
{
    TempHome home;
    Database store;
    auto count = store.watchCountProduct(5);
    auto lines = store.watchAllCartProduct(5);
    Recorder<qint64> counts;
    counts.follow(*count);
    store.insertProductEntries(billingLine(5, QStringLiteral("1"), 10));
    store.insertProductEntries(billingLine(5, QStringLiteral("2"), 10));
    EXPECT_EQ(counts.seen, (std::vector<qint64>{0, 1, 2}));
    ASSERT_TRUE(lines->result().has_value());
    EXPECT_EQ(lines->result()->size(), 2u);
    EXPECT_EQ(lines->result()->back().catelogId, QStringLiteral("2"));
}

TEST(LiveCartQueries, AnyChangeOfTheTableRerunsEveryCartsQuery)
{
    TempHome home;
    Database store;
    auto cart1 = store.watchCartTotal(1);
    Recorder<double> listener;
    listener.follow(*cart1);
    store.insertProductEntries(billingLine(3, QStringLiteral("1"), 10));
    store.updateProductQty(3, QStringLiteral("1"), 2, 20);
    // The writes touch cart 3 only, but notices go by table, so cart 1 is run again for each and
    // its unchanged 0 is delivered again.
    EXPECT_EQ(listener.seen, (std::vector<double>{0, 0, 0}));
}

TEST(LiveCartQueries, WritesThatChangeNothingRerunNothing)
{
    TempHome home;
    Database store;
    store.insertProductEntries(billingLine(1, QStringLiteral("1"), 10));
    auto total = store.watchCartTotal(1);
    Recorder<double> listener;
    listener.follow(*total);
    EXPECT_EQ(store.updateProductQty(1, QStringLiteral("9"), 2, 20), 0);
    EXPECT_EQ(store.deleteProductInCart(2), 0);
    EXPECT_EQ(store.updateGrnProduct(grnValues(1, 1, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")), 1), 0);
    EXPECT_EQ(listener.seen, (std::vector<double>{10}));
}

TEST(LiveCartQueries, ALateListenerGetsTheLastResultWithoutARun)
{
    TempHome home;
    Database store;
    auto first = store.watchCartTotal(2);
    store.insertProductEntries(billingLine(2, QStringLiteral("1"), 12));
    auto second = store.watchCartTotal(2);
    // While first is held, the same watch call returns the same object, whose result the insert
    // has already brought to 12.
    EXPECT_EQ(first, second);
    Recorder<double> late;
    late.follow(*second);
    EXPECT_EQ(late.seen, (std::vector<double>{12}));
    // Watching another cart is another query.
    EXPECT_NE(store.watchCartTotal(3), first);
}

TEST(LiveCartQueries, AListenerStopsHearingWhenItGoes)
{
    TempHome home;
    Database store;
    auto total = store.watchCartTotal(1);
    std::vector<double> seen;
    {
        QObject context;
        total->subscribe(&context, [&](double v) { seen.push_back(v); });
    }
    // The context was destroyed with the block above, which ended the subscription, so this insert
    // reaches no callback even though total is still held.
    store.insertProductEntries(billingLine(1, QStringLiteral("1"), 10));
    EXPECT_EQ(seen, (std::vector<double>{0}));
}

TEST(LiveCartQueries, AQueryNobodyHoldsIsDiscarded)
{
    TempHome home;
    Database store;
    // The returned pointer is a temporary that dies with this statement, so the weak pointer
    // expires at once unless the store keeps an owning reference.
    std::weak_ptr<LiveQuery<double>> weak = store.watchCartTotal(1);
    EXPECT_TRUE(weak.expired());
    auto held = store.watchCartTotal(1);
    store.insertProductEntries(billingLine(1, QStringLiteral("1"), 10));
    EXPECT_EQ(*held->result(), 10);
}

TEST(LiveCartQueries, PurchaseCartsRerunOnlyOnTheirOwnTable)
{
    TempHome home;
    Database store;
    auto grnTotal = store.watchGrnCartTotal();
    auto prnTotal = store.watchPrnCartTotal();
    auto prnLines = store.watchAllPrnCartProduct();
    Recorder<double> grn, prn;
    grn.follow(*grnTotal);
    prn.follow(*prnTotal);
    int prnLineRuns = 0;
    QObject context;
    prnLines->subscribe(&context, [&](const auto &) { ++prnLineRuns; });

    const qint64 id = store.insertGrnProduct(grnValues(50, 4, QStringLiteral("20"), QStringLiteral("12"), QStringLiteral("1")));
    store.insertProductEntries(billingLine(1, QStringLiteral("1"), 10));
    store.deleteProductInGrnCart(id);
    store.insertPrnProduct(grnValues(100, 2, QStringLiteral("10"), QStringLiteral("18"), QStringLiteral("0")));

    ASSERT_EQ(grn.seen.size(), 3u);
    EXPECT_DOUBLE_EQ(grn.seen[1], 203.4);
    EXPECT_EQ(grn.seen[2], 0);
    ASSERT_EQ(prn.seen.size(), 2u);
    // (100 × 2 - 10) × 1.18 = 224.2. Only the PRN insert ran this query again; the two GRN writes
    // and the billing insert left no entries.
    EXPECT_DOUBLE_EQ(prn.seen[1], 224.2);
    EXPECT_EQ(prnLineRuns, 2);
    EXPECT_EQ(store.watchAllGrnCartProduct()->result()->size(), 0u);
}

TEST(LiveCartQueries, ARefusedInsertRerunsNothing)
{
    TempHome home;
    Database store;
    auto total = store.watchCartTotal(1);
    Recorder<double> listener;
    listener.follow(*total);
    EXPECT_THROW(store.addGrnProduct(GrnProductTableCompanion()), CartStoreError);
    ProductTableData line = billingLine(1, QStringLiteral("1"), 10);
    EXPECT_NO_THROW(store.insertProductEntries(line));
    EXPECT_EQ(listener.seen, (std::vector<double>{0, 10}));
}

TEST(LiveQuery, AFailedRunIsDeliveredAndTheQueryStaysLive)
{
    bool fail = true;
    LiveQuery<int> query([&]() -> int {
        if (fail)
            throw std::runtime_error("disk I/O error");
        return 7;
    });
    Recorder<int> listener;
    listener.follow(query);
    EXPECT_EQ(listener.errors, 1);
    EXPECT_FALSE(query.result().has_value());
    ASSERT_TRUE(query.error());
    fail = false;
    // A failure does not end the subscription: this run succeeds, delivers 7 to the same listener
    // and clears the stored error.
    query.rerun();
    EXPECT_EQ(listener.seen, (std::vector<int>{7}));
    EXPECT_FALSE(query.error());
}

TEST(LiveQueryRegistry, NoticesHeldDuringATransactionAreGivenOnceAtItsEnd)
{
    LiveQueryRegistry registry;
    int runs = 0;
    auto query = registry.watch<int>(QStringLiteral("k"), {QStringLiteral("t")}, [&] { return ++runs; });
    registry.holdNotices();
    registry.tableChanged(QStringLiteral("t"));
    registry.tableChanged(QStringLiteral("t"));
    registry.tableChanged(QStringLiteral("other"));
    EXPECT_EQ(runs, 1);
    registry.releaseNotices();
    // The two held notices for t become one run, taking runs from 1 to 2; the notice for other
    // names a table this query was not registered for.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(registry.liveCount(), 1);
    query.reset();
    EXPECT_EQ(registry.liveCount(), 0);
}

TEST(LiveQueryRegistry, AListenerMayDropItsQueryWhileBeingTold)
{
    LiveQueryRegistry registry;
    auto query = registry.watch<int>(QStringLiteral("k"), {QStringLiteral("t")}, [] { return 1; });
    auto other = registry.watch<int>(QStringLiteral("k2"), {QStringLiteral("t")}, [] { return 2; });
    QObject context;
    int told = 0;
    // Told once on subscribing and again by the table change, when it drops both owning pointers
    // from inside its own callback. The registry has to cope with losing the query it is serving
    // and another on the same table.
    query->subscribe(&context, [&](int) {
        if (++told == 2) {
            query.reset();
            other.reset();
        }
    });
    registry.tableChanged(QStringLiteral("t"));
    EXPECT_EQ(told, 2);
    EXPECT_EQ(registry.liveCount(), 0);
}
