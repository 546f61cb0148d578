#include "customercardfixture.h"

#include "backend/loginnetwork.h"
#include "catalogue/allproductuploadscreen.h"
#include "checkout/checkoutextension.h"
#include "checkout/checkoutstep.h"
#include "checkout/creditpendinglayout.h"
#include "checkout/customercard.h"
#include "checkout/ondonebottomview.h"
#include "checkout/paymentcard.h"
#include "checkout/restpaymodeview.h"
#include "checkout/roundamountview.h"
#include "checkout/veryfy_paymentlayout.h"
#include "checkout/paymentmath.h"
#include "common/comman.h"
#include "common/money.h"
#include "exports/producttemplate.h"
#include "grn/grndata.h"
#include "counter/billingpagebody.h"
#include "counter/cartcells.h"
#include "counter/cartscreen.h"
#include "counter/counterkeyguard.h"
#include "counter/counterextensions.h"
#include "counter/mrpspqtydialog.h"
#include "counter/productincart.h"
#include "counter/scankeyfilter.h"
#include "printing/receiptprinting.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"

#include "../../core/printing/recordingprinter.h"
#include "localstandin.h"
#include "timedkeys.h"

#include <nlohmann/json.hpp>
#include <qcoro/qcorotimer.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

class PanelTest : public CheckoutPanelTest
{
protected:
    PanelTest()
    {
        ReceiptPrinterSlot::clearForTests();
        CheckoutExtension::install();
        CustomerCard::mobileEditingController().clear();
    }
    ~PanelTest() override
    {
        screens.clear();
        CounterExtensions::paymentPanel = nullptr;
        CounterExtensions::reprintLastBill = nullptr;
        ReceiptPrinterSlot::clearForTests();
    }

    BillingPosScreen &open(const BillingPosArguments &args)
    {
        screens.push_back(std::make_unique<BillingPosScreen>(provider, args, nullptr, clock.reader()));
        showActive(*screens.back());
        return *screens.back();
    }

    static Veryfy_paymentLayout *panelOf(BillingPosScreen &screen)
    {
        return qobject_cast<Veryfy_paymentLayout *>(screen.body()->paymentPanel());
    }

    /// Scans the barcode the way a keyboard-wedge scanner types it and waits for the line.
    void scan(BillingPosScreen &screen, const QString &barcode, double quantityAfter)
    {
        screen.focusScan();
        QTest::keyClicks(QApplication::focusWidget(), barcode);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const auto lines = carts.getAllCartProduct(BillingPosScreen::cartNo);
            return lines.size() == 1 && lines[0].needQuantity == quantityAfter;
        }, 5000));
    }

    /// Presses Verify (or "Verified") and waits until the card shows the new grand total.
    void verify(Veryfy_paymentLayout *panel)
    {
        QTest::mouseClick(panel->customerCard()->verifyButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified() && !provider.showProgressPar(); }, 5000));
        QTest::qWait(20);
    }

    /// Presses "Save" and waits until the bill is saved and the counter reset.
    void save(Veryfy_paymentLayout *panel)
    {
        QTest::mouseClick(panel->paymentCard()->onDoneBottomView()->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return carts.getAllCartProduct(BillingPosScreen::cartNo).empty() && !provider.isVerified()
                && !provider.paymentDone();
        }, 5000));
    }

    std::vector<std::unique_ptr<BillingPosScreen>> screens;
};

} // namespace

TEST_F(PanelTest, TheCounterTakesItsRouteArgumentAndOffersItsPrinterOnlyToAnEmptySlot)
{
    BillingPosArguments args;
    args.cartNo = 3;
    ShopCategory::Records dairy;
    dairy.categoryId = QStringLiteral("31");
    args.categoryList = {dairy};
    args.printer = QStringLiteral("Counter-1");
    BillingPosScreen &first = open(args);
    Veryfy_paymentLayout *panel = panelOf(first);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ReceiptPrinterSlot::receiptPrinter(), QStringLiteral("Counter-1"));
    EXPECT_EQ(BillingPosScreen::cartNo, 3);
    ASSERT_EQ(BillingPosScreen::categoryList.size(), 1u);
    EXPECT_EQ(BillingPosScreen::categoryList[0].categoryId, QStringLiteral("31"));
    // Two cards of equal width side by side.
    EXPECT_NEAR(panel->customerCard()->width(), panel->paymentCard()->width(), 2);
    EXPECT_LT(panel->customerCard()->mapTo(panel, QPoint()).x(), panel->paymentCard()->mapTo(panel, QPoint()).x());

    screens.clear();
    args.cartNo = 2;
    args.printer = QStringLiteral("Counter-2");
    open(args);
    EXPECT_EQ(ReceiptPrinterSlot::receiptPrinter(), QStringLiteral("Counter-1"));
    EXPECT_EQ(BillingPosScreen::cartNo, 2);
}

TEST_F(PanelTest, AScannedVerifiedAndPaidBillIsSavedWithLowerStockAndAnEmptyCart)
{
    const QString tea = addProduct(QStringLiteral("Assam Tea"), QStringLiteral("8901234567897"), 120, 110);
    shopFile().execute("UPDATE product SET gstPercent = 5 WHERE productCatelogId = ?", {tea});
    BillingPosArguments args;
    BillingPosScreen &screen = open(args);
    for (int i = 0; i < 2; ++i) {
        screen.focusScan();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8901234567897"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const auto lines = carts.getAllCartProduct(1);
            return lines.size() == 1 && lines[0].needQuantity == i + 1;
        }, 5000));
    }

    Veryfy_paymentLayout *panel = panelOf(screen);
    ASSERT_NE(panel, nullptr);
    QTest::keyClicks(panel->customerCard()->mobileField(), QStringLiteral("9876543210"));
    QTest::mouseClick(panel->customerCard()->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified() && !provider.showProgressPar(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return provider.dueAmount() == 0.0 && !panel->paymentCard()->amountField()->text().isEmpty();
    }, 5000));
    EXPECT_EQ(panel->paymentCard()->amountField()->text(), Comman::formatDouble(provider.grandTotal()));

    QTest::mouseClick(panel->paymentCard()->onDoneBottomView()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).empty(); }, 5000));
    const auto order = shopFile().selectFirst("SELECT status, mobile, invId FROM orders");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->text(u"status"), QStringLiteral("purchased"));
    EXPECT_EQ(order->text(u"mobile"), QStringLiteral("9876543210"));
    EXPECT_FALSE(order->text(u"invId").isEmpty());
    EXPECT_DOUBLE_EQ(shopFile().scalar("SELECT quantity FROM product WHERE productCatelogId = ?", {tea}).toDouble(), 18);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !provider.isVerified() && provider.grandTotal() == 0.0; }, 2000));
}

