/*
 * Tests the cart chooser, the drawer menu it carries and the way from a tile into the billing
 * screen, by driving the widgets and reading back the provider, the navigator and the cart store.
 * ChooserTest pushes the chooser onto an empty stack; CartOpening adds the checkout and timed keys
 * to it; CartOpeningRoad starts the whole app and lets it reach the chooser by itself. The
 * DrawerMenu tests build the menu without an app. Preferences, static screen members and the
 * extension hooks are shared by the process, so the tests set what they rely on before they open a
 * screen. The printer picker has to be closed before a tile is used.
 */
#include "counter/cartscreen.h"
#include "admin/exportimportscreen.h"

#include "counterfixture.h"
#include "wholeappfixture.h"

#include "counter/billingpagebody.h"
#include "counter/billingposscreen.h"
#include "counter/drawermenu.h"
#include "addproduct/addproductextension.h"
#include "checkout/checkoutextension.h"
#include "common/comman.h"
#include "counter/counterextensions.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"
#include "shell/navigator.h"
#include "timedkeys.h"
#include "shell/zandrelapp.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QHash>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QRawFont>

#include <algorithm>

namespace {
// Fixture for tests that begin on the chooser. The chooser is not opened in SetUp, so that a test
// can first store customers or set the number of tables.
class ChooserTest : public CounterTest
{
protected:
    void SetUp() override
    {
        // Skipping the first route leaves the stack empty, which is why these tests expect
        // "/cart_screen" at its bottom and not "/".
        app = std::make_unique<ZandrelApp>(ZandrelApp::FirstRoute::Skip);
        // Handed over before any screen opens, so that the lines a test writes to carts are the
        // ones the tiles and the counter read.
        app->registry().get<BillingPageProvider>().setCartStore(&carts);
        showActive(*app);
    }

    // Fetches the provider from the app's registry on each call, so it may be used only while app
    // is alive.
    BillingPageProvider &holder() { return app->registry().get<BillingPageProvider>(); }

    // Pushes the chooser and returns it with the printer picker out of the way, as the picker
    // would otherwise lie over the tiles. The pointer is borrowed: callers use it without deleting
    // it.
    CartScreen *openChooser()
    {
        // The cast is unchecked and rests on the route "/cart_screen" building a CartScreen.
        auto *screen = static_cast<CartScreen *>(app->navigator().pushNamed(QStringLiteral("/cart_screen")));
        // The printer picker opens after the first frame; no printer is chosen here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(app.get()) != nullptr; }));
        // The dialog's texts come joined in one string with the title first, so a prefix match
        // pins the title and leaves the rest open.
        EXPECT_TRUE(dialogTexts(app.get()).startsWith(QStringLiteral("Select printer to print receipt")));
        // The dialog may need some turns of the event loop to go. The result of that wait is
        // dropped, so a dialog that stays does not fail the test at this point.
        OverlayDialog::closeTop(app.get());
        (void)QTest::qWaitFor([&] { return OverlayDialog::top(app.get()) == nullptr; });
        return screen;
    }

    // Members of a derived class are destroyed before those of its base, so the app goes before
    // the CounterTest state it was given, such as the cart store.
    std::unique_ptr<ZandrelApp> app;
};

// A cart line for one piece at 33, with price, selling price and total in agreement. The cart
// number decides whose line it is: 100 is the cart of the first table.
ProductTableData someLine(int cartNo)
{
    ProductTableData row;
    row.productName = QStringLiteral("Milk");
    row.catelogId = QStringLiteral("3");
    row.weight = QStringLiteral("1");
    row.count = 1;
    row.needQuantity = 1;
    row.price = row.sellingPrice = row.total = 33;
    row.cartNo = cartNo;
    return row;
}
}

