// A save whose reply never came: the next Save or Verify of the cart looks the bill up in the
// order history before anything is sent again, so the goods are billed once.
#include "customercardfixture.h"

#include "../../core/printing/recordingprinter.h"

#include "addproduct/addproductatbillingdialog.h"
#include "addproduct/addproductextension.h"
#include "shell/edittextwithvalue.h"
#include "backend/apiclient.h"
#include "backend/loginnetwork.h"
#include "checkout/billingdetailview.h"
#include "checkout/billsaver.h"
#include "checkout/checkoutbuilders.h"
#include "checkout/checkoutcall.h"
#include "checkout/creditrecheck.h"
#include "checkout/dropdownbutton.h"
#include "checkout/roundamountview.h"
#include "counter/countercontrols.h"
#include "common/money.h"
#include "checkout/checkoutextension.h"
#include "checkout/creditpendinglayout.h"
#include "checkout/customercard.h"
#include "checkout/ondonebottomview.h"
#include "checkout/paymentcard.h"
#include "checkout/keptbill.h"
#include "checkout/pendingbill.h"
#include "checkout/pendingbillcheck.h"
#include "checkout/pdfconverterprovider.h"
#include "checkout/restpaymodeview.h"
#include "checkout/veryfy_paymentlayout.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "backend/shopsession.h"
#include "localdb/databasehelper.h"
#include "counter/billingpagebody.h"
#include "counter/counterextensions.h"
#include "localstandin.h"
#include "pdftools.h"
#include "printing/receiptprinting.h"
#include "scriptedserver.h"
#include "invoice/pdfconverterscreen.h"
#include "shell/heldnote.h"
#include "shell/keptnotes.h"
#include "shell/navigator.h"
#include "shell/noconnectiondialog.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "common/async.h"
#include "common/pendingwrite.h"
#include "counter/cartcells.h"
#include "counter/productincart.h"
#include "counter/productpanels.h"
#include "counter/productsearchlist.h"

#include <QRadioButton>
#include <QToolButton>
#include "standinstore.h"
#include "timedkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <qcoro/qcorotimer.h>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QByteArray updatePath = "/api/booking/update";
const QByteArray checkoutPath = "/api/booking/checkout_with_register";
const QByteArray historyPath = "/api/booking/shop_history";

/// The counter of the stand-in's demo shop in the server mode, behind a relay of our own that
/// passes every call on to the stand-in and lets a test lose or withhold the update's reply.
class UnansweredSave : public CheckoutPanelTest
{
protected:
    UnansweredSave()
    {
        ReceiptPrinterSlot::clearForTests();
        CheckoutExtension::install();
        CustomerCard::mobileEditingController().clear();
        CustomerCard::userNameEditingController().clear();
        CrashReport::setSender([](const QString &) {});
        front.answerOthersWith([this](const ScriptedServer::Request &r) { return relay(r); });
        front.serveAsBackEnd();
        signInAsDemoOwner();
        previousWrite = ApiClient::writeTimeout();
        ApiClient::setWriteTimeout(std::chrono::milliseconds(600));
        stockBefore = stock();

        chooser = new QWidget;
        nav.push(chooser, {QStringLiteral("/cart_screen"), {}});
        showActive(nav);
    }
    ~UnansweredSave() override
    {
        ApiClient::setWriteTimeout(previousWrite);
        backToChooser(nav, chooser);
        ReceiptPrinterSlot::clearForTests();
    }

public:
    /// The bill's "Instant Discount" line.
    void pressDiscount()
    {
        auto *detail = screen->findChild<BillingDetailView *>();
        ASSERT_NE(detail, nullptr);
        QTest::mouseClick(detail->instantDiscountLine(), Qt::LeftButton);
    }
    PaymentCard *card() const { return panel()->paymentCard(); }
    EditTextWithValue *split(const char *mode) const
    {
        return card()->restPayModeView()->field(QString::fromUtf8(mode));
    }
    /// Types `text` over a field at a person's pace.
    static void typeOver(EditTextWithValue *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        TimedKeys::type(field, text, std::chrono::milliseconds(200), false);
        QTest::qWait(20);
    }

protected:
    QPair<int, QByteArray> relay(const ScriptedServer::Request &r)
    {
        const StandinReply reply = standin->store().handle(QString::fromUtf8(r.path), r.body);
        return {reply.status, reply.body};
    }

    /// The update is carried out by the back end (`booked`) or not, and its reply lost, the
    /// first time: withheld past the write limit (`lostAs` 0), the link dropped
    /// (ScriptedServer::dropLink) or a gateway's status in its place. Later ones are relayed.
    void loseTheFirstUpdateReply(bool booked, int lostAs = 0)
    {
        front.answerWith(updatePath, [this, booked, lostAs](const ScriptedServer::Request &r) -> QPair<int, QByteArray> {
            if (front.requestsTo(updatePath).size() > 1)
                return relay(r);
            if (booked)
                relay(r);
            return {lostAs, "<html>Gateway Timeout</html>"};
        });
    }

    /// Two of the demo rice in cart 1.
    void riceInCart(double qty = 2)
    {
        ProductTableData row = receiptRow(QStringLiteral("Rice"), qty, 120, 110);
        row.catelogId = QStringLiteral("1");
        row.barcode = QStringLiteral("8901000000019");
        row.shopId = BillingPosScreen::shopInfo->shopId;
        carts.insertProductEntries(row);
    }

    /// Opens cart 1 from the chooser, as a tile tap does.
    void openCart(BillingPageProvider &counter)
    {
        counter.setUserMobile(Preferences::instance().getString(QStringLiteral("cart_1"), QString()));
        counter.resetChakoutFromCart();
        BillingPosArguments args;
        args.cartNo = 1;
        screen = new BillingPosScreen(counter, args, nullptr, clock.reader());
        nav.push(screen, {QStringLiteral("/billing_screen"), {}});
        QTest::qWait(20);
    }
    void openCart() { openCart(provider); }

    /// A line of the demo dal in cart 1, as a scan adds it.
    void dalInCart()
    {
        ProductTableData dal = receiptRow(QStringLiteral("Toor Dal 1kg"), 1, 160, 150);
        dal.catelogId = QStringLiteral("2");
        dal.barcode = QStringLiteral("8901000000026");
        dal.shopId = BillingPosScreen::shopInfo->shopId;
        dal.cartNo = 1;
        carts.insertProductEntries(dal);
    }

    /// The cart's lines as "name*quantity", in the cart's order.
    QStringList cartLines()
    {
        QStringList lines;
        for (const ProductTableData &row : carts.getAllCartProduct(1))
            lines << row.productName + u'*' + QString::number(row.needQuantity);
        return lines;
    }

    Veryfy_paymentLayout *panel() const
    {
        return qobject_cast<Veryfy_paymentLayout *>(screen->body()->paymentPanel());
    }
    QPushButton *saveButton() const { return panel()->paymentCard()->onDoneBottomView()->saveButton(); }
    QPushButton *saveAndPrintButton() const
    {
        return panel()->paymentCard()->onDoneBottomView()->saveAndPrintButton();
    }

    void verify()
    {
        provider.setUserMobile(QStringLiteral("9876543210"));
        panel()->customerCard()->verifyButton()->click();
    }

    /// Verify, until the counter is verified and idle.
    void verified()
    {
        verify();
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified() && !provider.showProgressPar(); }, 5000))
            << snackText(&nav).toStdString();
    }

    /// Verify, then press `button` (Save, or Save and print).
    void verifyAndPress(QPushButton *button)
    {
        verified();
        QTest::qWait(20);
        button->click();
    }

    /// Verify, then Save with the reply lost: the cashier is told the bill may be saved and
    /// closes the word.
    void saveWithoutReply(bool viaBackEnd = true, bool print = false)
    {
        verifyAndPress(print ? saveAndPrintButton() : saveButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(BillSaveText::outcomeUnknown); }, 5000));
        tapInDialog(&nav, QStringLiteral("OK"));
        if (viaBackEnd) {
            ASSERT_EQ(front.requestsTo(updatePath).size(), 1);
        }
        ASSERT_TRUE(provider.isVerified());
    }

    bool counterClosed() const { return nav.top() == chooser; }

    /// Long enough since the lost save that the back end, had it got the save, would have booked
    /// it by now: not in the history, it was not saved.
    void pastTheLanding() { QTest::qWait(int(PendingWrite::landingWindow().count())); }

    /// The first update is taken in and left unanswered, and booked only when the test lands it
    /// (landTheHeldUpdate): a back end slower than the write limit. Later ones are relayed.
    void holdTheFirstUpdate()
    {
        front.answerWith(updatePath, [this](const ScriptedServer::Request &r) -> QPair<int, QByteArray> {
            if (heldUpdate)
                return relay(r);
            heldUpdate = r;
            return {0, {}};
        });
    }
    void landTheHeldUpdate()
    {
        ASSERT_TRUE(heldUpdate);
        ASSERT_EQ(relay(*heldUpdate).first, 204);
    }
    /// The updates after the held one are answered 504, carried out by the back end (`booked`)
    /// or not.
    void loseLaterUpdates(bool booked)
    {
        front.answerWith(updatePath, [this, booked](const ScriptedServer::Request &r) -> QPair<int, QByteArray> {
            if (heldUpdate && r.body == heldUpdate->body)
                return relay(r);
            if (booked)
                relay(r);
            return {504, "<html>Gateway Timeout</html>"};
        });
    }

    /// The stand-in's stock of a demo product (the rice by default).
    double stock(const char *catelogId = "1")
    {
        return standin->store().db().query(QStringLiteral("SELECT quantity FROM product WHERE productCatelogId = '%1'")
                                               .arg(QString::fromUtf8(catelogId)).toUtf8().constData())[0]
            .at(QStringLiteral("quantity"))->toDouble();
    }

    /// The scanner reads `code` at the open counter.
    void scan(const QString &code) { Async::startGuarded(screen->scanProduct(code)); }

    /// The payment panel's "+" (Add Product, when installed).
    void pressPlus()
    {
        QTest::mouseClick(panel()->customerCard()->findChild<QToolButton *>(QStringLiteral("addProduct")),
                          Qt::LeftButton);
    }
    AddProductAtBillingDialog *addDialog()
    {
        OverlayDialog *dialog = OverlayDialog::top(&nav);
        return dialog ? dialog->findChild<AddProductAtBillingDialog *>() : nullptr;
    }

    /// The question asked when the kept bill's outcome cannot be read.
    bool asked() { return dialogTexts(&nav).contains(HeldNote::keepChoice); }
    /// The cashier is told that the kept bill was found not saved.
    bool toldNotSaved() { return dialogTexts(&nav).contains(PendingBillText::takeOutChoice); }
    /// Told so, the cashier answers `choice` (at the counter of `counter`, the fixture's unless given).
    void answerNotSaved(const QString &choice, BillingPageProvider *counter = nullptr)
    {
        const BillingPageProvider &shown = counter ? *counter : provider;
        ASSERT_TRUE(QTest::qWaitFor([&] { return toldNotSaved(); }, 5000)) << snackText(&nav).toStdString();
        EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral("The bill of Rice \u00D7 2 (sent ")))
            << dialogTexts(&nav).toStdString();
        EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral(") was not saved")));
        EXPECT_FALSE(shown.showProgressPar());
        tapInDialog(&nav, choice);
        QTest::qWait(50);
        // No second question follows.
        EXPECT_FALSE(toldNotSaved() || asked()) << dialogTexts(&nav).toStdString();
    }

    /// The demo customer 9876543210 owes 20 from an earlier bill "old-bill".
    void customerOwesTwenty()
    {
        StandinDb &db = standin->store().db();
        const auto user = db.query("SELECT userId FROM customer WHERE mobile = '9876543210'");
        ASSERT_EQ(user.size(), 1u);
        db.exec("INSERT INTO credit (shopId, userId, orderId, amount, flag) VALUES (?, ?, 'old-bill', 20, 'CR')",
                {BillingPosScreen::shopInfo->shopId,
                 static_cast<std::int64_t>(user[0].at(QStringLiteral("userId"))->toLongLong())});
    }

    /// The other till bills the demo customer a dal and collects the 20 owed: a real bill booked
    /// by the stand-in, as a shop's second till books it.
    void otherTillBillsTheCustomer()
    {
        ProductTableData dal = receiptRow(QStringLiteral("Toor Dal 1kg"), 1, 160, 150);
        dal.catelogId = QStringLiteral("2");
        dal.barcode = QStringLiteral("8901000000026");
        dal.shopId = BillingPosScreen::shopInfo->shopId;
        dal.cartNo = 2;
        const RegisterRequest::Info info = Checkout::buildCheckoutRequest(
            {dal}, 2, QStringLiteral("9876543210"), *BillingPosScreen::shopInfo, QDateTime::currentDateTime());
        const StandinReply priced = standin->store().handle(QStringLiteral("/api/booking/checkout_with_register"),
                                                            Json::toText(CheckoutRequest{info}));
        ASSERT_EQ(priced.status, 200) << priced.body.toStdString();
        const auto reply = Json::fromText<CheckoutResponse>(priced.body);
        ASSERT_TRUE(reply.creditNote);
        Checkout::BillFigures figures;
        figures.subtotal = 150;
        figures.grandTotal = round2(reply.total + 20);
        figures.payments = {{QStringLiteral("Cash"), Comman::formatDouble(figures.grandTotal)}};
        const StandinReply saved = standin->store().handle(
            QString::fromUtf8(updatePath),
            ApiClient::infoBody(Checkout::buildCheckoutUpdate(reply, figures, *BillingPosScreen::shopInfo, 2)));
        ASSERT_EQ(saved.status, 204) << saved.body.toStdString();
    }

    /// Cash 200 typed on the verified ₹240 and the other ₹40 left on credit.
    void cashWithTheRestOnCredit()
    {
        typeOver(card()->amountField(), QStringLiteral("200"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider.dueAmount() == 40; }, 3000)) << provider.dueAmount();
        QTest::mouseClick(card()->creditPendingLayout()->creditChoice(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider.ceditAction() == u"CR" && provider.creditValue() == 40; }, 3000))
            << provider.ceditAction().toStdString() << ' ' << provider.creditValue();
        QTest::qWait(20);
    }

    /// The update the stand-in booked last.
    nlohmann::ordered_json lastBooked()
    {
        const auto rows = standin->store().db().query("SELECT update_info FROM orders WHERE state <> 'checkout' ORDER BY authId");
        if (rows.empty())
            return {};
        return nlohmann::ordered_json::parse(rows.back().at(QStringLiteral("update_info"))->toStdString());
    }

    /// The bills the stand-in booked: invoice numbers.
    QStringList bookedInvoices()
    {
        QStringList invoices;
        for (const auto &row : standin->store().db().query(
                 "SELECT update_info FROM orders WHERE state <> 'checkout' ORDER BY authId")) {
            const auto update = nlohmann::ordered_json::parse(row.at(QStringLiteral("update_info"))->toStdString());
            invoices << QString::fromStdString(update.value("invoiceId", ""));
        }
        return invoices;
    }

    LocalStandin standin;
    ScriptedServer front;
    Navigator nav;
    QWidget *chooser = nullptr;
    QPointer<BillingPosScreen> screen;
    std::chrono::milliseconds previousWrite{};
    double stockBefore = 0;
    std::optional<ScriptedServer::Request> heldUpdate;
};

struct AgainCase
{
    const char *name;
    /// The lost update had reached the back end.
    bool booked;
    /// Leave the counter and come back, then press Verify instead of Save.
    bool verifyAfterReturning;
    /// How the answer was lost (see loseTheFirstUpdateReply).
    int lostAs = 0;
};

void PrintTo(const AgainCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveOrVerifyAgain : public UnansweredSave, public ::testing::WithParamInterface<AgainCase>
{};

} // namespace

TEST_P(SaveOrVerifyAgain, BillsTheGoodsOnceWhetherOrNotTheLostSaveWasBooked)
{
    const AgainCase &c = GetParam();
    loseTheFirstUpdateReply(c.booked, c.lostAs);
    riceInCart();
    openCart();
    saveWithoutReply();

    if (c.verifyAfterReturning) {
        // A bill not in the history is found not saved only once the lost save can no longer be
        // booked.
        if (!c.booked)
            pastTheLanding();
        nav.pop();
        QTest::qWait(20);
        openCart();
        ASSERT_FALSE(provider.isVerified());
        verify();
        if (!c.booked) {
            // Not in the history: the reopened counter no longer shows the bill as it was sent,
            // so the cashier is told; billed now, it goes back on the counter for its Save.
            answerNotSaved(PendingBillText::billNowChoice);
            ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified() && !provider.showProgressPar(); }, 5000));
            EXPECT_EQ(front.requestsTo(checkoutPath).size(), 1);
            QTest::qWait(20);
            saveButton()->click();
        }
    } else {
        saveButton()->click();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();

    const QStringList invoices = bookedInvoices();
    ASSERT_EQ(invoices.size(), 1) << invoices.join(u',').toStdString();
    EXPECT_DOUBLE_EQ(stock(), stockBefore - 2);
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());
    EXPECT_FALSE(provider.isVerified());
    EXPECT_TRUE(provider.userMobile().isEmpty());
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("cart_1"), QString()), QString());
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    if (c.booked) {
        EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
        EXPECT_EQ(front.requestsTo(checkoutPath).size(), 1);
        EXPECT_EQ(snackText(&nav), QStringLiteral("This bill was already saved: invoice ") + invoices[0]);
    } else {
        EXPECT_EQ(front.requestsTo(updatePath).size(), 2);
        EXPECT_FALSE(snackText(&nav).contains(QStringLiteral("already saved")));
    }

    // The next sale on the cart goes its own way.
    const qsizetype lookups = front.requestsTo(historyPath).size();
    riceInCart(1);
    openCart();
    verified();
    EXPECT_EQ(front.requestsTo(historyPath).size(), lookups);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveOrVerifyAgain,
    ::testing::Values(AgainCase{"SaveAgainAfterABookedSave", true, false},
                      AgainCase{"VerifyOnReturnAfterABookedSave", true, true},
                      AgainCase{"SaveAgainAfterASaveThatNeverArrived", false, false},
                      AgainCase{"VerifyOnReturnAfterASaveThatNeverArrived", false, true},
                      AgainCase{"SaveAgainAfterAGatewayTimeoutOnABookedSave", true, false, 504},
                      AgainCase{"SaveAgainAfterADroppedLinkOnABookedSave", true, false, ScriptedServer::dropLink},
                      AgainCase{"VerifyOnReturnAfterADroppedLinkOnABookedSave", true, true, ScriptedServer::dropLink}),
    [](const auto &info) { return std::string(info.param.name); });

