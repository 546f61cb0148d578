// The damaged-products screen and the catalogue's "Damage" tab, in a root view of their own:
// over a local shop file (the owner's login) or, signed in as an employee, the stand-in.

#include "../counter/counterfixture.h"

#include "catalogue/catalogueui.h"
#include "catalogue/shopproductinfoscreen.h"
#include "counter/cartcells.h"
#include "counter/favoritepageprovider.h"
#include "counter/favoriteproducts.h"
#include "counter/productsearchlist.h"
#include "lostanswer.h"
#include "prn/damagepageprovider.h"
#include "prn/damageproductprovider.h"
#include "prn/damageproductinfoscreen.h"
#include "prn/damageproductscreen.h"
#include "catalogue/shopproductsearchscreen.h"
#include "scanning/counterlookup.h"
#include "scanning/pacedsearch.h"
#include "shell/navigator.h"
#include "shell/snackbar.h"
#include "shell/windowfit.h"
#include "shell/zandrelapp.h"
#include "standinstore.h"
#include "timedkeys.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>

#include <chrono>

namespace {
class DamageScreenTest : public CounterTest
{
protected:
    DamageScreenTest()
    {
        app.registry().get<BillingPageProvider>().setCartStore(&carts);
        app.resize(WindowFit::smallestClient);
        app.show();
        app.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&app));
        // The screens under test open above a first one, as from the cart chooser.
        app.navigator().push(new QWidget);
    }

    DamageProductScreen *open()
    {
        auto *screen = qobject_cast<DamageProductScreen *>(app.navigator().pushNamed(QStringLiteral("/damage_products_screen")));
        settle();
        return screen;
    }

    static void settle()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }

    QString snack() const
    {
        SnackBar *bar = SnackBar::current(app.window());
        return bar ? bar->text() : QString();
    }

    /// Types a search and picks the first card of the answer.
    void pick(DamageProductScreen *screen, const QString &search)
    {
        screen->searchField()->setText(search);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->pickList()->cards() != nullptr; }));
        QTest::mouseClick(screen->pickList()->cards()->card(0), Qt::LeftButton);
        settle();
    }

    static void type(QLineEdit *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        field->clear();
        QTest::keyClicks(field, text);
    }

    static QStringList chosen()
    {
        QStringList names;
        for (const auto &p : DamageProductScreen::damageProductList)
            names << p.productName;
        return names;
    }

    double stock(const QString &id)
    {
        return shopFile().scalar("SELECT quantity FROM product WHERE productCatelogId = ?", {id.toLongLong()}).toDouble();
    }

    void setStock(const QString &id, double quantity)
    {
        shopFile().execute("UPDATE product SET quantity = ? WHERE productCatelogId = ?", {quantity, id.toLongLong()});
    }

    /// Opens the screen, picks the rice with a damaged quantity of 4 and presses SAVE; `rice` is
    /// its catalogue id.
    void saveRice(DamageProductScreen *&screen, QString &rice)
    {
        screen = open();
        ASSERT_NE(screen, nullptr);
        pick(screen, QStringLiteral("Basmati"));
        rice = DamageProductScreen::damageProductList.front().productCatelogId;
        type(screen->quantityField(rice), QStringLiteral("4"));
        Async::startGuarded(screen->save());
    }

    /// Signs in as an employee of the stand-in's demo shop (server mode).
    static void signInEmployee()
    {
        LoginResponse session = ShopSession::restore();
        session.shopId = QStringLiteral("501");
        session.staffId = QStringLiteral("12");
        ShopSession::store(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    }

    static inline const QByteArray bookingPath = "/api/DamagedProduct/damageProductInfo";

    /// The stand-in's demo shop, signed in as an employee, its calls through a front that
    /// carries out the next damage booking and loses its answer.
    struct LostBookingShop
    {
        LostBookingShop()
        {
            lost.loseTheNextAnswer(bookingPath, true);
            signInEmployee();
            lost.serveAsBackEnd();
        }
        LocalStandin standin;
        LostAnswerFront lost{standin};
    };

    ZandrelApp app{ZandrelApp::FirstRoute::Skip};
};
}

