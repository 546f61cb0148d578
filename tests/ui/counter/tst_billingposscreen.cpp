#include "counter/billingposscreen.h"

#include "counterfixture.h"

#include "addproduct/addproductatbillingdialog.h"
#include "common/errorlog.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"
#include "counter/billingpagebody.h"
#include "counter/productincart.h"
#include "counter/productpanels.h"
#include "counter/counterextensions.h"
#include "counter/counterkeyguard.h"
#include "counter/productsearchlist.h"
#include "counter/scankeyfilter.h"
#include "shell/commandialogs.h"
#include "scanning/pacedsearch.h"
#include "localstandin.h"
#include "standinstore.h"
#include "noticerecorder.h"
#include "timedkeys.h"
#include "shell/navigator.h"
#include "shell/snackbar.h"
#include "shell/windowfit.h"
#include "shell/zandrelapp.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QScrollBar>
#include <QToolButton>
#include <QStackedWidget>

#include <functional>
#include <optional>

using namespace std::chrono_literals;

namespace {
class ScanTest : public CounterTest
{
protected:
    void open(int cartNo = 1)
    {
        BillingPosArguments args;
        args.cartNo = cartNo;
        screen = std::make_unique<BillingPosScreen>(provider, args, nullptr, clock.reader());
        showActive(*screen);
        screen->focusScan();
    }

    // Keys as a scanner types them, into whatever has the focus.
    void type(const QString &keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    // A code as a scanner types its label: Shift held for each capital, which types nothing.
    void scanAsAScanner(const QString &code, bool withEnter = true)
    {
        QWidget *target = QApplication::focusWidget();
        for (QChar c : code) {
            if (c.isUpper()) {
                QTest::keyPress(target, Qt::Key_Shift);
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toLatin1()), QString(c), Qt::ShiftModifier);
                QTest::keyRelease(target, Qt::Key_Shift);
            } else {
                QTest::keyClick(target, c.toLatin1());
            }
        }
        if (withEnter)
            enter();
    }

    std::vector<ProductTableData> linesOf(int cartNo) { return carts.getAllCartProduct(cartNo); }

    // The server mode, on the stand-in's demo shop.
    static void useStandin()
    {
        LoginResponse session = ShopSession::restore();
        session.shopId = QStringLiteral("501");
        ShopSession::store(session);
        Preferences::instance().remove(PrefKey::localMode);
    }

    QString snack() const
    {
        SnackBar *bar = SnackBar::current(screen.get());
        return bar ? bar->text() : QString();
    }

    QStringList pickListNames() const
    {
        QStringList names;
        for (const auto &p : provider.productSearchList())
            names << p.productName;
        return names;
    }

    bool waitForLines(int cartNo, size_t count)
    {
        return QTest::qWaitFor([&] { return linesOf(cartNo).size() == count; }, 5000);
    }

    std::unique_ptr<BillingPosScreen> screen;
};
}

TEST_F(ScanTest, ThirteenDigitsAndEnterAddOneLine)
{
    addProduct(QStringLiteral("Basmati Rice"), QStringLiteral("8901234567897"), 120, 110);
    open(2);
    type(QStringLiteral("8901234567897"));
    enter();
    ASSERT_TRUE(waitForLines(2, 1));
    const auto line = linesOf(2).front();
    EXPECT_EQ(line.productName, QStringLiteral("Basmati Rice"));
    EXPECT_EQ(line.needQuantity, 1.0);
    EXPECT_EQ(line.total, 110.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !provider.showProgressPar(); }));
    EXPECT_FALSE(screen->busyOverlay()->isVisible());
    EXPECT_EQ(screen->body()->itemCount()->text(), QStringLiteral("1"));
    EXPECT_TRUE(linesOf(1).empty());
    auto *shopIcon = screen->findChild<QLabel *>(QStringLiteral("shopIcon"));
    ASSERT_NE(shopIcon, nullptr);
    EXPECT_FALSE(shopIcon->pixmap().isNull());
}

TEST_F(ScanTest, FiveCharactersAndEnterDoNothing)
{
    addProduct(QStringLiteral("Short code"), QStringLiteral("12345"), 10, 10);
    open();
    type(QStringLiteral("12345"));
    enter();
    QTest::qWait(50);
    EXPECT_TRUE(linesOf(1).empty());
    EXPECT_EQ(OverlayDialog::top(screen.get()), nullptr);
    // The Enter ended the burst: the keys after it start afresh.
    EXPECT_EQ(screen->scanBuffer().text(), QString());
}

TEST_F(ScanTest, APauseDropsTheLeadingCharacters)
{
    addProduct(QStringLiteral("Basmati Rice"), QStringLiteral("8901234567897"), 120, 110);
    open();
    type(QStringLiteral("999"));
    // Longer than any stall a scanner may have in the middle of a code.
    clock.advance(1100ms);
    type(QStringLiteral("8901234567897"));
    enter();
    ASSERT_TRUE(waitForLines(1, 1));
    EXPECT_EQ(OverlayDialog::top(screen.get()), nullptr);
}