// Whether the bill was saved cannot be learned: the cashier is asked, and keeping it sends
// nothing. Sent again and refused, the cashier is not told the bill was not saved, for the
// first save may have gone through.
TEST_F(UnansweredSave, NothingIsSentWhileTheHistoryCannotSayAndARefusedRepeatIsNoNotSaved)
{
    loseTheFirstUpdateReply(true);
    riceInCart();
    openCart();
    saveWithoutReply();
    const QString orderId = *provider.checkoutResponse()->orderId;

    front.answer(historyPath, 500, "{}");
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral("An earlier save of the bill of Rice \u00D7 2 (sent ")))
        << dialogTexts(&nav).toStdString();
    EXPECT_FALSE(provider.showProgressPar());
    tapInDialog(&nav, HeldNote::keepChoice);
    QTest::qWait(100);
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
    EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saveButton()->isEnabled(); }, 5000));

    // A history that no longer reaches back to the bill.
    front.answer(historyPath, 200, R"({"history": [], "orderDate": "x"})");
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return front.requestsTo(updatePath).size() == 2; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dialogTexts(&nav).contains(PendingBillText::repeatRefused(orderId, QStringLiteral("Unknown order"))); },
        5000))
        << snackText(&nav).toStdString();
    EXPECT_NE(snackText(&nav), BillSaveText::notSaved);
    EXPECT_FALSE(counterClosed());
    EXPECT_FALSE(provider.isVerified());
    EXPECT_EQ(carts.getAllCartProduct(1).size(), 1u);
    EXPECT_EQ(bookedInvoices().size(), 1);
    EXPECT_DOUBLE_EQ(stock(), stockBefore - 2);
}

// The back end books the save only after the write limit, and the cashier touches the cart before
// it has: the history does not show the bill yet, which is no "not saved". The cart stays held
// (a scan, and a Verify that would make the goods a new order, are asked about and kept), and the
// question says that dropped, the goods stay in the cart. Once the save has landed, the next
// touch finds it saved and ends its sale: the rice is billed once.
TEST_F(UnansweredSave, ASaveBookedAfterTheLimitIsNotFoundYetAndBilledOnce)
{
    // Long enough that the touches below come while the save may still land.
    ApiClient::setWriteTimeout(std::chrono::milliseconds(1500));
    holdTheFirstUpdate();
    const double dalBefore = stock("2");
    riceInCart();
    openCart();
    saveWithoutReply();

    // Dropped, a scan joins the cart, which stays held; a Verify of the counter that shows the bill
    // as it was sent keeps its order, booked once.
    const auto keepIt = [this](bool newOrder) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
        const QString question = dialogTexts(&nav);
        EXPECT_TRUE(question.contains(QStringLiteral("Not found yet"))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("it is not in the order history yet"))) << question.toStdString();
        EXPECT_TRUE(question.contains(
            KeptBill::Words::dropping(newOrder ? KeptBill::Press::goods : KeptBill::Press::verify, true)))
            << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("this cart stays held"))) << question.toStdString();
        EXPECT_EQ(question.contains(QStringLiteral("books once")), !newOrder) << question.toStdString();
        EXPECT_FALSE(toldNotSaved());
        tapInDialog(&nav, HeldNote::keepChoice);
        QTest::qWait(100);
        EXPECT_EQ(cartLines(), QStringList{QStringLiteral("Rice*2")});
        EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);
    };
    scan(QStringLiteral("8901000000026"));
    keepIt(true);
    // Kept, the scan added nothing, and says so.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return snackText(&nav) == KeptBill::Words::scanNotAdded(QStringLiteral("8901000000026")); }, 3000))
        << snackText(&nav).toStdString();
    verify();
    keepIt(false);
    EXPECT_EQ(front.requestsTo(checkoutPath).size(), 1);

    landTheHeldUpdate();
    scan(QStringLiteral("8901000000026"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartLines() == QStringList{QStringLiteral("Toor Dal 1kg*1")}; }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    EXPECT_EQ(snackText(&nav), QStringLiteral("This bill was already saved: invoice ") + bookedInvoices().value(0));
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());

    verifyAndPress(saveButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_EQ(bookedInvoices().size(), 2);
    EXPECT_DOUBLE_EQ(stock(), stockBefore - 2);
    EXPECT_DOUBLE_EQ(stock("2"), dalBefore - 1);
    EXPECT_EQ(front.requestsTo(updatePath).size(), 2);
}

namespace {
struct ResendCase
{
    const char *name;
    /// How the cart came to be saved again under the same order: "Drop it" at "+" on a history
    /// that cannot be read (else "Bill them now" on a bill found not saved once it could have
    /// landed, which the slow back end then books all the same).
    bool droppedAtPlus;
};

void PrintTo(const ResendCase &c, std::ostream *os)
{
    *os << c.name;
}

/// The counter with its "+" (Add Product) in place.
class WithAddProduct : public UnansweredSave
{
protected:
    WithAddProduct() { AddProductExtension::install(); }
    ~WithAddProduct() override { CounterExtensions::addProduct = nullptr; }
};

class RefusedResend : public WithAddProduct, public ::testing::WithParamInterface<ResendCase>
{
};
} // namespace

// The same order sent again after its note ended with the goods left in the cart: the back end
// refuses it, for its first save was booked. The counter tells that refusal as such, never "not
// saved, try again", keeps the cart held, and the next Verify finds the bill saved instead of
// making its goods a new order: one bill.
TEST_P(RefusedResend, IsToldAsSuchAndTheGoodsAreBilledOnce)
{
    const ResendCase &c = GetParam();
    if (c.droppedAtPlus)
        loseTheFirstUpdateReply(true, ScriptedServer::dropLink);
    else
        holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();
    const QString orderId = *provider.checkoutResponse()->orderId;
    // The bill found saved by the press: its sale ended, booked once, its goods out of the cart.
    const auto foundSavedOnce = [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
        EXPECT_TRUE(snackText(&nav).startsWith(QStringLiteral("This bill was already saved: ")))
            << snackText(&nav).toStdString();
        EXPECT_EQ(bookedInvoices().size(), 1);
        EXPECT_DOUBLE_EQ(stock(), stockBefore - 2);
        EXPECT_TRUE(carts.getAllCartProduct(1).empty());
    };

    if (c.droppedAtPlus) {
        front.answer(historyPath, 500, "{}");
        pressPlus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
        EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral("this cart stays held")))
            << dialogTexts(&nav).toStdString();
        tapInDialog(&nav, HeldNote::dropChoice);
        ASSERT_TRUE(QTest::qWaitFor([&] { return addDialog() != nullptr; }, 5000)) << dialogTexts(&nav).toStdString();
        addDialog()->cancelButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&nav) == nullptr; }, 5000));
        front.answerWith(historyPath, [this](const ScriptedServer::Request &r) { return relay(r); });
        // The drop answered "+" only: the cart stays held, and its Save finds the bill saved
        // rather than sending it again.
        EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);
        saveButton()->click();
        foundSavedOnce();
        EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
        return;
    } else {
        pastTheLanding();
        scan(QStringLiteral("8901000000026"));
        answerNotSaved(PendingBillText::billNowChoice);
        landTheHeldUpdate();
    }
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    EXPECT_EQ(cartLines(), QStringList{QStringLiteral("Rice*2")});
    ASSERT_TRUE(provider.isVerified());

    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return front.requestsTo(updatePath).size() == 2; }, 5000));
    // Told in a dialog that stays until closed, not a snack bar that fades; the counter no longer
    // shows the refused figures, booked nowhere, as a bill ready to save.
    const QString refused = PendingBillText::repeatRefused(orderId, QStringLiteral("Unknown order"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(refused); }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    EXPECT_TRUE(dialogTexts(&nav).contains(PendingBillText::repeatRefusedTitle));
    EXPECT_NE(snackText(&nav), refused);
    EXPECT_FALSE(provider.isVerified());
    EXPECT_EQ(provider.verifiedReply(), nullptr);
    EXPECT_FALSE(counterClosed());
    EXPECT_EQ(cartLines(), QStringList{QStringLiteral("Rice*2")});
    EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);
    tapInDialog(&nav, QStringLiteral("OK"));

    // As the words say, Verify looks the bill up first and finds it saved.
    verify();
    foundSavedOnce();
    EXPECT_EQ(front.requestsTo(checkoutPath).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedResend,
                         ::testing::Values(ResendCase{"BilledNowAfterASlowSave", false},
                                           ResendCase{"DroppedAtPlusOnAnUnreadableHistory", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The order history's link drops while the kept bill is looked up: the question is the one
// dialog. Neither "Keep it" (at Save) nor "Drop it" (at ✕) is followed by a no-connection
// dialog of the look-up's read.
TEST_F(UnansweredSave, AHistoryOutOfReachAsksItsQuestionAlone)
{
    NoConnectionDialog notice;
    setConnectionNotice(&notice);
    loseTheFirstUpdateReply(true);
    riceInCart();
    openCart();
    saveWithoutReply();
    front.answerWith(historyPath, [](const ScriptedServer::Request &) {
        return qMakePair(int(ScriptedServer::dropLink), QByteArray());
    });

    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << snackText(&nav).toStdString();
    tapInDialog(&nav, HeldNote::keepChoice);
    QTest::qWait(400);
    EXPECT_TRUE(dialogTexts(&nav).isEmpty()) << dialogTexts(&nav).toStdString();
    EXPECT_EQ(cartLines(), QStringList{QStringLiteral("Rice*2")});

    QTest::mouseClick(panel()->customerCard()->findChild<QToolButton *>(QStringLiteral("cancelBill")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << snackText(&nav).toStdString();
    tapInDialog(&nav, HeldNote::dropChoice);
    EXPECT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).empty(); }, 5000));
    // ✕ shows "Please wait" while it empties the cart, longer on a busy machine; a dialog of the
    // look-up's read would stay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).isEmpty(); }, 5000))
        << dialogTexts(&nav).toStdString();
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
    EXPECT_EQ(bookedInvoices().size(), 1);
    setConnectionNotice(nullptr);
}

// A cart changed after the lost save behind the counter's back (as an older version let it):
// found saved, exactly what the bill booked leaves the cart, what was added stays, and the
// cashier is told in a dialog that stays. The next Verify prices what the cart holds.
TEST_F(UnansweredSave, ACartChangedBehindTheCountersBackGivesUpWhatTheBillBookedAndCancelForgetsTheBill)
{
    loseTheFirstUpdateReply(true);
    riceInCart();
    openCart();
    saveWithoutReply();
    nav.pop();
    carts.updateProductQty(1, QStringLiteral("1"), 4, 440); // two more bags
    openCart();
    verify();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(QStringLiteral("already saved")); }, 5000))
        << snackText(&nav).toStdString();
    const QStringList invoices = bookedInvoices();
    ASSERT_EQ(invoices.size(), 1);
    EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral("It booked Rice \u00D7 2: those goods were taken out of "
                                                          "this cart. Added since, Rice \u00D7 2 stays in the cart")))
        << dialogTexts(&nav).toStdString();
    EXPECT_FALSE(counterClosed());
    EXPECT_FALSE(provider.isVerified());
    EXPECT_FALSE(provider.showProgressPar());
    EXPECT_EQ(cartLines(), QStringList{QStringLiteral("Rice*2")});
    ASSERT_EQ(carts.getAllCartProduct(1).size(), 1u);
    EXPECT_DOUBLE_EQ(carts.getAllCartProduct(1)[0].total, 220);
    EXPECT_EQ(front.requestsTo(checkoutPath).size(), 1);
    tapInDialog(&nav, QStringLiteral("OK"));

    const qsizetype lookups = front.requestsTo(historyPath).size();
    verified();
    EXPECT_EQ(front.requestsTo(historyPath).size(), lookups);
    EXPECT_EQ(front.requestsTo(checkoutPath).size(), 2);

    // Cancelling a cart whose kept bill the history does not hold ends that bill too, once the
    // cashier, told so, takes its goods out.
    PendingBill::remember(Preferences::instance(), 1, QStringLiteral("Z_S_999"), carts.getAllCartProduct(1));
    pastTheLanding();
    QTest::mouseClick(panel()->customerCard()->findChild<QToolButton *>(QStringLiteral("cancelBill")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toldNotSaved(); }, 5000)) << dialogTexts(&nav).toStdString();
    EXPECT_EQ(cartLines(), QStringList{QStringLiteral("Rice*2")});
    tapInDialog(&nav, PendingBillText::takeOutChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).empty(); }, 5000));
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
}

// Looking the bill up is part of the save: a product scanned while the history is read is
// refused, for the bill found saved empties the cart and that bill never held it.
TEST_F(UnansweredSave, AScanWhileSaveAgainLooksTheBillUpIsRefusedNotEmptiedUnbilled)
{
    loseTheFirstUpdateReply(true);
    riceInCart();
    openCart();
    saveWithoutReply();

    // The scan comes while the history page is on its way.
    bool scanned = false;
    bool busyWhileLooking = false;
    bool buttonsOffWhileLooking = false;
    size_t linesAfterScan = 0;
    front.answerWith(historyPath, [&](const ScriptedServer::Request &r) {
        if (!scanned) {
            scanned = true;
            busyWhileLooking = provider.showProgressPar();
            buttonsOffWhileLooking = !saveButton()->isEnabled()
                && saveButton()->text() == OnDoneBottomView::savingText;
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8901000000026"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::qWait(300);
            linesAfterScan = carts.getAllCartProduct(1).size();
        }
        return relay(r);
    });
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_TRUE(scanned);
    EXPECT_TRUE(busyWhileLooking);
    EXPECT_TRUE(buttonsOffWhileLooking);
    EXPECT_FALSE(provider.showProgressPar());

    // The dal never joined the cart that the saved bill then emptied; one bill, for the rice.
    EXPECT_EQ(linesAfterScan, 1u);
    EXPECT_EQ(snackText(&nav), QStringLiteral("This bill was already saved: invoice ") + bookedInvoices().value(0));
    EXPECT_EQ(bookedInvoices().size(), 1);
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());

    // The counter opened again is free: no overlay left up from the ended sale.
    riceInCart(1);
    openCart();
    EXPECT_FALSE(provider.showProgressPar());
    verified();
}

// The order history may be slow to answer. While Save looks the bill up the counter takes no
// line; a line that reached the cart all the same stays when the bill found saved takes its own
// goods out, and the cashier is told.
TEST_F(UnansweredSave, ALineAddedWhileSaveLooksTheBillUpIsKept)
{
    loseTheFirstUpdateReply(true);
    riceInCart();
    openCart();
    saveWithoutReply();

    bool busyDuringLookup = false;
    front.answerWith(historyPath, [this, &busyDuringLookup](const ScriptedServer::Request &r) {
        if (front.requestsTo(historyPath).size() == 1) {
            busyDuringLookup = provider.showProgressPar();
            dalInCart();
        }
        return relay(r);
    });
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(QStringLiteral("already saved")); }, 5000));
    EXPECT_TRUE(busyDuringLookup);
    EXPECT_FALSE(provider.showProgressPar());
    EXPECT_FALSE(counterClosed());
    EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral("Added since, Toor Dal 1kg \u00D7 1 stays in the cart")))
        << dialogTexts(&nav).toStdString();
    EXPECT_EQ(cartLines(), (QStringList{QStringLiteral("Toor Dal 1kg*1")}));
    EXPECT_FALSE(provider.isVerified());
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
    EXPECT_EQ(bookedInvoices().size(), 1);
}

namespace {
struct EndingPress
{
    const char *name;
    /// A scan (the press goes on into the emptied cart), else Verify.
    bool scan;
};

void PrintTo(const EndingPress &c, std::ostream *os)
{
    *os << c.name;
}

class FoundSavedEmptiesTheCart : public UnansweredSave, public ::testing::WithParamInterface<EndingPress>
{};
} // namespace