using namespace std::chrono_literals;

class MobilePaceTest : public PanelTest, public testing::WithParamInterface<KeyPaceCase>
{};

// A mobile typed at a person's pace into the customer field and Enter is no scan: no
// "Product Not found", and Verify verifies it. A scanner's code arrives there all the same.
TEST_P(MobilePaceTest, OnlyAScannersPaceInTheCustomerFieldScans)
{
    const auto &c = GetParam();
    addProduct(QStringLiteral("Assam Tea"), QStringLiteral("8901234567897"), 120, 110);
    BillingPosScreen &screen = open(BillingPosArguments{});
    scan(screen, QStringLiteral("8901234567897"), 1);
    Veryfy_paymentLayout *panel = panelOf(screen);
    ASSERT_NE(panel, nullptr);
    QWidget *mobile = panel->customerCard()->mobileField();
    mobile->setFocus();
    typeAtPace(mobile, QString::fromLatin1(c.typed), c.gap);
    if (c.scans) {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const auto lines = carts.getAllCartProduct(1);
            return lines.size() == 1 && lines[0].needQuantity == 2;
        }, 5000));
        // The scan was taken: its Enter, passed on by the field, is not told as refused.
        EXPECT_NE(snackText(&screen), CounterKeyGuard::busyText);
        return;
    }
    QTest::qWait(100);
    EXPECT_EQ(OverlayDialog::top(&screen), nullptr);
    verify(panel);
    EXPECT_EQ(provider.userMobile(), QString::fromLatin1(c.typed));
    EXPECT_EQ(OverlayDialog::top(&screen), nullptr);
    const auto lines = carts.getAllCartProduct(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].needQuantity, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MobilePaceTest,
                         testing::Values(KeyPaceCase{"Mobile120", "9876543210", 120ms, false},
                                         KeyPaceCase{"Mobile180", "9876543210", 180ms, false},
                                         KeyPaceCase{"Mobile250", "9876543210", 250ms, false},
                                         KeyPaceCase{"Scanner40", "8901234567897", 40ms, true},
                                         KeyPaceCase{"SlowScanner60", "8901234567897", 60ms, true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct CustomerFieldScanCase
{
    const char *name;
    const char *mobile; ///< typed by hand before the scan
    bool intoName;      ///< the scan goes into the name field, else into the mobile field
    int cursor;         ///< where the cursor stands in that field
    int stallAfter = 0; ///< the scanner stalls after this many keys (0: never)
    std::chrono::milliseconds stall = std::chrono::milliseconds(120);
    /// Whether the code is taken: a stall after fewer keys than a code's cannot be told from
    /// keys typed just before a scan, and the cashier is asked to scan again.
    bool taken = true;
};

class CustomerFieldScanTest : public PanelTest, public testing::WithParamInterface<CustomerFieldScanCase>
{};

// The cashier types the customer's number and starts scanning without clicking away: the scan
// adds its product once and leaves both customer fields as they were, text and cursor, so that
// Verify registers and bills no customer made of the code's first digits.
TEST_P(CustomerFieldScanTest, AScanLeavesTheCustomerFieldsAsTheyWere)
{
    const auto &c = GetParam();
    const QString mobile = QString::fromLatin1(c.mobile);
    addProduct(QStringLiteral("Basmati Rice"), QStringLiteral("8902000000011"), 120, 110);
    BillingPosScreen &screen = open(BillingPosArguments{});
    Veryfy_paymentLayout *panel = panelOf(screen);
    ASSERT_NE(panel, nullptr);
    CustomerCard *card = panel->customerCard();
    card->mobileField()->setFocus();
    TimedKeys::type(card->mobileField(), mobile, 200ms, false);
    QLineEdit *field = c.intoName ? static_cast<QLineEdit *>(card->nameField()) : card->mobileField();
    field->setFocus();
    field->setCursorPosition(c.cursor);

    const QString code = QStringLiteral("8902000000011");
    if (c.stallAfter > 0) {
        TimedKeys::type(field, code.left(c.stallAfter), 40ms, false);
        TimedKeys::typeOn(field, code.mid(c.stallAfter, 1), c.stall, false);
        TimedKeys::typeOn(field, code.mid(c.stallAfter + 1), 40ms);
    } else {
        TimedKeys::type(field, code, 40ms);
    }
    if (c.taken) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).size() == 1; }, 5000));
        QTest::qWait(100);
        const auto lines = carts.getAllCartProduct(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].needQuantity, 1);
    } else {
        QTest::qWait(100);
        EXPECT_TRUE(carts.getAllCartProduct(1).empty());
        EXPECT_EQ(snackText(&screen), ScanKeyFilter::scanAgainText(field));
    }
    // No piece of the code was looked up as a code of its own ("Product Not found").
    EXPECT_EQ(OverlayDialog::top(&screen), nullptr);
    EXPECT_EQ(card->mobileField()->text(), mobile);
    EXPECT_EQ(card->nameField()->text(), QString());
    EXPECT_EQ(field->cursorPosition(), c.cursor);
    EXPECT_EQ(provider.userMobile(), mobile);

    QTest::mouseClick(card->verifyButton(), Qt::LeftButton);
    // The customer is verified for the goods the scan added; a scan not taken left no goods, and
    // a cart without goods is no bill to verify.
    const bool verifies = !mobile.isEmpty() && c.taken;
    if (mobile.isEmpty()) {
        EXPECT_EQ(snackText(&screen), QStringLiteral("Number filed should not Empty"));
    } else if (!c.taken) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return snackText(&screen) == PaymentMath::emptyCartText; }, 5000))
            << snackText(&screen).toStdString();
        EXPECT_FALSE(provider.isVerified());
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified() && !provider.showProgressPar(); }, 5000));
    }
    QStringList customers;
    for (const DbRow &row : shopFile().select("SELECT mobile FROM user"))
        customers << row.text(u"mobile");
    EXPECT_EQ(customers, verifies ? QStringList{mobile} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomerFieldScanTest,
                         testing::Values(CustomerFieldScanCase{"EmptyMobile", "", false, 0},
                                         CustomerFieldScanCase{"TypedMobileCursorMidField", "9876501234", false, 5},
                                         CustomerFieldScanCase{"NameFieldAfterATypedMobile", "9876501234", true, 0},
                                         CustomerFieldScanCase{"ScanStallingAfterItsFifthKey", "9876501234", false, 5, 5,
                                                               std::chrono::milliseconds(120), false},
                                         CustomerFieldScanCase{"ScanStallingAfterItsSecondKey", "9876501234", false, 5, 2,
                                                               std::chrono::milliseconds(120), false},
                                         CustomerFieldScanCase{"ScanStallingAfterItsSixthKey", "9876501234", false, 5, 6},
                                         CustomerFieldScanCase{"ScanStallingLongInATypedMobile", "9876501234", false, 5, 7,
                                                               std::chrono::milliseconds(300)}),
                         [](const auto &info) { return std::string(info.param.name); });