// A scan begun before the counter could hear it: its first keys went to the screen before (the
// cart chooser), to a dialog over the counter, or were refused while the counter was busy. The
// rest is a tail: it is never looked up (no "Product Not found" offering to add the tail as a
// product, no other product added), and a refusal is told. The next scan after a pause is
// taken whole.
TEST_F(ScanTest, AScanWhoseFirstKeysTheCounterDidNotGetIsNotLookedUp)
{
    enum class Before { OtherScreen, Dialog, Busy };
    const struct
    {
        const char *name;
        Before before;
    } cases[] = {{"another screen", Before::OtherScreen}, {"a dialog over the counter", Before::Dialog},
                 {"refused while busy", Before::Busy}};
    const QString code = QStringLiteral("8901000000019");
    addProduct(QStringLiteral("Sugar 1kg"), code, 50, 45);
    // As the program does at its start.
    ScanKeyFilter::watchKeys();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        carts.deleteProductInCart(1);
        screen.reset();
        QWidget chooser;
        if (c.before == Before::OtherScreen) {
            showActive(chooser);
            TimedKeys::type(&chooser, code.left(6), 40ms, false);
            open();
        } else {
            open();
            if (c.before == Before::Dialog) {
                Async::startGuarded(Comman::showMyDialogOneButton(Comman::Callback(), screen.get(),
                                                                  QStringLiteral("Printed"), QStringLiteral("Receipt")));
                ASSERT_NE(OverlayDialog::top(screen.get()), nullptr);
            } else {
                provider.setShowProgressPar(true);
            }
            TimedKeys::type(nullptr, code.left(6), 40ms, false);
            if (c.before == Before::Dialog)
                OverlayDialog::closeTop(screen.get(), 0);
            else
                provider.setShowProgressPar(false);
        }
        TimedKeys::typeOn(nullptr, code.mid(6), 40ms);
        QTest::qWait(100);
        EXPECT_EQ(OverlayDialog::top(screen.get()), nullptr) << dialogTexts(screen.get()).toStdString();
        EXPECT_TRUE(linesOf(1).empty());
        if (c.before == Before::Busy) {
            EXPECT_EQ(snack(), CounterKeyGuard::busyText);
        }

        TimedKeys::type(nullptr, code, 40ms);
        EXPECT_TRUE(waitForLines(1, 1));
        EXPECT_EQ(OverlayDialog::top(screen.get()), nullptr) << dialogTexts(screen.get()).toStdString();
    }
}

class ScanPaceTest : public ScanTest, public testing::WithParamInterface<KeyPaceCase>
{};

// Keys typed into the search field reach the wedge too: a scanner's code there is scanned
// however long it takes, while a name typed at a person's pace and Enter is no code.
TEST_P(ScanPaceTest, OnlyAScannersPaceInTheSearchFieldScans)
{
    const auto &c = GetParam();
    addProduct(QStringLiteral("Parle-G"), QStringLiteral("8902000000018"), 10, 10);
    addProduct(QStringLiteral("Basmati Rice"), QStringLiteral("8901234567897"), 120, 110);
    open();
    QSignalSpy scans(&screen->scanBuffer(), &ScanKeyBuffer::codeScanned);
    QLineEdit *search = screen->body()->searchField();
    search->setFocus();
    typeAtPace(search, QString::fromLatin1(c.typed), c.gap);
    if (c.scans) {
        ASSERT_TRUE(waitForLines(1, 1));
        EXPECT_EQ(linesOf(1).front().productName, QStringLiteral("Parle-G"));
        EXPECT_EQ(scans.count(), 1);
        // The field lets its Enter on to the screen, busy with the lookup by then: the scan
        // was taken, so nothing may tell the cashier to scan again.
        EXPECT_NE(snack(), CounterKeyGuard::busyText);
    } else {
        QTest::qWait(100);
        EXPECT_EQ(scans.count(), 0);
        EXPECT_EQ(OverlayDialog::top(screen.get()), nullptr);
        EXPECT_TRUE(linesOf(1).empty());
        EXPECT_EQ(search->text(), QString::fromLatin1(c.typed));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanPaceTest,
                         testing::Values(KeyPaceCase{"Scanner40", "8902000000018", 40ms, true},
                                         KeyPaceCase{"SlowScanner60", "8902000000018", 60ms, true},
                                         KeyPaceCase{"Name120", "basmati", 120ms, false},
                                         KeyPaceCase{"Name180", "basmati", 180ms, false},
                                         KeyPaceCase{"Name250", "basmati", 250ms, false},
                                         KeyPaceCase{"Digits400", "890200", 400ms, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A code scanned while "Product Not found" is open goes into the dialog and adds nothing; after
// Cancel the same code scanned again is judged afresh and added. A scan refused while the
// counter is busy is told, and the next one once it is free is taken.
TEST_F(ScanTest, TheScanAfterADialogOrABusyCounterIsJudgedAfresh)
{
    ScanKeyFilter::watchKeys();
    addProduct(QStringLiteral("Basmati Rice"), QStringLiteral("8901234567897"), 120, 110);
    const QString code = QStringLiteral("8901234567897");
    open();
    TimedKeys::type(nullptr, QStringLiteral("8909999999994"), 10ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(screen.get()).contains(QStringLiteral("Product Not found")); }));
    TimedKeys::type(nullptr, code, 10ms);
    QTest::qWait(50);
    EXPECT_TRUE(linesOf(1).empty());
    tapInDialog(screen.get(), QStringLiteral("Cancel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(screen.get()) == nullptr; }));
    TimedKeys::typeOn(nullptr, code.left(1), 400ms, false);
    TimedKeys::typeOn(nullptr, code.mid(1), 10ms);
    ASSERT_TRUE(waitForLines(1, 1)) << snack().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !provider.showProgressPar(); }));

    provider.setShowProgressPar(true);
    TimedKeys::type(nullptr, code, 10ms);
    EXPECT_EQ(screen->busyMessage(), CounterKeyGuard::busyText);
    provider.setShowProgressPar(false);
    TimedKeys::typeOn(nullptr, code.left(1), 850ms, false);
    TimedKeys::typeOn(nullptr, code.mid(1), 10ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !linesOf(1).empty() && linesOf(1).front().needQuantity == 2.0; }))
        << snack().toStdString();
    EXPECT_EQ(OverlayDialog::top(screen.get()), nullptr);
}

