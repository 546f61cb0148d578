/*
 * Tests the favourites screen by scanning, searching, reordering and saving, with the results read
 * from the cart store and the shop's database. The screen keeps its list as the lines of a cart of
 * its own, so a test can see the list through the store without reading widgets. Tests that need
 * products or favourites at the start store them first and then open the screen. Loading, scanning
 * and searching finish later, so their results are waited for before the next step.
 */
#include "counter/favoriteproducts.h"

#include "counterfixture.h"

#include "counter/favoritepageprovider.h"
#include "counter/productsearchlist.h"
#include "json/record.h"
#include "shell/snackbar.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// The screen is built by open() and not in SetUp, so that a test can put favourites in the
// database before they are loaded.
class FavouritesTest : public CounterTest
{
protected:
    void open()
    {
        screen = std::make_unique<FavoriteProducts>(provider, favourites, nullptr, clock.reader());
        showActive(*screen);
    }

    // Types into whatever has the focus, so it relies on the screen having put the focus where it
    // takes scans. Return ends the code, and the focus is asked for again because typing may have
    // moved it.
    void scan(const QString &code)
    {
        QTest::keyClicks(QApplication::focusWidget(), code);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // Gives the product names in the order of the store, which stands for the order of the list on
    // the screen.
    QStringList listed()
    {
        QStringList ids;
        for (const auto &line : carts.getAllCartProduct(FavoriteProducts::cartNumber))
            ids << line.productName;
        return ids;
    }

    // The id comes as text and is bound as a number; toLongLong() would turn text that is not a
    // number into 0.
    void storeFavourite(const QString &id, int rank)
    {
        shopFile().insert("INSERT INTO favouriteProduct (productCatelogId, rank, shopId) VALUES (?, ?, 12)",
                          {id.toLongLong(), rank});
    }

    // Declared before the screen and so destroyed after it, as members go in reverse order and the
    // screen works with this provider.
    FavoritePageProvider favourites;
    std::unique_ptr<FavoriteProducts> screen;
};
}

TEST_F(FavouritesTest, LoadsTheStoredFavouritesIntoACartOfItsOwn)
{
    const QString tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8900000000011"), 50, 46);
    const QString rusk = addProduct(QStringLiteral("Rusk"), QStringLiteral("8900000000012"), 22, 20);
    // The ranks run against the order in which the products were added, so the list cannot simply
    // follow the catalogue: rusk with 2 comes before tea with 3.
    storeFavourite(rusk, 2);
    storeFavourite(tea, 3);
    // What the damaged-products screen keeps in its scratch cart stays untouched.
    ProductTableData damaged;
    damaged.productName = QStringLiteral("Broken jar");
    damaged.catelogId = QStringLiteral("99");
    damaged.cartNo = -1;
    carts.insertProductEntries(damaged);

    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed().size() == 2; }));
    EXPECT_EQ(listed(), (QStringList{"Rusk", "Tea"}));
    // Loading has neither cleared cart -1 nor added to it.
    EXPECT_EQ(carts.getAllCartProduct(-1).size(), 1u);
    EXPECT_NE(FavoriteProducts::cartNumber, -1);
}

TEST_F(FavouritesTest, ScanAddsANewProductAndRefusesAListedOne)
{
    addProduct(QStringLiteral("Tea"), QStringLiteral("8900000000011"), 50, 46);
    open();
    scan(QStringLiteral("8900000000011"));
    // The first product must be listed before it is scanned again, or there would be no duplicate
    // to refuse.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed().size() == 1; }));
    scan(QStringLiteral("8900000000011"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(screen.get()) != nullptr; }));
    // Title and message are joined with "|", so one comparison covers both.
    EXPECT_EQ(dialogTexts(screen.get()).toStdString(),
              "Product exist|Product already added in Favorite list");
    EXPECT_EQ(listed().size(), 1u);
}

TEST_F(FavouritesTest, SearchFillsThePickListAndAPickAddsIt)
{
    addProduct(QStringLiteral("Rice Bran Oil"), QStringLiteral("8900000000021"), 180, 170);
    open();
    // Digits alone open no pick list, whereas "ric" opens it and finds "Rice Bran Oil" regardless
    // of case.
    screen->searchField()->setText(QStringLiteral("123"));
    EXPECT_FALSE(screen->showsPickList());
    screen->searchField()->setText(QStringLiteral("ric"));
    EXPECT_TRUE(screen->showsPickList());
    ASSERT_TRUE(QTest::qWaitFor([&] { return favourites.productSearchList().size() == 1; }));
    QTest::mouseClick(screen->pickList()->cards()->card(0), Qt::LeftButton);
    // Read without waiting: the pick has to add the line, close the list and empty the field while
    // the click is being handled.
    EXPECT_EQ(listed(), QStringList{"Rice Bran Oil"});
    EXPECT_FALSE(screen->showsPickList());
    EXPECT_TRUE(screen->searchField()->text().isEmpty());
}

TEST_F(FavouritesTest, SaveStoresTheListInItsOrder)
{
    open();
    // With nothing listed, saving ends in a snack bar message. runTask() carries the save to its
    // end, so the bar can be read straight away.
    runTask(screen->save());
    SnackBar *bar = SnackBar::current(screen.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Favarite products list shod not empty"));

    addProduct(QStringLiteral("Tea"), QStringLiteral("8900000000011"), 50, 46);
    addProduct(QStringLiteral("Rusk"), QStringLiteral("8900000000012"), 22, 20);
    addProduct(QStringLiteral("Jam"), QStringLiteral("8900000000013"), 90, 85);
    for (const char *code : {"8900000000011", "8900000000012", "8900000000013"}) {
        // Taken before each scan, so that every round waits for its own line and the three
        // products are listed in the order scanned.
        const auto before = listed().size();
        scan(QString::fromLatin1(code));
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed().size() == before + 1; }));
    }
    // The second number is the row where the item ends up: Tea, Rusk, Jam becomes Rusk, Jam, Tea.
    screen->favouriteList()->moveRow(0, 2);
    EXPECT_EQ(listed(), (QStringList{"Rusk", "Jam", "Tea"}));

    // Started without waiting for its end, because the dialog it opens is looked for while it is
    // still up.
    Async::startGuarded(screen->save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(screen.get()).contains(QStringLiteral("Favorite Product update")); }));
    const FavoriteProductsResponse stored = runTask(Databasehelper::instance().getCurrentFavouriteProduct());
    ASSERT_TRUE(stored.products.has_value());
    // A stored row without a name becomes an empty string, which fails the comparison instead of
    // throwing.
    QStringList names;
    for (const ProductFav &f : *stored.products)
        names << f.productName.value_or(QString());
    EXPECT_EQ(names, (QStringList{"Rusk", "Jam", "Tea"}));
    // No copy of the list is kept beside the shop's data: the counter's ★ panel reads the data.
    EXPECT_FALSE(Preferences::instance().contains(QStringLiteral("favorite_products")));
}