// Sale cart 3 takes its customer from the preference "cart_3". Tables take theirs from the JSON
// object under "acdsdf", keyed by cart number: 101 finds "9123456789", while 102 has no entry and
// must end up empty instead of keeping the number of 101.
TEST_F(ChooserTest, TilesOpenTheirCartsWithTheKeptCustomer)
{
    Preferences::instance().setString(QStringLiteral("cart_3"), QStringLiteral("9876543210"));
    Preferences::instance().setString(QStringLiteral("acdsdf"), QStringLiteral(R"({"101":"9123456789"})"));
    // Set before the chooser is built: three tables give the tiles 100, 101 and 102 after the sale
    // carts 1 to 5.
    holder().setnooftable(QStringLiteral("3"));
    CartScreen *chooser = openChooser();
    // Closing the picker must not choose a printer. Both members are static, so they outlive a
    // single chooser.
    EXPECT_FALSE(CartScreen::chosenPrinter.has_value());
    EXPECT_EQ(CartScreen::categoryList.size(), 0u);

    // This local list of numbers hides the fixture's cart store of the same name for the rest of
    // the test.
    std::vector<int> carts;
    for (CartWidget *tile : chooser->tiles())
        carts.push_back(tile->cartNo());
    EXPECT_EQ(carts, (std::vector<int>{1, 2, 3, 4, 5, 100, 101, 102}));

    // Raised on purpose, so that the check after openCart() proves that opening a cart drops the
    // verification of the customer before.
    holder().setVerified(true);
    chooser->openCart(3);
    EXPECT_EQ(app->navigator().stackNames(), (QStringList{"/cart_screen", "/billing_screen"}));
    EXPECT_EQ(BillingPosScreen::cartNo, 3);
    EXPECT_EQ(holder().userMobile(), QStringLiteral("9876543210"));
    EXPECT_FALSE(holder().isVerified());
    app->navigator().pop();

    chooser->openCart(101);
    EXPECT_EQ(holder().userMobile(), QStringLiteral("9123456789"));
    app->navigator().pop();
    chooser->openCart(102);
    EXPECT_EQ(holder().userMobile(), QString());
}

// Covers the contents the stored table customers can have: text that is not JSON gives an empty
// number, a value that is not a string throws PosError, and a missing preference gives an empty
// number again.
TEST_F(ChooserTest, SavedCustomerNumbers)
{
    CartScreen *chooser = openChooser();
    auto &prefs = Preferences::instance();
    prefs.setString(QStringLiteral("acdsdf"), QStringLiteral("not json"));
    EXPECT_EQ(runTask(chooser->getSavedScreenData(100)), QString());
    prefs.setString(QStringLiteral("acdsdf"), QStringLiteral(R"({"100":5})"));
    // Puts a customer in place before the failing call, so that the check after it shows the
    // number is cleared even when the lookup throws.
    holder().setUserMobile(QStringLiteral("9876543210"));
    EXPECT_THROW(runTask(chooser->getSavedScreenData(100)), PosError);
    // The cart opened before lends the table none of its customer.
    EXPECT_EQ(holder().userMobile(), QString());
    prefs.remove(QStringLiteral("acdsdf"));
    EXPECT_EQ(runTask(chooser->getSavedScreenData(100)), QString());
    // Cart 3 is a sale cart and looks for "cart_3", which is not stored in this test.
    EXPECT_EQ(runTask(chooser->getSavedScreenData(3)), QString());
}

// Tables are counted from 1 and their carts from 100, so table n uses cart 99 + n: a line in cart
// 100 makes table 1 busy and leaves table 2, which is cart 101, free. The lines change after the
// chooser opened, so the answer has to follow the store and not a state taken at opening.
TEST_F(ChooserTest, TableTilesFollowTheirCartsLines)
{
    holder().setnooftable(QStringLiteral("2"));
    CartScreen *chooser = openChooser();
    EXPECT_FALSE(chooser->tableTileBusy(1));
    carts.insertProductEntries(someLine(100));
    EXPECT_TRUE(chooser->tableTileBusy(1));
    EXPECT_FALSE(chooser->tableTileBusy(2));
    carts.deleteProductInCart(100);
    EXPECT_FALSE(chooser->tableTileBusy(1));
}

TEST_F(ChooserTest, SaleTilesShowTheirCustomer)
{
    CartScreen *chooser = openChooser();
    // Stored for cart 2 while the chooser is already open, so the tile must look the number up
    // afresh. Cart 1 shows that it does not spread to a neighbour.
    holder().setUserMobileInUserSession(QStringLiteral("9000000001"), 2);
    EXPECT_EQ(chooser->tileUser(2), QStringLiteral("9000000001"));
    EXPECT_EQ(chooser->tileUser(1), QString());
    for (int cart = 1; cart <= 5; ++cart) {
        // The icons are found by object name, cartIcon1 to cartIcon5. A null pixmap means that the
        // label has no picture to show.
        auto *icon = chooser->findChild<QLabel *>(QStringLiteral("cartIcon%1").arg(cart));
        ASSERT_NE(icon, nullptr) << cart;
        EXPECT_FALSE(icon->pixmap().isNull()) << cart;
    }
}