TEST_F(ScanTest, SecondScanStepsByThePackWeight)
{
    addProduct(QStringLiteral("Loose Sugar"), QStringLiteral("8900000000500"), 48, 40, 500,
               QStringLiteral("Y"));
    open();
    type(QStringLiteral("8900000000500"));
    enter();
    ASSERT_TRUE(waitForLines(1, 1));
    EXPECT_EQ(linesOf(1).front().needQuantity, 500.0);
    provider.setVerified(true);
    type(QStringLiteral("8900000000500"));
    enter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesOf(1).front().needQuantity == 1000.0; }));
    EXPECT_EQ(linesOf(1).size(), 1u);
    EXPECT_EQ(linesOf(1).front().total, 40.0 * 1000 / 500);
    EXPECT_FALSE(provider.isVerified());
}

TEST_F(ScanTest, ShiftedCodeNotFoundOffersTheCodeAsPrinted)
{
    QString offered;
    CounterExtensions::addProduct = [&](QWidget *, BillingPageProvider &, const QString &code) { offered = code; };
    open();
    QWidget *target = QApplication::focusWidget();
    scanAsAScanner(QStringLiteral("AB-2024-77"), false);
    QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(screen.get()) != nullptr; }));
    EXPECT_EQ(dialogTexts(screen.get()),
              QStringLiteral("Product Not found|Product with barcode AB-2024-77  not found. "
                             "recommendation : Do GRN then sell product|Add Now|Cancel"));
    tapInDialog(screen.get(), QStringLiteral("Add Now"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !offered.isEmpty(); }));
    EXPECT_EQ(offered, QStringLiteral("AB-2024-77"));
    EXPECT_FALSE(provider.showProgressPar());
    CounterExtensions::addProduct = nullptr;
}

class MadeByNameTest : public ScanTest, public testing::WithParamInterface<bool>
{};

// A product added at the counter by its name alone gets a code made of that name, capitals and
// hyphen kept, and its label prints that code. Scanned as a scanner types the label (Shift
// before each capital), or by a scanner set to small letters, it is the product made: its line
// steps, no "Product Not found" offers to add it a second time, the catalogue keeps one row.
TEST_P(MadeByNameTest, ItsOwnLabelFindsIt)
{
    const bool server = GetParam();
    std::optional<LocalStandin> standin;
    if (server) {
        standin.emplace();
        useStandin();
    }
    const LoginResponse session = ShopSession::restore();
    {
        AddProductTarget target;
        target.carts = &carts;
        target.counter = &provider;
        target.session = session;
        target.random = [] { return 7; };
        target.timeDigits = [] { return QStringLiteral("101530"); };
        QWidget window;
        auto *dialog = new AddProductAtBillingDialog(target, QString(), {}, {}, &window);
        QTest::keyClicks(dialog->sellingPriceField(), QStringLiteral("90"));
        QTest::keyClicks(dialog->nameField(), QStringLiteral("Left-Hand Gloves"));
        runTask(dialog->save());
    }
    const QString code = QStringLiteral("Left-HandGlovesS") + session.shopId + QStringLiteral("E1");
    ASSERT_EQ(linesOf(1).size(), 1u);
    ASSERT_EQ(linesOf(1).front().barcode, code);
    const QString made = linesOf(1).front().catelogId;

    clock.advance(2s);
    open();
    scanAsAScanner(code);
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesOf(1).front().needQuantity == 2.0; }));
    clock.advance(2s);
    scanAsAScanner(code.toLower());
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesOf(1).front().needQuantity == 3.0; }));
    EXPECT_EQ(OverlayDialog::top(screen.get()), nullptr) << dialogTexts(screen.get()).toStdString();
    ASSERT_EQ(linesOf(1).size(), 1u);
    EXPECT_EQ(linesOf(1).front().catelogId, made);
    const QString name = QStringLiteral("Left-Hand Gloves");
    const size_t rows = server ? (*standin)->store().db().query("SELECT 1 FROM product WHERE productName = ?", {name}).size()
                               : shopFile().select("SELECT 1 FROM product WHERE productName = ?", {name}).size();
    EXPECT_EQ(rows, 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, MadeByNameTest, testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "server" : "local"); });

