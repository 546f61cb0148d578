// Which bill a payment amount was taken for, told by the cart store's own writes: over every
// sequence of three steps (goods added, the last line deleted, a cart emptied, every cart emptied,
// an amount typed on one cart or the other), an amount is booked by a save of a cart only when it
// was typed on that cart after the cart last held no goods.

#include "cartfixtures.h"
#include "checkout/billamounts.h"
#include "temphome.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {
const QString swiggy = QStringLiteral("Swiggy");

struct World
{
    Database &store;
    /// What must hold: the cart and step the amount was typed on, the step each cart was last
    /// left without goods, and the lines each cart holds.
    std::optional<std::pair<int, int>> typed;
    std::map<int, int> emptiedAt;
    std::map<int, int> lines;
    int step = 0;
    int nextId = 0;

    void emptied(int cart) { emptiedAt[cart] = step; }
};

struct Step
{
    const char *name;
    std::function<void(World &)> run;
};

std::vector<Step> steps()
{
    std::vector<Step> all;
    for (const int cart : {1, 2}) {
        const std::string c = std::to_string(cart);
        all.push_back({"add", [cart](World &w) {
                           w.store.insertProductEntries(billingLine(cart, QString::number(++w.nextId), 10));
                           ++w.lines[cart];
                       }});
        all.push_back({"deleteOne", [cart](World &w) {
                           const auto rows = w.store.getAllCartProduct(cart);
                           if (rows.empty())
                               return;
                           w.store.deleteSingleProductInCart(cart, rows.front().catelogId);
                           if (--w.lines[cart] == 0)
                               w.emptied(cart);
                       }});
        all.push_back({"empty", [cart](World &w) {
                           w.store.deleteProductInCart(cart);
                           w.lines[cart] = 0;
                           w.emptied(cart);
                       }});
        all.push_back({"type", [cart](World &w) {
                           BillAmounts::instance().taken(swiggy, cart);
                           w.typed = std::pair{cart, w.step};
                       }});
    }
    all.push_back({"emptyAll", [](World &w) {
                       w.store.clearProductTable();
                       for (const int cart : {1, 2}) {
                           w.lines[cart] = 0;
                           w.emptied(cart);
                       }
                   }});
    return all;
}
} // namespace

TEST(BillAmounts, AnAmountIsForTheBillOfTheCartItWasTypedOnUntilThatCartHoldsNoGoods)
{
    TempHome home;
    Database store;
    const std::vector<Step> all = steps();
    const size_t n = all.size();
    const std::vector<PaymentMath::PaymentField> shown{{QStringLiteral("Cash"), QString()}, {swiggy, QStringLiteral("50")}};
    for (size_t seq = 0; seq < n * n * n; ++seq) {
        store.clearProductTable();
        World w{store};
        std::string trace;
        for (size_t k = 0, rest = seq; k < 3; ++k, rest /= n) {
            ++w.step;
            const Step &s = all[rest % n];
            trace += std::string(s.name) + ' ';
            s.run(w);
            for (const int cart : {1, 2}) {
                const bool expected = w.typed && w.typed->first == cart && w.typed->second > w.emptiedAt[cart];
                ASSERT_EQ(BillAmounts::instance().forThisBill(swiggy, cart), expected) << trace << "cart " << cart;
                // A save of the cart books the amount only then; an empty field is never named.
                EXPECT_EQ(BillAmounts::instance().notForThisBill(cart, shown).size(), expected ? 0u : 1u) << trace;
            }
        }
        // Nothing typed in the sequence: the amount of the sequence before is no bill's.
        if (!w.typed)
            EXPECT_FALSE(BillAmounts::instance().forThisBill(swiggy, 1)) << trace;
    }
    EXPECT_TRUE(BillAmounts::instance().notForThisBill(1, {{QStringLiteral("Cash"), QStringLiteral("0.00")}}).empty());
}

TEST(BillAmounts, TheWordsNameEachAmountNotBooked)
{
    EXPECT_EQ(BillAmountsText::notBooked({{swiggy, QStringLiteral("50")}}),
              QStringLiteral("Swiggy \u20B950.00 was typed for an earlier bill (before this cart was last emptied, "
                             "or on another cart): it is emptied and not booked. Check the payment and save again."));
    EXPECT_TRUE(BillAmountsText::notBooked({{swiggy, QStringLiteral("50")}, {QStringLiteral("Card"), QStringLiteral(".")}})
                    .startsWith(QStringLiteral("Swiggy \u20B950.00, Card \".\" were typed")));
}
