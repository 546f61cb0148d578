// The order ids of bills whose save got no reply, and their lookup in the order history.
#include "checkout/pendingbill.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "localdb/orderhistory.h"

#include "runtask.h"
#include "temphome.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

ProductTableData row(const QString &catelogId, double qty, double sp)
{
    ProductTableData r;
    r.catelogId = catelogId;
    r.needQuantity = qty;
    r.count = 1;
    r.sellingPrice = sp;
    return r;
}

OrderHistoryModel::History bill(const QString &orderId, const QString &invoice)
{
    OrderHistoryModel::Order order;
    order.id = Json::Value(nlohmann::ordered_json(orderId.toStdString()));
    order.invoice = Json::Value(nlohmann::ordered_json(invoice.toStdString()));
    OrderHistoryModel::History h;
    h.order = order;
    return h;
}

/// `pages` pages of the history, each full but the last, with "Z_S_<page>_<n>" bills; the
/// reader counts what it is asked for and fails from page `failAt` on.
struct History
{
    int pages = 1;
    int lastSize = OrderHistory::pageSize;
    int failAt = 0;
    std::vector<int> asked;

    PendingBill::PageReader reader()
    {
        return [this](int page) -> QCoro::Task<std::vector<OrderHistoryModel::History>> {
            asked.push_back(page);
            if (failAt && page >= failAt)
                throw PosError(QStringLiteral("Failed to create album."));
            std::vector<OrderHistoryModel::History> rows;
            if (page > pages)
                co_return rows;
            const int size = page == pages ? lastSize : OrderHistory::pageSize;
            for (int n = 0; n < size; ++n)
                rows.push_back(bill(QStringLiteral("Z_S_%1_%2").arg(page).arg(n),
                                    QStringLiteral("202612%1").arg(page * 100 + n, 3, 10, QChar(u'0'))));
            co_return rows;
        };
    }
};

} // namespace

TEST(PendingBill, KeptPerCartAcrossARestartUntilTheSaleEnds)
{
    TempHome home;
    Preferences &prefs = Preferences::instance();
    PendingBill::remember(prefs, 1, QStringLiteral("Z_S_7"), {row(QStringLiteral("1"), 2, 110)});
    PendingBill::remember(prefs, 1, QStringLiteral("Z_S_9"), {row(QStringLiteral("1"), 3, 110)});
    PendingBill::remember(prefs, 1, QStringLiteral("Z_S_7"), {row(QStringLiteral("1"), 2, 110)});
    PendingBill::remember(prefs, 102, QStringLiteral("Z_S_8"), {});
    Preferences::reset(); // the program starts again on the same preference file

    const auto cart1 = PendingBill::entries(Preferences::instance(), 1);
    ASSERT_EQ(cart1.size(), 2u);
    EXPECT_EQ(cart1[0].orderId, QStringLiteral("Z_S_7"));
    EXPECT_EQ(cart1[1].orderId, QStringLiteral("Z_S_9"));
    EXPECT_TRUE(PendingBill::isPending(Preferences::instance(), 102, QStringLiteral("Z_S_8")));
    EXPECT_FALSE(PendingBill::isPending(Preferences::instance(), 2, QStringLiteral("Z_S_7")));

    PendingBill::forget(Preferences::instance(), 1);
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    EXPECT_EQ(PendingBill::entries(Preferences::instance(), 102).size(), 1u);
}

TEST(PendingBill, TheGoodsDoNotDependOnTheRowOrderButOnEachQuantityAndPrice)
{
    const auto a = row(QStringLiteral("1"), 2, 110);
    const auto b = row(QStringLiteral("4"), 1, 60);
    EXPECT_EQ(PendingBill::goodsOf({a, b}), PendingBill::goodsOf({b, a}));
    EXPECT_NE(PendingBill::goodsOf({a, b}), PendingBill::goodsOf({a}));
    EXPECT_NE(PendingBill::goodsOf({a}), PendingBill::goodsOf({row(QStringLiteral("1"), 3, 110)}));
    EXPECT_NE(PendingBill::goodsOf({a}), PendingBill::goodsOf({row(QStringLiteral("1"), 2, 100)}));
}

struct LookupCase
{
    const char *name;
    int pages;
    int lastSize;
    int failAt;
    QString orderId;
    PendingBill::Lookup::Status status;
    QString invoice;
    std::vector<int> asked;
};

class PendingBillLookup : public ::testing::TestWithParam<LookupCase>
{};

TEST_P(PendingBillLookup, ReadsTheNewestPagesUntilTheBillOrTheEnd)
{
    const LookupCase &c = GetParam();
    History history{c.pages, c.lastSize, c.failAt, {}};
    const std::vector<ProductTableData> rows{row(QStringLiteral("1"), 2, 110)};
    const std::vector<PendingBill::Entry> pending{
        {QStringLiteral("Z_S_0"), PendingBill::goodsOf(rows)},
        {c.orderId, PendingBill::goodsOf(rows)}};
    const PendingBill::Lookup found = runTask(PendingBill::lookUp(pending, rows, history.reader()));
    EXPECT_EQ(found.status, c.status);
    EXPECT_EQ(found.invoice, c.invoice);
    EXPECT_EQ(history.asked, c.asked);
    if (c.status == PendingBill::Lookup::Status::saved) {
        EXPECT_EQ(found.orderId, c.orderId);
        EXPECT_TRUE(found.sameGoods);
        const auto changed = runTask(PendingBill::lookUp(
            pending, {row(QStringLiteral("1"), 2, 110), row(QStringLiteral("4"), 1, 60)}, history.reader()));
        EXPECT_FALSE(changed.sameGoods);
    }
}

using Status = PendingBill::Lookup::Status;
INSTANTIATE_TEST_SUITE_P(
    Cases, PendingBillLookup,
    ::testing::Values(
        LookupCase{"OnTheNewestPage", 3, 20, 0, QStringLiteral("Z_S_1_4"), Status::saved,
                   QStringLiteral("202612104"), {1}},
        LookupCase{"AfterBillsMadeMeanwhile", 3, 20, 0, QStringLiteral("Z_S_3_19"), Status::saved,
                   QStringLiteral("202612319"), {1, 2, 3}},
        LookupCase{"NotInAShortHistory", 2, 7, 0, QStringLiteral("Z_S_9_1"), Status::notSaved, {}, {1, 2}},
        LookupCase{"NotInAnEmptyHistory", 1, 0, 0, QStringLiteral("Z_S_9_1"), Status::notSaved, {}, {1}},
        LookupCase{"NotInTheNewestFivePages", 9, 20, 0, QStringLiteral("Z_S_7_1"), Status::notSaved, {},
                   {1, 2, 3, 4, 5}},
        LookupCase{"HistoryUnreadable", 3, 20, 2, QStringLiteral("Z_S_3_1"), Status::unknown, {}, {1, 2}}),
    [](const auto &info) { return std::string(info.param.name); });