TEST_F(ScanTest, TwoProductsForOneCodeShowThePickListAndDropTheVerification)
{
    addProduct(QStringLiteral("Soap Red"), QStringLiteral("8900000000777"), 45, 40);
    addProduct(QStringLiteral("Soap Blue"), QStringLiteral("8900000000777"), 45, 42);
    open();
    provider.setVerified(true);
    type(QStringLiteral("8900000000777"));
    enter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.productSearchList().size() == 2; }));
    EXPECT_FALSE(provider.isVerified());
    EXPECT_TRUE(linesOf(1).empty());
    BillingPageBody *body = screen->body();
    EXPECT_EQ(body->rightArea()->currentWidget(), body->pickList());

    // A pick adds the product and closes the pick list.
    QTest::mouseClick(body->pickList()->cards()->card(1), Qt::LeftButton);
    ASSERT_TRUE(waitForLines(1, 1));
    EXPECT_EQ(linesOf(1).front().productName, QStringLiteral("Soap Blue"));
    EXPECT_EQ(linesOf(1).front().isOffer, QStringLiteral("N"));
    EXPECT_TRUE(provider.productSearchList().empty());
    EXPECT_EQ(body->rightArea()->currentWidget(), body->paymentPanel());
}

TEST_F(ScanTest, ServerModeScansADemoProductOfTheStandIn)
{
    LocalStandin standin;
    NoticeRecorder notices;
    useStandin();
    open();
    type(QStringLiteral("8901000000019"));
    enter();
    ASSERT_TRUE(waitForLines(1, 1));
    EXPECT_EQ(linesOf(1).front().productName, QStringLiteral("Basmati Rice 1kg"));
    EXPECT_EQ(linesOf(1).front().total, 110.0);
    EXPECT_TRUE(notices.shown.empty());
}

// A code of a product taken off sale is that product, in both modes: the scan says it is
// inactive and offers to make it active (never "Product Not found", whose Add Now could only
// fail on the code); Cancel leaves it inactive and the cart empty, "Make Active, Put In Cart"
// sells it at its stored prices, its other values kept.
TEST_F(ScanTest, AnInactiveProductsCodeOffersToMakeItActive)
{
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "server mode" : "local mode");
        std::optional<LocalStandin> standin;
        QString code;
        std::function<QString(const char *)> stored;
        if (server) {
            standin.emplace();
            useStandin();
            code = QStringLiteral("8901000000064");
            (*standin)->store().db().exec("UPDATE product SET IsActive = 'N' WHERE barcode = ?", {code});
            stored = [&](const char *column) {
                const auto rows = (*standin)->store().db().query(
                    "SELECT * FROM product WHERE barcode = '8901000000064'");
                return rows.size() == 1 ? rows.front().at(QString::fromLatin1(column)).value_or(QString()) : QString();
            };
        } else {
            code = QStringLiteral("8901000000200");
            addProduct(QStringLiteral("Jaggery 1kg"), code, 70, 65);
            shopFile().execute("UPDATE product SET IsActive = 'N', gstPercent = 18, hsn = '1701' WHERE barcode = ?", {code});
            stored = [&](const char *column) {
                return shopFile().scalar("SELECT " + std::string(column) + " FROM product WHERE barcode = '8901000000200'").toString();
            };
        }
        const QString gst = stored("gstPercent"), hsn = stored("hsn"), name = stored("productName");
        for (const char *answer : {"Cancel", "Make Active, Put In Cart"}) {
            SCOPED_TRACE(answer);
            clock.advance(2s);
            open();
            type(code);
            enter();
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(screen.get()).contains(QStringLiteral("Inactive Product")); }))
                << dialogTexts(screen.get()).toStdString();
            const QString texts = dialogTexts(screen.get());
            EXPECT_TRUE(texts.contains(name + QStringLiteral(" at selling price "))) << texts.toStdString();
            EXPECT_TRUE(texts.contains(QStringLiteral("is in the catalogue but inactive (barcode ") + code))
                << texts.toStdString();
            EXPECT_FALSE(texts.contains(QStringLiteral("not found")));
            tapInDialog(screen.get(), QString::fromLatin1(answer));
            if (QLatin1String(answer) == u"Cancel") {
                ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(screen.get()) == nullptr; }));
                QTest::qWait(50);
                EXPECT_TRUE(linesOf(1).empty());
                EXPECT_EQ(stored("IsActive"), QStringLiteral("N"));
                continue;
            }
            ASSERT_TRUE(waitForLines(1, 1)) << snack().toStdString();
            EXPECT_EQ(linesOf(1).front().productName, name);
            EXPECT_EQ(linesOf(1).front().total, server ? 92.0 : 65.0);
            EXPECT_EQ(stored("IsActive"), QStringLiteral("Y"));
            EXPECT_EQ(stored("gstPercent"), gst);
            EXPECT_EQ(stored("hsn"), hsn);
            EXPECT_EQ(stored("productName"), name);
        }
        screen.reset();
        carts.deleteProductInCart(1);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
    }
}

struct FieldPaceCase
{
    const char *name;
    bool local;
    std::chrono::milliseconds gap; ///< before each key (and Enter)
    bool scan;                     ///< a code and Enter; else a person's search text
    bool enter;
};