// A bag taken off after the lost save, and the save found booked: what it booked takes the rest
// out, the cart is empty and that sale is over. The next customer starts with nothing of the
// last one's: no mobile in the field, nothing verified, and Verify asks for their number.
TEST_P(FoundSavedEmptiesTheCart, LeavesTheNextSaleNoCustomer)
{
    loseTheFirstUpdateReply(true);
    // A name searched for earlier in the sale.
    CustomerCard::userNameEditingController().setText(QStringLiteral("Asha"));
    riceInCart();
    openCart();
    saveWithoutReply();
    nav.pop();
    carts.updateProductQty(1, QStringLiteral("1"), 1, 110);
    openCart();
    auto *mobile = panel()->customerCard()->findChild<EditTextWithValue *>(QStringLiteral("mobile"));
    ASSERT_NE(mobile, nullptr);
    ASSERT_EQ(mobile->text(), QStringLiteral("9876543210"));

    if (GetParam().scan)
        scan(QStringLiteral("8901000000033"));
    else
        panel()->customerCard()->verifyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(QStringLiteral("already saved")); }, 5000))
        << snackText(&nav).toStdString();
    tapInDialog(&nav, QStringLiteral("OK"));
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    if (!GetParam().scan)
        scan(QStringLiteral("8901000000033"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartLines() == QStringList{QStringLiteral("Full Cream Milk 500ml*1")}; },
                                5000))
        << cartLines().join(u',').toStdString() << dialogTexts(&nav).toStdString();
    EXPECT_FALSE(counterClosed());
    EXPECT_TRUE(mobile->text().isEmpty()) << mobile->text().toStdString();
    auto *name = panel()->customerCard()->findChild<EditTextWithValue *>(QStringLiteral("userName"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->text().isEmpty()) << name->text().toStdString();
    EXPECT_TRUE(provider.userMobile().isEmpty());
    EXPECT_FALSE(provider.isVerified());

    const qsizetype checkouts = front.requestsTo(checkoutPath).size();
    panel()->customerCard()->verifyButton()->click();
    QTest::qWait(300);
    EXPECT_FALSE(provider.isVerified());
    EXPECT_EQ(front.requestsTo(checkoutPath).size(), checkouts);
    typeOver(mobile, QStringLiteral("9811000008"));
    panel()->customerCard()->verifyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified() && !provider.showProgressPar(); }, 5000))
        << snackText(&nav).toStdString();
    const QByteArray sent = front.requestsTo(checkoutPath).last().body;
    EXPECT_TRUE(sent.contains("9811000008")) << sent.toStdString();
    EXPECT_FALSE(sent.contains("9876543210")) << sent.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Presses, FoundSavedEmptiesTheCart,
                         ::testing::Values(EndingPress{"Scan", true}, EndingPress{"Verify", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A row of the order that shows no saved bill (an order verified and never saved, as the
// history lists every kind) is not the bill: it is sent once more, and booked once.
TEST_F(UnansweredSave, AHistoryRowOfTheOrderThatShowsNoSavedBillIsNotTakenForIt)
{
    loseTheFirstUpdateReply(false);
    riceInCart();
    openCart();
    saveWithoutReply();
    const QString orderId = *provider.checkoutResponse()->orderId;

    front.answerWith(historyPath, [&](const ScriptedServer::Request &r) -> QPair<int, QByteArray> {
        auto page = nlohmann::ordered_json::parse(relay(r).second.toStdString());
        // The row stands on the newest page, once.
        if (front.requestsTo(historyPath).size() > 1)
            return {200, QByteArray::fromStdString(page.dump())};
        OrderHistoryModel::Order order;
        order.id = Json::Value(nlohmann::ordered_json(orderId.toStdString()));
        order.type = Json::Value(nlohmann::ordered_json("POS"));
        order.statusToken = Json::Value(nlohmann::ordered_json("checkout"));
        order.total = 220;
        OrderHistoryModel::History unsaved;
        unsaved.order = order;
        page["history"].insert(page["history"].begin(), Json::write(unsaved));
        return {200, QByteArray::fromStdString(page.dump())};
    });
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_GE(front.requestsTo(historyPath).size(), 1);
    EXPECT_EQ(front.requestsTo(updatePath).size(), 2);
    EXPECT_EQ(bookedInvoices().size(), 1);
    EXPECT_DOUBLE_EQ(stock(), stockBefore - 2);
    EXPECT_FALSE(snackText(&nav).contains(QStringLiteral("already saved")));
}

namespace {
/// Where the second press comes from.
enum class Return {
    /// The counter never left.
    stay,
    /// The cashier left the counter and came back to the cart.
    reopen,
    /// The program started again: a new counter over the same preferences and cart store.
    restart,
};

struct FoundCase
{
    const char *name = "";
    /// "Save and print" rather than "Save".
    bool print = false;
    Return from = Return::stay;
    /// The owner's local shop file rather than the back end.
    bool local = false;
    /// Business Billing ticked at the second press.
    bool business = false;
    /// The second press is Verify, and the lost save was "save and print" when `print`.
    bool byVerify = false;
    /// The lost save was booked (else it never reached the books, as when the program is killed
    /// before the send or the commit).
    bool booked = true;
    /// What the cashier answers when told that the bill was not saved.
    const char *answer = nullptr;
    /// After "Drop it" the payment mode changed (which the back end's history does not show),
    /// else the discount.
    bool modeDropped = false;
};

void PrintTo(const FoundCase &c, std::ostream *os)
{
    *os << c.name;
}

/// The same counter; in the local cases on the owner's shop file, whose checkout update is
/// booked the first time but its answer lost as a reply past the write limit would be.
class FoundBillEnds : public UnansweredSave, public ::testing::WithParamInterface<FoundCase>
{
protected:
    FoundBillEnds()
    {
        PaymentCard::printerPort = &printer;
        printer.pickAnswer = QStringLiteral("Counter");
        Preferences::instance().setString(PrefKey::printerSize, QStringLiteral("80"));
        // The A4 invoice needs the shop's contact and a seller.
        Preferences::instance().setString(QStringLiteral("contactone"), QStringLiteral("9876543210"));
        LoginResponse session = *BillingPosScreen::shopInfo;
        BusinessBillingSellerDetails seller;
        seller.companyName = QStringLiteral("Velu Traders");
        session.businessBillingSellerDetails = std::vector{seller};
        nav.setRoutes({{QStringLiteral("/business_billing_screen"), [this](const RouteSettings &s) -> QWidget * {
                            return new PdfConverterScreen(invoice, s.arguments.value<SellerProductlist>());
                        }}});
        if (GetParam().local) {
            session.shopId = QStringLiteral("12");
            Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
            PaymentCard::updateSender = [this](nlohmann::ordered_json map) -> QCoro::Task<int> {
                const bool first = ++localUpdates == 1;
                if (first && !GetParam().booked)
                    throw OutcomeUnknown();
                auto booking = Databasehelper::instance().checkout_update(std::move(map));
                const int answer = co_await std::move(booking);
                if (first)
                    throw OutcomeUnknown();
                co_return answer;
            };
        }
        ShopSession::store(session);
        BillingPosScreen::shopInfo = session;
        provider.setShopDetail(session);
    }
    ~FoundBillEnds() override
    {
        // The screens go before the counter and the invoice state they show; the A4 invoice
        // took the chooser's place.
        if (nav.depth() == 1 && nav.top() != chooser) {
            chooser = new QWidget;
            nav.pushReplacement(chooser, {QStringLiteral("/cart_screen"), {}});
        }
        while (nav.top() != chooser)
            nav.pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PaymentCard::printerPort = nullptr;
        PaymentCard::updateSender = {};
    }

    /// The bill's goods: the demo rice on the back end, a local product in the shop file.
    void goodsInCart()
    {
        if (GetParam().local)
            lineInCart(1, QStringLiteral("Rice"), 2, 110);
        else
            riceInCart();
    }
    /// The next sale's goods scanned at the counter: the demo dal on the back end, a local
    /// product in the shop file.
    void scanOtherGoods()
    {
        if (GetParam().local) {
            const QString barcode = QStringLiteral("89013150");
            addProduct(QStringLiteral("Dal"), barcode, 150, 150);
            scan(barcode);
        } else {
            scan(QStringLiteral("8901000000026"));
        }
    }
    /// The cart holds the next sale's goods alone.
    bool otherGoodsAlone()
    {
        const std::vector<ProductTableData> rows = carts.getAllCartProduct(1);
        return rows.size() == 1 && rows[0].productName.contains(QStringLiteral("Dal"));
    }

    /// The updates sent, to the back end or the local engine.
    qsizetype updatesSent() const
    {
        return GetParam().local ? localUpdates : front.requestsTo(updatePath).size();
    }

    /// The text of a printed receipt, as pdftotext reads it.
    QString printedText(size_t job)
    {
        const QString path = dir.filePath(QStringLiteral("receipt%1.pdf").arg(job));
        PdfTools::write(path, printer.jobs.at(job).pdf);
        return PdfTools::text(path);
    }

    /// Verify and "Save" with the answer lost; the cashier closes the word. Answers the order id
    /// the counter keeps pending.
    QString loseTheSave()
    {
        if (!GetParam().local)
            loseTheFirstUpdateReply(GetParam().booked);
        goodsInCart();
        openCart();
        saveWithoutReply(!GetParam().local, GetParam().byVerify && GetParam().print);
        const std::vector<PendingBill::Entry> pending = PendingBill::entries(Preferences::instance(), 1);
        EXPECT_EQ(pending.size(), 1u);
        return pending.empty() ? QString() : pending[0].orderId;
    }

    void leaveTheCounter()
    {
        nav.pop();
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// The program starts again: a new counter over the preference file and the cart store as
    /// they were left, opened on cart 1.
    void restartOnTheCart()
    {
        leaveTheCounter();
        Preferences::reset();
        BillingPosScreen::isBusinessBilling = false;
        BillingPosScreen::productForCheckoutt.clear();
        PaymentCard::paymentEditingController().clear();
        PaymentCard::clearSharedSplitFields();
        restarted = std::make_unique<BillingPageProvider>();
        restarted->setCartStore(&carts);
        restarted->setShopDetail(*BillingPosScreen::shopInfo);
        openCart(*restarted);
    }

    /// The counter the screen shows now: the restarted one after a restart.
    BillingPageProvider &counter() { return restarted ? *restarted : provider; }

    /// Verify and Save at the counter shown now, until the counter closes.
    void billTheCart()
    {
        counter().setUserMobile(QStringLiteral("9876543210"));
        panel()->customerCard()->verifyButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return counter().isVerified() && !counter().showProgressPar(); }, 5000))
            << snackText(&nav).toStdString();
        QTest::qWait(20);
        saveButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    }

    /// The names of the goods of every bill booked, oldest first: the stand-in's, or the shop
    /// file's in the local cases.
    QStringList billedGoods()
    {
        QStringList bills;
        if (GetParam().local) {
            for (const DbRow &row : shopFile().select("SELECT raw FROM orders WHERE status = 'purchased' ORDER BY rowid"))
                bills << row.text(u"raw");
        } else {
            for (const auto &row : standin->store().db().query(
                     "SELECT request || response AS goods FROM orders WHERE state <> 'checkout' ORDER BY authId"))
                bills << row.at(QStringLiteral("goods")).value();
        }
        return bills;
    }

    RecordingPrinter printer;
    QTemporaryDir dir;
    int localUpdates = 0;
    PdfConverterProvider invoice;
    std::unique_ptr<BillingPageProvider> restarted;
};
} // namespace

// A press that finds its bill already saved ends that sale as the save would have, with the
// figures it was booked with, wherever the press comes from: the receipt the cashier asked for
// (at this Save, or at the lost save when a Verify finds the bill) reads the booked total, the last-bill preferences name that bill with its paid amount, so that
// "reprint last bill" and the A4 invoice take it rather than an older one.
TEST_P(FoundBillEnds, WithTheFiguresItWasBookedWith)
{
    const FoundCase &c = GetParam();
    const auto prefs = []() -> Preferences & { return Preferences::instance(); };
    const QString orderId = loseTheSave();
    ASSERT_TRUE(printer.jobs.empty());
    // An older bill is the last one printed and saved.
    prefs().setString(QString(), QStringLiteral(R"({"orderId":"OLD-1"})"));
    prefs().setString(QStringLiteral("sub"), QStringLiteral("9.0"));
    ReceiptBill older;
    older.reply.orderId = QStringLiteral("OLD-1");
    LastBill::store(prefs(), older);

    if (c.from == Return::restart) {
        restartOnTheCart();
    } else if (c.from == Return::reopen) {
        leaveTheCounter();
        openCart();
    }
    BillingPosScreen::isBusinessBilling = c.business;
    if (c.byVerify)
        verify();
    else
        (c.print ? saveAndPrintButton() : saveButton())->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav.top() != screen || !screen; }, 5000))
        << snackText(&nav).toStdString();
    EXPECT_TRUE(snackText(&nav).startsWith(QStringLiteral("This bill was already saved: ")))
        << snackText(&nav).toStdString();
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());
    EXPECT_EQ(updatesSent(), 1);

    if (c.print) {
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_EQ(printer.jobs[0].printer, QStringLiteral("Counter"));
        const QString text = printedText(0);
        EXPECT_TRUE(text.contains(QStringLiteral("Bill No : ") + orderId)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("rice"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("NET INVOICE\\s*:\\s*220\\.0"))))
            << text.toStdString();
    } else {
        EXPECT_TRUE(printer.jobs.empty());
    }

    const CheckoutResponse last = Json::fromText<CheckoutResponse>(prefs().getString(QString(), QString()).toUtf8());
    EXPECT_EQ(last.orderId, orderId);
    EXPECT_EQ(prefs().getString(QStringLiteral("sub"), QString()), QStringLiteral("220.0"));
    EXPECT_EQ(prefs().getString(QStringLiteral("asdf"), QString()), QStringLiteral("220.0"));

    if (c.business) {
        EXPECT_FALSE(BillingPosScreen::isBusinessBilling);
        auto *a4 = qobject_cast<PdfConverterScreen *>(nav.top());
        ASSERT_NE(a4, nullptr) << nav.stackNames().join(u',').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !a4->isLookingUp(); }, 5000));
        ASSERT_TRUE(a4->isLoaded()) << a4->loadError().toStdString();
        // The bill's invoice number, as the snack bar names it, not its order id.
        EXPECT_EQ(invoice.figures().invoiceNo, savedInvoiceNo(GetParam().local ? nullptr : &standin,
                                                              QStringLiteral("purchased")));
        EXPECT_TRUE(snackText(&nav).endsWith(invoice.figures().invoiceNo)) << snackText(&nav).toStdString();
        EXPECT_DOUBLE_EQ(invoice.figures().subTotal, 220);
        EXPECT_EQ(invoice.figures().paidAmount, QStringLiteral("220.0"));
        ASSERT_EQ(a4->document().items.size(), 1u);
        EXPECT_TRUE(a4->document().items[0].productName.value_or(QString()).contains(QStringLiteral("Rice"),
                                                                                       Qt::CaseInsensitive));
    } else {
        EXPECT_TRUE(counterClosed());
    }

    if (!c.print) {
        // Save alone leaves the printed bill as it was, as every Save does.
        EXPECT_EQ(LastBill::load(prefs()).reply.orderId, QStringLiteral("OLD-1"));
        return;
    }
    EXPECT_EQ(LastBill::load(prefs()).reply.orderId, orderId);
    ASSERT_TRUE(runTask(CheckoutExtension::reprintLastBill(nav.top(), provider, printer, QStringLiteral("80"))));
    ASSERT_EQ(printer.jobs.size(), 2u);
    const QString reprint = printedText(1);
    EXPECT_TRUE(reprint.contains(QStringLiteral("Bill No : ") + orderId));
    EXPECT_TRUE(reprint.contains(QRegularExpression(QStringLiteral("NET INVOICE\\s*:\\s*220\\.0"))))
        << reprint.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoundBillEnds,
    ::testing::Values(FoundCase{"SaveAndPrint", true, Return::stay, false},
                      FoundCase{"Save", false, Return::stay, false},
                      FoundCase{"SaveAndPrintOnTheReopenedCart", true, Return::reopen, false},
                      FoundCase{"SaveAndPrintAfterARestartWithBusinessBilling", true, Return::restart, false, true},
                      FoundCase{"VerifyOnTheReopenedCartAfterASaveAndPrint", true, Return::reopen, false, false, true},
                      FoundCase{"LocalSaveAndPrint", true, Return::stay, true},
                      FoundCase{"LocalSave", false, Return::stay, true},
                      FoundCase{"LocalSaveAndPrintOnTheReopenedCart", true, Return::reopen, true},
                      FoundCase{"LocalSaveAfterARestartWithBusinessBilling", false, Return::restart, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
class FoundAfterADroppedChange : public FoundBillEnds
{};
} // namespace

// Rice held at ₹220; after "Drop it" a discount of 20 (or the mode changed to Card), the same
// order saved again and lost; the first lands. "Save and print" finds the bill booked: its
// receipt, last-bill figures and A4 invoice are the send booked, ₹220 with no discount; when the
// history cannot tell which send was booked (only the mode differs), none of them is made, and the
// cashier is told where to print them.
TEST_P(FoundAfterADroppedChange, EndsWithTheSendBookedOrMakesNoDocument)
{
    const FoundCase &c = GetParam();
    Preferences &prefs = Preferences::instance();
    ApiClient::setWriteTimeout(std::chrono::milliseconds(1500));
    holdTheFirstUpdate();
    goodsInCart();
    openCart();
    saveWithoutReply();
    ASSERT_EQ(PendingBill::entries(prefs, 1).size(), 1u);
    const QString orderId = PendingBill::entries(prefs, 1)[0].orderId;
    if (c.modeDropped) {
        auto *box = card()->dropDownButton()->findChild<QComboBox *>(QStringLiteral("paymentMode"));
        ASSERT_NE(box, nullptr);
        Q_EMIT box->activated(box->findText(QStringLiteral("Card")));
    } else {
        pressDiscount();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, HeldNote::dropChoice);
    if (c.modeDropped) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !asked() && provider.spinnerPayment() == QStringLiteral("Card"); }, 5000));
    } else {
        OverlayDialog *dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            dialog = OverlayDialog::top(&nav);
            return !asked() && dialog && dialog->findChild<EditTextWithValue *>();
        }, 5000)) << dialogTexts(&nav).toStdString();
        auto *field = dialog->findChild<EditTextWithValue *>();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("20"));
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == u"Save")
                QTest::mouseClick(b, Qt::LeftButton);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider.instantDiscount() == 20 && provider.grandTotal() == 200; }, 5000))
            << dialogTexts(&nav).toStdString();
    }
    loseLaterUpdates(false);
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(BillSaveText::outcomeUnknown); }, 5000))
        << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, QStringLiteral("OK"));
    landTheHeldUpdate();
    prefs.setString(QString(), QStringLiteral(R"({"orderId":"OLD-1"})"));
    prefs.setString(QStringLiteral("asdf"), QStringLiteral("9.0"));

    BillingPosScreen::isBusinessBilling = c.business;
    saveAndPrintButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav.top() != screen || !screen; }, 5000)) << snackText(&nav).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(QStringLiteral("already saved")); }, 5000))
        << snackText(&nav).toStdString();
    EXPECT_EQ(bookedInvoices().size(), 1);
    if (c.modeDropped) {
        EXPECT_TRUE(printer.jobs.empty());
        EXPECT_EQ(prefs.getString(QStringLiteral("asdf"), QString()), QStringLiteral("9.0"));
        EXPECT_EQ(qobject_cast<PdfConverterScreen *>(nav.top()), nullptr) << nav.stackNames().join(u',').toStdString();
        EXPECT_TRUE(dialogTexts(&nav).contains(PendingBillText::documentsFromHistory)) << dialogTexts(&nav).toStdString();
        return;
    }
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QString text = printedText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Bill No : ") + orderId)) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("NET INVOICE\\s*:\\s*220\\.0")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("200.0"))) << text.toStdString();
    EXPECT_EQ(prefs.getString(QStringLiteral("id"), QString()), QStringLiteral("0.0"));
    EXPECT_EQ(prefs.getString(QStringLiteral("asdf"), QString()), QStringLiteral("220.0"));
    auto *a4 = qobject_cast<PdfConverterScreen *>(nav.top());
    ASSERT_NE(a4, nullptr) << nav.stackNames().join(u',').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a4->isLookingUp(); }, 5000));
    ASSERT_TRUE(a4->isLoaded()) << a4->loadError().toStdString();
    EXPECT_DOUBLE_EQ(invoice.figures().subTotal, 220);
    EXPECT_EQ(invoice.figures().paidAmount, QStringLiteral("220.0"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoundAfterADroppedChange,
    ::testing::Values(FoundCase{.name = "DiscountDropped", .print = true, .business = true},
                      FoundCase{.name = "ModeDropped", .print = true, .business = true, .modeDropped = true}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
class FoundOnAChangedCart : public FoundBillEnds
{};
}

// The next customer's goods scanned into the cart of the lost "save and print": the bill is
// looked up first and, found saved, its sale ends as its save would (its receipt, the last bill,
// the cart emptied); the scanned goods are then the next bill's first line, and Verify and Save
// bill them alone.
TEST_P(FoundOnAChangedCart, AScanEndsTheSavedSaleFirstAndStartsTheNextBill)
{
    const QString orderId = loseTheSave();
    scanOtherGoods();
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherGoodsAlone(); }, 5000))
        << snackText(&nav).toStdString() << cartLines().join(u',').toStdString();
    EXPECT_TRUE(snackText(&nav).startsWith(QStringLiteral("This bill was already saved: ")))
        << snackText(&nav).toStdString();
    EXPECT_FALSE(counterClosed());
    EXPECT_FALSE(provider.isVerified());
    EXPECT_FALSE(provider.showProgressPar());
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    EXPECT_EQ(updatesSent(), 1);
    // The found bill's own receipt, and the last bill is that bill.
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(printedText(0).contains(QStringLiteral("Bill No : ") + orderId));
    EXPECT_FALSE(printedText(0).contains(QStringLiteral("dal"))) << printedText(0).toStdString();
    EXPECT_EQ(Json::fromText<CheckoutResponse>(Preferences::instance().getString(QString(), QString()).toUtf8()).orderId,
              orderId);

    verifyAndPress(saveButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_EQ(updatesSent(), 2);
    if (!GetParam().local) {
        EXPECT_EQ(bookedInvoices().size(), 2);
        EXPECT_DOUBLE_EQ(stock(), stockBefore - 2);
    } else {
        const DbRows orders = shopFile().select("SELECT raw FROM orders WHERE status = 'purchased' ORDER BY rowid");
        ASSERT_EQ(orders.size(), 2u);
        EXPECT_FALSE(orders[1].text(u"raw").contains(QStringLiteral("Rice"))) << orders[1].text(u"raw").toStdString();
        EXPECT_TRUE(orders[1].text(u"raw").contains(QStringLiteral("Dal")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FoundOnAChangedCart,
                         ::testing::Values(FoundCase{"Server", true, Return::stay, false, false, true},
                                           FoundCase{"Local", true, Return::stay, true, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The lost save had Business Billing ticked; the program started again, and the next customer's
// goods are scanned first. The bill found saved opens its A4 invoice over the counter, whose
// cart now holds the scanned goods alone.
TEST_P(FoundOnAChangedCart, OpensTheA4InvoiceAskedAtTheLostSaveAfterARestart)
{
    if (!GetParam().local)
        loseTheFirstUpdateReply(true);
    goodsInCart();
    openCart();
    BillingPosScreen::isBusinessBilling = true;
    saveWithoutReply(!GetParam().local, false);
    const std::vector<PendingBill::Entry> pending = PendingBill::entries(Preferences::instance(), 1);
    ASSERT_EQ(pending.size(), 1u);
    restartOnTheCart();

    scanOtherGoods();
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherGoodsAlone(); }, 5000))
        << snackText(&nav).toStdString() << cartLines().join(u',').toStdString();
    auto *a4 = qobject_cast<PdfConverterScreen *>(nav.top());
    ASSERT_NE(a4, nullptr) << nav.stackNames().join(u',').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a4->isLookingUp(); }, 5000));
    ASSERT_TRUE(a4->isLoaded()) << a4->loadError().toStdString();
    EXPECT_EQ(invoice.figures().orderId, pending[0].orderId);
    EXPECT_EQ(invoice.figures().invoiceNo, savedInvoiceNo(GetParam().local ? nullptr : &standin,
                                                          QStringLiteral("purchased")));
    EXPECT_DOUBLE_EQ(invoice.figures().subTotal, 220);
    ASSERT_EQ(a4->document().items.size(), 1u);
    EXPECT_TRUE(a4->document().items[0].productName.value_or(QString()).contains(QStringLiteral("Rice"),
                                                                                   Qt::CaseInsensitive));
    ASSERT_GE(nav.depth(), 2);
    EXPECT_EQ(nav.screenAt(nav.depth() - 2), screen.data());
    EXPECT_EQ(updatesSent(), 1);
    EXPECT_FALSE(BillingPosScreen::isBusinessBilling);
}