TEST_F(DamageScreenTest, EveryChosenProductIsBookedWithItsOwnQuantity)
{
    const QString atta = addProduct(QStringLiteral("Atta 5kg"), QStringLiteral("8900000000101"), 250, 240);
    const QString sugar = addProduct(QStringLiteral("Loose sugar"), QStringLiteral("8900000000102"), 48, 45);
    setStock(atta, 10);
    setStock(sugar, 5);
    // A row left in the scratch cart by an earlier visit goes when the screen opens.
    ProductTableData left;
    left.productName = QStringLiteral("Broken jar");
    left.catelogId = QStringLiteral("99");
    left.cartNo = DamageProductScreen::cartNumber;
    carts.insertProductEntries(left);

    DamageProductScreen *screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(carts.getAllCartProduct(DamageProductScreen::cartNumber).empty());
    runTask(screen->save());
    EXPECT_EQ(snack(), QStringLiteral("Favarite products list shod not empty"));

    pick(screen, QStringLiteral("Att"));
    pick(screen, QStringLiteral("sug"));
    EXPECT_EQ(chosen(), (QStringList{"Atta 5kg", "Loose sugar"}));
    EXPECT_FALSE(screen->showsPickList());
    EXPECT_TRUE(screen->searchField()->text().isEmpty());
    EXPECT_EQ(screen->quantityField(atta)->placeholderText(), QStringLiteral("1.0"));

    type(screen->quantityField(atta), QStringLiteral("3"));
    for (const char *bad : {"abc", "0"}) {
        type(screen->quantityField(sugar), QString::fromLatin1(bad));
        runTask(screen->save());
        EXPECT_EQ(snack(), QStringLiteral("Enter a valid quantity for Loose sugar")) << bad;
        EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM damageProduct").toInt(), 0) << bad;
    }
    type(screen->quantityField(sugar), QStringLiteral("0.5"));
    Async::startGuarded(screen->save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(app.window()).contains(QStringLiteral("Damage Product update")); }));
    EXPECT_EQ(dialogTexts(app.window()), QStringLiteral("Damage Product update|Your update has been saved"));
    EXPECT_DOUBLE_EQ(stock(atta), 7);
    EXPECT_DOUBLE_EQ(stock(sugar), 4.5);
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM damageProduct WHERE empid = 1").toInt(), 2);
    EXPECT_TRUE(chosen().isEmpty());
    EXPECT_TRUE(carts.getAllCartProduct(DamageProductScreen::cartNumber).empty());
    tapInDialog(app.window(), QStringLiteral("Done"));
    settle();
    EXPECT_NE(app.navigator().top(), screen);
}

TEST_F(DamageScreenTest, AChosenProductIsNotChosenTwiceAndDeleteTakesOnlyItsOwn)
{
    const QString tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8900000000011"), 50, 46);
    addProduct(QStringLiteral("Rusk"), QStringLiteral("8900000000012"), 22, 20);
    DamageProductScreen *screen = open();
    ASSERT_NE(screen, nullptr);
    // A scanner types fast and ends with Enter.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    TimedKeys::type(nullptr, QStringLiteral("8900000000011"), std::chrono::milliseconds(20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen().size() == 1; }));
    pick(screen, QStringLiteral("rus"));
    EXPECT_EQ(chosen(), (QStringList{"Tea", "Rusk"}));

    pick(screen, QStringLiteral("tea"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(app.window()) != nullptr; }));
    EXPECT_EQ(dialogTexts(app.window()), QStringLiteral("Product exist|Product already added in Favorite list"));
    tapInDialog(app.window(), QStringLiteral("Done"));
    EXPECT_EQ(chosen().size(), 2);

    type(screen->quantityField(tea), QStringLiteral("2"));
    screen->deleteProduct(tea);
    settle();
    EXPECT_EQ(chosen(), QStringList{"Rusk"});
    EXPECT_EQ(carts.getAllCartProduct(DamageProductScreen::cartNumber).size(), 1u);
    EXPECT_EQ(screen->quantityField(tea), nullptr);

    app.navigator().pop();
    settle();
    EXPECT_TRUE(chosen().isEmpty());
}