class SearchFieldPace : public ScanTest, public testing::WithParamInterface<FieldPaceCase>
{};

// Keys typed into the search field reach both the field and the wedge. A code scanned there
// passes through its first five digits, a barcode-ending search, on its way: no search may
// start for such a partial text (none may reach the back end), nothing may say "No Product
// Found." while the scan adds its line, and the code leaves the field as a pick does. Text
// typed at a person's pace still searches.
TEST_P(SearchFieldPace, OnlyWhatAPersonTypesIsSearched)
{
    const FieldPaceCase &c = GetParam();
    std::optional<LocalStandin> standin;
    QString code = QStringLiteral("8902000000018"), typed = QStringLiteral("00018"), product = QStringLiteral("Parle-G");
    if (c.local) {
        addProduct(product, code, 10, 10);
    } else {
        standin.emplace();
        useStandin();
        code = QStringLiteral("8901000000019");
        typed = QStringLiteral("Basmati");
        product = QStringLiteral("Basmati Rice 1kg");
    }
    open();
    QLineEdit *search = screen->body()->searchField();
    search->setFocus();
    if (standin)
        (*standin)->clearReceived();
    // The snack bar a partial search leaves is one the cashier sees, even after the lines
    // arrive: it lasts for seconds.
    QStringList snacks;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString now = snack();
        if (!now.isEmpty() && !snacks.contains(now))
            snacks << now;
    });
    watch.start(5);
    if (c.scan) {
        // A lookup answers in far less than a scanner's gap: let the first five digits'
        // search, if one started, answer before the sixth key.
        TimedKeys::type(search, code.left(5), c.gap, false);
        QTest::qWait(300);
        TimedKeys::typeOn(search, code.mid(5), c.gap);
    } else {
        TimedKeys::type(search, typed, c.gap, c.enter);
        // The person stops typing.
        clock.advance(PacedSearch::settleTime);
    }
    const auto searchesSent = [&] {
        QStringList bodies;
        if (standin) {
            for (const auto &r : (*standin)->received()) {
                if (r.body.contains("barcodelastdegit") || r.body.contains("productname"))
                    bodies << QString::fromUtf8(r.body);
            }
        }
        return bodies;
    };
    if (c.scan) {
        ASSERT_TRUE(waitForLines(1, 1));
        EXPECT_EQ(linesOf(1).front().productName, product);
        QTest::qWait(3 * int(PacedSearch::settleTime.count()));
        EXPECT_EQ(linesOf(1).size(), 1u);
        EXPECT_FALSE(snacks.contains(QStringLiteral("No Product Found."))) << snacks.join(u'|').toStdString();
        EXPECT_EQ(searchesSent(), QStringList());
        EXPECT_EQ(search->text(), QString());
        EXPECT_EQ(screen->body()->rightArea()->currentWidget(), screen->body()->paymentPanel());
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pickListNames().isEmpty(); }, 5000));
        EXPECT_EQ(pickListNames(), QStringList{product});
        EXPECT_EQ(search->text(), typed);
        EXPECT_TRUE(linesOf(1).empty());
        if (standin) {
            const QString whole = QStringLiteral("\"productname\":\"%1\"").arg(typed);
            EXPECT_TRUE(QTest::qWaitFor([&] { return searchesSent().join(u'|').contains(whole); }, 5000));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchFieldPace,
    testing::Values(FieldPaceCase{"LocalScan20", true, 20ms, true, true},
                    FieldPaceCase{"LocalScan40", true, 40ms, true, true},
                    FieldPaceCase{"LocalScan60", true, 60ms, true, true},
                    FieldPaceCase{"ServerScan20", false, 20ms, true, true},
                    FieldPaceCase{"ServerScan60", false, 60ms, true, true},
                    FieldPaceCase{"LocalPerson150", true, 150ms, false, false},
                    FieldPaceCase{"LocalPerson250Enter", true, 250ms, false, true},
                    FieldPaceCase{"ServerPerson200", false, 200ms, false, false},
                    FieldPaceCase{"ServerPerson150Enter", false, 150ms, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

struct SearchCase
{
    const char *name;
    const char *text;
    std::vector<const char *> found;
    bool searching;
};

class CounterSearch : public ScanTest, public testing::WithParamInterface<SearchCase>
{};

TEST_P(CounterSearch, SearchFieldRule)
{
    const SearchCase &c = GetParam();
    addProduct(QStringLiteral("Tea Dust"), QStringLiteral("8900000012345"), 60, 55);
    addProduct(QStringLiteral("Ab1 Biscuits"), QStringLiteral("8900000099999"), 20, 18);
    addProduct(QStringLiteral("Coffee"), QStringLiteral("8900000123456"), 90, 85);
    open();
    BillingPageBody *body = screen->body();
    body->searchField()->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(body->searching(), c.searching);
    if (!c.found.empty()) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !provider.productSearchList().empty(); }));
        QStringList names;
        for (const auto &p : provider.productSearchList())
            names << p.productName;
        QStringList expected;
        for (const char *n : c.found)
            expected << QString::fromUtf8(n);
        EXPECT_EQ(names, expected);
        EXPECT_EQ(body->rightArea()->currentWidget(), body->pickList());
    } else {
        QTest::qWait(30);
        EXPECT_TRUE(provider.productSearchList().empty());
        EXPECT_EQ(body->rightArea()->currentWidget(), body->paymentPanel());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CounterSearch,
    testing::Values(SearchCase{"FiveDigitsSearchBarcodeEndings", "12345", {"Tea Dust"}, true},
                    SearchCase{"SixDigitsEmptyThePickList", "123456", {}, false},
                    SearchCase{"DigitsAndLetterSearchNames", "ab1", {"Ab1 Biscuits"}, true},
                    SearchCase{"TwoLettersEmptyThePickList", "ab", {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A name or a barcode ending that matches nothing ends the search: the indicator goes, the
// panels come back and the cashier is told, in both data modes.
TEST_F(ScanTest, ASearchWithNoMatchSaysSoAndBringsThePanelsBack)
{
    addProduct(QStringLiteral("Tea Dust"), QStringLiteral("8900000012345"), 60, 55);
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "stand-in");
        std::optional<LocalStandin> standin;
        if (!local) {
            standin.emplace();
            useStandin();
        }
        open();
        BillingPageBody *body = screen->body();
        for (const char *text : {"zzq", "99999"}) {
            SCOPED_TRACE(text);
            delete SnackBar::current(screen.get());
            body->searchField()->setText(QString::fromLatin1(text));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !body->searching(); }));
            EXPECT_EQ(snack(), QStringLiteral("No Product Found."));
            EXPECT_TRUE(provider.productSearchList().empty());
            EXPECT_EQ(body->rightArea()->currentWidget(), body->paymentPanel());
        }
    }
}