struct AmountScanCase
{
    const char *name;
    bool credit; ///< the rest of Cash 200 left as credit by a customer owing 100, else UPI 36 and Cash the rest
    bool scan;   ///< a code the shop does not know scanned into the last amount typed
    /// Between the keys of the amounts typed: a person's, or a quick typist's at a scanner's
    /// pace with the scan half a second after.
    std::chrono::milliseconds pace = std::chrono::milliseconds(300);
};

class AmountScanTest : public PanelTest, public testing::WithParamInterface<AmountScanCase>
{};

// The cashier has typed the payment of a bill (split, or part of it left as credit) and, the cursor still in an amount, scans a
// code the shop does not know: after "Product Not found" the panel holds what was typed (amounts,
// modes, due and credit), and the bill saves as it would have without the scan.
TEST_P(AmountScanTest, ANotFoundScanLeavesThePaymentAsTyped)
{
    const auto &c = GetParam();
    addProduct(QStringLiteral("Cow Ghee"), QStringLiteral("8903000000016"), 236, 236);
    const QString mobile = QStringLiteral("9811122233");
    addCustomer(mobile, QStringLiteral("Asha"));
    shopFile().execute("UPDATE user SET address = 'Pune' WHERE mobile = ?", {mobile.toLongLong()});
    if (c.credit) {
        const QVariant userId = shopFile().scalar("SELECT userId FROM user WHERE mobile = ?", {mobile.toLongLong()});
        shopFile().insert("INSERT INTO lending_table (orderId, shopId, userId, creditAmount, empId, creditFlag)"
                          " VALUES ('old-bill', '12', ?, '100.0', '1', 'CR')",
                          {userId});
    }
    BillingPosScreen &screen = open(BillingPosArguments{});
    scan(screen, QStringLiteral("8903000000016"), 1);
    Veryfy_paymentLayout *panel = panelOf(screen);
    ASSERT_NE(panel, nullptr);
    provider.setUserMobile(mobile);
    verify(panel);
    // The goods, with tax on top, and the old debt paid now.
    const double grand = provider.grandTotal();
    ASSERT_EQ(grand, 247.8 + (c.credit ? 100 : 0));
    const QString cashTyped = c.credit ? QStringLiteral("200") : QString::number(grand - 36);

    PaymentCard *card = panel->paymentCard();
    EditTextWithValue *cash = card->amountField();
    EditTextWithValue *upi = card->restPayModeView()->field(QStringLiteral("UPI"));
    ASSERT_NE(upi, nullptr);
    const auto typeOver = [&c](EditTextWithValue *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        TimedKeys::type(field, text, c.pace, false);
        QTest::qWait(20);
    };
    typeOver(cash, cashTyped);
    if (c.credit) {
        QTest::mouseClick(card->creditPendingLayout()->creditChoice(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider.ceditAction() == u"CR"; }, 5000));
        QTest::qWait(20);
        cash->setFocus();
        cash->end(false);
    } else {
        typeOver(upi, QStringLiteral("36"));
    }
    EditTextWithValue *cursorIn = c.credit ? cash : upi;
    const BillingPageProvider::Payment typed = provider.payment();
    EXPECT_EQ(typed.due, 0.0);

    if (c.scan && c.pace < 100ms) {
        // Half a second after a quick pair: the pair may be the code's head, held up by a
        // stall. The code is neither looked up with the pair in front nor without it; the
        // cashier is told which amount to check and to scan again.
        TimedKeys::typeOn(cursorIn, QStringLiteral("8"), 500ms, false);
        TimedKeys::typeOn(cursorIn, QStringLiteral("909999999994"), 8ms);
        QTest::qWait(100);
        EXPECT_EQ(OverlayDialog::top(&screen), nullptr) << dialogTexts(&screen).toStdString();
        EXPECT_EQ(snackText(&screen), ScanKeyFilter::scanAgainText(cursorIn));
        EXPECT_TRUE(snackText(&screen).contains(QStringLiteral("UPI"))) << snackText(&screen).toStdString();
    } else if (c.scan) {
        TimedKeys::type(cursorIn, QStringLiteral("8909999999994"), 8ms);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&screen).contains(QStringLiteral("Product Not found")); },
                                    5000));
        tapInDialog(&screen, QStringLiteral("Cancel"));
        QTest::qWait(50);
        EXPECT_EQ(OverlayDialog::top(&screen), nullptr);
    }
    EXPECT_EQ(cash->text(), cashTyped);
    EXPECT_EQ(upi->text(), c.credit ? QString() : QStringLiteral("36"));
    EXPECT_EQ(cursorIn->cursorPosition(), cursorIn->text().size());
    const BillingPageProvider::Payment now = provider.payment();
    EXPECT_EQ(now.values, typed.values);
    EXPECT_EQ(now.mode, QStringLiteral("Cash"));
    EXPECT_EQ(now.due, 0.0);
    EXPECT_EQ(now.creditAction, c.credit ? QStringLiteral("CR") : QString());
    EXPECT_EQ(now.creditValue, c.credit ? round2(grand - 200) : 0.0);
    EXPECT_EQ(card->creditPendingLayout()->creditChoice()->isChecked(), c.credit);

    save(panel);
    const DbRows orders = shopFile().select("SELECT update_raw FROM orders WHERE status <> 'Register'");
    ASSERT_EQ(orders.size(), 1u);
    const auto update = nlohmann::ordered_json::parse(orders[0].text(u"update_raw").toStdString());
    EXPECT_EQ(update["pay-modes"].value("Cash", ""), cashTyped.toStdString());
    EXPECT_EQ(update["pay-modes"].value("UPI", ""), c.credit ? "" : "36");
    // The customer's one credit row: the old debt and the rest of this bill owed, or nothing.
    QStringList credits;
    for (const DbRow &row : shopFile().select("SELECT creditAmount, creditFlag FROM lending_table"))
        credits << row.text(u"creditAmount") + u' ' + row.text(u"creditFlag");
    EXPECT_EQ(credits, QStringList{c.credit ? QStringLiteral("147.8 CR") : QStringLiteral("0.0 N")});
}

