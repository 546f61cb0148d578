/*
 * Drives the order history, search, detail and invoice screens inside a running ZandrelApp window
 * and checks what they show, request and leave behind. Bills come from one of two sources, picked
 * by the localMode preference: rows that storeBills() writes to the shop's SQLite file, or pages
 * that LongHistory makes up behind a ScriptedServer. A test pushes a screen on the navigator,
 * waits on the loader's state or row count, then reads labels, preferences or request counts.
 * Preferences, the database helper and the screens' static hooks outlive a test, so a test that
 * sets a hook puts it back before its locals go.
 */
#include "../../core/orders/orderfixtures.h"
#include "../../core/printing/recordingprinter.h"
#include "scriptedserver.h"

#include "backend/shopsession.h"
#include "checkout/pdfconverterprovider.h"
#include "json/extrawordscodec.h"
#include "common/apppaths.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "orders/orderdetailscreen.h"
#include "orders/orderhistoryprovider.h"
#include "orders/orderrowcard.h"
#include "orders/orderhistoryscreen.h"
#include "orders/orderlistloader.h"
#include "orders/particularorderscreen.h"
#include "orders/pdforderscreen.h"
#include "pdftools.h"
#include "printing/orderreceipt.h"
#include "runtask.h"
#include "shell/featureregistry.h"
#include "shell/navigator.h"
#include "shell/snackbar.h"
#include "shell/windowfit.h"
#include "shell/zandrelapp.h"
#include "temphome.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>

using namespace OrderFixtures;