// Of two searches typed one after the other, the pick list shows the newer one's answer even
// when the older one answers last.
TEST_F(ScanTest, AnOlderSearchAnsweringLateIsDropped)
{
    LocalStandin standin;
    useStandin();
    const QString path = QStringLiteral("/api/product/get_product_detail");
    const struct
    {
        const char *older, *newer;
        QStringList shown; // empty: nothing found
    } cases[] = {{"Basmati", "Basmatiq", {}},
                 {"zzq", "Basmati", {QStringLiteral("Basmati Rice 1kg")}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.older);
        open();
        BillingPageBody *body = screen->body();
        standin->clearReceived();
        const QByteArray request = QByteArray(R"({"info": {"productname": ")") + c.older
            + R"(", "shopId": "501"}})";
        standin->forceReply(path, 200, standin->store().handle(path, request).body,
                            "application/json; charset=UTF-8", 400ms);
        body->searchField()->setText(QString::fromLatin1(c.older));
        ASSERT_TRUE(QTest::qWaitFor([&] { return standin->received().size() == 1; }));
        standin->clearForced();
        body->searchField()->setText(QString::fromLatin1(c.newer));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !body->searching() || !pickListNames().isEmpty(); }));
        QTest::qWait(800); // the older answer comes in meanwhile
        EXPECT_EQ(pickListNames(), c.shown);
        EXPECT_EQ(snack() == u"No Product Found.", c.shown.isEmpty());
        EXPECT_EQ(body->rightArea()->currentWidget(),
                  c.shown.isEmpty() ? body->paymentPanel() : static_cast<QWidget *>(body->pickList()));
        standin->clearForced();
    }
}

// A scan brings its line into view: a new line below the visible rows, or a line high up
// whose quantity it raised; an edit of a line in view leaves the list where it is.
TEST_F(ScanTest, TheCartListShowsTheLineJustScanned)
{
    QStringList codes;
    for (int i = 1; i <= 13; ++i) {
        codes << QStringLiteral("8900000%1").arg(i, 6, 10, QChar(u'0'));
        addProduct(QStringLiteral("Item %1").arg(i), codes.back(), 20, 18);
    }
    open();
    auto *list = qobject_cast<CartLinesView *>(screen->body()->cartList());
    ASSERT_NE(list, nullptr);
    const auto inView = [list](int index) {
        QWidget *row = list->row(index);
        return list->viewport()->rect().contains(QRect(row->mapTo(list->viewport(), QPoint(0, 0)), row->size()));
    };
    // Waits for the scan's line, then lets the rows' deferred showing and layout run, so that
    // what is checked is what the cashier sees.
    const auto scan = [&](const QString &code, const std::function<bool()> &done) {
        type(code);
        enter();
        const bool arrived = QTest::qWaitFor(done, 5000);
        QTest::qWait(20);
        return arrived;
    };
    for (int i = 0; i < 13; ++i)
        ASSERT_TRUE(scan(codes[i], [&] { return list->rowCount() == i + 1; }));
    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; })) << "the rows must not all fit";
    EXPECT_TRUE(inView(12));

    bar->setValue(bar->maximum());
    ASSERT_FALSE(inView(0));
    ASSERT_TRUE(scan(codes[0], [&] { return list->lines().front().needQuantity == 2.0; }));
    EXPECT_TRUE(inView(0));

    // As the quantity dialog's save writes it, on the row wholly in view at the top edge.
    bar->setValue(list->row(4)->y());
    const int before = bar->value();
    ASSERT_TRUE(inView(4));
    provider.updateProductQty(1, list->lines().at(4).catelogId, 3, 54);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->lines().at(4).needQuantity == 3.0; }));
    QTest::qWait(20);
    EXPECT_EQ(bar->value(), before);
}

