/*
 * Runs SubTotalView over a cart store of its own and checks two outputs side by side: the text it
 * shows and the totals it passes to its callback. The rows differ only in cart, catelogId and
 * amount, so an expected subtotal is the plain sum of the inserted totals.
 */
#include "cartstore/database.h"
#include "shell/subtotalview.h"
#include "shell/theme.h"
#include "temphome.h"

#include <gtest/gtest.h>

namespace {
ProductTableData line(qint64 cartNo, const QString &catelogId, double total)
{
    ProductTableData row;
    row.productName = QStringLiteral("Tea");
    row.shopId = row.barcode = row.categoryId = QStringLiteral("1");
    row.catelogId = catelogId;
    row.weight = QStringLiteral("1");
    row.measureUnit = QStringLiteral("U");
    row.gstPercent = QStringLiteral("5");
    row.isAdded = row.isOffer = row.offerProduct = row.rouge = QStringLiteral("N");
    row.count = 1;
    row.needQuantity = 1;
    row.total = row.price = row.sellingPrice = total;
    row.cartNo = cartNo;
    return row;
}
}

TEST(SubTotalView, ShowsAndHandsOverEveryTotalOfItsCart)
{
    TempHome home;
    Database store;
    std::vector<double> handed;
    SubTotalView view(store, 2, [&](double total) { handed.push_back(total); });
    EXPECT_EQ(view.text(), Theme::INR_SYM + QStringLiteral(" 0.0"));

    store.insertProductEntries(line(2, QStringLiteral("1"), 50));
    EXPECT_EQ(view.text(), Theme::INR_SYM + QStringLiteral(" 50.0"));
    store.insertProductEntries(line(2, QStringLiteral("2"), 70.5));
    EXPECT_EQ(view.text(), Theme::INR_SYM + QStringLiteral(" 120.5"));
    store.insertProductEntries(line(3, QStringLiteral("3"), 9));
    EXPECT_EQ(view.text(), Theme::INR_SYM + QStringLiteral(" 120.5"));

    // Emptying the cart brings the counter's subtotal back to 0 instead of leaving 120.5.
    store.deleteProductInCart(2);
    EXPECT_EQ(view.text(), Theme::INR_SYM + QStringLiteral(" 0.0"));
    // The second 120.5 comes from the row put in cart 3: the view hands its total on after a
    // change elsewhere too. The first 0 dates from its construction.
    EXPECT_EQ(handed, (std::vector<double>{0, 50, 120.5, 120.5, 0}));
}

TEST(SubTotalView, AStoreThatCannotBeReadShowsTheEmptyFormAndHandsNothing)
{
    TempHome home;
    Database store(QStringLiteral("/proc/velno-no-such-folder/cart.sqlite"));
    int handed = 0;
    SubTotalView view(store, 1, [&](double) { ++handed; });
    // Two spaces and a bare 0, unlike the 0.0 of an empty cart, mark a total that could not be
    // read.
    EXPECT_EQ(view.text(), Theme::INR_SYM + QStringLiteral("  0"));
    EXPECT_EQ(handed, 0);
}