namespace {
class KilledAfterTheCommit : public FoundBillEnds
{};
}

// The local save is cut short between the shop file's commit and the cart's emptying (the program
// killed then): the bill's note was kept before it was sent, so after the restart the first touch
// of the cart finds the bill saved and ends its sale, and the scanned goods start the next bill.
TEST_P(KilledAfterTheCommit, TheFirstTouchAfterTheRestartFindsTheBillSaved)
{
    PaymentCard::updateSender = [this](nlohmann::ordered_json map) -> QCoro::Task<int> {
        auto booking = Databasehelper::instance().checkout_update(std::move(map));
        co_await std::move(booking);
        ++localUpdates;
        // Killed: nothing after the commit runs.
        co_await QCoro::sleepFor(std::chrono::hours(24));
        co_return 0;
    };
    goodsInCart();
    openCart();
    verifyAndPress(saveAndPrintButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return localUpdates == 1; }, 5000));
    const QString purchased = QStringLiteral("SELECT raw FROM orders WHERE status = 'purchased' ORDER BY rowid");
    ASSERT_EQ(shopFile().select(purchased.toUtf8().constData()).size(), 1u);
    ASSERT_EQ(cartLines(), QStringList{QStringLiteral("Rice*2")});

    restartOnTheCart();
    ASSERT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);

    scanOtherGoods();
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherGoodsAlone(); }, 5000))
        << snackText(&nav).toStdString() << cartLines().join(u',').toStdString();
    EXPECT_TRUE(snackText(&nav).startsWith(QStringLiteral("This bill was already saved: ")))
        << snackText(&nav).toStdString();
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    EXPECT_EQ(shopFile().select(purchased.toUtf8().constData()).size(), 1u);
    // Its receipt, as its save asked.
    EXPECT_EQ(printer.jobs.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledAfterTheCommit,
                         ::testing::Values(FoundCase{"Local", true, Return::restart, true}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
/// The payment panel's "+" opens Add Product, whose product joins the open cart.
class PlusAfterALostSave : public FoundBillEnds
{
protected:
    PlusAfterALostSave() { AddProductExtension::install(); }
    ~PlusAfterALostSave() override { CounterExtensions::addProduct = nullptr; }
};
} // namespace

// "+" after a lost save: the bill is looked up before Add Product opens, and its goods leave the
// cart first (found saved, its sale ends as its save would; found not saved, the cashier told so
// takes them out). The product added is the next bill's only line, and every unit is billed once.
TEST_P(PlusAfterALostSave, LooksTheBillUpFirstAndBillsEveryUnitOnce)
{
    const FoundCase &c = GetParam();
    loseTheSave();
    if (!c.booked && !c.local)
        pastTheLanding();
    if (c.from == Return::restart)
        restartOnTheCart();
    const qsizetype readsBefore = front.requestsTo(historyPath).size();
    bool dialogAtLookUp = false;
    front.answerWith(historyPath, [&](const ScriptedServer::Request &r) {
        dialogAtLookUp = dialogAtLookUp || addDialog() != nullptr;
        return relay(r);
    });

    pressPlus();
    if (!c.booked)
        answerNotSaved(QString::fromUtf8(c.answer), &counter());
    ASSERT_TRUE(QTest::qWaitFor([&] { return addDialog() != nullptr; }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    EXPECT_TRUE(carts.getAllCartProduct(1).empty()) << cartLines().join(u',').toStdString();
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    EXPECT_EQ(snackText(&nav).startsWith(QStringLiteral("This bill was already saved: ")), c.booked)
        << snackText(&nav).toStdString();
    if (!c.local) {
        EXPECT_GT(front.requestsTo(historyPath).size(), readsBefore);
        EXPECT_FALSE(dialogAtLookUp);
    }

    AddProductAtBillingDialog *dialog = addDialog();
    QTest::keyClicks(dialog->sellingPriceField(), QStringLiteral("60"));
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Kaju Pack"));
    dialog->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartLines() == QStringList{QStringLiteral("Kaju Pack*1")}; }, 5000))
        << snackText(&nav).toStdString() << cartLines().join(u',').toStdString();

    billTheCart();
    EXPECT_EQ(updatesSent(), 2);
    const QStringList bills = billedGoods();
    ASSERT_EQ(bills.size(), c.booked ? 2 : 1);
    EXPECT_TRUE(bills.back().contains(QStringLiteral("Kaju Pack"))) << bills.back().toStdString();
    EXPECT_FALSE(bills.back().contains(QStringLiteral("Rice"))) << bills.back().toStdString();
    if (!c.local) {
        EXPECT_DOUBLE_EQ(stock(), stockBefore - (c.booked ? 2 : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlusAfterALostSave,
    ::testing::Values(FoundCase{.name = "Booked", .from = Return::stay},
                      FoundCase{.name = "NotBookedTakenOut", .from = Return::stay, .booked = false,
                                .answer = "Take them out"},
                      FoundCase{.name = "LocalBookedAfterARestart", .from = Return::restart, .local = true},
                      FoundCase{.name = "LocalNotBookedTakenOut", .from = Return::stay, .local = true,
                                .booked = false, .answer = "Take them out"}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
class NotSavedAfterARestart : public FoundBillEnds
{};
} // namespace

// The save never reached the books (the program killed while it was sent, its note left as a
// kill leaves it) and the program started again. The next scan into the cart finds the bill not
// saved and tells the cashier, with its goods, before the scanned goods join them: "Bill them
// now" keeps the cart as it is for its Save (the scan does not go on); "Take them out" empties
// the cart, and the scanned goods start the next bill. Either way each unit is billed once.
TEST_P(NotSavedAfterARestart, TheNextScanTellsTheCashierBeforeAnythingJoins)
{
    const FoundCase &c = GetParam();
    loseTheSave();
    if (!c.local)
        pastTheLanding();
    restartOnTheCart();
    ASSERT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);

    scanOtherGoods();
    const QString answer = QString::fromUtf8(c.answer);
    answerNotSaved(answer, &counter());
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    if (answer == PendingBillText::billNowChoice) {
        QTest::qWait(300);
        EXPECT_EQ(cartLines(), QStringList{QStringLiteral("Rice*2")});
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return otherGoodsAlone(); }, 5000)) << cartLines().join(u',').toStdString();
        EXPECT_TRUE(counter().userMobile().isEmpty());
    }
    EXPECT_EQ(updatesSent(), 1);

    billTheCart();
    EXPECT_EQ(updatesSent(), 2);
    const QStringList bills = billedGoods();
    ASSERT_EQ(bills.size(), 1);
    const bool riceBilled = answer == PendingBillText::billNowChoice;
    EXPECT_EQ(bills[0].contains(QStringLiteral("Rice")), riceBilled) << bills[0].toStdString();
    EXPECT_EQ(bills[0].contains(QStringLiteral("Dal"), Qt::CaseInsensitive), !riceBilled) << bills[0].toStdString();
    if (!c.local) {
        EXPECT_DOUBLE_EQ(stock(), stockBefore - (riceBilled ? 2 : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotSavedAfterARestart,
    ::testing::Values(FoundCase{.name = "BillThemNow", .from = Return::restart, .booked = false,
                                .answer = "Bill them now"},
                      FoundCase{.name = "TakeThemOut", .from = Return::restart, .booked = false,
                                .answer = "Take them out"},
                      FoundCase{.name = "LocalBillThemNow", .from = Return::restart, .local = true,
                                .booked = false, .answer = "Bill them now"},
                      FoundCase{.name = "LocalTakeThemOut", .from = Return::restart, .local = true,
                                .booked = false, .answer = "Take them out"}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
/// A sale of 220 to Asha whose save never reached the books; the program is killed and
/// started again, and the next scan finds the bill not saved.
class BillThemNowAfterARestart : public FoundBillEnds
{
protected:
    /// Verify, `pay` on the card, Save with the answer lost, a restart and `touch` (a scan unless
    /// given): the cashier is told, and the text is answered with "Bill them now". Answers the
    /// order kept.
    QString loseAfterPaying(const std::function<void()> &pay, const std::function<void()> &touch = {})
    {
        loseTheFirstUpdateReply(false);
        goodsInCart();
        openCart();
        verified();
        pay();
        QTest::qWait(20);
        saveButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(BillSaveText::outcomeUnknown); }, 5000));
        tapInDialog(&nav, QStringLiteral("OK"));
        const std::vector<PendingBill::Entry> pending = PendingBill::entries(Preferences::instance(), 1);
        EXPECT_EQ(pending.size(), 1u);
        restartOnTheCart();
        EXPECT_FALSE(counter().isVerified());
        pastTheLanding();
        if (touch)
            touch();
        else
            scanOtherGoods();
        EXPECT_TRUE(QTest::qWaitFor([&] { return toldNotSaved(); }, 5000)) << snackText(&nav).toStdString();
        told = dialogTexts(&nav);
        tapInDialog(&nav, PendingBillText::billNowChoice);
        QTest::qWait(300);
        EXPECT_FALSE(toldNotSaved() || asked()) << dialogTexts(&nav).toStdString();
        return pending.empty() ? QString() : pending[0].orderId;
    }

    /// The counter holds the bill of `orderId` verified for Asha, its goods alone in the cart.
    void expectAshasBill(const QString &orderId)
    {
        EXPECT_EQ(cartLines(), QStringList{QStringLiteral("Rice*2")});
        EXPECT_TRUE(counter().isVerified());
        ASSERT_TRUE(counter().checkoutResponse());
        EXPECT_EQ(counter().checkoutResponse()->orderId, orderId);
        EXPECT_EQ(counter().userMobile(), QStringLiteral("9876543210"));
        EXPECT_EQ(CustomerCard::mobileEditingController().text(), QStringLiteral("9876543210"));
        EXPECT_DOUBLE_EQ(counter().dueAmount(), 0);
    }

    /// Save, until the counter closes: what the update carried, once the bill was booked once.
    nlohmann::ordered_json saveOnce(const QString &orderId)
    {
        saveButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
        EXPECT_EQ(front.requestsTo(updatePath).size(), 2);
        EXPECT_EQ(bookedInvoices().size(), 1);
        EXPECT_DOUBLE_EQ(stock(), stockBefore - 2);
        // Booked on Asha's account.
        const auto booked = standin->store().db().query(
            "SELECT customer.mobile AS mobile FROM orders JOIN customer ON customer.userId = orders.userId"
            " WHERE orders.state <> 'checkout'");
        EXPECT_EQ(booked.size(), 1u);
        if (!booked.empty()) {
            EXPECT_EQ(booked[0].at(QStringLiteral("mobile")).value(), QStringLiteral("9876543210"));
        }
        auto update = nlohmann::ordered_json::parse(front.requestsTo(updatePath).back().body.toStdString())["info"];
        EXPECT_EQ(update["order_id"], orderId.toStdString());
        return update;
    }

    QString told;
};
} // namespace

// Cash 100, Card 50, Swiggy 20 and 50 on Asha's credit: the cashier is told whom the bill was
// for and how it was paid; "Bill them now" puts the customer, the split and the credit back on
// the counter as they were sent, verified for the same order, and Save books that one bill with
// them: no new order, nothing filled into Cash, the credit not lost.
TEST_P(BillThemNowAfterARestart, PutsTheCustomerTheSplitAndTheCreditBackAsTheyWereSent)
{
    const QString orderId = loseAfterPaying([this] {
        typeOver(card()->amountField(), QStringLiteral("100"));
        typeOver(split("Card"), QStringLiteral("50"));
        typeOver(split("Swiggy"), QStringLiteral("20"));
        card()->creditPendingLayout()->creditChoice()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider.ceditAction() == u"CR"; }, 5000));
        ASSERT_DOUBLE_EQ(provider.creditValue(), 50);
    });
    EXPECT_TRUE(told.contains(QStringLiteral(
        "It was sent for 9876543210 (Asha Patil), paid Cash 100, Card 50, Swiggy 20, with 50.00 on credit.")))
        << told.toStdString();
    expectAshasBill(orderId);
    EXPECT_EQ(card()->creditPendingLayout()->nameText(), QStringLiteral("Asha Patil"));
    EXPECT_EQ(counter().ceditAction(), QStringLiteral("CR"));
    EXPECT_DOUBLE_EQ(counter().creditValue(), 50);
    EXPECT_TRUE(card()->creditPendingLayout()->creditChoice()->isChecked());
    EXPECT_EQ(card()->amountField()->text(), QStringLiteral("100"));
    EXPECT_EQ(split("Card")->text(), QStringLiteral("50"));
    EXPECT_EQ(split("Swiggy")->text(), QStringLiteral("20"));

    const nlohmann::ordered_json update = saveOnce(orderId);
    EXPECT_EQ(update["creditdata"].dump(), R"({"action":"CR","amount":50.0})");
    EXPECT_EQ(update["pay-modes"]["Cash"], "100");
    EXPECT_EQ(update["pay-modes"]["Card"], "50");
    EXPECT_EQ(update["pay-modes"]["Swiggy"], "20");
}