TEST_F(ScanTest, BackArrowKeepsTheCartsCustomer)
{
    ZandrelApp app(ZandrelApp::FirstRoute::Skip);
    auto &holder = app.registry().get<BillingPageProvider>();
    holder.setCartStore(&carts);
    showActive(app);
    app.navigator().pushNamed(QStringLiteral("/create_category"));
    auto &prefs = Preferences::instance();
    auto leave = [&](int cartNo, const QString &mobile) {
        BillingPosArguments args;
        args.cartNo = cartNo;
        auto *counter = static_cast<BillingPosScreen *>(
            app.navigator().pushNamed(QStringLiteral("/billing_screen"), QVariant::fromValue(args)));
        holder.setUserMobile(mobile);
        counter->body()->button(QStringLiteral("back"))->click();
        EXPECT_EQ(app.navigator().stackNames(), QStringList{"/create_category"});
    };
    // A table's customer is kept from the first time on, with no map stored yet.
    leave(100, QStringLiteral("9000000100"));
    EXPECT_EQ(prefs.getString(QStringLiteral("acdsdf")), QStringLiteral(R"({"100":"9000000100"})"));
    leave(101, QString());
    EXPECT_EQ(prefs.getString(QStringLiteral("acdsdf")),
              QStringLiteral(R"({"100":"9000000100","101":""})"));
    leave(2, QString());
    EXPECT_FALSE(prefs.contains(QStringLiteral("cart_2")));
    leave(5, QStringLiteral("9000000005"));
    EXPECT_EQ(prefs.getString(QStringLiteral("cart_5")), QStringLiteral("9000000005"));
}

// The ★ panel reads the favourites from the shop's data at each opening, in both modes (the
// shop file, the back end): a product repriced since shows so, and its tile bills it so, with no
// copy kept in the preferences.
TEST_F(ScanTest, FavouritesPanelReadsTheShopsDataAtEachOpening)
{
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "server mode" : "local mode");
        std::optional<LocalStandin> standin;
        std::function<void(double)> reprice;
        if (server) {
            standin.emplace();
            useStandin();
            const QString code = QStringLiteral("8901000000019");
            (*standin)->store().db().exec("DELETE FROM favorite");
            (*standin)->store().db().exec("INSERT INTO favorite (shopId, position, productCatelogId) SELECT shopId, 1, "
                                          "productCatelogId FROM product WHERE barcode = ?",
                                          {code});
            reprice = [&, code](double sp) {
                (*standin)->store().db().exec("UPDATE product SET sellingPrice = ? WHERE barcode = ?",
                                              {QString::number(sp), code});
            };
        } else {
            const QString tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8900000000011"), 150, 110);
            shopFile().insert("INSERT INTO favouriteProduct (productCatelogId, rank, shopId) VALUES (?, 2, 12)",
                              {tea.toLongLong()});
            reprice = [&](double sp) { shopFile().execute("UPDATE product SET sellingPrice = ?", {sp}); };
        }
        provider.setFavProductList({});
        open();
        BillingPageBody *body = screen->body();
        const auto shownPrice = [&] {
            return provider.favProductList().empty()
                       ? 0.0
                       : provider.favProductList().front().sellingPrice.value_or(QString()).toDouble();
        };
        body->button(QStringLiteral("favorites"))->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownPrice() == 110.0; })) << shownPrice();
        EXPECT_EQ(body->rightArea()->currentWidget(), static_cast<QWidget *>(body->favoritePanel()));
        EXPECT_FALSE(Preferences::instance().contains(QStringLiteral("favorite_products")));

        reprice(104);
        body->button(QStringLiteral("favorites"))->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownPrice() == 104.0; })) << shownPrice();
        reprice(102);
        QTest::mouseClick(body->favoritePanel()->tile(0), Qt::LeftButton);
        ASSERT_TRUE(waitForLines(1, 1));
        EXPECT_EQ(linesOf(1).front().total, 102.0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownPrice() == 102.0; })) << shownPrice();
        screen.reset();
        carts.deleteProductInCart(1);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
    }
}