INSTANTIATE_TEST_SUITE_P(Cases, AmountScanTest,
                         testing::Values(AmountScanCase{"SplitTyped", false, false},
                                         AmountScanCase{"SplitThenANotFoundScan", false, true},
                                         AmountScanCase{"CreditTyped", true, false},
                                         AmountScanCase{"CreditThenANotFoundScan", true, true},
                                         AmountScanCase{"SplitTypedQuicklyThenAScanTooSoon", false, true, 75ms},
                                         AmountScanCase{"SplitTypedOnANumberPadThenAScanTooSoon", false, true, 30ms}),
                         [](const auto &info) { return std::string(info.param.name); });

enum class StallInto { Nowhere, SplitAmount, Mobile };

class StalledShortCodeTest : public PanelTest, public testing::WithParamInterface<StallInto>
{};

// A cordless scanner stalls 300 ms after the 4th key of an eight-digit code, or twice in a
// thirteen-digit one, the cursor on the counter itself, in a split amount (UPI) of a verified
// bill or in the customer's mobile. The Enter ends a piece too short for a code: the cashier is
// told to scan again, the field holds what it held before the scan, no line is added or
// stepped, and the bill saves the payment typed by hand.
TEST_P(StalledShortCodeTest, IsToldAndLeavesTheFieldAsItWas)
{
    const StallInto into = GetParam();
    addProduct(QStringLiteral("Cow Ghee"), QStringLiteral("8903000000016"), 236, 236);
    addProduct(QStringLiteral("Tea Bags"), QStringLiteral("89012346"), 50, 45);
    BillingPosScreen &screen = open(BillingPosArguments{});
    scan(screen, QStringLiteral("8903000000016"), 1);
    Veryfy_paymentLayout *panel = panelOf(screen);
    ASSERT_NE(panel, nullptr);
    QWidget *target = nullptr;
    QLineEdit *field = nullptr;
    QString before;
    QString cashTyped;
    if (into == StallInto::Nowhere) {
        screen.focusScan();
        target = QApplication::focusWidget();
    } else if (into == StallInto::SplitAmount) {
        provider.setUserMobile(QStringLiteral("9811122233"));
        verify(panel);
        // Cash the rest, then 100 by UPI, typed by hand.
        EditTextWithValue *cash = panel->paymentCard()->amountField();
        cash->setFocus();
        cash->selectAll();
        cashTyped = QString::number(provider.grandTotal() - 100);
        TimedKeys::type(cash, cashTyped, 300ms, false);
        QTest::qWait(20);
        field = panel->paymentCard()->restPayModeView()->field(QStringLiteral("UPI"));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        TimedKeys::type(field, QStringLiteral("100"), 300ms, false);
        QTest::qWait(20);
        before = QStringLiteral("100");
        ASSERT_EQ(provider.payment().due, 0.0);
    } else {
        field = panel->customerCard()->mobileField();
        field->setFocus();
    }
    if (field)
        target = field;
    ASSERT_NE(target, nullptr);
    const BillingPageProvider::Payment typed = provider.payment();

    // Each piece of the code typed at a scanner's pace, the pieces 300 ms apart.
    const auto scanInPieces = [&](const QStringList &pieces) {
        SnackBar::show(&screen, QString());
        TimedKeys::type(target, pieces.front(), 8ms, false);
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            TimedKeys::typeOn(target, pieces[i].left(1), 300ms, false);
            TimedKeys::typeOn(target, pieces[i].mid(1), 8ms, i + 1 == pieces.size());
        }
        QTest::qWait(100);
    };
    for (const QStringList &pieces : {QStringList{QStringLiteral("8901"), QStringLiteral("2346")},
                                      // The bill's own product, stalled after its 7th and 10th keys.
                                      QStringList{QStringLiteral("8903000"), QStringLiteral("000"), QStringLiteral("016")}}) {
        SCOPED_TRACE(pieces.join(u' ').toStdString());
        scanInPieces(pieces);
        EXPECT_EQ(OverlayDialog::top(&screen), nullptr) << dialogTexts(&screen).toStdString();
        EXPECT_EQ(snackText(&screen), ScanKeyFilter::scanAgainText(field));
        if (field) {
            EXPECT_TRUE(snackText(&screen).contains(ScanKeyFilter::fieldName(field))) << snackText(&screen).toStdString();
            EXPECT_EQ(field->text(), before);
        }
        const auto lines = carts.getAllCartProduct(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].productName, QStringLiteral("Cow Ghee"));
        EXPECT_EQ(lines[0].needQuantity, 1);
        EXPECT_EQ(provider.userMobile(), into == StallInto::SplitAmount ? QStringLiteral("9811122233") : QString());
        EXPECT_EQ(provider.payment().values, typed.values);
        EXPECT_EQ(provider.payment().due, typed.due);
    }
    if (into != StallInto::SplitAmount)
        return;
    EXPECT_TRUE(provider.isVerified());
    save(panel);
    const DbRows orders = shopFile().select("SELECT update_raw FROM orders WHERE status <> 'Register'");
    ASSERT_EQ(orders.size(), 1u);
    const auto update = nlohmann::ordered_json::parse(orders[0].text(u"update_raw").toStdString());
    EXPECT_EQ(update["pay-modes"].value("UPI", ""), "100");
    EXPECT_EQ(update["pay-modes"].value("Cash", ""), cashTyped.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, StalledShortCodeTest,
                         testing::Values(StallInto::Nowhere, StallInto::SplitAmount, StallInto::Mobile),
                         [](const auto &info) {
                             return std::string(info.param == StallInto::Nowhere ? "Nowhere"
                                                : info.param == StallInto::SplitAmount ? "SplitAmount"
                                                                                 : "Mobile");
                         });