namespace {
class OrderScreensTest : public ::testing::Test
{
protected:
    // The body runs after home and app are built, so the session and the mode are stored before a
    // test opens its first screen. Shop id 12 has to match the shopId written by storeBills(), and
    // local mode "Y" makes the shop file the source until a LongHistory switches it to "N".
    OrderScreensTest() : app(ZandrelApp::FirstRoute::Skip)
    {
        LoginResponse session;
        session.shopId = QStringLiteral("12");
        session.name = QStringLiteral("Corner Store");
        session.latitude = session.longitude = QStringLiteral("0");
        session.gst = QStringLiteral("5");
        session.zoneId = QStringLiteral("7");
        session.shopCode = QStringLiteral("12");
        ShopSession::store(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
        app.resize(WindowFit::smallestClient);
        app.show();
    }
    // A destructor's body runs before the members are destroyed, so the database is closed while
    // app and home still exist.
    ~OrderScreensTest() override { runTask(Databasehelper::instance().close()); }

    // Finished bills `first` to `last` of shop 12, bill n made at minute n; customers by n % 2.
    void storeBills(int last, int first = 1)
    {
        // The helper is run first because the second connection opened below inserts straight into
        // the orders table and does nothing to create it.
        runTask(Databasehelper::instance().databse());
        auto db = SqliteConnection::open(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"));
        for (int n = first; n <= last; ++n) {
            // Odd bills belong to 9000000001 and even ones to 9000000002, so a search by mobile
            // number finds half of an even count: 15 of bills 1 to 30.
            const QString mobile = n % 2 ? QStringLiteral("9000000001") : QStringLiteral("9000000002");
            const QString raw = QStringLiteral(R"({"mobile":"%1","product":[{"productName":"Tea","quantity":2.0,)"
                                               R"("selling_price":"10.0","price":"12"}],"totalAmount":20.0,"gstDetail":{}})")
                                    .arg(mobile);
            const QString update = QStringLiteral(R"({"clintType":"andoidPos","instant_discount":0.0,"order_id":"7_12_%1",)"
                                                  R"("payment":"self","state":"purchased","total":20.0,"type":"POS","RoundoffAmount":"0"})")
                                       .arg(n);
            // The time grows with n, which gives the history a definite newest bill: n = 45 is
            // stored as 10:45:00 and n = 60 would be 11:00:00. The minute is padded to two digits
            // so that the times also sort correctly as text.
            db->execute("INSERT INTO orders (ordersId, invId, shopId, status, mobile, raw, update_raw, time) "
                        "VALUES (?, ?, 12, 'purchased', ?, ?, ?, ?)",
                        {QStringLiteral("7_12_%1").arg(n), QStringLiteral("INV%1").arg(n), mobile, raw, update,
                         QStringLiteral("2026-11-01 %1:%2:00").arg(10 + n / 60).arg(n % 60, 2, 10, QLatin1Char('0'))});
        }
    }

    // The search goes through all descendants and takes hidden labels too, so a match shows that
    // the text was set, not that it can be seen.
    static QStringList labelTexts(const QWidget *screen)
    {
        QStringList texts;
        for (const QLabel *label : screen->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }

    static void scrollToEnd(QWidget *screen)
    {
        // The bar is found anew on each call. Setting a slider to the value it already has emits
        // no valueChanged, so the jump below counts as a scroll only if the maximum has grown past
        // the current value. That is why the wait comes first; at a true end it runs its full two
        // seconds and its result is ignored.
        QScrollBar *bar = screen->findChild<QScrollArea *>()->verticalScrollBar();
        // The new cards are laid out before the list can reach its new end.
        (void)QTest::qWaitFor([bar] { return bar->maximum() > bar->value(); }, 2000);
        bar->setValue(bar->maximum());
    }

    // Members are built in this order and destroyed in reverse, so home is there before the app
    // starts and is removed after the app has gone.
    TempHome home;
    ZandrelApp app;
};
}

// With 45 bills the pages hold 20, 20 and 5 rows, so the row count goes 20, 40, 45. A further
// scroll finds nothing, which must leave both the rows and the page number as they are.
TEST_F(OrderScreensTest, HistoryPagesOnScrollAndOpensTheDetail)
{
    storeBills(45);
    auto *screen = static_cast<OrderHistoryScreen *>(app.navigator().pushNamed(QStringLiteral("/order_history_screen")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->rowCount() == 20; }, 5000));
    EXPECT_TRUE(labelTexts(screen).contains(QStringLiteral("Invoice No: INV45")));
    EXPECT_TRUE(labelTexts(screen).contains(QStringLiteral("Actual Price: \u20B9 20.0")));
    scrollToEnd(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->rowCount() == 40; }, 5000));
    scrollToEnd(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->rowCount() == 45; }, 5000));
    scrollToEnd(screen);
    // A fixed wait is needed here because the expected result is that nothing changes; there is no
    // condition to wait for, and a wrongly added row would need time to appear.
    QTest::qWait(200);
    EXPECT_EQ(screen->rowCount(), 45);
    EXPECT_EQ(screen->loader().page(), 4); // the empty page 4 is asked again, not skipped

    // The first matching button belongs to the top card. Bill 45 has the latest time, so the
    // detail that opens must be that of order 7_12_45, which also shows that the list starts with
    // the newest bill.
    QPushButton *knowMore = nullptr;
    for (auto *button : screen->findChildren<QPushButton *>())
        if (button->text() == u"Known more" && !knowMore)
            knowMore = button;
    ASSERT_NE(knowMore, nullptr);
    knowMore->click();
    auto *detail = qobject_cast<OrderDetailScreen *>(app.navigator().top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->bill().order->id.toText(), "7_12_45");
}