// In the smallest window (1024 × 768 less a window frame) the top sellers' tiles are drawn whole:
// columns of one width, every tile high enough for a caption of two lines and the price.
// With VELNO_SHOTS set, the counter is saved there as top-selling.png to be looked at.
TEST_F(ScanTest, TheTopSellingTilesAreReadableInTheSmallestWindow)
{
    open();
    screen->resize(WindowFit::smallestClient);
    QCoreApplication::processEvents();
    std::vector<ProductFav> tiles;
    for (const char *name : {"Tata Salt 1kg", "Aashirvaad Shudh Chakki Atta 5kg", "Amul Butter 100g",
                             "Fortune Sunflower Refined Oil 1L", "Parle-G Biscuits 800g", "Surf Excel Easy Wash 1kg",
                             "Maggi 2-Minute Noodles Masala 12 Pack", "Toor Dal 1kg", "Red Label Tea 500g"}) {
        ProductFav f;
        f.productCatelogId = QString::number(tiles.size() + 1);
        f.productName = QString::fromLatin1(name);
        f.barcode = QStringLiteral("89000000%1").arg(tiles.size() + 1);
        f.sellingPrice = QStringLiteral("1234.50");
        tiles.push_back(f);
    }
    provider.setFavProductList(tiles);
    BillingPageBody *body = screen->body();
    body->button(QStringLiteral("topSelling"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return body->topSellingPanel() && body->topSellingPanel()->isVisible(); }));
    TopSellingProductLayout *panel = body->topSellingPanel();
    ASSERT_EQ(panel->tileCount(), 9);
    QTest::qWait(100);
    for (int i = 0; i < panel->tileCount(); ++i) {
        QWidget *tile = panel->tile(i);
        SCOPED_TRACE(panel->tileCaption(i).toStdString());
        auto *caption = tile->findChild<QLabel *>(QStringLiteral("caption"));
        auto *price = tile->findChild<QLabel *>(QStringLiteral("price"));
        const int twoLines = 2 * caption->fontMetrics().lineSpacing();
        EXPECT_GE(tile->height(), twoLines + price->fontMetrics().lineSpacing() + 8);
        EXPECT_GE(caption->height(), std::min(caption->heightForWidth(caption->width()), twoLines));
        EXPECT_GE(price->height(), price->fontMetrics().height());
        EXPECT_GE(tile->width(), 100);
        // Columns of one width, whatever the names in them.
        EXPECT_LE(std::abs(tile->width() - panel->tile(0)->width()), 1);
    }
    if (const QByteArray shots = qgetenv("VELNO_SHOTS"); !shots.isEmpty())
        screen->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/top-selling.png"));
}

// A scan whose product cannot be looked up (the shop file cannot answer) adds nothing, and the
// cashier is told so and asked to scan again, rather than left to find the goods missing from
// the bill.
TEST_F(ScanTest, AScanThatCannotBeLookedUpIsToldNotAdded)
{
    CrashReport::setSender([](const QString &) {});
    addProduct(QStringLiteral("Basmati Rice"), QStringLiteral("8901234567897"), 120, 110);
    open();
    shopFile().execScript("DROP TABLE product");
    type(QStringLiteral("8901234567897"));
    enter();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return snack() == ScanKeyFilter::notAddedText(QStringLiteral("8901234567897")); }, 5000))
        << snack().toStdString();
    EXPECT_TRUE(linesOf(1).empty());
    EXPECT_FALSE(provider.showProgressPar());
    CrashReport::setSender(nullptr);
}

// The counter is left while its scan is being looked up: the wait ends with the lookup all the
// same, so the next counter opened on the same holder is not busy (its keys refused, its clicks
// taken by the busy overlay).
TEST_F(ScanTest, ACounterLeftDuringItsLookupLeavesTheNextOneFree)
{
    addProduct(QStringLiteral("Basmati Rice"), QStringLiteral("8901234567897"), 120, 110);
    open();
    // Stamped as a scanner types them: a busy machine handing the keys on late is no slow typist.
    TimedKeys::type(nullptr, QStringLiteral("8901234567897"), 8ms);
    // The lookup runs on the database's thread; on a loaded machine its answer may be ready
    // before the key is handled, and then the lookup has ended with the scan, its line billed.
    if (!provider.showProgressPar()) {
        ASSERT_EQ(linesOf(1).size(), 1u) << "neither waiting for the lookup nor billed";
    }
    screen.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !provider.showProgressPar(); }, 5000));
    open();
    EXPECT_FALSE(screen->busyOverlay()->isVisible());
}

// A click while the counter waits (a lookup, a save) is taken by the wait: it is told as a key
// refused then is, rather than lost without a word (a "+" that does nothing).
TEST_F(ScanTest, AClickTheWaitTakesIsTold)
{
    open();
    provider.setShowProgressPar(true);
    QWidget *overlay = screen->busyOverlay();
    ASSERT_TRUE(overlay->isVisible());
    EXPECT_EQ(screen->busyMessage(), QString());
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->rect().center());
    EXPECT_EQ(screen->busyMessage(), CounterKeyGuard::busyText);
    provider.setShowProgressPar(false);
}

// A scanner held up before its Enter for longer than any stall (a busy machine, a slow
// cordless link), or one that sends no Enter: its keys typed onto the counter itself went
// nowhere, and the cashier is told to scan again rather than left with the goods unbilled.
// Typed into a field, they stand there to be seen and checked.
TEST_F(ScanTest, AScanWhoseEnterComesTooLateIsTold)
{
    addProduct(QStringLiteral("Basmati Rice"), QStringLiteral("8901234567897"), 120, 110);
    for (const bool intoSearch : {false, true}) {
        SCOPED_TRACE(intoSearch ? "search field" : "counter");
        open();
        if (intoSearch)
            screen->body()->findChild<QLineEdit *>(QStringLiteral("productSearch"))->setFocus();
        TimedKeys::type(nullptr, QStringLiteral("8901234567897"), 8ms, false);
        TimedKeys::press(nullptr, Qt::Key_Return, 1300ms);
        QTest::qWait(100);
        EXPECT_TRUE(linesOf(1).empty());
        EXPECT_EQ(snack() == ScanKeyFilter::unreadText, !intoSearch) << snack().toStdString();
        screen.reset();
    }
}