// A code that only a product taken off sale holds is told as that product's, inactive; it is
// not chosen, and a code no product holds still chooses nothing without a word.
TEST_F(DamageScreenTest, AScannedCodeOfAnInactiveProductSaysItIsInactive)
{
    const QString jaggery = addProduct(QStringLiteral("Jaggery 1kg"), QStringLiteral("8901000000200"), 70, 65);
    shopFile().execute("UPDATE product SET IsActive = 'N' WHERE productCatelogId = ?", {jaggery});
    DamageProductScreen *screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    TimedKeys::type(nullptr, QStringLiteral("8901000000200"), std::chrono::milliseconds(20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), ShopProductSearchScreen::inactiveText.arg(QStringLiteral("Jaggery 1kg"),
                                                                 QStringLiteral("8901000000200")));
    EXPECT_TRUE(chosen().isEmpty());
}

TEST_F(DamageScreenTest, OnTheBackEndBookedProductsLeaveTheListAndTheRestStays)
{
    LocalStandin standin;
    signInEmployee();
    DamageProductScreen *screen = open();
    ASSERT_NE(screen, nullptr);
    pick(screen, QStringLiteral("Basmati"));
    ASSERT_EQ(chosen().size(), 1);
    // A product the back end does not know: it refuses the second booking.
    BillingPage::Products unknown = DamageProductScreen::damageProductList.front();
    unknown.productCatelogId = QStringLiteral("999");
    unknown.productName = QStringLiteral("Gone");
    screen->pickProduct(unknown);
    type(screen->quantityField(DamageProductScreen::damageProductList.front().productCatelogId), QStringLiteral("4"));

    Async::startGuarded(screen->save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(app.window()).contains(QStringLiteral("Try agian!")); }));
    EXPECT_EQ(chosen(), QStringList{"Gone"});
    std::vector<nlohmann::ordered_json> bodies;
    for (const auto &r : standin->received())
        if (r.path == u"/api/DamagedProduct/damageProductInfo")
            bodies.push_back(nlohmann::ordered_json::parse(r.body.toStdString()));
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0]["info"]["quantity"], "4");
    EXPECT_EQ(bodies[0]["info"]["empId"], "12");
    EXPECT_EQ(bodies[1]["info"]["quantity"], "1"); // an empty cell books one
    const auto rows = standin->store().db().query("SELECT quantity FROM product WHERE barcode = '8901000000019'");
    EXPECT_DOUBLE_EQ(rows[0].at(QStringLiteral("quantity"))->toDouble(), 36);
}

