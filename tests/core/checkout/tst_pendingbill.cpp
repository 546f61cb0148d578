// The order ids of bills whose save got no reply, and their lookup in the order history.
#include "backend/apiclient.h"
#include "checkout/pendingbill.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "localdb/orderhistory.h"

#include "runtask.h"
#include "temphome.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QDateTime>

namespace {

ProductTableData row(const QString &catelogId, double qty, double sp)
{
    ProductTableData r;
    r.catelogId = catelogId;
    r.productName = QStringLiteral("Rice");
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

/// `pages` pages of the history, each of `pageSize` bills but the last, with "Z_S_<page>_<n>"
/// bills, then empty pages; the reader counts what it is asked for and fails from page `failAt`
/// on.
struct History
{
    int pages = 1;
    int lastSize = OrderHistory::pageSize;
    int failAt = 0;
    std::vector<int> asked{};
    int pageSize = OrderHistory::pageSize;

    PendingBill::PageReader reader()
    {
        return [this](int page) -> QCoro::Task<std::vector<OrderHistoryModel::History>> {
            asked.push_back(page);
            if (failAt && page >= failAt)
                throw PosError(QStringLiteral("Failed to create album."));
            std::vector<OrderHistoryModel::History> rows;
            if (page > pages)
                co_return rows;
            const int size = page == pages ? lastSize : pageSize;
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
    using Rows = std::vector<ProductTableData>;
    PendingBill::remember(prefs, 1, QStringLiteral("Z_S_7"), Rows{row(QStringLiteral("1"), 2, 110)});
    PendingBill::remember(prefs, 1, QStringLiteral("Z_S_9"), Rows{row(QStringLiteral("1"), 3, 110)});
    PendingBill::remember(prefs, 1, QStringLiteral("Z_S_7"), Rows{row(QStringLiteral("1"), 2, 110)});
    PendingBill::remember(prefs, 102, QStringLiteral("Z_S_8"), Rows{});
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

// The cart is held while its bill is kept, so a bill stands for the cart's goods. One kept by an
// older version, which let the cart be emptied after the lost save, stands for no cart: not even
// the same goods filled in again are taken for it.
TEST(PendingBill, ABillStandsOnlyForTheGoodsItWasSentWith)
{
    TempHome home;
    Preferences &prefs = Preferences::instance();
    using Rows = std::vector<ProductTableData>;
    const Rows rice{row(QStringLiteral("1"), 2, 110)};
    PendingBill::remember(prefs, 3, QStringLiteral("Z_S_9"), rice);
    PendingBill::remember(prefs, 101, QStringLiteral("Z_S_4"), Rows{});
    // As an older version left a bill of cart 4 whose cart was emptied by hand.
    prefs.setString(QStringLiteral("pending_bill_4"),
                    QStringLiteral(R"([{"orderId":"Z_S_7","goods":")") + PendingBill::goodsOf(rice)
                        + QStringLiteral(R"(","detached":true}])"));
    Preferences::reset();

    const auto kept = PendingBill::entries(Preferences::instance(), 3);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(PendingBill::standsFor(kept[0], rice));
    EXPECT_FALSE(PendingBill::standsFor(kept[0], Rows{row(QStringLiteral("1"), 3, 110)}));
    EXPECT_FALSE(PendingBill::standsFor(kept[0], Rows{}));
    EXPECT_EQ(PendingBill::goodsText(kept[0]), QStringLiteral("Rice \u00D7 2"));
    const auto older = PendingBill::entries(Preferences::instance(), 4);
    ASSERT_EQ(older.size(), 1u);
    EXPECT_FALSE(PendingBill::standsFor(older[0], rice));
    EXPECT_EQ(PendingBill::cartsWithBills(Preferences::instance()), (std::vector<int>{3, 4, 101}));

    // The sale of cart 3 saved: its bills end, the other carts' stay.
    PendingBill::forget(Preferences::instance(), 3);
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 3).empty());
    PendingBill::end(Preferences::instance(), 4, older);
    EXPECT_EQ(PendingBill::cartsWithBills(Preferences::instance()), std::vector<int>{101});
}

// What the save sent comes back whole after a restart: the bill found saved ends from it.
TEST(PendingBill, KeepsWhatTheSaveSentAcrossARestart)
{
    TempHome home;
    PendingBill::Sent sent;
    sent.rows = {row(QStringLiteral("1"), 2, 110), row(QStringLiteral("4"), 0.25, 60)};
    sent.reply.emplace();
    sent.reply->orderId = QStringLiteral("Z_S_7");
    sent.reply->t_amout = 235;
    sent.figures.subtotal = 235;
    sent.figures.grandTotal = 235;
    sent.figures.roundOff = QStringLiteral("-0.4");
    sent.figures.creditAction = QStringLiteral("CR");
    sent.figures.creditValue = 15;
    sent.figures.payments = {{QStringLiteral("Cash"), QStringLiteral("100")}, {QStringLiteral("Card"), QStringLiteral("120")}};
    Product line;
    line.productName = QStringLiteral("Rice");
    sent.lines = {line};
    sent.printAsked = true;
    sent.a4Asked = true;
    sent.mobile = QStringLiteral("9876543210");
    PendingBill::remember(Preferences::instance(), 1, QStringLiteral("Z_S_7"), sent);
    Preferences::reset();

    const auto kept = PendingBill::entries(Preferences::instance(), 1);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].goods, PendingBill::goodsOf(sent.rows));
    ASSERT_TRUE(kept[0].sent);
    const PendingBill::Sent &back = *kept[0].sent;
    EXPECT_EQ(back.rows, sent.rows);
    ASSERT_TRUE(back.reply);
    EXPECT_EQ(back.reply->orderId, sent.reply->orderId);
    EXPECT_EQ(back.reply->t_amout, 235);
    EXPECT_EQ(back.figures.payments, sent.figures.payments);
    EXPECT_EQ(back.figures.roundOff, sent.figures.roundOff);
    EXPECT_EQ(back.figures.creditAction, sent.figures.creditAction);
    EXPECT_EQ(back.figures.creditValue, 15);
    EXPECT_EQ(back.figures.subtotal, 235);
    EXPECT_EQ(back.lines, sent.lines);
    EXPECT_TRUE(back.printAsked);
    EXPECT_TRUE(back.a4Asked);
    EXPECT_EQ(back.mobile, QStringLiteral("9876543210"));
    EXPECT_FALSE(back.skipped);
    EXPECT_FALSE(kept[0].sentAt.isEmpty());