// The cashier types the first digits of the customer's number, scans a new product and types
// on: the cursor stays in the mobile field and the digits after the scan reach it.
TEST_F(PanelTest, AScanThatAddsALineLeavesTheCursorInTheMobileField)
{
    addProduct(QStringLiteral("Basmati Rice"), QStringLiteral("8902000000011"), 120, 110);
    BillingPosScreen &screen = open(BillingPosArguments{});
    Veryfy_paymentLayout *panel = panelOf(screen);
    ASSERT_NE(panel, nullptr);
    QLineEdit *mobile = panel->customerCard()->mobileField();
    mobile->setFocus();
    TimedKeys::type(nullptr, QStringLiteral("98765"), 200ms, false);
    TimedKeys::type(nullptr, QStringLiteral("8902000000011"), 10ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).size() == 1; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(QApplication::focusWidget(), mobile);
    TimedKeys::type(nullptr, QStringLiteral("43210"), 200ms, false);
    EXPECT_EQ(mobile->text(), QStringLiteral("9876543210"));
    EXPECT_EQ(provider.userMobile(), QStringLiteral("9876543210"));
}

// A code the shop does not know, scanned into the mobile or the name of a verified bill: the
// scan's keys are no edit of the customer's, so the bill stays verified with its figures.
TEST_F(PanelTest, ANotFoundScanIntoTheCustomerOfAVerifiedBillKeepsItVerified)
{
    using namespace std::chrono_literals;
    addProduct(QStringLiteral("Cow Ghee"), QStringLiteral("8903000000016"), 236, 236);
    BillingPosScreen &screen = open(BillingPosArguments{});
    scan(screen, QStringLiteral("8903000000016"), 1);
    Veryfy_paymentLayout *panel = panelOf(screen);
    ASSERT_NE(panel, nullptr);
    CustomerCard *card = panel->customerCard();
    const QString mobile = QStringLiteral("9811122233");
    card->mobileField()->setFocus();
    QTest::keyClicks(card->mobileField(), mobile);
    verify(panel);
    const double grand = provider.grandTotal();
    ASSERT_GT(grand, 0.0);
    for (QLineEdit *field : {static_cast<QLineEdit *>(card->nameField()), static_cast<QLineEdit *>(card->mobileField())}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        TimedKeys::type(nullptr, QStringLiteral("8909999999994"), 8ms);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&screen).contains(QStringLiteral("Product Not found")); },
                                    5000));
        tapInDialog(&screen, QStringLiteral("Cancel"));
        QTest::qWait(50);
        EXPECT_TRUE(provider.isVerified());
        EXPECT_EQ(provider.grandTotal(), grand);
        EXPECT_EQ(provider.userMobile(), mobile);
        EXPECT_EQ(card->mobileField()->text(), mobile);
        EXPECT_EQ(card->nameField()->text(), QString());
    }
    save(panel);
    EXPECT_EQ(shopFile().select("SELECT update_raw FROM orders WHERE status <> 'Register'").size(), 1u);
}

// A line sold by weight whose product has the weight 0 cannot be priced (its total would be
// infinite): Verify says why instead of doing nothing.
TEST_F(PanelTest, VerifyTellsWhyALineOfWeightZeroCannotBeBilled)
{
    const QString name = QStringLiteral("Loose Sugar");
    ProductTableData row = receiptRow(name, 1, 40, 40);
    row.shopId = QStringLiteral("12");
    row.barcode = QStringLiteral("8901777");
    row.catelogId = addProduct(name, row.barcode, 40, 40);
    row.cartNo = 1;
    row.openStock = QStringLiteral("Y");
    row.measureUnit = QStringLiteral("K");
    row.weight = QStringLiteral("0.0");
    carts.insertProductEntries(row);
    BillingPosScreen &screen = open(BillingPosArguments{});
    Veryfy_paymentLayout *panel = panelOf(screen);
    ASSERT_NE(panel, nullptr);
    CustomerCard *card = panel->customerCard();
    card->mobileField()->setFocus();
    QTest::keyClicks(card->mobileField(), QStringLiteral("9876501234"));
    QTest::mouseClick(card->verifyButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return snackText(&screen) == VerifyText::noWeight.arg(name); }, 5000))
        << snackText(&screen).toStdString();
    EXPECT_FALSE(provider.isVerified());
    EXPECT_TRUE(bookedMobiles().isEmpty());
}

TEST_F(PanelTest, AReprintPrintsTheLastBillOnTheReceiptPrinterAndToldFailuresInTheSnackBar)
{
    QWidget window;
    showActive(window);
    RecordingPrinter printer;
    ReceiptPrinterSlot::offer(QStringLiteral("PDF"));
    LoginResponse shop = *provider.shopDetail();
    shop.address = QStringLiteral("4 Station Road");
    provider.setShopDetail(shop);

    EXPECT_FALSE(runTask(CheckoutExtension::reprintLastBill(&window, provider, printer, QStringLiteral("80"))));
    EXPECT_EQ(snackText(&window),
              QStringLiteral("The last bill could not be printed: No bill has been printed yet"));
    EXPECT_TRUE(printer.jobs.empty());

    LastBill::store(Preferences::instance(), sampleReceipt().bill);
    // The counter shows another bill by now.
    provider.setInstantDiscount(99);
    EXPECT_TRUE(runTask(CheckoutExtension::reprintLastBill(&window, provider, printer, QStringLiteral("58"))))
        << snackText(&window).toStdString();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].printer, QStringLiteral("PDF"));
    EXPECT_EQ(printer.jobs[0].jobName, QStringLiteral("POS-58"));
    EXPECT_NEAR(printer.jobs[0].widthPt, 161.57, 0.5);
    const QString text = receiptLines(printer.jobs[0].pdf).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("580.0"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("99.0"))) << text.toStdString();

    printer.failPrint = true;
    EXPECT_FALSE(runTask(CheckoutExtension::reprintLastBill(&window, provider, printer, QStringLiteral("58"))));
    EXPECT_EQ(snackText(&window), QStringLiteral("The last bill could not be printed: printer out of paper"));
}