// A booking whose answer was lost may be booked: it leaves the list, and the product picked
// again, also after a restart, is not booked again before the user, told to look at its stock,
// says so. Cancelled, nothing is sent.
TEST_F(DamageScreenTest, ABookingWhoseAnswerWasLostIsSentAgainOnlyAfterAsking)
{
    const QByteArray &path = bookingPath;
    LostBookingShop shop;
    const ScriptedServer &front = shop.lost.front;
    LocalStandin &standin = shop.standin;

    DamageProductScreen *screen = nullptr;
    QString rice;
    ASSERT_NO_FATAL_FAILURE(saveRice(screen, rice));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(app.window()).contains(QStringLiteral("No reply from the server")); }));
    EXPECT_TRUE(dialogTexts(app.window()).contains(QStringLiteral("look at its stock"))) << dialogTexts(app.window()).toStdString();
    EXPECT_TRUE(chosen().isEmpty());
    OverlayDialog::closeTop(app.window(), 0);
    app.navigator().pop();
    settle();
    Preferences::reset();

    const auto saveAndAnswer = [&](const QString &answer) {
        screen = open();
        ASSERT_NE(screen, nullptr);
        pick(screen, QStringLiteral("Basmati"));
        Async::startGuarded(screen->save());
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(app.window()).contains(QStringLiteral("Saved already?")); }));
        EXPECT_TRUE(dialogTexts(app.window()).contains(QStringLiteral("the product's stock"))) << dialogTexts(app.window()).toStdString();
        tapInDialog(app.window(), answer);
        settle();
    };
    saveAndAnswer(QStringLiteral("Cancel"));
    EXPECT_EQ(front.requestsTo(path).size(), 1);
    EXPECT_EQ(chosen(), QStringList{"Basmati Rice 1kg"});
    EXPECT_DOUBLE_EQ(standin->store().db().query("SELECT quantity FROM product WHERE productCatelogId = ?", {rice})[0]
                         .at(QStringLiteral("quantity"))->toDouble(),
                     36);
    app.navigator().pop();
    settle();

    saveAndAnswer(QStringLiteral("Send again"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(app.window()).contains(QStringLiteral("Your update has been saved")); }));
    EXPECT_EQ(front.requestsTo(path).size(), 2);
    tapInDialog(app.window(), QStringLiteral("Done"));
    settle();

    // Booked for sure now: the next booking of the product goes without asking.
    screen = open();
    ASSERT_NE(screen, nullptr);
    pick(screen, QStringLiteral("Basmati"));
    Async::startGuarded(screen->save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return front.requestsTo(path).size() == 3; }));
    EXPECT_FALSE(dialogTexts(app.window()).contains(QStringLiteral("Saved already?")));
}

// Two products on the list, the answer of the first lost: the turn stops there, the words name
// the second as not sent, it stays on the list, and SAVE books it alone without asking.
TEST_F(DamageScreenTest, ProductsLeftUnsentAfterALostAnswerAreNamedAndSavedNext)
{
    const QByteArray &path = bookingPath;
    LostBookingShop shop;
    const ScriptedServer &front = shop.lost.front;

    DamageProductScreen *screen = open();
    ASSERT_NE(screen, nullptr);
    pick(screen, QStringLiteral("Basmati"));
    pick(screen, QStringLiteral("Toor"));
    ASSERT_EQ(chosen(), QStringList({"Basmati Rice 1kg", "Toor Dal 1kg"}));
    const QString toor = DamageProductScreen::damageProductList.back().productCatelogId;
    Async::startGuarded(screen->save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(app.window()).contains(QStringLiteral("No reply from the server")); }));
    const QString words = dialogTexts(app.window());
    EXPECT_TRUE(words.contains(QStringLiteral("the damage of Basmati Rice 1kg was booked"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Not sent, as sending stopped there: Toor Dal 1kg. They stay on the "
                                              "list: SAVE sends them.")))
        << words.toStdString();
    EXPECT_EQ(front.requestsTo(path).size(), 1);
    EXPECT_EQ(chosen(), QStringList{"Toor Dal 1kg"});
    OverlayDialog::closeTop(app.window(), 0);
    settle();

    Async::startGuarded(screen->save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(app.window()).contains(QStringLiteral("Your update has been saved")); }));
    ASSERT_EQ(front.requestsTo(path).size(), 2);
    const auto body = nlohmann::ordered_json::parse(front.requestsTo(path)[1].body.toStdString());
    EXPECT_EQ(QString::fromStdString(body["info"]["productCatalogId"].get<std::string>()), toor);
    tapInDialog(app.window(), QStringLiteral("Done"));
    settle();
}