    // A kept save that no longer reads still keeps its bill pending by the id.
    Preferences::instance().setString(QStringLiteral("pending_bill_1"),
                                      QStringLiteral(R"([{"orderId":"Z_S_7","goods":"g","sent":"{\"rows\":7}"}])"));
    const auto damaged = PendingBill::entries(Preferences::instance(), 1);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].orderId, QStringLiteral("Z_S_7"));
    EXPECT_FALSE(damaged[0].sent);
}

// A bill kept before its customer was (no "mobile" beside the reply) reads as its reply was
// verified: the customer's mobile, or no customer number for SKIP NUMBER's placeholder.
TEST(PendingBill, ABillKeptWithoutItsCustomerTakesItFromTheReply)
{
    const struct
    {
        const char *replyMobile;
        const char *mobile;
        bool skipped;
    } cases[] = {{"9876543210", "9876543210", false}, {"11111111", "", true}, {"null", "", false}};
    for (const auto &c : cases) {
        TempHome home;
        PendingBill::Sent sent;
        sent.rows = {row(QStringLiteral("1"), 2, 110)};
        sent.reply.emplace();
        sent.reply->orderId = QStringLiteral("Z_S_7");
        sent.reply->mobile = QString::fromUtf8(c.replyMobile);
        sent.mobile = QStringLiteral("1234567890");
        sent.skipped = true;
        PendingBill::remember(Preferences::instance(), 1, QStringLiteral("Z_S_7"), sent);
        // As an older version wrote it.
        auto notes = nlohmann::json::parse(Preferences::instance().getString(QStringLiteral("pending_bill_1"), {}).toStdString());
        auto kept = nlohmann::ordered_json::parse(notes[0]["sent"].get<std::string>());
        ASSERT_TRUE(kept.contains("mobile"));
        kept.erase("mobile");
        kept.erase("skipped");
        notes[0]["sent"] = kept.dump();
        Preferences::instance().setString(QStringLiteral("pending_bill_1"), QString::fromStdString(notes.dump()));

        const auto back = PendingBill::entries(Preferences::instance(), 1);
        ASSERT_EQ(back.size(), 1u);
        ASSERT_TRUE(back[0].sent) << c.replyMobile;
        EXPECT_EQ(back[0].sent->mobile, QString::fromUtf8(c.mobile)) << c.replyMobile;
        EXPECT_EQ(back[0].sent->skipped, c.skipped) << c.replyMobile;
        EXPECT_EQ(back[0].sent->rows, sent.rows);
    }
}