// Covers the change of search key and its hint text, the row count of a search by customer, and
// two overlapping searches where the later one has to win.
TEST_F(OrderScreensTest, SearchStartsAtPageOneAndDropsAnEarlierAnswer)
{
    storeBills(30);
    auto *screen = new ParticularOrderScreen(app.registry().get<OrderHistoryProvider>());
    app.navigator().push(screen);
    EXPECT_EQ(screen->searchField()->placeholderText(), "Enter Invoice No.");
    screen->keyChoice()->setCurrentText(QStringLiteral("Mobile No."));
    EXPECT_EQ(screen->searchField()->placeholderText(), "Enter Mobile No.");
    EXPECT_EQ(screen->rowCount(), 0);

    screen->search(QStringLiteral("9000000001"));
    // This wait tests the condition before it sleeps, so it relies on search() having set
    // isLoading() by the time it returns. Otherwise it would end at once, with no rows yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->loader().isLoading(); }, 5000));
    EXPECT_EQ(screen->rowCount(), 15);

    // A second search while the first runs: only the second one's bills show.
    screen->keyChoice()->setCurrentText(QStringLiteral("Invoice No."));
    screen->search(QStringLiteral("INV7"));
    screen->search(QStringLiteral("INV8"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->loader().isLoading(); }, 5000));
    // Loading is already over; the pause gives an answer to the dropped INV7 search time to arrive
    // and spoil the rows if it were still accepted.
    QTest::qWait(100);
    ASSERT_EQ(screen->loader().rows().size(), 1u);
    EXPECT_EQ(screen->loader().rows()[0].order->invoice.toText(), "INV8");
    // Page 2 is the next one to ask for: the second search began again at page 1 and moved on
    // once. A counter carried over from the earlier searches would stand higher.
    EXPECT_EQ(screen->loader().page(), 2);
}

TEST_F(OrderScreensTest, TheSearchFieldTakesTheKeysAtOnce)
{
    storeBills(10);
    // Qt reports a focus widget only while one of the application's windows is active, so every
    // focus check below depends on this activation.
    app.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
    // Opened from the history list, and again after going back to it.
    app.navigator().pushNamed(QStringLiteral("/order_history_screen"));
    for (int opening = 1; opening <= 2; ++opening) {
        auto *screen = static_cast<ParticularOrderScreen *>(
            app.navigator().pushNamed(QStringLiteral("/particular_history_screen")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == screen->searchField(); }, 2000))
            << opening << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        // A scanner types the invoice number and Enter into whatever has the focus.
        QTest::keyClicks(nullptr, QStringLiteral("INV7"));
        // QTest::keyClick is overloaded for QWidget and QWindow, so a bare nullptr would be
        // ambiguous. A null widget sends the key to whatever has the focus, which is the point of
        // the test.
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->rowCount() == 1; }, 5000)) << opening;
        // Back from the bill's detail, the next number can be scanned at once.
        for (auto *button : screen->findChildren<QPushButton *>())
            if (button->text() == u"Known more")
                button->click();
        ASSERT_NE(qobject_cast<OrderDetailScreen *>(app.navigator().top()), nullptr);
        // Popping the detail uncovers the same search screen, which must take the focus back by
        // itself. The pop at the end of the loop then returns to the history list, so the second
        // round works on a newly made screen.
        app.navigator().pop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == screen->searchField(); }, 2000))
            << opening;
        app.navigator().pop();
    }
}

namespace {
// A back end whose order history has `pages` pages of `perPage` bills of the customer
// 9876543210, none with the invoice number "999999"; it counts the pages asked.
class LongHistory
{
public:
    explicit LongHistory(int pages, int perPage = 20)
    {
        // The handler runs long after the constructor has returned, so pages and perPage are
        // captured by value.
        server.answerWith("/api/booking/shop_history", [pages, perPage](const ScriptedServer::Request &request) {
            const auto body = nlohmann::json::parse(request.body.toStdString());
            // The back end is asked by page, not by row: offSet arrives as text and holds a page
            // number that starts at 1.
            const int page = std::stoi(body["info"]["offSet"].get<std::string>());
            nlohmann::ordered_json history = nlohmann::ordered_json::array();
            // A page past the last one still gets status 200, with an empty history array; that is
            // how a search learns that the history has ended.
            for (int n = 0; page <= pages && n < perPage; ++n) {
                // The number tells where a bill sits: page 3, n = 5 gives 305, so its invoice is
                // INV305. Ids stay unique as long as perPage is not above 100.
                const std::string id = std::to_string(page * 100 + n);
                OrderHistoryModel::History bill = firstBill();
                bill.order->id = v("7_12_" + id);
                bill.order->invoice = v("INV" + id);
                history.push_back(Json::write(bill));
            }
            const nlohmann::ordered_json reply{{"history", history}};
            return QPair<int, QByteArray>{200, QByteArray::fromStdString(reply.dump())};
        });
        server.serveAsBackEnd();
        // The switch to server mode stays in force after this object is gone, so a test that also
        // needs local bills has to use them before it makes a LongHistory.
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    }
    qsizetype pagesAsked() const { return server.requestsTo("/api/booking/shop_history").size(); }