// A booking cut short by a kill while its answer was held: it was kept before it went out, so
// after the restart the product picked again is asked about, and Cancel sends nothing.
TEST_F(DamageScreenTest, ABookingCutShortByAKillIsAskedAboutAfterTheRestart)
{
    const QByteArray path = "/api/DamagedProduct/damageProductInfo";
    LocalStandin standin;
    LostAnswerFront lost(standin);
    lost.loseTheNextAnswer(path, true);
    signInEmployee();
    lost.serveAsBackEnd();
    ApiClient::setWriteTimeout(std::chrono::minutes(5));

    DamageProductScreen *screen = nullptr;
    QString rice;
    ASSERT_NO_FATAL_FAILURE(saveRice(screen, rice));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.front.requestsTo(path).size() == 1; }));
    QTest::qWait(100);
    // The kill: nothing of the running booking goes on, and the restart reads the preferences
    // from their file.
    app.navigator().pop();
    settle();
    Preferences::reset();
    ApiClient::setWriteTimeout(std::chrono::milliseconds(400));

    screen = open();
    ASSERT_NE(screen, nullptr);
    pick(screen, QStringLiteral("Basmati"));
    Async::startGuarded(screen->save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(app.window()).contains(QStringLiteral("Saved already?")); }));
    tapInDialog(app.window(), QStringLiteral("Cancel"));
    settle();
    EXPECT_EQ(lost.front.requestsTo(path).size(), 1);
    EXPECT_DOUBLE_EQ(standin->store().db().query("SELECT quantity FROM product WHERE productCatelogId = ?", {rice})[0]
                         .at(QStringLiteral("quantity"))->toDouble(),
                     36);
    lost.front.dropHeld();
    QTest::qWait(200);
}

TEST_F(DamageScreenTest, TheDamageTabPagesByTwentyAndMovesOnOnlyAfterRowsArrived)
{
    const QString jam = addProduct(QStringLiteral("Mixed Fruit Jam"), QStringLiteral("8900000000013"), 1234567.5, 0);
    for (int i = 0; i < 45; ++i)
        shopFile().insert("INSERT INTO damageProduct (productCatalogId, quantity, shopId) VALUES (?, ?, 12)",
                          {jam.toLongLong(), i + 1});
    app.resize(1024, 768);
    auto *info = qobject_cast<ShopProductInfoScreen *>(app.navigator().pushNamed(QStringLiteral("/product_info_screen")));
    ASSERT_NE(info, nullptr);
    info->tabs()->setCurrentIndex(4);
    settle();
    auto *tab = info->tabs()->currentWidget()->findChild<DamageProductInfoScreen *>();
    ASSERT_NE(tab, nullptr);
    // Twenty rows fit a 1024 x 768 window, so the second page follows at once; forty do not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->table()->rowCount() == 40; }));
    settle();
    EXPECT_EQ(tab->page(), 2);
    EXPECT_EQ(tab->table()->rowCount(), 40);
    EXPECT_EQ(tab->table()->textAt(0, 0), QStringLiteral("Mixed Fruit Jam"));
    EXPECT_EQ(tab->table()->textAt(0, 1), QStringLiteral("None"));
    EXPECT_EQ(tab->table()->textAt(1, 2), QStringLiteral("2"));
    EXPECT_EQ(tab->table()->textAt(0, 3), QStringLiteral("12,34,567.50"));
    EXPECT_EQ(tab->table()->textAt(0, 4), QStringLiteral(".00"));
    EXPECT_EQ(tab->table()->textAt(0, 7), QStringLiteral("GRN"));

    QScrollBar *bar = tab->table()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->table()->rowCount() == 45; }));
    EXPECT_EQ(tab->page(), 3);
    // An empty page keeps the number, so the next arrival at the end asks for page 4 again.
    runTask(tab->callNetworkForAllProduct(4));
    EXPECT_EQ(tab->page(), 3);
    EXPECT_EQ(tab->table()->rowCount(), 45);
}