// Takes a customer from the counter back to the tile, once for an ordinary sale cart and once for
// the return cart, which is number 5.
TEST_F(ChooserTest, TilesShowTheCustomerTheCounterLeftOnTheirCart)
{
    CartScreen *chooser = openChooser();
    for (const int cart : {3, 5}) {
        SCOPED_TRACE(cart);
        // Each cart gets a number of its own, 9000000003 and 9000000005, so a number stored under
        // the wrong cart is noticed.
        const QString mobile = QStringLiteral("900000000%1").arg(cart);
        chooser->openCart(cart);
        // A number typed in, not picked from the list: only the back arrow stores it.
        holder().setUserMobile(mobile);
        // The cast holds because openCart() has just put the billing screen on top.
        static_cast<BillingPosScreen *>(app->navigator().top())->body()->button(QStringLiteral("back"))->click();
        ASSERT_EQ(app->navigator().top(), static_cast<QWidget *>(chooser));
        EXPECT_EQ(chooser->tileUser(cart), mobile);
    }
}

// Three tables make eight tiles, and at a width of 1366 they need more room than the row has. With
// fewer tables or a wider window the scroll range could be 0, and there would be nothing to test.
TEST_F(ChooserTest, ThePlainWheelScrollsTheRowOfCartsThatOverflowsTheWindow)
{
    holder().setnooftable(QStringLiteral("3"));
    app->resize(1366, 768);
    CartScreen *chooser = openChooser();
    // Lets the layout settle, since the scroll bar knows its range only after the tiles have been
    // placed.
    QCoreApplication::processEvents();
    QScrollArea *row = chooser->cartRow();
    QScrollBar *across = row->horizontalScrollBar();
    // Not all carts fit: the bar under the row shows there are more to the right.
    ASSERT_GT(across->maximum(), 0);
    EXPECT_TRUE(across->isVisible());
    EXPECT_EQ(across->value(), 0);

    // Sends a vertical wheel turn with no modifier key. Qt counts 120 units for one notch, so -30
    // steps make a delta of -3600 in a single event, meant to drive the bar right to its end.
    // sendEvent() delivers it before returning, so the value can be read at once.
    auto wheel = [&](int steps) {
        const QPoint at = row->viewport()->rect().center();
        QWheelEvent event(at, row->viewport()->mapToGlobal(at), QPoint(), QPoint(0, steps * 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(row->viewport(), &event);
    };
    wheel(-30);
    EXPECT_EQ(across->value(), across->maximum());
    // The return cart and the tables come into view.
    const QRect seen = row->viewport()->rect();
    for (CartWidget *tile : chooser->tiles()) {
        if (tile->cartNo() == 5) {
            // The tile's rectangle is mapped into the viewport's coordinates and must lie wholly
            // inside: a return cart that is cut off at the edge does not count as seen.
            EXPECT_TRUE(seen.contains(QRect(tile->mapTo(row->viewport(), QPoint()), tile->size())));
        }
    }
    wheel(30);
    EXPECT_EQ(across->value(), 0);
}

namespace {
// Builds a login with the given access tabs in their order. Without a role staff_roleId stays as
// constructed, which lets the tests tell a login without a role from roles "2" and "3".
LoginResponse sessionWithTabs(std::vector<const char *> tabs, const char *role = nullptr)
{
    LoginResponse session;
    session.name = QStringLiteral("Corner Store");
    for (const char *t : tabs)
        session.access_tabs.push_back(AccessTabs{QString::fromLatin1(t)});
    if (role)
        session.staff_roleId = QString::fromLatin1(role);
    return session;
}

QStringList titles(const std::vector<DrawerEntry> &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out << e.title;
    return out;
}
}

// Checks the three ways a menu comes about: local mode gives the full menu, role "3" gives the
// full menu followed by the entries of its tabs, and other logins get the entries of their tabs
// alone. The view adds "Logout" as the last row, so the 31 entries of the full menu make 32 rows.
TEST(DrawerMenu, MenusFollowTheLoginAndTheAccessTabs)
{
    TempHome home;
    const auto full = DrawerMenu::getListItemsForAdmin();
    EXPECT_EQ(full.size(), 31u);
    EXPECT_EQ(full.front().title, QStringLiteral("Inventory Management"));
    EXPECT_TRUE(full.front().isHeading());
    EXPECT_EQ(full[10].route, QStringLiteral("/favorite_product_screen"));
    EXPECT_EQ(full.back().route, QStringLiteral("/update_screen"));
    // The block from "Accounts" on starts at index 22 and runs to the end, 31 - 22 = 9 titles. An
    // entry added further up shifts this index as well as the [10] above.
    QStringList accounts;
    for (size_t i = 22; i < full.size(); ++i)
        accounts << full[i].title;
    EXPECT_EQ(accounts, (QStringList{"Accounts", "Settings", "Create Staff", "Define Role", "PaymentMode",
                                     "Loyality", "Shop Expense", "Export/Import", "Check for Update"}));

    DrawerView drawer;
    // The owner's login keeps its data locally ("Y" = "Y") and has the full menu.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
    const LoginResponse owner = sessionWithTabs({});
    // The session is passed by pointer, so it is held in a named variable that is still there when
    // the rows are read.
    drawer.setSession(&owner);
    EXPECT_EQ(drawer.rowTitles().size(), 32);
    EXPECT_EQ(drawer.rowTitles().last(), QStringLiteral("Logout"));

    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    const LoginResponse staff = sessionWithTabs({"11", "2"}, "2");
    drawer.setSession(&staff);
    EXPECT_EQ(drawer.rowTitles(), (QStringList{"Report", "Settlement Report", "Sales Report",
                                               "Purchase Report", "Order History", "Logout"}));

    // An employee whose session carries no tab gets no administration by default.
    for (const LoginResponse &none : {sessionWithTabs({"1", "8"}), sessionWithTabs({}, "2"), sessionWithTabs({})}) {
        // Tabs 1 and 8 bring no entries, so such a login ends like one without tabs, with "Logout"
        // alone.
        drawer.setSession(&none);
        EXPECT_EQ(drawer.rowTitles(), QStringList{"Logout"});
    }

    // Role "3" has the 31 entries of the full menu, then the one of tab 13, then "Logout": 33
    // rows, with "Create GRN" at index 31. Without the tab it is back to 32.
    const LoginResponse manager = sessionWithTabs({"13"}, "3");
    EXPECT_EQ(titles(DrawerMenu::getListItemsForStaff(manager)), QStringList{"Create GRN"});
    drawer.setSession(&manager);
    EXPECT_EQ(drawer.rowTitles().size(), 33);
    EXPECT_EQ(drawer.rowTitles().at(31), QStringLiteral("Create GRN"));
    const LoginResponse managerWithoutTabs = sessionWithTabs({}, "3");
    drawer.setSession(&managerWithoutTabs);
    EXPECT_EQ(drawer.rowTitles().size(), 32);

    // A tab listed twice is not merged: each 14 appends its two entries again.
    EXPECT_EQ(titles(DrawerMenu::getListItemsForStaff(sessionWithTabs({"14", "14"}))),
              (QStringList{"GRN History", "Distributor List", "GRN History", "Distributor List"}));
}

// The owner and staff of role "3" reach every report from the full menu, the sales report and
// the GST returns among them.
TEST(DrawerMenu, FullMenuReportsCarryTheSalesReportAndTheGstReturns)
{
    TempHome home;
    struct Case
    {
        const char *who;
        const char *localMode;
        LoginResponse session;
    };
    // Both ways to the full menu. Role "3" also carries a tab, to show that staff entries do not
    // break into the block of reports.
    const Case cases[] = {{"owner", "Y", sessionWithTabs({})}, {"role 3", "N", sessionWithTabs({"2"}, "3")}};
    const QStringList reports{"Reports", "Order History", "Settlement Report", "Sales Report", "Gstr Report",
                              "Purchase Report", "Product Wise Sales Report", "Creditors Report",
                              "Invoice Report", "Product Performance Report"};
    for (const Case &c : cases) {
        Preferences::instance().setString(PrefKey::localMode, QString::fromLatin1(c.localMode));
        DrawerView drawer;
        drawer.setSession(&c.session);
        const QStringList rows = drawer.rowTitles();
        const qsizetype from = rows.indexOf(QStringLiteral("Reports"));
        // indexOf() gives -1 for a missing title, and the positions worked out from it below would
        // mean nothing, so the test stops here.
        ASSERT_GE(from, 0) << c.who;
        EXPECT_EQ(rows.mid(from, reports.size()), reports) << c.who;
        // "Accounts" must follow straight after the ten rows of the block. This catches an extra
        // report at the end, which the comparison of the first ten rows would not see.
        EXPECT_EQ(rows.indexOf(QStringLiteral("Accounts")), from + reports.size()) << c.who;
    }
    // Looks routes up by title. A missing title gives an empty string, which fails the comparison
    // below.
    QHash<QString, QString> routes;
    for (const DrawerEntry &e : DrawerMenu::getListItemsForAdmin())
        routes.insert(e.title, e.route);
    EXPECT_EQ(routes.value(QStringLiteral("Sales Report")), QStringLiteral("/sales_report_screen"));
    EXPECT_EQ(routes.value(QStringLiteral("Gstr Report")), QStringLiteral("/gstr_report_screen"));
}

// No icon font is installed: each menu icon is a character that some installed font must draw,
// or the menu shows an empty box in its place.
TEST(DrawerMenu, EveryIconHasAGlyph)
{
    TempHome home;
    std::vector<DrawerEntry> entries = DrawerMenu::getListItemsForAdmin();
    // Staff entries are gathered one tab at a time and checked along with the full menu. A tab
    // that gains entries has to be added here for its icons to be covered.
    for (const char *tab : {"2", "4", "10", "11", "13", "14"})
        for (const DrawerEntry &e : DrawerMenu::getListItemsForStaff(sessionWithTabs({tab})))
            entries.push_back(e);
    const QStringList families = QFontDatabase::families();
    for (const DrawerEntry &e : entries) {
        // toUcs4() joins surrogate pairs, so an icon above U+FFFF is looked up as one character
        // and not as two halves.
        for (const char32_t ch : e.icon.toUcs4()) {
            // One family that has the character is enough, because Qt falls back to other
            // installed fonts when it draws text.
            const bool drawn = std::any_of(families.begin(), families.end(), [ch](const QString &family) {
                return QRawFont::fromFont(QFont(family)).supportsCharacter(ch);
            });
            EXPECT_TRUE(drawn) << e.title.toStdString() << " U+" << std::hex << static_cast<unsigned>(ch);
        }
    }
}

TEST_F(ChooserTest, DrawerEntryOpensItsScreenAndLogoutLeadsHome)
{
    CartScreen *chooser = openChooser();
    // The session arrives after the chooser is shown, and the drawer's shop name is read only once
    // it is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->viewModel().session().has_value(); }));
    chooser->setDrawerOpen(true);
    EXPECT_EQ(chooser->drawer()->findChild<QLabel *>(QStringLiteral("shopName"))->text(),
              QStringLiteral("Corner Store"));
    EXPECT_EQ(chooser->drawer()->findChild<QLabel *>(QStringLiteral("shopAddress"))->text(), QString());
    chooser->drawer()->tap(QStringLiteral("Favorite Products"));
    EXPECT_EQ(app->navigator().stackNames(), (QStringList{"/cart_screen", "/favorite_product_screen"}));
    app->navigator().pop();
    // The drawer is still open when the screen above it is popped, so the next entry can be tapped
    // without opening it again.
    EXPECT_TRUE(chooser->drawer()->isVisible());
    chooser->drawer()->tap(QStringLiteral("Logout"));
    // Logout changes the bottom of the stack from "/cart_screen" to "/". value(0) gives an empty
    // string should the stack be empty during the change, where at(0) would assert.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->navigator().stackNames().value(0) == u"/"; }));
    EXPECT_FALSE(Preferences::instance().contains(PrefKey::shopInfo));
}

namespace {
struct OpeningCase
{
    // Ends up in the test's name, so it must be unique among the cases and made of letters and
    // digits.
    const char *name;
    /// A report is opened from the drawer and left, and the drawer closed, before the tap.
    bool afterReport;
    /// From the tap to the scan.
    std::chrono::milliseconds scanAfter;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by its name
// instead of by its bytes.
void PrintTo(const OpeningCase &c, std::ostream *os)
{
    *os << c.name;
}

class CartOpening : public ChooserTest, public ::testing::WithParamInterface<OpeningCase>
{
protected:
    void TearDown() override
    {
        // The app goes first, so no screen is left that could call a hook. The hooks are static
        // and would otherwise stay set for the tests that follow.
        app.reset();
        CounterExtensions::paymentPanel = nullptr;
        CounterExtensions::reprintLastBill = nullptr;
        CounterExtensions::beforeCartChange = nullptr;
    }
    // Looks the field up by object name on the page that is on top at the time of the call. It
    // gives null for an empty stack or a page without such a field, so callers assert on the
    // result before using it.
    EditTextWithValue *counterField(const char *name) const
    {
        QWidget *counter = app->navigator().top();
        return counter ? counter->findChild<EditTextWithValue *>(QString::fromLatin1(name)) : nullptr;
    }
};
}

// A cart tapped open on the chooser takes what comes at once and while it settles: the scan,
// the customer's number typed into the clicked field, and the payment card shows its cash
// figure; after the printer picker, and after a report opened from the drawer and left.
TEST_P(CartOpening, NothingScannedOrTypedIsLost)
{
    using namespace std::chrono_literals;
    const OpeningCase &c = GetParam();
    // Installed before the cart is opened, because the test reads the payment field of the billing
    // screen.
    CheckoutExtension::install();
    addProduct(QStringLiteral("Basmati Rice"), QStringLiteral("8901234567897"), 120, 110);
    CartScreen *chooser = openChooser();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->viewModel().session().has_value(); }));
    if (c.afterReport) {
        chooser->setDrawerOpen(true);
        chooser->drawer()->tap(QStringLiteral("Sales Report"));
        ASSERT_EQ(app->navigator().stackNames(), (QStringList{"/cart_screen", "/sales_report_screen"}));
        QTest::qWait(100);
        // Left by a plain pop here; CartOpeningRoad leaves its reports through the back arrow.
        app->navigator().pop();
        chooser->setDrawerOpen(false);
    }
    CartWidget *tile = chooser->tiles().front();
    ASSERT_EQ(tile->cartNo(), 1);
    // A mouse click on the tile and not a call of openCart(), so that what a click does to the
    // focus is part of the test.
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_EQ(app->navigator().stackNames(), (QStringList{"/cart_screen", "/billing_screen"}));
    QTest::qWait(int(c.scanAfter.count()));

    // Thirteen digits 8 ms apart make a burst of about a tenth of a second, as from a scanner. The
    // customer's number below comes at 150 ms a key, the pace of a hand.
    TimedKeys::type(nullptr, QStringLiteral("8901234567897"), 8ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).size() == 1; }, 5000));

    EditTextWithValue *mobile = counterField("mobile");
    ASSERT_NE(mobile, nullptr);
    QTest::mouseClick(mobile, Qt::LeftButton);
    TimedKeys::type(nullptr, QStringLiteral("9876543210"), 150ms, false);
    // Gives late work of the opening screen time to run, so that anything overwriting the typed
    // number shows up before the checks.
    QTest::qWait(300);
    EXPECT_EQ(mobile->text(), QStringLiteral("9876543210"));
    EXPECT_EQ(holder().userMobile(), QStringLiteral("9876543210"));
    EditTextWithValue *cash = counterField("paymentAmount");
    ASSERT_NE(cash, nullptr);
    // The figure is still zero although the cart holds a line: CartOpeningRoad sees it turn into
    // the grand total after Verify.
    EXPECT_EQ(cash->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(holder().showProgressPar());
}