TEST_F(PanelTest, ASavedBillCarriesOnlyTheRoundingOfItsOwnGrandTotal)
{
    // 100.45 rounds to 100 (-0.45); twice that, 200.90, rounds to 201 (0.1).
    enum Step { Verify, RoundOff, Scan };
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        double total;
        QString roundOff;
    };
    const Case cases[] = {
        {"rounded", {Verify, RoundOff}, 100.0, QStringLiteral("-0.45")},
        {"rounded, then verified again", {Verify, RoundOff, Verify}, 100.45, QStringLiteral("0")},
        {"rounded, scanned, verified, rounded", {Verify, RoundOff, Scan, Verify, RoundOff}, 201.0,
         QStringLiteral("0.1")},
    };
    const QString barcode = QStringLiteral("8901234567880");
    const QString rice = addProduct(QStringLiteral("Basmati Rice"), barcode, 110, 100.45);
    shopFile().execute("UPDATE product SET gstPercent = 5 WHERE productCatelogId = ?", {rice});
    int saved = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        screens.clear();
        BillingPosScreen &screen = open(BillingPosArguments{});
        Veryfy_paymentLayout *panel = panelOf(screen);
        ASSERT_NE(panel, nullptr);
        scan(screen, barcode, 1);
        provider.setUserMobile(QStringLiteral("9876543210"));
        double quantity = 1;
        for (const Step step : c.steps) {
            switch (step) {
            case Verify:
                verify(panel);
                EXPECT_EQ(provider.grandTotal(), 100.45 * quantity);
                EXPECT_EQ(panel->paymentCard()->roundAmountView()->roundOffText(), QStringLiteral("0"));
                break;
            case RoundOff:
                QTest::mouseClick(panel->paymentCard()->roundAmountView()->button(), Qt::LeftButton);
                QTest::qWait(20);
                break;
            case Scan:
                scan(screen, barcode, ++quantity);
                EXPECT_FALSE(provider.isVerified());
                EXPECT_EQ(provider.roundOff(), QStringLiteral("0"));
                break;
            }
        }
        EXPECT_EQ(provider.dueAmount(), 0.0);
        save(panel);
        ++saved;
        const auto order = shopFile().selectFirst(
            "SELECT json_extract(update_raw, '$.total') AS total,"
            " json_extract(update_raw, '$.RoundoffAmount') AS roundOff FROM orders"
            " WHERE update_raw IS NOT NULL ORDER BY rowid DESC");
        ASSERT_TRUE(order);
        EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM orders WHERE update_raw IS NOT NULL").toInt(), saved);
        EXPECT_DOUBLE_EQ(order->value(u"total").toDouble(), c.total);
        EXPECT_EQ(order->text(u"roundOff"), c.roundOff);
        EXPECT_FALSE(provider.roundedOff());
        EXPECT_EQ(provider.roundOff(), QStringLiteral("0"));
    }
}

TEST_F(PanelTest, ASavedOrCancelledBillLeavesNoCustomerForTheNextBillOrOnTheTileOfTheReturnAndTableCarts)
{
    const QString guest = QStringLiteral("9123456789");
    int bills = 0;
    for (const int cartNo : {5, 100}) {
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(QStringLiteral("cart %1, %2").arg(cartNo).arg(cancel ? "cancelled" : "saved").toStdString());
            // Left once by the back arrow with the guest's number, then opened again.
            Preferences &prefs = Preferences::instance();
            prefs.setString(QStringLiteral("cart_5"), guest);
            prefs.setString(QStringLiteral("acdsdf"), QStringLiteral(R"({"100":"%1","101":"9000000101"})").arg(guest));
            CartScreen chooser(provider);
            EXPECT_EQ(runTask(chooser.getSavedScreenData(cartNo)), guest);
            EXPECT_EQ(chooser.tileUser(5), guest);

            screens.clear();
            BillingPosArguments args;
            args.cartNo = cartNo;
            BillingPosScreen &screen = open(args);
            Veryfy_paymentLayout *panel = panelOf(screen);
            ASSERT_NE(panel, nullptr);
            lineInCart(cartNo, QStringLiteral("Green Tea"), 1, 150 + ++bills);
            verify(panel);
            if (cancel) {
                QTest::mouseClick(panel->customerCard()->cancelButton(), Qt::LeftButton);
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    return carts.getAllCartProduct(cartNo).empty() && !provider.paymentDone()
                        && !provider.isSkipNumber();
                }, 5000));
            } else {
                save(panel);
            }
            screens.clear();

            EXPECT_EQ(runTask(chooser.getSavedScreenData(cartNo)), QString());
            EXPECT_EQ(provider.userMobile(), QString());
            // The return cart's tile shows the customer that cart holds now, as the chooser
            // shows again.
            chooser.show();
            EXPECT_EQ(chooser.tileUser(5), cartNo == 5 ? QString() : guest);
            // The other table keeps its own customer.
            EXPECT_EQ(QJsonDocument::fromJson(prefs.getString(QStringLiteral("acdsdf"), QString()).toUtf8())
                          .object().value(QStringLiteral("101")).toString(),
                      QStringLiteral("9000000101"));
        }
    }
}

namespace {
// The counter of the stand-in's demo shop in the server mode, with one bag of rice scanned.
class ServerPanelTest : public PanelTest
{
protected:
    static constexpr char rice[] = "8901000000019";
    static constexpr char dal[] = "8901000000026";
    static inline const QString checkout = QStringLiteral("/api/booking/checkout_with_register");

    ServerPanelTest()
    {
        signInAsDemoOwner();
    }

    /// Opens cart 1 with the rice in it, its customer typed, and the checkout answering late.
    Veryfy_paymentLayout *counterWithRice()
    {
        BillingPosScreen &screen = open(BillingPosArguments{});
        scan(screen, QString::fromLatin1(rice), 1);
        provider.setUserMobile(QStringLiteral("9876543210"));
        standin->forceReply(checkout, 200, R"({"t_amout": 110, "total": 110, "orderId": "5"})",
                            "application/json", std::chrono::milliseconds(1500));
        standin->clearReceived();
        return panelOf(screen);
    }