// Card 120 and Cash 100, no credit: the amounts put back stay as they were sent when the counter
// changes afterwards in what is no payment (a panel loading its products), where a refill
// would put the whole total into Card and book it so.
TEST_P(BillThemNowAfterARestart, PutsASplitBackThatLaterRedrawsKeep)
{
    const QString orderId = loseAfterPaying([this] {
        provider.setspinnerPayment(QStringLiteral("Card"));
        QTest::qWait(20);
        typeOver(card()->amountField(), QStringLiteral("120"));
        typeOver(split("Cash"), QStringLiteral("100"));
    });
    EXPECT_TRUE(told.contains(QStringLiteral("It was sent for 9876543210 (Asha Patil), paid Card 120, Cash 100.")))
        << told.toStdString();
    counter().setFavProductList({});
    QTest::qWait(50);
    expectAshasBill(orderId);
    EXPECT_EQ(counter().spinnerPayment(), QStringLiteral("Card"));
    EXPECT_EQ(card()->amountField()->text(), QStringLiteral("120"));
    EXPECT_EQ(split("Cash")->text(), QStringLiteral("100"));

    const nlohmann::ordered_json update = saveOnce(orderId);
    EXPECT_FALSE(update.contains("creditdata"));
    EXPECT_EQ(update["pay-modes"]["Card"], "120");
    EXPECT_EQ(update["pay-modes"]["Cash"], "100");
}

// After the restart the cashier types Asha's mobile again and presses Verify: the bill is found
// not saved, and the cashier is told as at a scan rather than the goods being verified anew (a new
// order, its whole total in Cash, Asha's credit gone). "Bill them now" puts the bill back as it
// was sent and the press stops there; Save books that one bill with the credit.
TEST_P(BillThemNowAfterARestart, AVerifyTellsTheCashierAndPutsTheCreditBackAsItWasSent)
{
    const QString orderId = loseAfterPaying(
        [this] {
            typeOver(card()->amountField(), QStringLiteral("150"));
            card()->creditPendingLayout()->creditChoice()->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return provider.ceditAction() == u"CR"; }, 5000));
            ASSERT_DOUBLE_EQ(provider.creditValue(), 70);
        },
        [this] {
            counter().setUserMobile(QStringLiteral("9876543210"));
            panel()->customerCard()->verifyButton()->click();
        });
    EXPECT_TRUE(told.contains(QStringLiteral("It was sent for 9876543210 (Asha Patil), paid Cash 150, with 70.00 on credit.")))
        << told.toStdString();
    expectAshasBill(orderId);
    EXPECT_FALSE(counter().showProgressPar());
    EXPECT_EQ(front.requestsTo(checkoutPath).size(), 1);
    EXPECT_EQ(counter().ceditAction(), QStringLiteral("CR"));
    EXPECT_DOUBLE_EQ(counter().creditValue(), 70);
    EXPECT_TRUE(card()->creditPendingLayout()->creditChoice()->isChecked());
    EXPECT_EQ(card()->amountField()->text(), QStringLiteral("150"));

    const nlohmann::ordered_json update = saveOnce(orderId);
    EXPECT_EQ(update["creditdata"].dump(), R"({"action":"CR","amount":70.0})");
    EXPECT_EQ(update["pay-modes"]["Cash"], "150");
    // Paid as the lost save was.
    const auto lost = nlohmann::ordered_json::parse(front.requestsTo(updatePath).front().body.toStdString())["info"];
    EXPECT_EQ(update["pay-modes"], lost["pay-modes"]);
}

INSTANTIATE_TEST_SUITE_P(Cases, BillThemNowAfterARestart,
                         ::testing::Values(FoundCase{.name = "Server", .from = Return::restart, .booked = false}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
/// A bill put back on the counter (or its note dropped) and then changed.
class PutBackThenChanged : public BillThemNowAfterARestart
{};
} // namespace

// After a save without an answer the cashier bills the goods now ("Bill them now", also after a
// restart) or drops the note not found yet ("Drop it"), then scans one more item and presses
// Save before Verify. That Save is refused and notes nothing, for nothing was sent; "Drop it"
// answered the scan only, and the note stands until the lost save can no longer land. Verify then
// prices the cart on screen anew, asking nothing, and Save
// books it once: every unit at its price, paid as the card shows it, the old order never booked
// with the figures of an unverified counter.
TEST_P(PutBackThenChanged, BillsTheCartOnScreenOnceAndNeverTheOldOrderAtZero)
{
    const FoundCase &c = GetParam();
    const QString answer = QString::fromUtf8(c.answer);
    const bool drop = answer == HeldNote::dropChoice;
    // Dropped while the lost save may still land: the scan must come within that time.
    if (drop)
        ApiClient::setWriteTimeout(std::chrono::milliseconds(1500));
    const QString sentOrder = loseTheSave();
    const double dalBefore = stock("2");
    if (c.from == Return::restart)
        restartOnTheCart();
    if (!drop)
        pastTheLanding();

    scanOtherGoods();
    if (drop) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
        EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral("Rice \u00D7 2"))) << dialogTexts(&nav).toStdString();
        tapInDialog(&nav, HeldNote::dropChoice);
    } else {
        answerNotSaved(answer, &counter());
        ASSERT_TRUE(counter().isVerified());
        scanOtherGoods();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartLines().size() == 2; }, 5000))
        << cartLines().join(u',').toStdString() << dialogTexts(&nav).toStdString();
    // "Drop it" answered the scan only: the cart stays held until the lost save is known.
    EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), drop ? 1u : 0u);
    EXPECT_FALSE(counter().isVerified());

    QTest::qWait(50);
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackText(&nav) == QStringLiteral("Click on Verify Number"); }, 5000))
        << snackText(&nav).toStdString();
    QTest::qWait(50);
    EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), drop ? 1u : 0u);
    EXPECT_EQ(updatesSent(), 1);
    // Once it can no longer land, the note found not saved ends at the Verify, told first: every
    // unit is in the cart as the cashier changed it, and is priced anew.
    if (drop)
        pastTheLanding();

    bool toldMeanwhile = false;
    counter().setUserMobile(QStringLiteral("9876543210"));
    panel()->customerCard()->verifyButton()->click();
    if (drop) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(u"This cart now holds"); }, 5000))
            << dialogTexts(&nav).toStdString();
        EXPECT_FALSE(counter().isVerified());
        tapInDialog(&nav, QStringLiteral("Done"));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            toldMeanwhile = toldMeanwhile || toldNotSaved() || asked();
            return counter().isVerified() && !counter().showProgressPar();
        },
        5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    EXPECT_FALSE(toldMeanwhile) << dialogTexts(&nav).toStdString();
    EXPECT_EQ(front.requestsTo(checkoutPath).size(), 2);
    const double total = carts.getTotalInCart(1);
    QTest::qWait(50);
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();

    EXPECT_EQ(updatesSent(), 2);
    const auto update = nlohmann::ordered_json::parse(front.requestsTo(updatePath).back().body.toStdString())["info"];
    EXPECT_NE(update["order_id"], sentOrder.toStdString());
    EXPECT_DOUBLE_EQ(update["subtotal"].get<double>(), total);
    EXPECT_DOUBLE_EQ(update["total"].get<double>(), total);
    EXPECT_EQ(update["pay-modes"]["Cash"], Comman::formatDouble(total).toStdString()) << update["pay-modes"].dump();
    EXPECT_EQ(bookedInvoices().size(), 1);
    EXPECT_DOUBLE_EQ(stock(), stockBefore - 2);
    EXPECT_DOUBLE_EQ(stock("2"), dalBefore - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PutBackThenChanged,
    ::testing::Values(FoundCase{.name = "BillThemNow", .from = Return::stay, .booked = false, .answer = "Bill them now"},
                      FoundCase{.name = "DropIt", .from = Return::stay, .booked = false, .answer = "Drop it"},
                      FoundCase{.name = "BillThemNowAfterARestart", .from = Return::restart, .booked = false,
                                .answer = "Bill them now"}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
class VerifyPastTheWindow : public UnansweredSave, public ::testing::WithParamInterface<bool>
{};
} // namespace

// A back end slower than twice the write limit: past the landing window the counter still shows
// the bill, verified for its order. Verify makes no new order of the same goods, which the late
// first save could be booked beside; Save sends that order again, and the back end books it once,
// whether the first save lands before the second or never.
TEST_P(VerifyPastTheWindow, KeepsTheOrderSentAndBooksItOnce)
{
    const bool landsLate = GetParam();
    holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();
    const QString orderId = *provider.checkoutResponse()->orderId;
    pastTheLanding();

    verify();
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackText(&nav) == PendingBillText::verifiedAsSent(orderId); }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    EXPECT_FALSE(provider.showProgressPar());
    EXPECT_TRUE(provider.isVerified());
    EXPECT_EQ(provider.checkoutResponse()->orderId, orderId);
    EXPECT_EQ(front.requestsTo(checkoutPath).size(), 1);
    EXPECT_TRUE(dialogTexts(&nav).isEmpty()) << dialogTexts(&nav).toStdString();

    if (landsLate)
        landTheHeldUpdate();
    QTest::qWait(20);
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return front.requestsTo(updatePath).size() == 2; }, 5000));
    if (landsLate) {
        // The first save was booked meanwhile: the same order is refused, and the next Verify
        // finds the bill saved.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return dialogTexts(&nav).contains(PendingBillText::repeatRefused(orderId, QStringLiteral("Unknown order")));
            },
            5000))
            << snackText(&nav).toStdString();
        tapInDialog(&nav, QStringLiteral("OK"));
        verify();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_EQ(front.requestsTo(checkoutPath).size(), 1);
    EXPECT_EQ(bookedInvoices().size(), 1);
    EXPECT_DOUBLE_EQ(stock(), stockBefore - 2);
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, VerifyPastTheWindow, ::testing::Values(true, false),
                         [](const auto &info) { return std::string(info.param ? "FirstSaveLandsLate" : "FirstSaveNeverLands"); });

// The cashier changes the amount of a bill whose save got no answer, and Save is refused by its
// checks while the first save may still land: nothing was sent, so the note of the bill sent
// stands as it was sent. Once that save lands, the next touch ends its sale with the figures it
// was booked with, not those of the refused press.
TEST_F(UnansweredSave, ASaveItsChecksRefuseKeepsTheNoteOfTheBillSent)
{
    ApiClient::setWriteTimeout(std::chrono::milliseconds(3000));
    holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();
    // A short payment on the card: typed, it would be asked about first (the kept bill's figures
    // wait for its outcome), so it is shown as a field's own text is.
    EditTextWithValue *amount = panel()->paymentCard()->amountField();
    PaymentCard::typedInAmount = true;
    amount->putBack(QStringLiteral("100"));
    QTest::qWait(50);
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackText(&nav) == QStringLiteral("Due amount should be zero"); }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
    const std::vector<PendingBill::Entry> kept = PendingBill::entries(Preferences::instance(), 1);
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_TRUE(kept[0].sent);
    EXPECT_EQ(kept[0].sent->figures.payments.front().second, QStringLiteral("220.00"));

    landTheHeldUpdate();
    scan(QStringLiteral("8901000000026"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartLines() == QStringList{QStringLiteral("Toor Dal 1kg*1")}; }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    EXPECT_EQ(bookedInvoices().size(), 1);
    EXPECT_DOUBLE_EQ(stock(), stockBefore - 2);
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("asdf"), QString()), QStringLiteral("220.0"));
}

// The back end refuses the update with its own reason: the cashier reads it, and so does the
// error log, at the first save as at the same order sent again after a save without an answer.
TEST_F(UnansweredSave, ARefusalTellsTheServersOwnWords)
{
    const QString full = QStringLiteral("The till is closed for the day");
    const QString locked = QStringLiteral("Order Z1 is locked by another till");
    int updates = 0;
    front.answerWith(updatePath, [&](const ScriptedServer::Request &) -> QPair<int, QByteArray> {
        switch (++updates) {
        case 1:
            return {409, QByteArray::fromStdString(nlohmann::ordered_json{{"message", full.toStdString()}}.dump())};
        case 2:
            return {0, {}};
        default:
            return {409, QByteArray::fromStdString(nlohmann::ordered_json{{"message", locked.toStdString()}}.dump())};
        }
    });
    riceInCart();
    openCart();
    verifyAndPress(saveButton());
    // In words that stay until read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(BillSaveText::refused(full)); }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, QStringLiteral("OK"));
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    const QString orderId = *provider.checkoutResponse()->orderId;

    ASSERT_TRUE(QTest::qWaitFor([&] { return saveButton()->isEnabled(); }, 5000));
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(BillSaveText::outcomeUnknown); }, 5000));
    tapInDialog(&nav, QStringLiteral("OK"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saveButton()->isEnabled(); }, 5000));
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(PendingBillText::repeatRefused(orderId, locked)); },
                                5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);
    EXPECT_FALSE(counterClosed());

    QFile log(ErrorLog::filePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("Failed to create album. The server answered 409: ") + full))
        << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("Failed to create album. The server answered 409: ") + locked))
        << logged.toStdString();
}

namespace {
struct CancelCase
{
    const char *name;
    /// The lost update had reached the back end.
    bool booked;
    /// The history cannot be read at the first ✕, and the cashier answers the question so.
    const char *answer = nullptr;
};

void PrintTo(const CancelCase &c, std::ostream *os)
{
    *os << c.name;
}

class CancelAfterALostSave : public UnansweredSave, public ::testing::WithParamInterface<CancelCase>
{
protected:
    void cancel()
    {
        QTest::mouseClick(panel()->customerCard()->findChild<QToolButton *>(QStringLiteral("cancelBill")),
                          Qt::LeftButton);
    }
    void historyReadable()
    {
        front.answerWith(historyPath, [this](const ScriptedServer::Request &r) { return relay(r); });
    }
};
} // namespace

// ✕ after a lost save is not knowing whether the bill was booked. The bill is looked up first:
// found saved, its sale ends as its save would (the cart emptied, the cashier told the invoice);
// found not saved, the cart is cancelled and the same goods billed again make one bill. When the
// history cannot say, the cashier is asked with the bill's goods and time, and keeping it keeps
// the cart as it was. Found not saved, the cashier is told so before the cart empties.
TEST_P(CancelAfterALostSave, BillsTheGoodsOnce)
{
    const CancelCase &c = GetParam();
    loseTheFirstUpdateReply(c.booked);
    riceInCart();
    openCart();
    saveWithoutReply();

    if (c.answer) {
        front.answer(historyPath, 500, "{}");
        cancel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << snackText(&nav).toStdString();
        EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral("An earlier save of the bill of Rice \u00D7 2 (sent ")))
            << dialogTexts(&nav).toStdString();
        EXPECT_FALSE(provider.showProgressPar());
        const QString answer = QString::fromUtf8(c.answer);
        tapInDialog(&nav, answer);
        if (answer != HeldNote::keepChoice) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).empty(); }, 5000));
            EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
            EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
            return;
        }
        QTest::qWait(400);
        EXPECT_EQ(cartLines(), QStringList{QStringLiteral("Rice*2")});
        EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);
        EXPECT_TRUE(provider.isVerified());
        historyReadable();
    }

    if (!c.booked)
        pastTheLanding();
    cancel();
    if (c.booked) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).empty(); }, 5000))
            << snackText(&nav).toStdString();
        EXPECT_EQ(snackText(&nav), QStringLiteral("This bill was already saved: invoice ") + bookedInvoices().value(0));
        QTest::qWait(400);
        EXPECT_FALSE(counterClosed());
        EXPECT_FALSE(provider.isVerified());
    } else {
        // Told that the bill was not saved, the cashier takes its goods out: the ✕ goes on.
        answerNotSaved(PendingBillText::takeOutChoice);
        ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).empty(); }, 5000));
        QTest::qWait(400);
        EXPECT_FALSE(counterClosed());
        EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
        // The customer takes the packet after all: scanned again, verified and saved.
        nav.pop();
        riceInCart();
        openCart();
        verifyAndPress(saveButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    }
    EXPECT_EQ(bookedInvoices().size(), 1);
    EXPECT_DOUBLE_EQ(stock(), stockBefore - 2);
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CancelAfterALostSave,
    ::testing::Values(CancelCase{"FoundSaved", true}, CancelCase{"FoundNotSaved", false},
                      CancelCase{"HistoryUnreadableKeptThenFoundSaved", true, "Keep it"},
                      CancelCase{"HistoryUnreadableDroppedKnowingly", true, "Drop it"}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
struct EmptiedCase
{
    const char *name;
    /// The lost update had reached the back end.
    bool booked;
    /// The program started again between the deleting and the next customer.
    bool restart;
};

void PrintTo(const EmptiedCase &c, std::ostream *os)
{
    *os << c.name;
}

class LinesDeletedAfterALostSave : public UnansweredSave, public ::testing::WithParamInterface<EmptiedCase>
{};
} // namespace