// Combines both roads with both delays. The last argument names the tests after their case, as in
// Openings/CartOpening.NothingScannedOrTypedIsLost/ScanAtOnce.
INSTANTIATE_TEST_SUITE_P(Openings, CartOpening,
                         ::testing::Values(OpeningCase{"ScanAtOnce", false, std::chrono::milliseconds(0)},
                                           OpeningCase{"ScanWhileSettling", false, std::chrono::milliseconds(400)},
                                           OpeningCase{"AfterAReportScanAtOnce", true, std::chrono::milliseconds(0)},
                                           OpeningCase{"AfterAReportScanWhileSettling", true,
                                                       std::chrono::milliseconds(400)}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
/// What comes before the tap on cart 1, as a cashier does it with the mouse.
enum class Before {
    Restart,      ///< the program started on a stored session, its printer picker dismissed
    Report,       ///< a report opened from the drawer and left by its back arrow, the drawer closed
    /// "Import (Local)" from the drawer's "Export/Import", the shop's export chosen by its name
    /// and Return in the file dialog, the window manager handing the focus back without telling
    /// the program its window is active; "Replaced data kept" closed, the screen left, the
    /// drawer closed
    Import,
};

struct RoadCase
{
    const char *name;
    Before before;
    /// The drawer entry of the report (Before::Report).
    const char *report;
    /// From the tap to the scan.
    std::chrono::milliseconds scanAfter;
};

void PrintTo(const RoadCase &c, std::ostream *os)
{
    *os << c.name;
}

// Starts the app by its normal first route, so "/" lies below the chooser and every depth is one
// more than in ChooserTest.
class CartOpeningRoad : public WholeAppTest<CounterTest>, public ::testing::WithParamInterface<RoadCase>
{
protected:
    void SetUp() override
    {
        // The base set-up comes before the start of the app, so each test body finds the app
        // running and its printer picker on the way.
        WholeAppTest::SetUp();
        startApp();
    }
};
}

// Cart 1 tapped open right after the start's printer picker, or after a report left and the
// drawer closed, takes the scan at once or while it settles, the customer's number typed into
// the clicked field, Verify and the "+" press, and shows its cash figure.
TEST_P(CartOpeningRoad, TakesEverythingRightAfterItOpens)
{
    using namespace std::chrono_literals;
    const RoadCase &c = GetParam();
    addProduct(QStringLiteral("Basmati Rice"), QStringLiteral("8901234567897"), 120, 110);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(app.get()) != nullptr; }));
    ASSERT_EQ(app->navigator().stackNames(), (QStringList{"/", "/cart_screen"}));
    auto *chooser = static_cast<CartScreen *>(app->navigator().top());
    ASSERT_TRUE(dialogTexts(app.get()).startsWith(QStringLiteral("Select printer to print receipt")));
    // Beside the card, over the tiles.
    clickOn(OverlayDialog::top(app.get()), QPoint(60, 400));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(app.get()) == nullptr; }));
    // The click that dismisses the picker lands over the tiles. The chooser still being on top
    // proves that it did not fall through and open a cart.
    ASSERT_EQ(app->navigator().top(), static_cast<QWidget *>(chooser));
    if (c.before == Before::Report) {
        // The first tool button found in the chooser is the one that toggles the drawer: the same
        // lookup opens it here and closes it below.
        clickOn(chooser->findChild<QToolButton *>());
        ASSERT_TRUE(chooser->drawer()->isVisible());
        auto *entry = chooser->drawer()->findChild<QPushButton *>(QString::fromLatin1(c.report));
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry, Qt::LeftButton);
        // The three are "/", the chooser and the report.
        ASSERT_EQ(app->navigator().depth(), 3);
        QTest::qWait(300);
        auto *back = app->navigator().top()->findChild<QToolButton *>(QStringLiteral("backButton"));
        ASSERT_NE(back, nullptr);
        clickOn(back);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->navigator().top() == chooser; }));
        clickOn(chooser->findChild<QToolButton *>());
        ASSERT_FALSE(chooser->drawer()->isVisible());
        QCoreApplication::processEvents();
    }
    // Declared outside the branch so that it stays the active window until the end of the test. On
    // the other roads it is never shown.
    QWidget elsewhere;
    if (c.before == Before::Import) {
        // Exported after the product was added, so the import brings back the very barcode that is
        // scanned later.
        runTask(Databasehelper::instance().exportTo(ExportImportScreenState::exportPath()));
        clickOn(chooser->findChild<QToolButton *>());
        auto *entry = chooser->drawer()->findChild<QPushButton *>(QStringLiteral("Export/Import"));
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry, Qt::LeftButton);
        ASSERT_EQ(app->navigator().depth(), 3);
        auto *importing = app->navigator().top()->findChild<QPushButton *>(QStringLiteral("Import (Local)"));
        ASSERT_NE(importing, nullptr);
        clickOn(importing);
        QFileDialog *dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                // Hidden file dialogs are passed over, so the wait ends only when one is on the
                // screen.
                if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                    dialog = d;
            }
            return dialog != nullptr;
        }));
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // "fileNameEdit" is a child of the dialog Qt draws itself; a native file dialog would not
        // have it.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        TimedKeys::type(name, QStringLiteral("velnodb.sqlite"), 150ms, false);
        TimedKeys::press(name, Qt::Key_Return, 300ms);
        ASSERT_FALSE(dialog->isVisible());
        // Where the program's idea of the active window went: not to its own window.
        elsewhere.setGeometry(0, 0, 1, 1);
        elsewhere.show();
        elsewhere.activateWindow();
        // Activation is confirmed by the window system some time later, and the focus check
        // further down means nothing before that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(app.get()).startsWith(QStringLiteral("Replaced data kept")); }, 10000));
        tapInDialog(app.get(), QStringLiteral("OK"));
        auto *back = app->navigator().top()->findChild<QToolButton *>(QStringLiteral("backButton"));
        ASSERT_NE(back, nullptr);
        clickOn(back);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->navigator().top() == chooser; }));
        // The button toggles, so it is clicked only while the drawer is open; otherwise the click
        // would open it.
        if (chooser->drawer()->isVisible())
            clickOn(chooser->findChild<QToolButton *>());
        // This is the state the road is built for: no control has the focus as far as the program
        // knows, yet keys keep coming.
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
    }
    // Where the platform delivers the keys: the focused control, or the window's own when the
    // program knows of no active window.
    const auto keysTo = [&]() -> QWidget * {
        // A null result leaves the keys to the focused control. Otherwise app->focusWidget() names
        // the child that would get the focus if the window were active. It is asked again for each
        // typing, because the clicks in between move the focus.
        return QApplication::focusWidget() ? nullptr : app->focusWidget();
    };
    CartWidget *tile = chooser->tiles().front();
    ASSERT_EQ(tile->cartNo(), 1);
    clickOn(tile);
    ASSERT_EQ(app->navigator().stackNames(), (QStringList{"/", "/cart_screen", "/billing_screen"}));
    // Kept to show at the end that the same page is still on top.
    QWidget *counter = app->navigator().top();
    QTest::qWait(int(c.scanAfter.count()));

    TimedKeys::type(keysTo(), QStringLiteral("8901234567897"), 8ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).size() == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !holder().showProgressPar(); }));

    auto *mobile = onTop<EditTextWithValue>("mobile");
    ASSERT_NE(mobile, nullptr);
    clickOn(mobile);
    TimedKeys::type(keysTo(), QStringLiteral("9876543210"), 150ms, false);
    QTest::qWait(300);
    EXPECT_EQ(mobile->text(), QStringLiteral("9876543210"));
    EXPECT_EQ(holder().userMobile(), QStringLiteral("9876543210"));
    auto *cash = onTop<EditTextWithValue>("paymentAmount");
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->text(), QStringLiteral("0.00"));

    clickOn(onTop<QPushButton>("verify"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return holder().isVerified(); }, 5000));
    // Checked before the cash figure, which could otherwise match a total of zero with its old
    // "0.00".
    EXPECT_GT(holder().grandTotal(), 0.0);
    // Polled, as the field may follow the verification a little later. The total goes through
    // Comman::formatDouble, so text is compared with text.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cash->text() == Comman::formatDouble(holder().grandTotal()); }))
        << cash->text().toStdString();

    clickOn(onTop<QToolButton>("addProduct"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(app.get()) != nullptr; }));
    // The "+" opens a dialog over the counter and no new page, and the cart keeps its single line.
    EXPECT_EQ(app->navigator().top(), counter);
    EXPECT_EQ(carts.getAllCartProduct(1).size(), 1u);
}