    QStringList receivedPaths()
    {
        QStringList paths;
        for (const auto &r : standin->received())
            paths << r.path;
        return paths;
    }

    LocalStandin standin;
};
} // namespace

// A scanner keeps typing while Verify waits: the overlay keeps its keys away from the wedge and
// the fields, so the reply prices exactly the cart that is billed.
TEST_F(ServerPanelTest, AScanDuringASlowVerifyIsKeptOutByTheOverlay)
{
    Veryfy_paymentLayout *panel = counterWithRice();
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->customerCard()->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(provider.showProgressPar());
    EXPECT_TRUE(screens.back()->busyOverlay()->isVisible());
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(dal));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(screens.back()->busyMessage(), CounterKeyGuard::busyText);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !provider.showProgressPar(); }, 5000));
    QTest::qWait(300);
    EXPECT_TRUE(provider.isVerified());
    EXPECT_EQ(provider.grandTotal(), 110.0);
    const auto lines = carts.getAllCartProduct(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].barcode, QString::fromLatin1(rice));
    EXPECT_EQ(receivedPaths(), QStringList{checkout});

    // Free again, the counter takes the scan. The wedge's clock moves on by the wait: a scan
    // right after refused keys would be their tail.
    clock.advance(std::chrono::seconds(2));
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(dal));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).size() == 2; }, 5000));
    EXPECT_FALSE(provider.isVerified());
}

// A reply that comes back for a cart that has changed meanwhile prices lines that are no longer
// the bill: it is dropped, the cart keeps every line and nothing can be saved until the next
// Verify.
TEST_F(ServerPanelTest, AVerifyReplyForACartChangedMeanwhileIsDropped)
{
    Veryfy_paymentLayout *panel = counterWithRice();
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->customerCard()->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(provider.showProgressPar());
    ProductTableData added = receiptRow(QStringLiteral("Toor Dal 1kg"), 1, 160, 150);
    added.catelogId = QStringLiteral("2");
    added.barcode = QString::fromLatin1(dal);
    added.cartNo = 1;
    carts.insertProductEntries(added);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !provider.showProgressPar(); }, 5000));
    EXPECT_FALSE(provider.isVerified());
    EXPECT_EQ(provider.grandTotal(), 0.0);
    EXPECT_EQ(carts.getAllCartProduct(1).size(), 2u);
    EXPECT_EQ(snackText(screens.back().get()), VerifyText::cartChanged);
    QTest::mouseClick(panel->paymentCard()->onDoneBottomView()->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return snackText(screens.back().get()) == QStringLiteral("Click on Verify Number");
    }, 2000));
    EXPECT_EQ(receivedPaths(), QStringList{checkout});

    // Verified afresh, the bill carries both lines.
    standin->clearForced();
    verify(panel);
    const auto body = nlohmann::ordered_json::parse(standin->received().back().body.toStdString());
    EXPECT_EQ(body["info"]["totalAmount"], 260.0);
}

// While a save runs the buttons say so and the counter takes no key: a product scanned then is
// refused, not put into a cart that the answer of the save is about to empty.
TEST_F(PanelTest, AScanDuringASlowSaveIsRefusedAndNothingLeavesUnbilled)
{
    const QString tea = addProduct(QStringLiteral("Assam Tea"), QStringLiteral("8901234567897"), 120, 110);
    const QString dal = addProduct(QStringLiteral("Toor Dal"), QStringLiteral("8901234567880"), 160, 150);
    bool release = false;
    int sent = 0;
    struct SenderReset
    {
        ~SenderReset() { PaymentCard::updateSender = {}; }
    } senderReset;
    PaymentCard::updateSender = [&](nlohmann::ordered_json map) -> QCoro::Task<int> {
        ++sent;
        while (!release)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        auto local = Databasehelper::instance().checkout_update(std::move(map));
        co_return co_await std::move(local);
    };
    BillingPosScreen &screen = open(BillingPosArguments{});
    Veryfy_paymentLayout *panel = panelOf(screen);
    ASSERT_NE(panel, nullptr);
    scan(screen, QStringLiteral("8901234567897"), 1);
    provider.setUserMobile(QStringLiteral("9876543210"));
    verify(panel);
    ASSERT_EQ(provider.dueAmount(), 0.0);

    // A shop's screen with a taskbar below.
    screen.resize(1024, 728);
    QTest::qWait(50);
    OnDoneBottomView *buttons = panel->paymentCard()->onDoneBottomView();
    QTest::mouseClick(buttons->saveButton(), Qt::LeftButton);
    // The save reads the customer's credit in the shop file before it sends.
    EXPECT_TRUE(screen.busyOverlay()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent == 1; }, 2000));
    EXPECT_TRUE(screen.busyOverlay()->isVisible());
    // The focus goes back to the scanner's input, not on to an amount field.
    EXPECT_EQ(QApplication::focusWidget(), &screen);
    for (QPushButton *button : {buttons->saveButton(), buttons->saveAndPrintButton()}) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->text(), OnDoneBottomView::savingText);
    }
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8901234567880"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The refusal is told where it leaves the buttons' "Saving…" in sight.
    EXPECT_EQ(screen.busyMessage(), CounterKeyGuard::busyText);
    EXPECT_NE(snackText(&screen), CounterKeyGuard::busyText);
    auto *message = screen.busyOverlay()->findChild<QLabel *>(QStringLiteral("busyMessage"));
    ASSERT_NE(message, nullptr);
    const QRect told(message->mapTo(&screen, QPoint(0, 0)), message->size());
    EXPECT_TRUE(screen.rect().contains(told));
    // Every line of it, none cut.
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
    for (QPushButton *button : {buttons->saveButton(), buttons->saveAndPrintButton()}) {
        const QRect shown(button->mapTo(&screen, QPoint(0, 0)), button->size());
        EXPECT_TRUE(screen.rect().contains(shown));
        EXPECT_FALSE(told.intersects(shown));
        EXPECT_EQ(button->text(), OnDoneBottomView::savingText);
    }
    QTest::qWait(300);
    EXPECT_EQ(carts.getAllCartProduct(1).size(), 1u);

    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !provider.isVerified() && !provider.paymentDone(); }, 5000));
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(provider.showProgressPar());
    EXPECT_EQ(buttons->saveButton()->text(), QStringLiteral("Save"));
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());
    // The tea was sold once; the dal never left the shelf.
    EXPECT_DOUBLE_EQ(shopFile().scalar("SELECT quantity FROM product WHERE productCatelogId = ?", {tea}).toDouble(), 19);
    EXPECT_DOUBLE_EQ(shopFile().scalar("SELECT quantity FROM product WHERE productCatelogId = ?", {dal}).toDouble(), 20);
}