// After a lost save the cashier deletes the line by hand (its edit, DELETE) instead of ✕. The
// kept bill is looked up before the line goes, and is known by then (found saved, its sale ended
// as its save would; found not saved, the cashier told so takes its goods out): the next customer's three bags on the same cart are billed whole, whether
// the old bill was booked or not.
TEST_P(LinesDeletedAfterALostSave, TheNextCustomerPaysForEveryUnit)
{
    const EmptiedCase &c = GetParam();
    loseTheFirstUpdateReply(c.booked);
    riceInCart();
    openCart();
    saveWithoutReply();
    if (!c.booked)
        pastTheLanding();
    auto *line = screen->findChild<CartLineRow *>();
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line->editButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&nav) != nullptr; }, 5000));
    tapInDialog(&nav, QStringLiteral("DELETE"));
    if (!c.booked)
        answerNotSaved(PendingBillText::takeOutChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).empty(); }, 5000));
    // The bill was looked up before the line went, and is known now.
    EXPECT_GE(front.requestsTo(historyPath).size(), 1);
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    EXPECT_EQ(snackText(&nav).startsWith(QStringLiteral("This bill was already saved: ")), c.booked)
        << snackText(&nav).toStdString();
    EXPECT_FALSE(counterClosed());
    nav.pop();
    QTest::qWait(20);
    if (c.restart)
        Preferences::reset();

    const qsizetype lookups = front.requestsTo(historyPath).size();
    riceInCart(3);
    openCart();
    verifyAndPress(saveButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_EQ(front.requestsTo(historyPath).size(), lookups);
    EXPECT_EQ(bookedInvoices().size(), c.booked ? 2 : 1);
    EXPECT_DOUBLE_EQ(stock(), stockBefore - (c.booked ? 5 : 3));
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LinesDeletedAfterALostSave,
                         ::testing::Values(EmptiedCase{"Booked", true, false}, EmptiedCase{"NotBooked", false, false},
                                           EmptiedCase{"BookedThenARestart", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
class ScanIntoTheLostBillsCart : public UnansweredSave, public ::testing::WithParamInterface<bool>
{};
} // namespace

// A lost bill's cart that was never emptied: the next customer's milk is scanned on it, and the
// next customer's own rice. The first scan looks the bill up before the milk joins the cart:
// found saved, the old sale ends and the milk is the next bill's first line; not saved, the
// cashier is told with its goods and takes them out before the milk joins. Every unit leaves the
// counter billed once.
TEST_P(ScanIntoTheLostBillsCart, BillsEveryUnitOnce)
{
    const bool booked = GetParam();
    loseTheFirstUpdateReply(booked);
    riceInCart();
    openCart();
    saveWithoutReply();
    if (!booked)
        pastTheLanding();
    const double milkBefore = stock("3");
    const auto holds = [this](const char *name) { return cartLines().join(u',').contains(QString::fromUtf8(name)); };

    bool milkInCartAtLookUp = false;
    front.answerWith(historyPath, [&](const ScriptedServer::Request &r) {
        milkInCartAtLookUp = milkInCartAtLookUp || holds("Milk");
        return relay(r);
    });
    scan(QStringLiteral("8901000000033"));
    if (!booked) {
        answerNotSaved(PendingBillText::takeOutChoice);
        EXPECT_FALSE(milkInCartAtLookUp);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return holds("Milk"); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_GE(front.requestsTo(historyPath).size(), 1);
    EXPECT_FALSE(milkInCartAtLookUp);
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    EXPECT_FALSE(counterClosed());
    EXPECT_EQ(cartLines().size(), 1) << cartLines().join(u',').toStdString();
    EXPECT_EQ(snackText(&nav).startsWith(QStringLiteral("This bill was already saved: ")), booked);
    // The next sale starts without the old customer, also in the mobile field.
    EXPECT_TRUE(provider.userMobile().isEmpty());
    EXPECT_TRUE(CustomerCard::mobileEditingController().text().isEmpty());
    EXPECT_FALSE(provider.isVerified());
    scan(QStringLiteral("8901000000019"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartLines().size() == 2; }, 5000));
    verifyAndPress(saveButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_EQ(bookedInvoices().size(), booked ? 2 : 1);
    EXPECT_DOUBLE_EQ(stock(), stockBefore - (booked ? 3 : 1));
    EXPECT_DOUBLE_EQ(stock("3"), milkBefore - 1);
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanIntoTheLostBillsCart, ::testing::Values(true, false),
                         [](const auto &info) { return std::string(info.param ? "Booked" : "NotBooked"); });

namespace {
QCoro::Task<> settleForLogout(QPointer<QWidget> context, std::optional<bool> *answer)
{
    auto settling = KeptNotes::settleBeforeLogout(context.data());
    *answer = co_await std::move(settling);
}
} // namespace

// A logout looks the kept bill up before the preferences go: while the history cannot say, the
// bill is listed with the other kept notes and Cancel keeps it (and the session); once found
// saved it ends as its save would, and only what is still unknown is asked about.
TEST_F(UnansweredSave, ALogoutSettlesTheKeptBillOrListsItAndDropsNothingUnseen)
{
    loseTheFirstUpdateReply(true);
    riceInCart();
    openCart();
    saveWithoutReply();
    Preferences &prefs = Preferences::instance();

    front.answer(historyPath, 500, "{}");
    std::optional<bool> answer;
    Async::startGuarded(settleForLogout(screen.data(), &answer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(KeptNotes::dropChoice); }, 5000))
        << snackText(&nav).toStdString();
    EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral("Bill: cart 1, Rice \u00D7 2 (sent at ")))
        << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, KeptNotes::stayChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_FALSE(*answer);
    EXPECT_EQ(PendingBill::entries(prefs, 1).size(), 1u);

    front.answerWith(historyPath, [this](const ScriptedServer::Request &r) { return relay(r); });
    answer.reset();
    Async::startGuarded(settleForLogout(screen.data(), &answer));
    // Found saved, the bill ends as its save would, its goods out of the cart at once (a later
    // answer may yet stop the logout), and nothing is left to ask about: the bill found is named
    // in words that stay until read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(PendingBillText::foundAtLogoutTitle); }, 5000))
        << dialogTexts(&nav).toStdString();
    EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral(": Rice \u00D7 2."))) << dialogTexts(&nav).toStdString();
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());
    EXPECT_FALSE(answer.has_value());
    tapInDialog(&nav, QStringLiteral("Done"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_TRUE(*answer);
    EXPECT_FALSE(dialogTexts(&nav).contains(KeptNotes::dropChoice)) << dialogTexts(&nav).toStdString();
    EXPECT_TRUE(PendingBill::entries(prefs, 1).empty());
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());
    EXPECT_EQ(bookedInvoices().size(), 1);
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
}

namespace {
/// The roads into a cart that look its kept bill up before anything changes.
enum class Road { plus, quantityCell, editThenDelete, favouriteTile, searchPick, scan };

struct KeepCase
{
    const char *name;
    Road road;
};

void PrintTo(const KeepCase &c, std::ostream *os)
{
    *os << c.name;
}

class KeepItAfterALostSave : public WithAddProduct, public ::testing::WithParamInterface<KeepCase>
{
protected:
    /// The demo dal as the counter's look-up finds it.
    static BillingPage::Products dal()
    {
        BillingPage::Products p;
        p.productCatelogId = QStringLiteral("2");
        p.shopId = BillingPosScreen::shopInfo->shopId;
        p.productName = QStringLiteral("Toor Dal 1kg");
        p.barcode = QStringLiteral("8901000000026");
        p.price = QStringLiteral("160");
        p.sellingPrice = QStringLiteral("150");
        p.discount = QStringLiteral("0");
        p.openStock = QStringLiteral("N");
        p.weight = QStringLiteral("1");
        p.isMeasurable = QStringLiteral("N");
        p.MeasureUnit = QStringLiteral("U");
        p.quantity = QStringLiteral("40");
        p.gstPercent = QStringLiteral("5");
        p.categoryId = QStringLiteral("1");
        p.purchaseprice = QStringLiteral("140");
        p.offer_product = QStringLiteral("N");
        p.rouge = QStringLiteral("N");
        return p;
    }

    /// The cashier's touch at the open counter, by `road`.
    void touch(Road road)
    {
        switch (road) {
        case Road::plus:
            QTest::mouseClick(panel()->customerCard()->findChild<QToolButton *>(QStringLiteral("addProduct")),
                              Qt::LeftButton);
            break;
        case Road::quantityCell:
            QTest::mouseClick(screen->findChild<CartLineRow *>()->qtyCell(), Qt::LeftButton);
            break;
        case Road::editThenDelete:
            QTest::mouseClick(screen->findChild<CartLineRow *>()->editButton(), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&nav) != nullptr; }, 5000));
            tapInDialog(&nav, QStringLiteral("DELETE"));
            break;
        case Road::favouriteTile: {
            const BillingPage::Products p = dal();
            ProductFav fav;
            fav.productCatelogId = p.productCatelogId;
            fav.productName = p.productName;
            fav.barcode = p.barcode;
            fav.price = p.price;
            fav.sellingPrice = p.sellingPrice;
            fav.shopId = p.shopId;
            fav.openStock = p.openStock;
            fav.measureUnit = p.MeasureUnit;
            fav.isMeasurable = p.isMeasurable;
            fav.weight = p.weight;
            fav.discount = p.discount;
            fav.gstPercent = p.gstPercent;
            fav.categoryId = p.categoryId;
            fav.purchaseprice = p.purchaseprice;
            fav.quantity = p.quantity;
            provider.setFavProductList({fav});
            provider.setShowFavoriteProducts(true);
            QTest::qWait(20);
            auto *tiles = screen->findChild<FavoriteProductLayout *>();
            ASSERT_NE(tiles, nullptr);
            ASSERT_EQ(tiles->tileCount(), 1);
            QTest::mouseClick(tiles->tile(0), Qt::LeftButton);
            break;
        }
        case Road::searchPick: {
            provider.setProductSearchList({dal()});
            QTest::qWait(20);
            ProductListLayout *picks = screen->body()->pickList();
            ASSERT_TRUE(QTest::qWaitFor([&] { return picks->cards() != nullptr; }, 5000));
            QTest::mouseClick(picks->cards()->card(0), Qt::LeftButton);
            break;
        }
        case Road::scan:
            scan(QStringLiteral("8901000000026"));
            break;
        }
    }
};
} // namespace

// After a lost save the history cannot be read, and the cashier keeps the bill: whichever road
// asked, nothing opens after the answer (no Add Product, no quantity dialog), nothing joins or
// leaves the cart, the bill stays kept and nothing is sent.
TEST_P(KeepItAfterALostSave, LeavesTheCartAsSentAndOpensNothing)
{
    loseTheFirstUpdateReply(true);
    riceInCart();
    openCart();
    saveWithoutReply();
    front.answer(historyPath, 500, "{}");

    touch(GetParam().road);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, HeldNote::keepChoice);
    QTest::qWait(300);
    EXPECT_TRUE(dialogTexts(&nav).isEmpty()) << dialogTexts(&nav).toStdString();
    EXPECT_EQ(cartLines(), QStringList{QStringLiteral("Rice*2")});
    EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
    EXPECT_FALSE(counterClosed());
    EXPECT_FALSE(provider.showProgressPar());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, KeepItAfterALostSave,
    ::testing::Values(KeepCase{"Plus", Road::plus}, KeepCase{"QuantityCell", Road::quantityCell},
                      KeepCase{"EditThenDelete", Road::editThenDelete},
                      KeepCase{"FavouriteTile", Road::favouriteTile}, KeepCase{"SearchPick", Road::searchPick},
                      KeepCase{"Scan", Road::scan}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
class DropThatEmptiesTheCart : public UnansweredSave, public ::testing::WithParamInterface<bool>
{};
} // namespace

// The bill's save got no answer and never reached the back end, and the history cannot say so:
// ✕ (true), or the delete of the cart's last line (false), asks first, and "Drop it" says what that
// press does to the goods: they leave the cart, still booked if that save went through, billed
// nowhere if it did not; never that they stay to make a second bill. Dropped, the cart is empty,
// and nothing was billed.
TEST_P(DropThatEmptiesTheCart, SaysTheGoodsLeaveTheCartAndMayBeBilledNowhere)
{
    loseTheFirstUpdateReply(false);
    riceInCart();
    openCart();
    saveWithoutReply();
    front.answer(historyPath, 500, "{}");

    if (GetParam()) {
        QTest::mouseClick(panel()->customerCard()->findChild<QToolButton *>(QStringLiteral("cancelBill")),
                          Qt::LeftButton);
    } else {
        QTest::mouseClick(screen->findChild<CartLineRow *>()->editButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&nav) != nullptr; }, 5000));
        tapInDialog(&nav, QStringLiteral("DELETE"));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
    const QString question = dialogTexts(&nav);
    EXPECT_TRUE(question.contains(QStringLiteral("Dropping it empties this cart"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("if it went through, its goods stay booked; if it did not, they are "
                                                 "billed nowhere")))
        << question.toStdString();
    EXPECT_FALSE(question.contains(QStringLiteral("stay in this cart"))) << question.toStdString();
    EXPECT_FALSE(question.contains(QStringLiteral("second bill"))) << question.toStdString();
    tapInDialog(&nav, HeldNote::dropChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).empty(); }, 5000))
        << dialogTexts(&nav).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).isEmpty(); }, 5000)) << dialogTexts(&nav).toStdString();
    EXPECT_TRUE(bookedInvoices().isEmpty());
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Presses, DropThatEmptiesTheCart, ::testing::Values(true, false),
                         [](const auto &info) { return std::string(info.param ? "CancelBill" : "LastLineDeleted"); });

// The save never reached the back end and the history cannot say so: the logout lists the bill,
// and its words say what "Log out and forget them" does to the goods: the carts are emptied, and
// those of a bill not saved are then billed nowhere; and what Cancel does.
TEST_F(UnansweredSave, ALogoutThatForgetsAKeptBillSaysItsGoodsLeaveTheCartBilledNowhere)
{
    loseTheFirstUpdateReply(false);
    riceInCart();
    openCart();
    saveWithoutReply();
    front.answer(historyPath, 500, "{}");

    std::optional<bool> answer;
    Async::startGuarded(settleForLogout(screen.data(), &answer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(KeptNotes::dropChoice); }, 5000))
        << snackText(&nav).toStdString();
    const QString question = dialogTexts(&nav);
    EXPECT_TRUE(question.contains(PendingBillText::loggedOut)) << question.toStdString();
    EXPECT_TRUE(question.contains(KeptNotes::dropChoice + QStringLiteral(": the logout goes on")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(KeptNotes::stayChoice + QStringLiteral(": you stay logged in")))
        << question.toStdString();
    tapInDialog(&nav, KeptNotes::dropChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_TRUE(*answer);
    EXPECT_TRUE(bookedInvoices().isEmpty());
}

// A logout while the lost save may still be booked by a slow back end: not in the history yet,
// the bill is not ended as not saved but listed with the other kept notes, and staying keeps it.
TEST_F(UnansweredSave, ALogoutWhileTheSaveMayStillLandListsTheBill)
{
    ApiClient::setWriteTimeout(std::chrono::milliseconds(1500));
    holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();

    std::optional<bool> answer;
    Async::startGuarded(settleForLogout(screen.data(), &answer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(KeptNotes::dropChoice) || answer; }, 5000))
        << snackText(&nav).toStdString();
    EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral("Bill: cart 1, Rice \u00D7 2 (sent at ")))
        << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, KeptNotes::stayChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_FALSE(*answer);
    EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);
    EXPECT_EQ(cartLines(), QStringList{QStringLiteral("Rice*2")});
}

namespace {
class KeptBillChange;

/// A change of the bill on the counter while its save, sent and unanswered, may still be booked.
struct BillRoad
{
    const char *name;
    /// The customer changes (else a figure the bill books).
    bool customer;
    std::function<void(KeptBillChange &)> press;
};

void PrintTo(const BillRoad &c, std::ostream *os)
{
    *os << c.name;
}

class KeptBillChange : public UnansweredSave, public ::testing::WithParamInterface<BillRoad>
{
public:
    EditTextWithValue *mobileField() const
    {
        return panel()->customerCard()->findChild<EditTextWithValue *>(QStringLiteral("mobile"));
    }
    void chooseMode(const QString &mode)
    {
        auto *box = card()->dropDownButton()->findChild<QComboBox *>(QStringLiteral("paymentMode"));
        ASSERT_NE(box, nullptr);
        const int index = box->findText(mode);
        ASSERT_GE(index, 0);
        Q_EMIT box->activated(index);
    }
    /// The figures the counter shows of the bill: grand total, discount, round-off, mode and the
    /// payment fields, and the customer.
    QString shownFigures() const
    {
        QStringList paid;
        for (const auto &[mode, amount] : card()->shownPayments())
            paid << mode + u'=' + amount;
        return QStringLiteral("%1 %2 %3 %4 [%5] %6")
            .arg(provider.grandTotal())
            .arg(provider.instantDiscount())
            .arg(provider.roundOff(), provider.spinnerPayment(), paid.join(u','), provider.userMobile());
    }
    /// What the stand-in booked of the one bill: its total and payment modes.
    std::pair<double, std::string> bookedFigures()
    {
        const auto rows = standin->store().db().query("SELECT update_info FROM orders WHERE state <> 'checkout'");
        if (rows.size() != 1)
            return {-1, "bills booked: " + std::to_string(rows.size())};
        const auto update = nlohmann::ordered_json::parse(rows[0].at(QStringLiteral("update_info"))->toStdString());
        return {update.value("total", 0.0), update["pay-modes"].value("Cash", "")};
    }
};
} // namespace