// The restart and the settlement report run with a scan at once and after 2500 ms, the other roads
// with one at 400 ms. The report's title must match the drawer entry exactly, or the button is not
// found.
INSTANTIATE_TEST_SUITE_P(
    Roads, CartOpeningRoad,
    ::testing::Values(RoadCase{"RestartScanAtOnce", Before::Restart, nullptr, std::chrono::milliseconds(0)},
                      RoadCase{"RestartScanAfterTwoAndAHalfSeconds", Before::Restart, nullptr,
                               std::chrono::milliseconds(2500)},
                      RoadCase{"SettlementReportScanAtOnce", Before::Report, "Settlement Report",
                               std::chrono::milliseconds(0)},
                      RoadCase{"SettlementReportScanAfterTwoAndAHalfSeconds", Before::Report, "Settlement Report",
                               std::chrono::milliseconds(2500)},
                      RoadCase{"ImportChosenWithReturn", Before::Import, nullptr, std::chrono::milliseconds(400)},
                      RoadCase{"SalesReport", Before::Report, "Sales Report", std::chrono::milliseconds(400)},
                      RoadCase{"OrderHistory", Before::Report, "Order History", std::chrono::milliseconds(400)},
                      RoadCase{"GstrReport", Before::Report, "Gstr Report", std::chrono::milliseconds(400)},
                      RoadCase{"PurchaseReport", Before::Report, "Purchase Report", std::chrono::milliseconds(400)},
                      RoadCase{"CreditorsReport", Before::Report, "Creditors Report", std::chrono::milliseconds(400)},
                      RoadCase{"InvoiceReport", Before::Report, "Invoice Report", std::chrono::milliseconds(400)},
                      RoadCase{"ProductPerformanceReport", Before::Report, "Product Performance Report",
                               std::chrono::milliseconds(400)}),
    [](const auto &info) { return std::string(info.param.name); });