    ScriptedServer server;
};
}

// In the server mode the history is not filtered by the back end: a number that no bill has
// must not walk the whole history page after page.
TEST_F(OrderScreensTest, ServerSearchReadsAtMostFiftyPagesAndSaysNothingMatched)
{
    // The history is ten pages longer than the limit of 50, so the search must stop because of the
    // limit and not because it ran out of pages.
    LongHistory backEnd(60);
    auto *screen = new ParticularOrderScreen(app.registry().get<OrderHistoryProvider>());
    app.navigator().push(screen);
    screen->search(QStringLiteral("999999"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->loader().isLoading(); }, 20000));
    EXPECT_EQ(backEnd.pagesAsked(), 50) << screen->loader().error().toStdString();
    EXPECT_EQ(screen->rowCount(), 0);
    EXPECT_EQ(screen->nothingFoundText(), QStringLiteral("No bill matched in the 50 pages of the order history read."));

    // A number on page 3 is found, and the note goes.
    screen->search(QStringLiteral("INV305"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->loader().isLoading(); }, 20000));
    ASSERT_EQ(screen->loader().rows().size(), 1u);
    EXPECT_EQ(screen->nothingFoundText(), QString());
}

// The page that ends a search's results is the last one asked: a short local page or the end
// of the back end's history. An empty page after a full one leaves the bills shown, and
// "No bill matched" is never said over them.
TEST_F(OrderScreensTest, SearchKeepsTheBillsOfThePageThatEndedIt)
{
    // The first page decides how the search ends. Five bills leave the page short, and one request
    // of the loader settles it; twenty fill the page, so the loader can't know that it was the
    // last and asks once more when the list is scrolled.
    struct Case
    {
        bool local;
        int bills;    // of the customer searched for, all on the first page
        int requests; // a full page is followed by one more, which finds nothing
    };
    int stored = 0;
    // The local cases come first because LongHistory leaves the mode at "N" for the rest of the
    // test.
    for (const Case c : {Case{true, 5, 1}, Case{true, 20, 2}, Case{false, 5, 1}, Case{false, 20, 2}}) {
        SCOPED_TRACE((c.local ? "local, " : "server, ") + std::to_string(c.bills) + " bills");
        std::optional<LongHistory> backEnd;
        if (c.local) {
            // Bills add up over the local cases. The first stores 1 to 10, of which five are odd;
            // the second adds 11 to 40, which makes twenty odd ones in all. Starting at stored + 1
            // avoids inserting the same order twice.
            storeBills(2 * c.bills, stored + 1); // every other one for 9000000001
            stored = 2 * c.bills;
        } else {
            backEnd.emplace(1, c.bills);
        }
        auto *screen = new ParticularOrderScreen(app.registry().get<OrderHistoryProvider>());
        app.navigator().push(screen);
        int requests = 0;
        // The signal also fires when a load ends, so adding isLoading() as 0 or 1 counts just the
        // changes that report a running load. The connection is made before search() so that the
        // first request is counted.
        const auto counting = QObject::connect(&screen->loader(), &OrderListLoader::changed, screen,
                                               [&requests, screen] { requests += screen->loader().isLoading(); });
        screen->keyChoice()->setCurrentText(QStringLiteral("Mobile No."));
        screen->search(c.local ? QStringLiteral("9000000001") : QStringLiteral("9876543210"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->loader().isLoading(); }, 5000));
        ASSERT_EQ(screen->rowCount(), c.bills);

        // Scrolling goes on after the end has been reached, since a list that kept asking for an
        // empty page would raise the request count here.
        for (int scroll = 0; scroll < 3; ++scroll) {
            scrollToEnd(screen);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->loader().isLoading(); }, 5000));
            QTest::qWait(100);
        }
        // Without room to scroll, the loop above would have moved nothing and the request count
        // would prove little.
        EXPECT_GT(screen->findChild<QScrollArea *>()->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(requests, c.requests);
        // Both server cases ask the back end twice, but in different ways: with five bills the
        // first load goes on to page 2 by itself, while with twenty the scroll starts a second
        // load for it.
        if (backEnd) { // the empty page 2 is the end of the history
            EXPECT_EQ(backEnd->pagesAsked(), 2);
        }
        EXPECT_EQ(screen->rowCount(), c.bills);
        EXPECT_EQ(screen->nothingFoundText(), QString());
        // The lambda holds a reference to this round's requests, so it is disconnected before that
        // variable goes out of scope.
        QObject::disconnect(counting);
        app.navigator().pop();
    }
}