// Every change of what a bill books, made while its first save may still land, is asked about as
// a scan is: kept, nothing changes, and the Save that finds the bill booked ends the sale at the
// figures the counter shows, which are those booked.
TEST_P(KeptBillChange, IsAskedAboutAndKeptTheCounterShowsWhatIsBooked)
{
    const BillRoad &c = GetParam();
    // Long enough that the change comes while the save may still land.
    ApiClient::setWriteTimeout(std::chrono::milliseconds(1500));
    holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();
    const QString before = shownFigures();

    c.press(*this);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
    const QString question = dialogTexts(&nav);
    EXPECT_TRUE(question.contains(HeldNote::notFoundYetTitle)) << question.toStdString();
    // Dropped, a figure changes the bill that keeps its order, which the server books once; another
    // customer makes the goods a new order. Either way the cart stays held.
    EXPECT_TRUE(question.contains(
        KeptBill::Words::dropping(c.customer ? KeptBill::Press::customer : KeptBill::Press::figures, true)))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("this cart stays held"))) << question.toStdString();
    EXPECT_EQ(question.contains(QStringLiteral("new order")), c.customer) << question.toStdString();
    tapInDialog(&nav, HeldNote::keepChoice);
    QTest::qWait(300);
    EXPECT_FALSE(asked()) << dialogTexts(&nav).toStdString();
    // Nothing opened or changed: no discount dialog, the fields and figures as they were sent.
    EXPECT_EQ(OverlayDialog::top(&nav), nullptr) << dialogTexts(&nav).toStdString();
    EXPECT_EQ(shownFigures(), before);
    EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);

    landTheHeldUpdate();
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_EQ(snackText(&nav), QStringLiteral("This bill was already saved: invoice ") + bookedInvoices().value(0));
    EXPECT_EQ(bookedFigures(), std::pair(220.0, std::string("220.00")));
    EXPECT_TRUE(before.startsWith(QStringLiteral("220 0 0 Cash [Cash=220.00"))) << before.toStdString();
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, KeptBillChange,
    ::testing::Values(
        BillRoad{"InstantDiscount", false, [](KeptBillChange &t) { t.pressDiscount(); }},
        BillRoad{"RoundOff", false, [](KeptBillChange &t) { t.card()->roundAmountView()->button()->click(); }},
        BillRoad{"CashTyped", false,
                 [](KeptBillChange &t) { KeptBillChange::typeOver(t.card()->amountField(), QStringLiteral("50")); }},
        BillRoad{"SplitTyped", false,
                 [](KeptBillChange &t) { KeptBillChange::typeOver(t.split("Card"), QStringLiteral("35")); }},
        BillRoad{"PaymentMode", false, [](KeptBillChange &t) { t.chooseMode(QStringLiteral("Card")); }},
        BillRoad{"CustomerNumber", true,
                 [](KeptBillChange &t) {
                     KeptBillChange::typeOver(t.mobileField(), QStringLiteral("9811000008"));
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
class DroppedChange : public KeptBillChange
{
protected:
    /// Rice saved with its answer held (booked only when the test lands it), then the payment
    /// mode changed to Card and the question about the kept bill answered "Drop it".
    void dropAModeChangeOfAHeldSave()
    {
        ApiClient::setWriteTimeout(std::chrono::milliseconds(1500));
        holdTheFirstUpdate();
        riceInCart();
        openCart();
        saveWithoutReply();
        chooseMode(QStringLiteral("Card"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
        tapInDialog(&nav, HeldNote::dropChoice);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !asked() && provider.spinnerPayment() == QStringLiteral("Card"); }, 5000))
            << dialogTexts(&nav).toStdString();
    }

    /// The next scan finds the bill booked by one of two sends of ₹220 that differ only in their
    /// mode, which the back end's history does not show: told as either, naming both.
    void expectToldAsCashOrCard()
    {
        scan(QStringLiteral("8901000000026"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(QStringLiteral("Booked otherwise")); }, 5000))
            << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
        const QString told = dialogTexts(&nav);
        EXPECT_TRUE(told.contains(QStringLiteral("cannot be told"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("Cash 220.00")) && told.contains(QStringLiteral("Card 220.00")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("It was booked as it was sent then"))) << told.toStdString();
    }
};
} // namespace

// "Drop it" on a change of the bill's figures answers that change only: once the lost save lands,
// the next scan is asked about, the bill found saved ends its sale (told what was booked, for the
// counter showed another mode since), and the scanned goods are the next sale's alone.
TEST_F(DroppedChange, TheNextScanIsAskedAboutAndTheGoodsAreBilledOnce)
{
    const double dalBefore = stock("2");
    dropAModeChangeOfAHeldSave();
    EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);

    landTheHeldUpdate();
    scan(QStringLiteral("8901000000026"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartLines() == QStringList{QStringLiteral("Toor Dal 1kg*1")}; }, 5000))
        << cartLines().join(u',').toStdString() << dialogTexts(&nav).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(QStringLiteral("Booked otherwise")); }, 5000))
        << snackText(&nav).toStdString();
    EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral("It was booked as it was sent then: Grand Total "
                                                          "\u20B9220.00, no discount, Cash 220.00")))
        << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, QStringLiteral("OK"));
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());

    verifyAndPress(saveButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_EQ(bookedInvoices().size(), 2);
    EXPECT_DOUBLE_EQ(stock(), stockBefore - 2);
    EXPECT_DOUBLE_EQ(stock("2"), dalBefore - 1);
}

// A figure changed after "Drop it", and the lost save lands: the Save that follows finds the bill
// booked rather than sending it again, and tells what was booked beside what the counter shows.
TEST_F(DroppedChange, ASaveAfterTheDropTellsWhatTheFirstSaveBooked)
{
    dropAModeChangeOfAHeldSave();
    landTheHeldUpdate();
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(QStringLiteral("Booked otherwise")); }, 5000))
        << snackText(&nav).toStdString();
    const QString told = dialogTexts(&nav);
    EXPECT_TRUE(told.contains(QStringLiteral("It was booked as it was sent then: Grand Total \u20B9220.00, no "
                                             "discount, Cash 220.00. This counter shows Grand Total \u20B9220.00, "
                                             "no discount, Card 220.00.")))
        << told.toStdString();
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
    EXPECT_EQ(bookedFigures(), std::pair(220.0, std::string("220.00")));
}

// A cart opened again after its lost save shows no verified bill: the Save that finds the bill
// booked ends the sale with no difference to settle, for the counter showed none.
TEST_F(UnansweredSave, ABillFoundBookedFromAnUnverifiedCounterTellsNoDifference)
{
    loseTheFirstUpdateReply(true);
    riceInCart();
    openCart();
    saveWithoutReply();
    nav.pop();
    openCart();
    provider.setVerified(false);

    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_EQ(snackText(&nav), QStringLiteral("This bill was already saved: invoice ") + bookedInvoices().value(0));
    QTest::qWait(300);
    EXPECT_FALSE(dialogTexts(&nav).contains(QStringLiteral("This counter shows"))) << dialogTexts(&nav).toStdString();
    EXPECT_EQ(bookedInvoices().size(), 1);
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
}

// A road that let the bill change unseen (an older counter, a field not yet guarded): the Save
// that finds the bill booked tells what was booked, beside what the counter shows, in a dialog that
// stays until the cashier has settled the difference.
TEST_F(UnansweredSave, ABillFoundBookedWithOtherFiguresTellsWhatWasBooked)
{
    holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();
    landTheHeldUpdate();

    provider.setInstantDiscount(10);
    provider.setGarndTotalV2();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel()->paymentCard()->amountField()->text() == QStringLiteral("210.00"); }, 5000));
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(QStringLiteral("booked")); }, 5000))
        << snackText(&nav).toStdString();
    const QString told = dialogTexts(&nav);
    EXPECT_TRUE(told.contains(QStringLiteral("This bill was already saved: invoice ") + bookedInvoices().value(0)))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(
        "It was booked as it was sent then: Grand Total \u20B9220.00, no discount, Cash 220.00. This counter "
        "shows Grand Total \u20B9210.00, discount \u20B910.00, Cash 210.00. Settle the difference "
        "with the customer.")))
        << told.toStdString();
    EXPECT_EQ(bookedInvoices().size(), 1);
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
}

// The customer's old credit is collected on another till while this till's Save goes unanswered
// (and unbooked): the Save that follows finds the credit moved and verifies the bill anew, so the
// counter shows the figures without the credit, and the next Save books them.
TEST_F(UnansweredSave, ACreditSettledElsewhereAfterALostSaveIsVerifiedAnewAndSaved)
{
    StandinDb &db = standin->store().db();
    const QString shopId = BillingPosScreen::shopInfo->shopId;
    customerOwesTwenty();
    loseTheFirstUpdateReply(false);
    riceInCart();
    openCart();
    saveWithoutReply();
    const QString firstOrder = provider.checkoutResponse()->orderId.value_or(QString());
    ASSERT_TRUE(provider.checkoutResponse()->creditNote);
    ASSERT_DOUBLE_EQ(provider.grandTotal(), 240);

    // The other till bills the customer a dal and collects the 20.
    {
        ProductTableData dal = receiptRow(QStringLiteral("Toor Dal 1kg"), 1, 160, 150);
        dal.catelogId = QStringLiteral("2");
        dal.barcode = QStringLiteral("8901000000026");
        dal.shopId = shopId;
        dal.cartNo = 2;
        auto pricing = Checkout::checkoutInDataMode(Checkout::buildCheckoutRequest(
            {dal}, 2, QStringLiteral("9876543210"), *BillingPosScreen::shopInfo, QDateTime::currentDateTime()));
        BillSaver::Bill bill;
        bill.reply = runTask(std::move(pricing)).response;
        ASSERT_TRUE(bill.reply->creditNote);
        bill.verified = true;
        bill.session = *BillingPosScreen::shopInfo;
        bill.cartNo = 2;
        bill.rows = {dal};
        bill.figures.subtotal = 150;
        bill.figures.grandTotal = round2(bill.reply->total + 20);
        bill.figures.payments = {{QStringLiteral("Cash"), Comman::formatDouble(bill.figures.grandTotal)}};
        BillSaver saver(BillSaver::dataModeSender(nullptr, {}));
        const auto result = runTask(saver.save(bill, std::nullopt, carts, Preferences::instance()));
        ASSERT_EQ(result.outcome, BillSaver::Outcome::saved) << result.message.toStdString();
    }
    pastTheLanding();

    saveButton()->click();
    // The cashier took 240 for a bill now of 220.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(CreditRecheckText::verifiedAgain(240, 220)); },
                                5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral("Of the \u20B9240.00 taken, give \u20B920.00 back from the Cash.")))
        << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, QStringLiteral("OK"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified() && !provider.showProgressPar(); }, 5000));
    QTest::qWait(50);
    EXPECT_FALSE(provider.checkoutResponse()->creditNote);
    EXPECT_NE(provider.checkoutResponse()->orderId.value_or(QString()), firstOrder);
    EXPECT_DOUBLE_EQ(provider.grandTotal(), 220);
    EXPECT_EQ(panel()->paymentCard()->amountField()->text(), QStringLiteral("220.00"));

    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    const auto rows = db.query("SELECT update_info FROM orders WHERE state <> 'checkout' ORDER BY authId");
    ASSERT_EQ(rows.size(), 2u);
    const auto update = nlohmann::ordered_json::parse(rows[1].at(QStringLiteral("update_info"))->toStdString());
    EXPECT_EQ(update.value("total", 0.0), 220.0);
    EXPECT_FALSE(update.contains("pastCredit"));
    EXPECT_EQ(update["pay-modes"].value("Cash", ""), "220.00");
}

// Another till collects the customer's old credit after this till's check and before its Save
// lands: the back end refuses the Save. The counter does not go on showing the total with the
// credit: the bill is verified anew, and the cashier, who took that total, is told the new one and
// what to give back. The next Save books the goods alone.
TEST_F(UnansweredSave, ASaveRefusedForAnOldCreditCollectedMeanwhileTellsTheNewTotalAndWhatToGiveBack)
{
    customerOwesTwenty();
    riceInCart();
    openCart();
    verified();
    ASSERT_DOUBLE_EQ(provider.grandTotal(), 240);
    front.answerWith(updatePath, [this](const ScriptedServer::Request &r) {
        if (front.requestsTo(updatePath).size() == 1)
            otherTillBillsTheCustomer();
        return relay(r);
    });
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(CreditRecheckText::verifiedAgain(240, 220)); },
                                5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    // Only the other till's bill was booked.
    EXPECT_EQ(bookedInvoices().size(), 1);
    EXPECT_TRUE(provider.isVerified());
    EXPECT_DOUBLE_EQ(provider.grandTotal(), 220);
    EXPECT_FALSE(provider.checkoutResponse()->creditNote);
    tapInDialog(&nav, QStringLiteral("OK"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return panel()->paymentCard()->amountField()->text() == QStringLiteral("220.00"); }, 3000))
        << panel()->paymentCard()->amountField()->text().toStdString();

    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    EXPECT_EQ(bookedInvoices().size(), 2);
    const auto update = lastBooked();
    EXPECT_EQ(update.value("total", 0.0), 220.0);
    EXPECT_FALSE(update.contains("pastCredit"));
}

namespace {
/// The Save sent `cash` as Cash and nothing in any other mode.
void expectOnlyCash(const nlohmann::ordered_json &update, const std::string &cash)
{
    for (const auto &[mode, amount] : update["pay-modes"].items())
        EXPECT_EQ(amount.get<std::string>(), mode == "Cash" ? cash : std::string()) << mode;
}

/// A reason of the back end's own for refusing the Save: its status and reply, and the words the
/// cashier reads.
struct RefusalCase
{
    const char *name;
    int status;
    QByteArray body;
    QString words;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefusedForItsOwnReason : public UnansweredSave, public ::testing::WithParamInterface<RefusalCase>
{
};
} // namespace

// The back end refuses the Save for a reason of its own while the customer's old credit stands:
// the bill stays as the cashier made it (verified under its order, Cash 200 and ₹40 on credit),
// the reason is told in words that stay, and the next Save books it as it was.
TEST_P(RefusedForItsOwnReason, LeavesTheBillAsTheCashierMadeItAndTellsTheReason)
{
    const RefusalCase &c = GetParam();
    customerOwesTwenty();
    riceInCart();
    openCart();
    verified();
    ASSERT_DOUBLE_EQ(provider.grandTotal(), 240);
    cashWithTheRestOnCredit();
    const QString order = provider.checkoutResponse()->orderId.value_or(QString());
    front.answerWith(updatePath, [this, c](const ScriptedServer::Request &r) -> QPair<int, QByteArray> {
        if (front.requestsTo(updatePath).size() == 1)
            return {c.status, c.body};
        return relay(r);
    });
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(BillSaveText::refused(c.words)); }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    QTest::qWait(100);
    EXPECT_FALSE(dialogTexts(&nav).contains(CreditRecheckText::changedTitle)) << dialogTexts(&nav).toStdString();
    EXPECT_TRUE(bookedInvoices().isEmpty());
    EXPECT_TRUE(provider.isVerified());
    EXPECT_EQ(provider.checkoutResponse()->orderId.value_or(QString()), order);
    EXPECT_TRUE(provider.checkoutResponse()->creditNote);
    EXPECT_DOUBLE_EQ(provider.grandTotal(), 240);
    EXPECT_EQ(card()->amountField()->text(), QStringLiteral("200"));
    EXPECT_EQ(provider.ceditAction(), QStringLiteral("CR"));
    EXPECT_DOUBLE_EQ(provider.creditValue(), 40);
    // Sent once, and verified once: nothing was priced anew.
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
    EXPECT_EQ(front.requestsTo(checkoutPath).size(), 1);
    tapInDialog(&nav, QStringLiteral("OK"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return saveButton()->isEnabled(); }, 5000));
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    const auto update = lastBooked();
    EXPECT_EQ(update.value("order_id", ""), order.toStdString());
    expectOnlyCash(update, "200");
    EXPECT_EQ(update["creditdata"].dump(), R"({"action":"CR","amount":40.0})");
    EXPECT_TRUE(update.contains("pastCredit"));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, RefusedForItsOwnReason,
    ::testing::Values(
        RefusalCase{"ModeClosed", 400, R"({"message":"Payment mode Cash is closed for today"})",
                    QStringLiteral("Payment mode Cash is closed for today")},
        RefusalCase{"Busy", 400, R"({"message":"Server busy, try again"})", QStringLiteral("Server busy, try again")},
        RefusalCase{"NoWords", 409, "<html>Conflict</html>", QStringLiteral("the server refused it (status 409)")}),
    [](const auto &info) { return std::string(info.param.name); });