// Loose goods by the kilogram, imported from the shop's own template or made by a goods-received
// note, are sold by weight: 1.25 typed into QTY at a person's pace is taken, and the bill books
// 1.25 kg at the kilogram's price and takes it off the stock.
TEST_F(PanelTest, LooseGoodsImportedOrReceivedByTheKilogramAreBilledByWeight)
{
    using namespace std::chrono_literals;
    LoginResponse session = ShopSession::restore();
    ShopCategory::Records grocery;
    grocery.categoryId = QStringLiteral("3");
    grocery.Name = Json::Value(nlohmann::ordered_json("Grocery"));
    Category categories;
    categories.records = std::vector{grocery};
    session.category = categories;
    ShopSession::store(session);

    // The template as the program hands it out, filled in as a shopkeeper fills it.
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("AllProductFormat.xlsx"));
    ASSERT_EQ(ProductTemplate::write(book), QString());
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import openpyxl, sys\nwb = openpyxl.load_workbook(sys.argv[1])\n"
                                 "wb.active.append(['Basmati Rice', '2200000000017', 'Grocery', 20, 80, 120, 110,"
                                 " 'kilogram', 5, '', '2027-03-31'])\nwb.save(sys.argv[1])"),
                  book});
    ASSERT_TRUE(python.waitForFinished(30000) && python.exitCode() == 0) << python.readAllStandardError().data();
    {
        AllProductUploadScreen importer;
        showActive(importer);
        runTask(importer.importFile(book));
        EXPECT_EQ(dialogTexts(&importer), QStringLiteral("AllProduct Saved|successfull"));
        OverlayDialog::closeTop(&importer);
    }

    SaveGrnModel::Products sugar;
    sugar.barcode = QStringLiteral("2200000000024");
    sugar.productName = QStringLiteral("Loose Sugar");
    sugar.categoryId = QStringLiteral("3");
    sugar.quantity = QStringLiteral("30.0");
    sugar.purchasePrice = QStringLiteral("40.0");
    sugar.mrp = QStringLiteral("50.0");
    sugar.sellingPrice = QStringLiteral("48.0");
    sugar.gst = sugar.cess = sugar.discount = sugar.alertOnProductQuantity = QStringLiteral("0");
    sugar.hsnNo = QStringLiteral("1701");
    sugar.exp_time = QStringLiteral("2027-03-31");
    sugar.rouge = QStringLiteral("N");
    sugar.measureUnit = QStringLiteral("K");
    SaveGrnModel::Info note;
    note.distributorId = QStringLiteral("1");
    note.InvoiceDate = QStringLiteral("2026-12-16");
    note.invoiceNo = QStringLiteral("INV-1");
    note.paid = note.total = QStringLiteral("1200.0");
    note.payment = QStringLiteral("Cash");
    note.chequeNo = QStringLiteral("0");
    note.shopId = QStringLiteral("12");
    note.products = {sugar};
    ASSERT_TRUE(runTask(GrnData::saveGrn(nullptr, {}, note)).saved());

    const struct
    {
        const char *road;
        const char *barcode;
        double total; ///< 1.25 kg at the selling price
        double stockLeft;
    } cases[] = {{"imported", "2200000000017", 137.5, 18.75}, {"received", "2200000000024", 60, 28.75}};
    BillingPosScreen &screen = open(BillingPosArguments{});
    Veryfy_paymentLayout *panel = panelOf(screen);
    ASSERT_NE(panel, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.road);
        scan(screen, QString::fromLatin1(c.barcode), 1);
        CartLineRow *row = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            row = screen.findChild<CartLineRow *>();
            return row && row->isVisible();
        }));
        QTest::mouseClick(row->qtyCell(), Qt::LeftButton);
        MrpSpQtyDialog *dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            OverlayDialog *d = OverlayDialog::top(&screen);
            dialog = d ? qobject_cast<MrpSpQtyDialog *>(d->content()) : nullptr;
            return dialog && dialog->input()->hasFocus();
        }));
        TimedKeys::type(nullptr, QStringLiteral("1.25"), 300ms, false);
        EXPECT_EQ(dialog->input()->text(), QStringLiteral("1.25"));
        EXPECT_EQ(dialog->quantity(), 1.25);
        tapInDialog(&screen, QStringLiteral("Save"));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const auto lines = carts.getAllCartProduct(1);
            return lines.size() == 1 && lines[0].needQuantity == 1.25;
        }, 5000));
        EXPECT_EQ(carts.getAllCartProduct(1)[0].total, c.total);

        // The counter stays open from one bill to the next here: the number is typed anew.
        panel->customerCard()->mobileField()->clear();
        QTest::keyClicks(panel->customerCard()->mobileField(), QStringLiteral("9876543210"));
        verify(panel);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return provider.dueAmount() == 0.0 && !panel->paymentCard()->amountField()->text().isEmpty();
        }, 5000));
        save(panel);
        const DbRow booked = *shopFile().selectFirst(
            "SELECT json_extract(raw, '$.product[0].quantity') AS quantity, "
            "json_extract(raw, '$.product[0].barcode_id') AS barcode FROM orders WHERE status = 'purchased' "
            "ORDER BY rowid DESC LIMIT 1");
        EXPECT_EQ(booked.text(u"barcode"), QString::fromLatin1(c.barcode));
        EXPECT_EQ(booked.value(u"quantity").toDouble(), 1.25);
        EXPECT_EQ(shopFile().scalar("SELECT quantity FROM product WHERE barcode = ?", {QString::fromLatin1(c.barcode)})
                      .toDouble(),
                  c.stockLeft);
    }
}
