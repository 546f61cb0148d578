#include "checkout/checkoutbuilders.h"
#include "checkout/creditrecheck.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {
using Found = CreditRecheck::SettlementSearch::Found;

/// A saved bill of the history: its order and the old credit it settled ("" none).
OrderHistoryModel::History bill(const char *orderId, const char *settled = "")
{
    OrderHistoryModel::History h;
    h.order.emplace();
    h.order->id = Json::Value(nlohmann::ordered_json(orderId));
    if (*settled)
        h.order->past_orderID = Json::Value(nlohmann::ordered_json(settled));
    return h;
}

CheckoutResponse owing(const char *ownOrder, const char *creditOrder)
{
    CheckoutResponse r;
    r.orderId = QString::fromLatin1(ownOrder);
    CreditNote note;
    note.records = std::vector{CheckoutWithregisterModel::Records{20, QStringLiteral("CR"),
                                                                  QString::fromLatin1(creditOrder)}};
    note.count = 1;
    r.creditNote = note;
    return r;
}
}

// The search for another bill that settled the credit a Verify offered: the history newest
// first, until the bill that left the credit.
TEST(CreditRecheck, AnotherSavedBillThatSettledTheCreditIsFoundAndNothingOlderIsRead)
{
    struct Case
    {
        const char *name;
        std::vector<std::vector<OrderHistoryModel::History>> pages;
        Found last;
        const char *settledBy;
    };
    const Case cases[] = {
        {"settled by another till", {{bill("Z_S_9"), bill("Z_S_8", "old")}}, Found::settled, "Z_S_8"},
        {"on a later page", {{bill("Z_S_9")}, {bill("Z_S_7", "old")}}, Found::settled, "Z_S_7"},
        // A bill of this order already booked (a save whose answer was lost) is its own.
        {"its own order", {{bill("Z_S_5", "old"), bill("old")}}, Found::open, ""},
        {"reached the bill that left it", {{bill("Z_S_9"), bill("old"), bill("Z_S_1", "old")}}, Found::open, ""},
        {"the end of the history", {{bill("Z_S_9")}, {}}, Found::open, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CreditRecheck::SettlementSearch search(owing("Z_S_5", "old"), 1);
        ASSERT_TRUE(search.needed());
        Found found = Found::readOn;
        for (const auto &page : c.pages) {
            ASSERT_EQ(found, Found::readOn);
            found = search.read(page);
        }
        EXPECT_EQ(found, c.last);
        EXPECT_EQ(search.settledBy(), QString::fromLatin1(c.settledBy));
    }
    // A bill that settles no old credit, and a return, have nothing to look for.
    CheckoutResponse plain = owing("Z_S_5", "old");
    plain.creditNote.reset();
    EXPECT_FALSE(CreditRecheck::SettlementSearch(plain, 1).needed());
    EXPECT_FALSE(CreditRecheck::SettlementSearch(owing("Z_S_5", "old"), Checkout::returnCart).needed());
}

TEST(CreditRecheck, TheSameCreditIsTheSameOrderFlagAndAmountOrNoneOnBothSides)
{
    const CheckoutWithregisterModel::Records offered{20, QStringLiteral("CR"), QStringLiteral("old")};
    const auto note = [](double amount, const char *flag, const char *order) {
        CreditNote n;
        n.records = std::vector{CheckoutWithregisterModel::Records{amount, QString::fromLatin1(flag),
                                                                   QString::fromLatin1(order)}};
        n.count = 1;
        return n;
    };
    EXPECT_TRUE(CreditRecheck::sameCredit(&offered, note(20, "CR", "old")));
    EXPECT_TRUE(CreditRecheck::sameCredit(nullptr, CreditNote{}));
    EXPECT_FALSE(CreditRecheck::sameCredit(&offered, CreditNote{}));
    EXPECT_FALSE(CreditRecheck::sameCredit(nullptr, note(50, "CR", "new")));
    EXPECT_FALSE(CreditRecheck::sameCredit(&offered, note(50, "CR", "new")));
    EXPECT_FALSE(CreditRecheck::sameCredit(&offered, note(20, "P", "old")));
    EXPECT_FALSE(CreditRecheck::sameCredit(&offered, note(25, "CR", "old")));
}