// The other till collects the old credit between this till's check and its Save, which the back
// end refuses: the bill is verified anew at ₹220, the Cash typed stays 200 (never the new total,
// which was not taken), and the ₹40 left on credit is asked again, not turned into cash. The
// cashier leaves the ₹20 still to pay on credit, and the Save books that.
TEST_F(UnansweredSave, ACreditCollectedElsewhereBeforeTheSaveKeepsTheCashTypedAndAsksTheCreditAgain)
{
    customerOwesTwenty();
    riceInCart();
    openCart();
    verified();
    cashWithTheRestOnCredit();
    const QString order = provider.checkoutResponse()->orderId.value_or(QString());
    front.answerWith(updatePath, [this](const ScriptedServer::Request &r) {
        if (front.requestsTo(updatePath).size() == 1)
            otherTillBillsTheCustomer();
        return relay(r);
    });
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(CreditRecheckText::changedTitle); }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    const QString told = dialogTexts(&nav);
    EXPECT_TRUE(told.contains(QStringLiteral("Grand Total \u20B9220.00 (it was \u20B9240.00).")));
    EXPECT_TRUE(told.contains(QStringLiteral("\u20B940.00 of it was left on credit: that choice is dropped. \u20B920.00 "
                                             "is still to pay: collect it or leave it on Credit again")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(BillSaveText::refusedTitle)) << told.toStdString();
    tapInDialog(&nav, QStringLiteral("OK"));
    QTest::qWait(100);
    EXPECT_TRUE(provider.isVerified());
    EXPECT_NE(provider.checkoutResponse()->orderId.value_or(QString()), order);
    EXPECT_FALSE(provider.checkoutResponse()->creditNote);
    EXPECT_DOUBLE_EQ(provider.grandTotal(), 220);
    EXPECT_EQ(card()->amountField()->text(), QStringLiteral("200"));
    EXPECT_TRUE(provider.ceditAction().isEmpty());
    EXPECT_DOUBLE_EQ(provider.dueAmount(), 20);

    // Saved as it stands, the Save is refused for what is due: nothing is booked as cash.
    saveButton()->click();
    QTest::qWait(300);
    EXPECT_EQ(bookedInvoices().size(), 1);
    QTest::mouseClick(card()->creditPendingLayout()->creditChoice(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.ceditAction() == u"CR" && provider.creditValue() == 20; }, 3000));
    QTest::qWait(20);
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    ASSERT_EQ(bookedInvoices().size(), 2);
    const auto update = lastBooked();
    EXPECT_EQ(update.value("total", 0.0), 220.0);
    expectOnlyCash(update, "200");
    EXPECT_EQ(update["creditdata"].dump(), R"({"action":"CR","amount":20.0})");
    EXPECT_FALSE(update.contains("pastCredit"));
}

namespace {
/// A field of the counter that asks before it takes a key while the bill is kept.
struct KeptField
{
    const char *name;
    /// The cart was left and opened again after the lost save: unverified, the name row shown.
    bool reopened;
    /// The scanner stalls after the code's head, as a cordless one may.
    bool stalls;
    std::function<EditTextWithValue *(UnansweredSave &)> field;
};

void PrintTo(const KeptField &c, std::ostream *os)
{
    *os << c.name;
}

class ScanIntoKeptField : public UnansweredSave, public ::testing::WithParamInterface<KeptField>
{
public:
    EditTextWithValue *customerField(const char *name) const
    {
        return panel()->customerCard()->findChild<EditTextWithValue *>(QString::fromLatin1(name));
    }
    /// What the question says, its clock times left out.
    QString question()
    {
        return dialogTexts(&nav).replace(QRegularExpression(QStringLiteral("\\d+:\\d+(:\\d+)?")), QStringLiteral("T"));
    }
    /// The bill's payments and customer as the counter shows them.
    std::pair<std::vector<PaymentMath::PaymentField>, QString> shownBill() const
    {
        return {card()->shownPayments(), provider.userMobile()};
    }
    /// The demo dal's code as the scanner types it into the focused control.
    void scanDal(bool stalls)
    {
        using namespace std::chrono_literals;
        if (!stalls) {
            TimedKeys::type(nullptr, QStringLiteral("8901000000026"), 8ms);
            return;
        }
        TimedKeys::type(nullptr, QStringLiteral("890100"), 8ms, false);
        QTest::qWait(400);
        TimedKeys::typeOn(nullptr, QStringLiteral("0"), 400ms, false);
        TimedKeys::typeOn(nullptr, QStringLiteral("000026"), 8ms);
    }
};
} // namespace

// The scanner fires while the cursor stands in a field of a bill whose save got no answer: the
// keys are a scan, not the cashier's change of that field. The product goes the way of a scan
// with the cursor elsewhere (the cart's own question, answered the same way, ends the same),
// the field keeps what it held, and no question about the field follows.
TEST_P(ScanIntoKeptField, GoesToTheCartAsAScanElsewhere)
{
    const KeptField &c = GetParam();
    // Long enough that both scans come while the save may still land (a stalled scan takes a while).
    ApiClient::setWriteTimeout(std::chrono::milliseconds(3000));
    holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();
    if (c.reopened) {
        nav.pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openCart();
    }

    // The same scan with the cursor on the counter itself.
    screen->setFocus();
    scanDal(c.stalls);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 15000)) << snackText(&nav).toStdString();
    const QString cartQuestion = question();
    tapInDialog(&nav, HeldNote::keepChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked(); }, 5000));
    QTest::qWait(300);
    const QStringList lines = cartLines();

    EditTextWithValue *field = c.field(*this);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible());
    field->setFocus();
    const QString held = field->text();
    const auto shown = shownBill();
    scanDal(c.stalls);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 15000))
        << snackText(&nav).toStdString() << "|" << screen->busyMessage().toStdString() << "|"
        << dialogTexts(&nav).toStdString() << "|" << cartLines().join(u',').toStdString() << "|"
        << field->text().toStdString() << "|" << screen->scanBuffer().text().toStdString();
    EXPECT_EQ(question(), cartQuestion);
    EXPECT_EQ(field->text(), held);
    tapInDialog(&nav, HeldNote::keepChoice);
    QTest::qWait(400);
    EXPECT_FALSE(asked()) << dialogTexts(&nav).toStdString();
    EXPECT_EQ(field->text(), held);
    EXPECT_TRUE(shownBill() == shown);
    EXPECT_EQ(cartLines(), lines);
    EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ScanIntoKeptField,
    ::testing::Values(
        KeptField{"Cash", false, false, [](UnansweredSave &t) { return t.card()->amountField(); }},
        KeptField{"CashStalled", false, true, [](UnansweredSave &t) { return t.card()->amountField(); }},
        KeptField{"CardSplit", false, false, [](UnansweredSave &t) { return t.split("Card"); }},
        KeptField{"Mobile", false, false,
                  [](UnansweredSave &t) {
                      return static_cast<ScanIntoKeptField &>(t).customerField("mobile");
                  }},
        KeptField{"MobileReopened", true, false,
                  [](UnansweredSave &t) {
                      return static_cast<ScanIntoKeptField &>(t).customerField("mobile");
                  }},
        KeptField{"NameReopened", true, false,
                  [](UnansweredSave &t) {
                      return static_cast<ScanIntoKeptField &>(t).customerField("userName");
                  }}),
    [](const auto &info) { return std::string(info.param.name); });

// The customer changed after "Drop it", and the first Save is found booked at the next Verify:
// the sale ends on a bill booked for the customer it was sent for, and the cashier is told, in a
// dialog that stays, which customer that was, not only the fading invoice number.
TEST_F(DroppedChange, ABillFoundSavedForAnotherCustomerThanTheCounterShowsSaysWhom)
{
    ApiClient::setWriteTimeout(std::chrono::milliseconds(1500));
    holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();
    typeOver(mobileField(), QStringLiteral("9"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, HeldNote::dropChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked() && !Checkout::billIsHeld(); }, 5000))
        << dialogTexts(&nav).toStdString();
    typeOver(mobileField(), QStringLiteral("9811000008"));
    ASSERT_EQ(provider.userMobile(), QStringLiteral("9811000008"));

    landTheHeldUpdate();
    panel()->customerCard()->verifyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(QStringLiteral("It was booked for")); }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    const QString told = dialogTexts(&nav);
    EXPECT_TRUE(told.contains(QStringLiteral("This bill was already saved: invoice ") + bookedInvoices().value(0)))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("It was booked for 9876543210")) && told.contains(u"not for 9811000008"))
        << told.toStdString();
    QTest::qWait(300);
    EXPECT_TRUE(dialogTexts(&nav).contains(QStringLiteral("It was booked for 9876543210")))
        << "the words must stay until closed";
    EXPECT_EQ(bookedInvoices().size(), 1);
    EXPECT_EQ(front.requestsTo(updatePath).size(), 1);
}

// Dal scanned onto the cart of a held Save, "Drop it"; the Save is never booked: the Verify after
// its landing window tells the cashier that bill was not saved and that the whole cart is billed
// now, before the new order is verified.
TEST_F(UnansweredSave, ABillFoundNotSavedAfterADroppedGoodsChangeIsToldBeforeTheNewOrder)
{
    holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();
    scan(QStringLiteral("8901000000026"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, HeldNote::dropChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartLines().size() == 2; }, 5000)) << dialogTexts(&nav).toStdString();
    pastTheLanding();

    panel()->customerCard()->verifyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(QStringLiteral("was not saved")); }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    const QString told = dialogTexts(&nav);
    EXPECT_TRUE(told.contains(QStringLiteral("The bill of Rice \u00D7 2 (sent "))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("It was sent for 9876543210"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("This cart now holds "))) << told.toStdString();
    // Nothing is verified while the cashier reads it.
    QTest::qWait(200);
    EXPECT_FALSE(provider.isVerified());
    EXPECT_EQ(front.requestsTo(checkoutPath).size(), 1);
    tapInDialog(&nav, QStringLiteral("Done"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified() && !provider.showProgressPar(); }, 5000))
        << snackText(&nav).toStdString();
    EXPECT_DOUBLE_EQ(provider.grandTotal(), 370);
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
}

// The mode changed to Card after "Drop it", the same order saved again and booked with Card while
// its answer was lost, and the held first Save (Cash) refused when it lands: the back end's
// history does not show how the bill was paid, so the words say which save was booked cannot be
// told, naming both, rather than name the first as booked.
TEST_F(DroppedChange, TwoSavesOfOneOrderThatDifferOnlyInTheModeAreNotToldAsTheFirst)
{
    dropAModeChangeOfAHeldSave();
    loseLaterUpdates(true);
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(BillSaveText::outcomeUnknown); }, 5000))
        << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, QStringLiteral("OK"));
    ASSERT_EQ(bookedInvoices().size(), 1);
    EXPECT_EQ(standin->store().handle(QString::fromUtf8(updatePath), heldUpdate->body).status, 400);
    expectToldAsCashOrCard();
}

// The first Save (Cash) reaches the back end only after its landing window: found not saved in the
// meantime, the mode changed to Card and the same order saved again, that Save lost as well. The
// bill found saved at the next scan is told as one of the two sends, which the back end's history
// cannot tell apart, never as the Card send alone.
TEST_F(DroppedChange, ASaveBookedAfterItsWindowIsNotToldAsTheSendAfterIt)
{
    ApiClient::setWriteTimeout(std::chrono::milliseconds(1500));
    holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();
    pastTheLanding();
    chooseMode(QStringLiteral("Card"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !asked() && provider.spinnerPayment() == QStringLiteral("Card") && provider.isVerified(); }, 5000))
        << dialogTexts(&nav).toStdString() << snackText(&nav).toStdString();
    loseLaterUpdates(false);
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(BillSaveText::outcomeUnknown); }, 5000))
        << dialogTexts(&nav).toStdString() << snackText(&nav).toStdString();
    tapInDialog(&nav, QStringLiteral("OK"));
    ASSERT_EQ(front.requestsTo(updatePath).size(), 2);
    ASSERT_TRUE(bookedInvoices().isEmpty());
    landTheHeldUpdate();
    ASSERT_EQ(bookedInvoices().size(), 1);
    expectToldAsCashOrCard();
}

// The cart billed anew as a new order while its first Save was on its way: Dal scanned, Verify
// and Save each let through with "Drop it", that Save's answer lost too, and the first Save lands
// after it. The look-up finds both orders booked, and the words that stay name each invoice and
// its goods, the rice billed twice.
TEST_F(UnansweredSave, TwoOrdersOfOneCartBothBookedAreEachNamed)
{
    // The first save may still land throughout; the second's answer is given up on sooner.
    ApiClient::setWriteTimeout(std::chrono::milliseconds(3000));
    holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();
    ApiClient::setWriteTimeout(std::chrono::milliseconds(600));
    scan(QStringLiteral("8901000000026"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, HeldNote::dropChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked() && cartLines().size() == 2; }, 5000))
        << dialogTexts(&nav).toStdString();
    verify();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, HeldNote::dropChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked() && provider.isVerified() && !provider.showProgressPar(); }, 5000))
        << dialogTexts(&nav).toStdString() << snackText(&nav).toStdString();
    ASSERT_DOUBLE_EQ(provider.grandTotal(), 370);
    loseLaterUpdates(true);
    saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, HeldNote::dropChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(BillSaveText::outcomeUnknown); }, 5000))
        << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, QStringLiteral("OK"));
    ASSERT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 2u);
    landTheHeldUpdate();
    const QStringList invoices = bookedInvoices();
    ASSERT_EQ(invoices.size(), 2);

    panel()->customerCard()->verifyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterClosed(); }, 5000)) << snackText(&nav).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(QStringLiteral("More than one bill")); }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    const QString told = dialogTexts(&nav);
    for (const QString &invoice : invoices)
        EXPECT_TRUE(told.contains(QStringLiteral("invoice ") + invoice + QStringLiteral(" (Rice \u00D7 2")))
            << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("billed twice"))) << told.toStdString();
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());
}

namespace {
/// A field of the held bill, the figure or number it shows selected, the cursor at its end.
class KeyAskedAbout;
struct HeldField
{
    const char *name;
    std::function<EditTextWithValue *(KeyAskedAbout &)> field;
    /// Typed after the answer: a person types the whole figure again.
    const char *retyped;
};

void PrintTo(const HeldField &c, std::ostream *os)
{
    *os << c.name;
}

class KeyAskedAbout : public UnansweredSave, public ::testing::WithParamInterface<HeldField>
{
public:
    EditTextWithValue *field() { return GetParam().field(*this); }
    EditTextWithValue *mobileField() const
    {
        return panel()->customerCard()->findChild<EditTextWithValue *>(QStringLiteral("mobile"));
    }
    /// The field's text, cursor and selection.
    QString state()
    {
        EditTextWithValue *f = field();
        return QStringLiteral("%1|%2|%3").arg(f->text()).arg(f->cursorPosition()).arg(f->selectedText());
    }
    /// Selects the whole field, as ctrl+A does, and types `key` at a person's pace.
    void selectAndType(const QString &key)
    {
        EditTextWithValue *f = field();
        f->setFocus();
        QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
        TimedKeys::type(f, key, std::chrono::milliseconds(200), false);
    }
    void retype()
    {
        TimedKeys::type(field(), QString::fromLatin1(GetParam().retyped), std::chrono::milliseconds(200), false);
        QTest::qWait(50);
    }
};
} // namespace

// A key typed in a field of a held bill is asked about and taken by neither answer: the field
// keeps its text, cursor and selection across the question, the cashier is told to type again,
// and the keys then do what they would have done before it (replace the selection, not join it).
TEST_P(KeyAskedAbout, LeavesItsFieldAsItWasAndTheNextKeysActOnIt)
{
    ApiClient::setWriteTimeout(std::chrono::milliseconds(1500));
    holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();
    selectAndType(QStringLiteral("5"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(); }, 5000)) << dialogTexts(&nav).toStdString();
    const QString shown = field()->text();
    const QString before = shown + u'|' + QString::number(shown.size()) + u'|' + shown;
    EXPECT_EQ(state(), before);
    tapInDialog(&nav, HeldNote::dropChoice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked() && !Checkout::billIsHeld(); }, 5000))
        << dialogTexts(&nav).toStdString();
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return snackText(&nav) == Checkout::keysNotTaken; }, 3000))
        << snackText(&nav).toStdString();

    retype();
    const QString retyped = QString::fromLatin1(GetParam().retyped);
    EXPECT_EQ(field()->text(), retyped);
    if (field() == mobileField()) {
        // The counter bills the customer the field shows, never the one it showed before.
        EXPECT_EQ(provider.userMobile(), retyped);
        EXPECT_FALSE(provider.isVerified());
    }
}

// Past the landing window no question is asked: the key that starts the look-up is not taken
// either, the field keeps its selection, and the cashier is told to type again.
TEST_P(KeyAskedAbout, PastTheWindowTheKeyThatLooksTheBillUpLeavesItsFieldAsItWas)
{
    holdTheFirstUpdate();
    riceInCart();
    openCart();
    saveWithoutReply();
    pastTheLanding();
    const QString shown = field()->text();
    const QString before = shown + u'|' + QString::number(shown.size()) + u'|' + shown;
    selectAndType(QStringLiteral("1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackText(&nav) == Checkout::keysNotTaken; }, 5000))
        << snackText(&nav).toStdString() << dialogTexts(&nav).toStdString();
    EXPECT_FALSE(asked());
    EXPECT_EQ(state(), before);
    retype();
    EXPECT_EQ(field()->text(), QString::fromLatin1(GetParam().retyped));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, KeyAskedAbout,
    ::testing::Values(HeldField{"Cash", [](KeyAskedAbout &t) { return t.card()->amountField(); }, "150"},
                      HeldField{"Split", [](KeyAskedAbout &t) { return t.split("Card"); }, "35"},
                      HeldField{"Mobile", [](KeyAskedAbout &t) { return t.mobileField(); }, "9811000008"}),
    [](const auto &info) { return std::string(info.param.name); });