// What the cashier is told of a bill found not saved names its customer and how it was paid.
TEST(PendingBillText, NamesTheCustomerAndThePayment)
{
    PendingBill::Sent sent;
    sent.reply.emplace();
    sent.reply->customer_name = QStringLiteral("Asha Patil");
    sent.mobile = QStringLiteral("9876543210");
    sent.figures.payments = {{QStringLiteral("Cash"), QStringLiteral("100")},
                             {QStringLiteral("Card"), QStringLiteral("0")},
                             {QStringLiteral("UPI"), QStringLiteral("")},
                             {QStringLiteral("Swiggy"), QStringLiteral("20")}};
    sent.figures.creditAction = QStringLiteral("CR");
    sent.figures.creditValue = 50;
    EXPECT_EQ(PendingBillText::customerAndPayment(sent),
              QStringLiteral("It was sent for 9876543210 (Asha Patil), paid Cash 100, Swiggy 20, with 50.00 on credit."));
    sent.figures.creditAction = QStringLiteral("P");
    sent.figures.creditValue = -20;
    sent.reply->customer_name = QStringLiteral("null");
    EXPECT_EQ(PendingBillText::customerAndPayment(sent),
              QStringLiteral("It was sent for 9876543210, paid Cash 100, Swiggy 20, with 20.00 as extras."));
    sent.skipped = true;
    sent.mobile.clear();
    sent.figures.creditAction.clear();
    sent.figures.creditValue = 0;
    EXPECT_EQ(PendingBillText::customerAndPayment(sent),
              QStringLiteral("It was sent without a customer number, paid Cash 100, Swiggy 20."));
    // Kept without its reply: nothing known to tell.
    sent.reply.reset();
    EXPECT_TRUE(PendingBillText::customerAndPayment(sent).isEmpty());
}

// The orders sent from a cart are known until its sale ends, also once their notes ended with the
// goods left in the cart (found not saved, or dropped): the same order sent again may be refused
// because its first save was booked after all. A first send refused by the back end booked
// nothing.
TEST(PendingBill, KnowsTheOrdersSentFromACartUntilItsSaleEnds)
{
    TempHome home;
    Preferences &prefs = Preferences::instance();
    const std::vector<ProductTableData> rice{row(QStringLiteral("1"), 2, 110)};
    PendingBill::remember(prefs, 1, QStringLiteral("Z_S_7"), rice);
    PendingBill::remember(prefs, 1, QStringLiteral("Z_S_9"), rice);
    PendingBill::end(prefs, 1, PendingBill::entries(prefs, 1));
    Preferences::reset();

    Preferences &again = Preferences::instance();
    EXPECT_TRUE(PendingBill::entries(again, 1).empty());
    EXPECT_TRUE(PendingBill::cartsWithBills(again).empty());
    EXPECT_TRUE(PendingBill::wasSent(again, 1, QStringLiteral("Z_S_7")));
    EXPECT_TRUE(PendingBill::wasSent(again, 1, QStringLiteral("Z_S_9")));
    EXPECT_FALSE(PendingBill::wasSent(again, 2, QStringLiteral("Z_S_7")));
    EXPECT_FALSE(PendingBill::wasSent(again, 1, QString()));

    PendingBill::notBooked(again, 1, QStringLiteral("Z_S_9"));
    EXPECT_FALSE(PendingBill::wasSent(again, 1, QStringLiteral("Z_S_9")));
    EXPECT_TRUE(PendingBill::wasSent(again, 1, QStringLiteral("Z_S_7")));
    PendingBill::forget(again, 1);
    EXPECT_FALSE(PendingBill::wasSent(again, 1, QStringLiteral("Z_S_7")));
}