TEST_F(DamageScreenTest, OnTheBackEndAFailedPageIsAskedForAgain)
{
    LocalStandin standin;
    signInEmployee();
    standin->forceReply(QStringLiteral("/api/shop/fetch_products_by_shop"), 500, "{}");
    DamageProductInfoScreen tab(app.registry().get<DamageProductProvider>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab.isLoading(); }));
    EXPECT_EQ(tab.page(), 0);
    EXPECT_THROW(runTask(tab.callNetworkForAllProduct(1)), PosError);
    EXPECT_EQ(tab.page(), 0);
    standin->clearForced();
    const QString basmati = *standin->store().db().query(
        "SELECT productCatelogId FROM product WHERE barcode = '8901000000019'")[0].at(QStringLiteral("productCatelogId"));
    standin->store().db().exec("INSERT INTO damage_entry (productCatelogId, shopId, quantity) VALUES (?, '501', '2')",
                               {basmati});
    tab.loadNextPage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.table()->rowCount() == 1; }));
    EXPECT_EQ(tab.page(), 1);
    EXPECT_EQ(tab.table()->textAt(0, 2), QStringLiteral("2"));
}

TEST_F(DamageScreenTest, PriceCellsOfTheListShowTheirWholeFigure)
{
    // A pack of 500 Gram puts the longest unit after the price: "120.0 /500.0 Gram".
    const QString dal = addProduct(QStringLiteral("Toor Dal"), QStringLiteral("8900000000301"), 120, 120, 500);
    const QString oil = addProduct(QStringLiteral("Groundnut Oil"), QStringLiteral("8900000000302"), 1234.5, 1199.75);
    shopFile().execute("UPDATE product SET openStock = 'Y', MeasureUnit = 'GM' WHERE productCatelogId = ?",
                       {dal.toLongLong()});
    shopFile().execute("UPDATE product SET openStock = 'Y', MeasureUnit = 'K' WHERE productCatelogId = ?",
                       {oil.toLongLong()});
    for (const QSize size : {QSize(1024, 768), WindowFit::smallestClient}) {
        SCOPED_TRACE(size.width());
        app.resize(size);
        DamageProductScreen *screen = open();
        ASSERT_NE(screen, nullptr);
        for (const QString &name : {QStringLiteral("Toor"), QStringLiteral("Groundnut")})
            pick(screen, name);
        int cells = 0;
        for (CartCell *cell : screen->findChildren<CartCell *>()) {
            if (!cell->isVisible())
                continue;
            ++cells;
            for (QLabel *label : cell->findChildren<QLabel *>()) {
                if (label->isVisible()) {
                    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                        << label->text().toStdString();
                }
            }
            EXPECT_TRUE(cell->rect().contains(cell->childrenRect())) << cell->valueText().toStdString();
        }
        EXPECT_EQ(cells, 4);
        app.navigator().pop();
        settle();
        DamageProductScreen::damageProductList.clear();
    }
}

TEST_F(DamageScreenTest, AtTheSmallestScreenALongListScrollsAndSaveStaysInView)
{
    for (int i = 0; i < 15; ++i)
        addProduct(QStringLiteral("Premium Long Grain Basmati Rice Extra Aged Family Pack %1").arg(i),
                   QStringLiteral("89000000002%1").arg(i, 2, 10, QLatin1Char('0')), 1234567.5, 1234500);
    DamageProductScreen *screen = open();
    ASSERT_NE(screen, nullptr);
    const auto found = runTask(CounterLookup::search(screen, QString(), QStringLiteral("Basmati")));
    ASSERT_EQ(found.size(), 15u);
    for (const auto &product : found)
        screen->pickProduct(product);
    settle();
    QPushButton *save = screen->saveButton();
    ASSERT_TRUE(save->isVisible());
    EXPECT_TRUE(app.window()->rect().contains(QRect(save->mapTo(app.window(), QPoint(0, 0)), save->size())));
    // Prices keep their whole figure.
    for (CartCell *price : screen->findChildren<CartCell *>()) {
        if (price->isVisible()) {
            EXPECT_GE(price->width(), price->minimumSizeHint().width()) << price->valueText().toStdString();
        }
    }
}