// An unmatched number keeps the search walking from page to page, which leaves time to close the
// screen in the middle of it.
TEST_F(OrderScreensTest, ClosingTheScreenStopsTheServerSearch)
{
    LongHistory backEnd(60);
    app.navigator().push(new QWidget); // the screen the search is left for
    QPointer<ParticularOrderScreen> screen = new ParticularOrderScreen(app.registry().get<OrderHistoryProvider>());
    app.navigator().push(screen);
    screen->search(QStringLiteral("999999"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return backEnd.pagesAsked() >= 3; }, 10000));
    app.navigator().pop();
    // The QPointer turns null when the screen is destroyed, so this waits for the deletion itself
    // and not merely for the pop. The count taken next is then the number of pages asked during
    // the screen's life.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, 5000));
    const qsizetype atClose = backEnd.pagesAsked();
    QTest::qWait(500);
    // The request under way when the screen went may still be answered; nothing is asked after.
    EXPECT_LE(backEnd.pagesAsked(), atClose + 1);
    // Fifty is where a search stops by itself. Staying below it shows that closing the screen
    // ended the search, and not the page limit.
    EXPECT_LT(backEnd.pagesAsked(), 50);
}

// The expected GST figures agree with the amount: 300.0 + 15.0 and 80.36 + 9.64 add up to 405.0.
// The rates are shown as halves, so 2.5 % stands beside a tax of 5 % of 300.
TEST_F(OrderScreensTest, DetailShowsTheBillAndItsPanels)
{
    auto *screen = new OrderDetailScreen(firstBill());
    app.navigator().push(screen);
    const QStringList texts = labelTexts(screen);
    // The bar marks where one label ends and the next begins, so a search text that ends in it
    // also checks that nothing follows the figure.
    const QString all = texts.join(u'|');
    for (const char *expected : {"ITEMS: 3, AMOUNT: \u20B9 405.0 ", " Paid : At Counter", "POS",
                                 "Invoice No: 202612002", "Order No: 7_12_1", " 300.0", " 2.5 %", " 15.0",
                                 " 80.36", " 6.0 %", " 9.64", "\u20B9 210.0", "\u20B9 90.0", "105.0 X 500.0",
                                 "Unkown", "NA", "9876543210"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected;
    // Absent values must appear as a fallback such as "NA"; the word "null" in a label would mean
    // that a raw value got through.
    for (const QString &text : texts)
        EXPECT_FALSE(text.contains(QStringLiteral("null"))) << text.toStdString();
    // Opening a past bill leaves the counter's last paid amount alone.
    EXPECT_FALSE(Preferences::instance().getString(QStringLiteral("asdf")));
}

// The shop file keeps a return's rates negative (its tax goes back); its detail names them as
// rates, each at its own place among the fixed ones, as its A4 invoice does.
TEST_F(OrderScreensTest, AReturnsDetailShowsItsRatesAsRates)
{
    OrderHistoryModel::History bill = firstBill();
    bill.order->statusToken = v("returned");
    // The rates are negative while taxes and bases are positive, and 18 is listed before 5. The
    // panel must show half of each rate without its sign: 9.0 % and 2.5 %.
    bill.order->gst->inclusive->gstInPercentages = std::vector<CheckoutWithregisterModel::GstInPercentages>{
        {118, -18, 18, 100}, {105, -5, 5, 100}};
    auto *screen = new OrderDetailScreen(bill);
    app.navigator().push(screen);
    // The check for a minus sign is limited to this panel, as a hyphen elsewhere on the screen
    // would be no error.
    const QWidget *gst = screen->findChild<QWidget *>(QStringLiteral("gstDetails"));
    ASSERT_NE(gst, nullptr);
    const QString all = labelTexts(gst).join(u'|');
    for (const char *expected : {" 100.0", " 9.0 %", " 2.5 %", " 18.0", " 5.0"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n" << all.toStdString();
    EXPECT_FALSE(all.contains(u'-')) << all.toStdString();
}

// A line's amount is worked out again from its price and quantity: 33.3 × 3 reads 99.9, not
// 99.89999999999999, and so does the bill's amount made of it.
TEST_F(OrderScreensTest, DetailShowsComputedAmountsToThePaisa)
{
    OrderHistoryModel::History bill = firstBill();
    bill.products->push_back(line("Parle Biscuit", 3.0, "35.0", 33.3, "1", false, "U"));
    // On paper this is 405 + 99.9 - 0.3 = 504.6. Taking off 0.1 and 0.2 one by one, after a
    // product that is already inexact, gives the display code a binary fraction to round.
    bill.order->total = 405 + 33.3 * 3 - 0.1 - 0.2;
    auto *screen = new OrderDetailScreen(bill);
    app.navigator().push(screen);
    const QString all = labelTexts(screen).join(u'|');
    EXPECT_TRUE(all.contains(QStringLiteral("\u20B9 99.9|"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("AMOUNT: \u20B9 504.6 "))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Total Price|\u20B9 504.6|"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("9999"))) << all.toStdString();
}

// The history row's "Actual Price" is the bill's total to the paisa, whether it came as a
// number or as text: a 33.30 × 3 bill is stored as 99.89999999999999.
TEST_F(OrderScreensTest, TheHistoryRowShowsTheActualPriceToThePaisa)
{
    const struct
    {
        nlohmann::ordered_json price;
        const char *shown;
    } cases[] = {{33.3 * 3, "99.9"}, {"99.89999999999999", "99.9"}, {150, "150.0"}};
    for (const auto &c : cases) {
        OrderHistoryModel::History bill = firstBill();
        bill.order->price = Json::Value(c.price);
        // The card is made without a parent widget here, so the unique_ptr is what deletes it.
        std::unique_ptr<QWidget> card(OrderRowCard::make(OrderRowCard::of(bill), {}));
        EXPECT_TRUE(labelTexts(card.get()).contains(QStringLiteral("Actual Price: \u20B9 ") + QString::fromLatin1(c.shown)))
            << labelTexts(card.get()).join(u'|').toStdString();
    }
}

TEST_F(OrderScreensTest, PrintBillUsesTheReprintsOwnPrinter)
{
    // The chosen printer is remembered outside the screen, so a choice left by an earlier test
    // would make the pick count 0. It is cleared again at the end for the tests that follow.
    OrderReceipt::PrinterSlot::clearForTests();
    RecordingPrinter printer;
    printer.pickAnswer = QStringLiteral("PDF");
    OrderDetailScreen::printerPort = &printer;
    auto *screen = new OrderDetailScreen(firstBill());
    app.navigator().push(screen);
    runTask(screen->printBill());
    runTask(screen->printBill());
    // The static port points at a local object, so it is reset before the checks; an ASSERT that
    // leaves the test early then can't leave it pointing at a dead printer.
    OrderDetailScreen::printerPort = nullptr;
    // Two bills are printed but the printer is asked for once: the second print takes the
    // remembered choice.
    EXPECT_EQ(printer.picks, 1);
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_NEAR(printer.jobs[0].widthPt, 226.77, 0.01);
    OrderReceipt::PrinterSlot::clearForTests();
}

// The first export has no seller details to work with, so it leaves the detail on top and shows a
// snack bar. The second, with a seller in the session, succeeds.
TEST_F(OrderScreensTest, ExportNeedsSellersThenReplacesTheDetailWithTheInvoice)
{
    auto *detail = new OrderDetailScreen(firstBill());
    app.navigator().push(detail);
    // The depth is kept to show that the invoice takes the place of the detail: a plain push would
    // make the stack one deeper.
    const int depth = app.navigator().depth();
    detail->exportInvoice();
    EXPECT_EQ(app.navigator().top(), detail);
    ASSERT_NE(SnackBar::current(&app), nullptr);

    // The stored session is read back and extended, so the shop's other details survive when it is
    // stored again.
    LoginResponse session = ShopSession::restore();
    BusinessBillingSellerDetails seller;
    seller.companyName = QStringLiteral("Corner Store");
    seller.bankName = QStringLiteral("Demo Bank");
    session.businessBillingSellerDetails = std::vector{seller};
    ShopSession::store(session);
    detail->exportInvoice();
    auto *invoice = qobject_cast<PdfOrderScreen *>(app.navigator().top());
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(app.navigator().depth(), depth);
    ASSERT_TRUE(invoice->isLoaded()) << invoice->loadError().toStdString();
    EXPECT_EQ(app.registry().get<PdfConverterProvider>().figures().paidAmount, "405.0");

    QUrl opened;
    // The hook takes the place of opening the file and records the address instead. It captures a
    // local by reference, so it is reset once the export is done.
    PdfOrderScreen::openFile = [&](const QUrl &url) {
        opened = url;
        return true;
    };
    const QString path = home.documents() + QStringLiteral("/document.pdf");
    ASSERT_TRUE(invoice->exportTo(path));
    PdfOrderScreen::openFile = nullptr;
    EXPECT_EQ(opened, QUrl::fromLocalFile(path));
    // Text taken from a PDF can be broken across lines; simplified() turns each run of white space
    // into one space, so the phrase can be matched whole.
    const QString text = PdfTools::text(path).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Net Invoice Value: 405.0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Demo Bank")));
}

TEST_F(OrderScreensTest, InvoiceWithoutSellersShowsWhyAndNoExport)
{
    PdfConverterProvider &provider = app.registry().get<PdfConverterProvider>();
    // The provider is shared through the registry and may still hold another bill's figures. A
    // failed load has to empty them, or the earlier invoice number could appear on this one.
    InvoiceFigures stale;
    stale.invoiceNo = QStringLiteral("OTHER-BILL");
    provider.setFigures(stale);
    auto *screen = static_cast<PdfOrderScreen *>(app.navigator().pushNamed(
        QStringLiteral("/business_order_screen"), QVariant::fromValue(firstBill())));
    EXPECT_FALSE(screen->isLoaded());
    EXPECT_FALSE(screen->loadError().isEmpty());
    EXPECT_TRUE(provider.figures().invoiceNo.isEmpty());
}