// A bill sent to the back end that the history does not show may still be booked by a back end
// slower than the write limit: "not saved" only once it can no longer land. A bill of the shop
// file is booked or not by the end of its save.
TEST(PendingBillLanding, NotInTheHistoryWhileTheBackEndMayStillBookItIsNotFoundYet)
{
    using Status = PendingBill::Lookup::Status;
    TempHome home;
    const std::chrono::milliseconds writeLimit = ApiClient::writeTimeout();
    ApiClient::setWriteTimeout(std::chrono::seconds(8));
    Preferences &prefs = Preferences::instance();
    const std::vector<ProductTableData> rice{row(QStringLiteral("1"), 2, 110)};
    const QDateTime before = QDateTime::currentDateTime();
    PendingBill::remember(prefs, 1, QStringLiteral("Z_S_7"), rice);
    const QDateTime after = QDateTime::currentDateTime();
    prefs.setString(PrefKey::localMode, QStringLiteral("Y"));
    PendingBill::remember(prefs, 2, QStringLiteral("L_7"), rice);
    ApiClient::setWriteTimeout(writeLimit);
    Preferences::reset();

    const auto server = PendingBill::entries(Preferences::instance(), 1);
    ASSERT_EQ(server.size(), 1u);
    EXPECT_GE(server[0].mayLandUntil, before.addSecs(16));
    EXPECT_LE(server[0].mayLandUntil, after.addSecs(16));
    const auto local = PendingBill::entries(Preferences::instance(), 2);
    ASSERT_EQ(local.size(), 1u);
    EXPECT_FALSE(local[0].mayLandUntil.isValid());

    struct Case
    {
        const char *name;
        QDateTime mayLandUntil;
        /// The history holds the bill.
        bool inHistory;
        PendingBill::Lookup::Status status;
    };
    const QDateTime now = QDateTime::currentDateTime();
    const std::vector<Case> cases{
        {"NotFoundWhileItMayLand", now.addSecs(3600), false, Status::unknown},
        {"NotFoundOnceItCannot", now.addSecs(-1), false, Status::notSaved},
        {"NotFoundInTheShopFile", QDateTime(), false, Status::notSaved},
        {"FoundWhileItMayLand", now.addSecs(3600), true, Status::saved},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        History history{2, 20};
        PendingBill::Entry kept{c.inHistory ? QStringLiteral("Z_S_2_3") : QStringLiteral("Z_S_LOST"),
                                PendingBill::goodsOf(rice)};
        kept.mayLandUntil = c.mayLandUntil;
        const PendingBill::Lookup found = runTask(PendingBill::lookUp({kept}, history.reader()));
        EXPECT_EQ(found.status, c.status);
        EXPECT_EQ(found.notFoundYet, c.status == Status::unknown);
        EXPECT_EQ(PendingBill::mayStillLand({kept}, now), c.mayLandUntil.isValid() && c.mayLandUntil > now);
    }
    // A history that cannot be read is no "not found yet".
    History unreadable{2, 20, 1};
    PendingBill::Entry kept{QStringLiteral("Z_S_LOST"), PendingBill::goodsOf(rice)};
    kept.mayLandUntil = now.addSecs(3600);
    const PendingBill::Lookup found = runTask(PendingBill::lookUp({kept}, unreadable.reader()));
    EXPECT_EQ(found.status, Status::unknown);
    EXPECT_FALSE(found.notFoundYet);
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
    std::vector<int> asked{};
    /// The back end's page size.
    int pageSize = OrderHistory::pageSize;
};

class PendingBillLookup : public ::testing::TestWithParam<LookupCase>
{};