namespace {
enum class ScratchScreen { Damage, Favourites };

struct ScratchPaceCase
{
    const char *name;
    ScratchScreen screen;
    int gapMs;
    bool scan; ///< a code ending in Enter; otherwise a name a person types and stops
};

class ScratchPaceTest : public DamageScreenTest, public testing::WithParamInterface<ScratchPaceCase>
{
};
}

// A code scanned into the search field of a scratch list (damaged products, favourites) goes
// in as a scan, not as a search for its first digits; a person's typing is searched.
TEST_P(ScratchPaceTest, OnlyWhatAPersonTypesIsSearched)
{
    const auto &c = GetParam();
    addProduct(QStringLiteral("Tea"), QStringLiteral("8900000000011"), 50, 46);
    addProduct(QStringLiteral("Rusk"), QStringLiteral("8900000000012"), 22, 20);
    auto &billing = app.registry().get<BillingPageProvider>();
    // The wedge's clock stands still unless moved: the screen waits on no real time.
    QWidget *screen = nullptr;
    QLineEdit *search = nullptr;
    std::function<bool()> showsPickList;
    int cartNumber = 0;
    FavoritePageProvider favourites;
    if (c.screen == ScratchScreen::Damage) {
        auto *damage = new DamageProductScreen(billing, app.registry().get<DamagePageProvider>(), nullptr, clock.reader());
        screen = damage;
        search = damage->searchField();
        showsPickList = [damage] { return damage->showsPickList(); };
        cartNumber = DamageProductScreen::cartNumber;
    } else {
        auto *favourite = new FavoriteProducts(billing, favourites, nullptr, clock.reader());
        screen = favourite;
        search = favourite->searchField();
        showsPickList = [favourite] { return favourite->showsPickList(); };
        cartNumber = FavoriteProducts::cartNumber;
    }
    app.navigator().push(screen, RouteSettings{QStringLiteral("/scratch"), {}});
    settle();
    clock.advance(std::chrono::seconds(1));
    search->setFocus();
    const auto names = [&] {
        QStringList listed;
        for (const auto &line : carts.getAllCartProduct(cartNumber))
            listed << line.productName;
        return listed;
    };
    bool pickListShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { pickListShown = pickListShown || showsPickList(); });
    watch.start(5);
    const std::chrono::milliseconds gap(c.gapMs);
    if (c.scan) {
        const QString code = QStringLiteral("8900000000011");
        // A lookup answers in far less than a scanner's gap: let a search for the first five
        // digits, if one started, answer before the sixth key.
        TimedKeys::type(search, code.left(5), gap, false);
        QTest::qWait(300);
        TimedKeys::typeOn(search, code.mid(5), gap);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !names().isEmpty(); }, 5000));
        QTest::qWait(3 * int(PacedSearch::settleTime.count()));
        EXPECT_EQ(names(), QStringList{"Tea"});
        EXPECT_FALSE(pickListShown);
        EXPECT_EQ(search->text(), QString());
    } else {
        TimedKeys::type(search, QStringLiteral("rusk"), gap, false);
        // The person stops typing.
        clock.advance(PacedSearch::settleTime);
        ASSERT_TRUE(QTest::qWaitFor([&] { return showsPickList(); }, 5000));
        EXPECT_EQ(search->text(), QStringLiteral("rusk"));
        EXPECT_TRUE(names().isEmpty());
    }
    // The screen uses the favourites of this test: it goes before they do.
    QPointer<QWidget> alive(screen);
    app.navigator().pop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScratchPaceTest,
                         testing::Values(ScratchPaceCase{"damageScanner40", ScratchScreen::Damage, 40, true},
                                         ScratchPaceCase{"damagePerson200", ScratchScreen::Damage, 200, false},
                                         ScratchPaceCase{"favouritesScanner40", ScratchScreen::Favourites, 40, true},
                                         ScratchPaceCase{"favouritesPerson200", ScratchScreen::Favourites, 200, false}),
                         [](const auto &info) { return std::string(info.param.name); });