TEST_P(PendingBillLookup, ReadsTheNewestPagesUntilTheBillOrTheEnd)
{
    const LookupCase &c = GetParam();
    History history{c.pages, c.lastSize, c.failAt, {}, c.pageSize};
    const std::vector<ProductTableData> rows{row(QStringLiteral("1"), 2, 110)};
    const std::vector<PendingBill::Entry> pending{
        {QStringLiteral("Z_S_0"), PendingBill::goodsOf(rows)},
        {c.orderId, PendingBill::goodsOf(rows)}};
    const PendingBill::Lookup found = runTask(PendingBill::lookUp(pending, history.reader()));
    EXPECT_EQ(found.status, c.status);
    EXPECT_EQ(found.invoice, c.invoice);
    EXPECT_EQ(history.asked, c.asked);
    if (c.status == PendingBill::Lookup::Status::saved) {
        EXPECT_EQ(found.orderId, c.orderId);
        ASSERT_TRUE(found.entry);
        EXPECT_EQ(found.entry->orderId, c.orderId);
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
        LookupCase{"NotInAShortHistoryReadToItsEmptyPage", 2, 7, 0, QStringLiteral("Z_S_9_1"), Status::notSaved, {},
                   {1, 2, 3}},
        LookupCase{"NotInAnEmptyHistory", 1, 0, 0, QStringLiteral("Z_S_9_1"), Status::notSaved, {}, {1}},
        LookupCase{"BehindAHundredAndMoreLaterBills", 9, 20, 0, QStringLiteral("Z_S_7_1"), Status::saved,
                   QStringLiteral("202612701"), {1, 2, 3, 4, 5, 6, 7}},
        LookupCase{"NotInALongHistoryReadToItsEnd", 9, 3, 0, QStringLiteral("Z_S_9_5"), Status::notSaved, {},
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // A back end that pages by ten: a page shorter than ours is no end of its history.
        LookupCase{"BehindPagesOfTen", 6, 10, 0, QStringLiteral("Z_S_4_7"), Status::saved,
                   QStringLiteral("202612407"), {1, 2, 3, 4}, 10},
        LookupCase{"NotInPagesOfTenReadToTheEmptyPage", 3, 4, 0, QStringLiteral("Z_S_9_7"), Status::notSaved, {},
                   {1, 2, 3, 4}, 10},
        LookupCase{"HistoryUnreadable", 3, 20, 2, QStringLiteral("Z_S_3_1"), Status::unknown, {}, {1, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

// The cart billed anew while its first save was on its way, both booked: the look-up reads on
// past the first found, for back to when they were sent, and finds each; the last sent is the bill
// found. A page that fails after one was found leaves that one known.
TEST(PendingBillLookup, FindsEveryOrderOfTheCartBookedAndTheLastSentIsTheBill)
{
    PendingBill::Entry first{QStringLiteral("Z_S_3_4"), QString()};
    first.sentAt = QStringLiteral("16-12-2026 11:00");
    PendingBill::Entry later{QStringLiteral("Z_S_1_2"), QString()};
    later.sentAt = QStringLiteral("16-12-2026 11:05");
    for (const int failAt : {0, 2}) {
        SCOPED_TRACE(failAt);
        History history{3, 20, failAt};
        const PendingBill::Lookup found = runTask(PendingBill::lookUp({first, later}, history.reader()));
        EXPECT_EQ(found.status, PendingBill::Lookup::Status::saved);
        EXPECT_EQ(found.orderId, later.orderId);
        EXPECT_EQ(found.invoice, QStringLiteral("202612102"));
        ASSERT_TRUE(found.entry);
        EXPECT_EQ(found.entry->orderId, later.orderId);
        if (failAt) {
            EXPECT_TRUE(found.alsoBooked.empty());
            EXPECT_EQ(history.asked, (std::vector<int>{1, 2}));
            continue;
        }
        ASSERT_EQ(found.alsoBooked.size(), 1u);
        EXPECT_EQ(found.alsoBooked[0].orderId, first.orderId);
        EXPECT_EQ(found.alsoBooked[0].invoice, QStringLiteral("202612304"));
        EXPECT_EQ(history.asked, (std::vector<int>{1, 2, 3}));
    }
}

// A stamped bill is looked for back to the time it was sent (less a day for the clocks), and no
// further: the pages run newest first, six hours of bills each.
TEST(PendingBillLookupByTime, ReadsBackToWhenTheBillWasSentThenStops)
{
    struct Case
    {
        const char *name;
        QString rowTimeFormat;
        PendingBill::Lookup::Status status;
        std::vector<int> asked;
    };
    const std::vector<Case> cases{
        // 16-12 12:00, 06:00, 00:00, 15-12 18:00, 12:00, 06:00: the sixth page is all before
        // 15-12 11:00.
        {"StopsPastTheDayBeforeTheBill", QStringLiteral("yyyy-MM-dd HH:mm:ss"), Status::notSaved, {1, 2, 3, 4, 5, 6}},
        {"ReadsTheBackEndsOtherTimeForm", QStringLiteral("dd-MM-yyyy HH:mm"), Status::notSaved, {1, 2, 3, 4, 5, 6}},
        // Times that do not read tell nothing: the whole history is read, to its empty page.
        {"TimesThatDoNotReadReadOnToTheEnd", QStringLiteral("HH.mm d/M"), Status::notSaved,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    const QDateTime newest(QDate(2026, 12, 16), QTime(12, 0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> asked;
        PendingBill::PageReader read = [&](int page) -> QCoro::Task<std::vector<OrderHistoryModel::History>> {
            asked.push_back(page);
            std::vector<OrderHistoryModel::History> rows;
            if (page > 12)
                co_return rows;
            for (int n = 0; n < OrderHistory::pageSize; ++n) {
                OrderHistoryModel::History h = bill(QStringLiteral("Z_S_%1_%2").arg(page).arg(n), QStringLiteral("9"));
                const QDateTime at = newest.addSecs(-6 * 3600LL * (page - 1) - n);
                h.order->time = Json::Value(nlohmann::ordered_json(at.toString(c.rowTimeFormat).toStdString()));
                rows.push_back(h);
            }
            co_return rows;
        };
        PendingBill::Entry kept{QStringLiteral("Z_S_LOST"), QString()};
        kept.sentAt = QStringLiteral("16-12-2026 11:00");
        const PendingBill::Lookup found = runTask(PendingBill::lookUp({kept}, read));
        EXPECT_EQ(found.status, c.status);
        EXPECT_EQ(asked, c.asked);
    }
}

// Without a stamp nor a readable time the look-up cannot tell where to stop: past its bound it
// answers that nothing is known, never that the bill was not saved.
TEST(PendingBillLookupByTime, AnEndlessHistoryWithoutTimesIsNotKnowledge)
{
    int pages = 0;
    PendingBill::PageReader read = [&](int page) -> QCoro::Task<std::vector<OrderHistoryModel::History>> {
        ++pages;
        std::vector<OrderHistoryModel::History> rows;
        for (int n = 0; n < OrderHistory::pageSize; ++n)
            rows.push_back(bill(QStringLiteral("Z_S_%1_%2").arg(page).arg(n), QStringLiteral("9")));
        co_return rows;
    };
    const PendingBill::Lookup found =
        runTask(PendingBill::lookUp({PendingBill::Entry{QStringLiteral("Z_S_LOST"), QString()}}, read));
    EXPECT_EQ(found.status, PendingBill::Lookup::Status::unknown);
    EXPECT_EQ(pages, PendingBill::pagesWithoutTimes);
}

// The history lists orders of every kind: a row of the order counts as its bill only when it
// shows a saved one.
TEST(PendingBillLookupRow, OnlyARowShowingASavedBillIsTheBill)
{
    struct Case
    {
        const char *name;
        std::optional<std::string> invoice;
        std::optional<std::string> status;
        bool saved;
    };
    const std::vector<Case> cases{
        {"InvoiceNumber", "202612005", std::nullopt, true},
        {"StatusPurchased", std::nullopt, "purchased", true},
        {"StatusReturned", std::nullopt, "returned", true},
        {"NoInvoiceNoStatus", std::nullopt, std::nullopt, false},
        {"InvoiceTextNull", "null", std::nullopt, false},
        {"InvoiceZero", "0", "checkout", false},
        {"InvoiceEmptyStatusCancel", "", "cancel", false},
        {"StatusRegister", std::nullopt, "Register", false},
    };
    const std::vector<ProductTableData> rows{row(QStringLiteral("1"), 2, 110)};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderHistoryModel::History h = bill(QStringLiteral("Z_S_5"), QString());
        h.order->invoice = c.invoice ? Json::Value(nlohmann::ordered_json(*c.invoice)) : Json::Value();
        if (c.status)
            h.order->statusToken = Json::Value(nlohmann::ordered_json(*c.status));
        EXPECT_EQ(PendingBill::showsSavedBill(h), c.saved);

        // The same row on the newest page, among saved bills of other orders.
        PendingBill::PageReader read = [&h](int page) -> QCoro::Task<std::vector<OrderHistoryModel::History>> {
            if (page > 1)
                co_return std::vector<OrderHistoryModel::History>{};
            co_return std::vector{bill(QStringLiteral("Z_S_4"), QStringLiteral("202612004")), h};
        };
        const PendingBill::Lookup found = runTask(PendingBill::lookUp(
            {{QStringLiteral("Z_S_5"), PendingBill::goodsOf(rows)}}, read));
        EXPECT_EQ(found.status, c.saved ? PendingBill::Lookup::Status::saved : PendingBill::Lookup::Status::notSaved);
    }
}
