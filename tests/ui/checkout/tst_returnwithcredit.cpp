// A customer with an open credit (owed "CR" or paid extra "P") brings goods back through the
// return cart: the refund is the goods returned, paid out whole (no part of it becomes credit or
// extras), the open credit is shown but neither paid out nor settled, and the day's settlement
// collects what its payment modes say. And a customer the shop has no name for is asked for it
// before any credit; cash typed by hand with grouping commas is booked as the figure typed, the
// rest as credit. The A4 invoice of a return, and of a sale, reads the same from the counter
// and from the order history, under the bill's invoice number.
#include "customercardfixture.h"

#include "checkout/billamounts.h"
#include "checkout/billsaver.h"
#include "checkout/checkoutbuilders.h"
#include "checkout/checkoutcall.h"
#include "checkout/creditrecheck.h"
#include "common/comman.h"
#include "common/money.h"
#include "checkout/checkoutextension.h"
#include "checkout/creditaction.h"
#include "checkout/creditpendinglayout.h"
#include "checkout/customercard.h"
#include "checkout/ondonebottomview.h"
#include "checkout/paymentcard.h"
#include "checkout/paymentmath.h"
#include "checkout/usercheckoutview.h"
#include "checkout/veryfy_paymentlayout.h"
#include "checkout/billingdetailview.h"
#include "common/errorlog.h"
#include "counter/billingpagebody.h"
#include "counter/productincart.h"
#include "counter/counterextensions.h"
#include "checkout/pdfconverterprovider.h"
#include "invoice/pdfconverterscreen.h"
#include "localdb/orderhistory.h"
#include "localstandin.h"
#include "backend/apiclient.h"
#include "checkout/restpaymodeview.h"
#include "common/async.h"
#include "scriptedserver.h"
#include "orders/orderhistoryservice.h"
#include "orders/pdforderscreen.h"
#include "pdftools.h"
#include "records/shopreports.h"
#include "shell/edittextwithvalue.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "standinstore.h"
#include "timedkeys.h"

#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr char mobile[] = "9811122233";

/// The next customer's goods scanned on the counter: the first item's product, as the shop holds it.
QString dalCode(bool server)
{
    return server ? QStringLiteral("8901000000019") : QStringLiteral("8901000000118");
}

struct ReturnCase
{
    const char *name;
    bool serverMode;
    const char *flag; ///< the customer's open credit: "CR" owed, "P" paid extra
};

class ReturnWithOpenCredit : public CheckoutPanelTest, public ::testing::WithParamInterface<ReturnCase>
{
protected:
    ReturnWithOpenCredit()
    {
        CheckoutExtension::install();
        CustomerCard::mobileEditingController().clear();
        CrashReport::setSender([](const QString &) {});
        if (GetParam().serverMode) {
            standin.emplace();
            signInAsDemoOwner();
        }
        chooser = new QWidget;
        nav.push(chooser, {QStringLiteral("/cart_screen"), {}});
        showActive(nav);
    }
    ~ReturnWithOpenCredit() override
    {
        PdfConverterScreen::openFile = nullptr;
        PdfOrderScreen::openFile = nullptr;
        // A bill's A4 invoice takes the chooser's place.
        bool chooserShown = false;
        for (int i = 0; i < nav.depth(); ++i)
            chooserShown = chooserShown || nav.screenAt(i) == chooser;
        if (!chooserShown) {
            chooser = new QWidget;
            nav.pushReplacement(chooser, {QStringLiteral("/cart_screen"), {}});
        }
        backToChooser(nav, chooser);
    }

    /// One item of `sp` (118 unless given) in cart `cartNo`, a product of the shop in either mode.
    ProductTableData oneItem(int cartNo, double mrp = 120, double sp = 118)
    {
        ProductTableData row = receiptRow(QStringLiteral("Moong Dal"), 1, mrp, sp);
        row.cartNo = cartNo;
        if (standin) {
            row.catelogId = QStringLiteral("1");
            row.barcode = QStringLiteral("8901000000019");
            row.shopId = BillingPosScreen::shopInfo->shopId;
        } else {
            row.shopId = QStringLiteral("12");
            row.catelogId = addProduct(QStringLiteral("Moong Dal"), QStringLiteral("8901000000118"), mrp, sp);
            // Tax included in the price, as the goods were sold.
            shopFile().execute("UPDATE product SET gstPercent = '18' WHERE productCatelogId = ?", {row.catelogId});
            row.barcode = QStringLiteral("8901000000118");
        }
        return row;
    }

    /// The customer owes (or has paid extra) 236 from an earlier bill, and brings back one item
    /// of 118 in the return cart.
    void customerReturnsOneItem()
    {
        customerHasOpenCredit();
        carts.insertProductEntries(oneItem(Checkout::returnCart));
    }

    /// The customer owes (or has paid extra) 236 from an earlier bill "old-bill".
    void customerHasOpenCredit()
    {
        const QString flag = QString::fromLatin1(GetParam().flag);
        if (standin) {
            StandinDb &db = (*standin)->store().db();
            const QString shopId = BillingPosScreen::shopInfo->shopId;
            db.exec("INSERT INTO customer (shopId, mobile, name, address) VALUES (?, ?, 'Asha', 'Pune')",
                    {shopId, QString::fromLatin1(mobile)});
            const auto user = db.query("SELECT userId FROM customer WHERE mobile = ?", {QString::fromLatin1(mobile)});
            db.exec("INSERT INTO credit (shopId, userId, orderId, amount, flag) VALUES (?, ?, 'old-bill', 236, ?)",
                    {shopId, static_cast<std::int64_t>(user[0].at(QStringLiteral("userId"))->toLongLong()), flag});
        } else {
            addCustomer(QString::fromLatin1(mobile), QStringLiteral("Asha"));
            const QVariant userId = shopFile().scalar("SELECT userId FROM user WHERE mobile = ?",
                                                      {QString::fromLatin1(mobile).toLongLong()});
            shopFile().insert("INSERT INTO lending_table (orderId, shopId, userId, creditAmount, empId, creditFlag)"
                              " VALUES ('old-bill', '12', ?, '236.0', '1', ?)",
                              {userId, flag});
        }
    }

    void openReturnCart() { openCart(Checkout::returnCart); }

    void openCart(int cartNo)
    {
        provider.resetChakoutFromCart();
        BillingPosArguments args;
        args.cartNo = cartNo;
        screen = new BillingPosScreen(provider, args, nullptr, clock.reader());
        nav.push(screen, {QStringLiteral("/billing_screen"), {}});
        QTest::qWait(20);
    }

    Veryfy_paymentLayout *panel() const
    {
        return qobject_cast<Veryfy_paymentLayout *>(screen->body()->paymentPanel());
    }

    void verify(const QString &customerMobile)
    {
        provider.setUserMobile(customerMobile);
        panel()->customerCard()->verifyButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified() && !provider.showProgressPar(); }, 5000));
        QTest::qWait(20);
    }

    /// Types over the main amount field key by key, as the cashier does.
    void typeAmount(const QString &text)
    {
        EditTextWithValue *field = panel()->paymentCard()->amountField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::qWait(10);
    }

    /// The local day's settlement holds the one return paid out in cash, its collection equal
    /// to its modes.
    void expectSettlementOfTheRefundInCash()
    {
        SettlementReportModel::Info day;
        day.shopId = QStringLiteral("12");
        day.startDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const SettlementReportResponse settlement = runTask(Databasehelper::instance().getSettlementReport(day));
        ASSERT_EQ(settlement.order_detail.value_or(std::vector<SettlementReportModel::OrderDetail>{}).size(), 1u);
        const auto &line = settlement.order_detail->front();
        EXPECT_EQ(line.cash.toDouble(), -118.0);
        EXPECT_EQ(line.collection.toDouble(), line.cash.toDouble());
        EXPECT_EQ(settlement.total_collaction_price_by_shop, QStringLiteral("-118.00"));
        EXPECT_EQ(settlement.total_due_sum, QStringLiteral("0.00"));
    }

    /// The saved bills' updates, oldest first.
    std::vector<nlohmann::ordered_json> savedUpdates()
    {
        std::vector<nlohmann::ordered_json> updates;
        if (standin) {
            for (const auto &row : (*standin)->store().db().query(
                     "SELECT update_info FROM orders WHERE state <> 'checkout' ORDER BY authId"))
                updates.push_back(nlohmann::ordered_json::parse(row.at(QStringLiteral("update_info"))->toStdString()));
        } else {
            for (const DbRow &row : shopFile().select(
                     "SELECT update_raw FROM orders WHERE status <> 'Register' ORDER BY ordersId"))
                updates.push_back(nlohmann::ordered_json::parse(row.text(u"update_raw").toStdString()));
        }
        return updates;
    }

    /// The open credit as the customer's row holds it after the save: amount and flag.
    std::pair<double, QString> openCredit()
    {
        if (standin) {
            const auto rows = (*standin)->store().db().query(
                "SELECT amount, flag FROM credit WHERE settled = 'N'");
            if (rows.size() != 1)
                return {-1, QStringLiteral("%1 open rows").arg(rows.size())};
            return {rows[0].at(QStringLiteral("amount"))->toDouble(),
                    rows[0].at(QStringLiteral("flag")).value()};
        }
        const DbRows rows = shopFile().select("SELECT creditAmount, creditFlag FROM lending_table");
        if (rows.size() != 1)
            return {-1, QStringLiteral("%1 rows").arg(rows.size())};
        return {rows[0].text(u"creditAmount").toDouble(), rows[0].text(u"creditFlag")};
    }

    /// The saved return bill: its state and the update it was saved with.
    std::pair<QString, nlohmann::ordered_json> savedBill()
    {
        QString state, update;
        if (standin) {
            const auto rows = (*standin)->store().db().query(
                "SELECT state, update_info FROM orders WHERE state <> 'checkout'");
            if (rows.size() != 1)
                return {QStringLiteral("%1 saved").arg(rows.size()), {}};
            state = rows[0].at(QStringLiteral("state")).value();
            update = rows[0].at(QStringLiteral("update_info")).value();
        } else {
            const DbRows rows = shopFile().select(
                "SELECT status, update_raw FROM orders WHERE status <> 'Register'");
            if (rows.size() != 1)
                return {QStringLiteral("%1 saved").arg(rows.size()), {}};
            state = rows[0].text(u"status");
            update = rows[0].text(u"update_raw");
        }
        return {state, nlohmann::ordered_json::parse(update.toStdString())};
    }

    /// Business Billing can be ticked: the shop has a seller and a contact, and a saved bill's
    /// A4 invoice opens in place of the counter.
    void tickBusinessBilling()
    {
        Preferences::instance().setString(QStringLiteral("contactone"), QStringLiteral("9876543210"));
        LoginResponse session = *BillingPosScreen::shopInfo;
        seller.companyName = QStringLiteral("Velu Traders");
        session.businessBillingSellerDetails = std::vector{seller};
        ShopSession::store(session);
        BillingPosScreen::shopInfo = session;
        nav.setRoutes({{QStringLiteral("/business_billing_screen"), [this](const RouteSettings &s) -> QWidget * {
                            return new PdfConverterScreen(invoice, s.arguments.value<SellerProductlist>());
                        }}});
        PdfConverterScreen::openFile = [](const QUrl &) { return true; };
        PdfOrderScreen::openFile = [](const QUrl &) { return true; };
    }

    /// The bill's A4 invoice, as the counter offers it after the save, and its order id.
    struct SavedA4
    {
        PdfConverterScreen *screen = nullptr;
        QString orderId;
    };
    /// Ticks Business Billing, verifies the open cart for `customerMobile` and saves it;
    /// answers its A4 invoice once Export is offered (its invoice number read), no screen (and
    /// a failure) when it is not.
    SavedA4 saveToA4(const QString &customerMobile)
    {
        BillingPosScreen::isBusinessBilling = true;
        verify(customerMobile);
        SavedA4 saved;
        saved.orderId = provider.checkoutResponse()->orderId.value_or(QString());
        panel()->paymentCard()->onDoneBottomView()->saveButton()->click();
        PdfConverterScreen *a4 = nullptr;
        (void)QTest::qWaitFor([&] {
            a4 = qobject_cast<PdfConverterScreen *>(nav.top());
            return a4 && a4->isLoaded();
        }, 10000);
        if (!a4)
            ADD_FAILURE() << nav.stackNames().join(u',').toStdString() << " " << snackText(nav.top()).toStdString();
        else if (!a4->isLoaded())
            ADD_FAILURE() << a4->loadError().toStdString();
        else
            saved.screen = a4;
        return saved;
    }

    /// The texts (pdftotext, blanks simplified) of the bill's A4 invoice exported from the
    /// counter's `a4` and from the order history's record of `orderId`.
    std::pair<QString, QString> a4Texts(PdfConverterScreen &a4, const QString &orderId)
    {
        QTemporaryDir dir;
        const QString counterPdf = dir.filePath(QStringLiteral("counter.pdf"));
        EXPECT_TRUE(a4.exportTo(counterPdf));

        OrderHistoryService::SearchPage found =
            runTask(OrderHistoryService::searchPage(nullptr, 1, orderId, OrderHistory::orderIdKey));
        EXPECT_EQ(found.rows.size(), 1u);
        if (found.rows.empty())
            return {PdfTools::text(counterPdf).simplified(), QString()};
        if (!found.rows[0].sellerlist || found.rows[0].sellerlist->empty())
            found.rows[0].sellerlist = std::vector{seller};
        PdfConverterProvider pastInvoice;
        PdfOrderScreen past(pastInvoice, found.rows[0]);
        const QString historyPdf = dir.filePath(QStringLiteral("history.pdf"));
        EXPECT_TRUE(past.exportTo(historyPdf));
        return {PdfTools::text(counterPdf).simplified(), PdfTools::text(historyPdf).simplified()};
    }

    std::optional<LocalStandin> standin;
    Navigator nav;
    QWidget *chooser = nullptr;
    QPointer<BillingPosScreen> screen;
    PdfConverterProvider invoice;
    BusinessBillingSellerDetails seller;
};

} // namespace

TEST_P(ReturnWithOpenCredit, TheRefundIsTheGoodsReturnedAndTheOpenCreditStays)
{
    const QString flag = QString::fromLatin1(GetParam().flag);
    customerReturnsOneItem();
    openReturnCart();
    verify(QString::fromLatin1(mobile));

    // The open credit is shown for information, not as a line of the bill; the bill is the
    // goods alone.
    const BillingDetailView *detail = panel()->customerCard()->userCheckoutView()->billingDetail();
    EXPECT_EQ(detail->creditNotesView()->labelText(), flag == u"CR" ? QStringLiteral("Open balance (owes)")
                                                                     : QStringLiteral("Open balance (in credit)"));
    EXPECT_TRUE(detail->creditNotesView()->amountText().endsWith(QStringLiteral("236.0")));
    EXPECT_EQ(provider.grandTotal(), 118.0);
    EXPECT_EQ(panel()->paymentCard()->amountField()->text(), QStringLiteral("118.00"));

    panel()->paymentCard()->onDoneBottomView()->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav.top() == chooser; }, 5000));

    const auto [state, update] = savedBill();
    EXPECT_EQ(state, QStringLiteral("returned"));
    EXPECT_EQ(update.value("total", 0.0), 118.0);
    EXPECT_EQ(update["pay-modes"].value("Cash", ""), "118.00");
    for (const char *key : {"pastCredit", "past_credit", "past_pending", "past_orderId"})
        EXPECT_FALSE(update.contains(key)) << key;
    EXPECT_EQ(openCredit(), std::pair(236.0, flag));

    if (GetParam().serverMode)
        return; // the back end's settlement is its own
    expectSettlementOfTheRefundInCash();
}

TEST_P(ReturnWithOpenCredit, NoPartOfTheRefundBecomesCreditOrExtras)
{
    const QString flag = QString::fromLatin1(GetParam().flag);
    customerReturnsOneItem();
    openReturnCart();
    verify(QString::fromLatin1(mobile));
    CreditPendingLayout *credit = panel()->paymentCard()->creditPendingLayout();
    const QString refundInFull = QStringLiteral("A return is refunded in full: pay out \u20B9118.00");

    // Less paid out than the refund (the rest as credit, or as store credit for a customer the
    // shop owes) and more (the excess as extras): neither is offered, and neither saves.
    for (const char *paid : {"0", "50", "200"}) {
        SCOPED_TRACE(paid);
        typeAmount(QString::fromLatin1(paid));
        EXPECT_TRUE(credit->isVisible());
        EXPECT_FALSE(credit->creditChoice()->isVisible());
        EXPECT_FALSE(credit->extrasChoice()->isVisible());
        EXPECT_EQ(credit->refundNoteText(), refundInFull);

        const QString action = provider.dueAmount() > 0 ? QStringLiteral("CR") : QStringLiteral("P");
        runTask(chooseCreditAction(screen, provider, action));
        EXPECT_EQ(provider.ceditAction(), QString());
        EXPECT_EQ(snackText(screen), refundInFull);

        QTest::mouseClick(panel()->paymentCard()->onDoneBottomView()->saveButton(), Qt::LeftButton);
        QTest::qWait(50);
        ASSERT_EQ(nav.top(), screen.data());
        EXPECT_EQ(snackText(screen), refundInFull);
    }
    EXPECT_EQ(savedBill().first, QStringLiteral("0 saved"));
    EXPECT_EQ(openCredit(), std::pair(236.0, flag));

    typeAmount(QStringLiteral("118"));
    EXPECT_FALSE(credit->isVisible());
    panel()->paymentCard()->onDoneBottomView()->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav.top() == chooser; }, 5000));
    const auto [state, update] = savedBill();
    EXPECT_EQ(state, QStringLiteral("returned"));
    EXPECT_EQ(update["pay-modes"].value("Cash", ""), "118");
    EXPECT_FALSE(update.contains("creditdata"));
    EXPECT_EQ(openCredit(), std::pair(236.0, flag));
    if (!GetParam().serverMode)
        expectSettlementOfTheRefundInCash();
}

// With Business Billing ticked, the return's A4 invoice is the refund alone, says it is a
// return and carries the bill's invoice number; the invoice of the same bill made from the
// order history reads the same.
TEST_P(ReturnWithOpenCredit, TheA4InvoiceIsTheRefundAloneUnderTheBillsInvoiceNumber)
{
    tickBusinessBilling();
    customerReturnsOneItem();
    openReturnCart();
    const SavedA4 saved = saveToA4(QString::fromLatin1(mobile));
    ASSERT_NE(saved.screen, nullptr);
    const QString orderId = saved.orderId;

    const QString invoiceNo = savedInvoiceNo(standin ? &*standin : nullptr, QStringLiteral("returned"));
    ASSERT_FALSE(invoiceNo.isEmpty());
    ASSERT_NE(invoiceNo, orderId);
    const auto expectRefundAlone = [&](const QString &text, const char *which) {
        for (const QString &shown : {QStringLiteral("Sales Return"), QStringLiteral("Sub Total: 118.0"),
                                     QStringLiteral("Paid : Rs 118.0"), QStringLiteral("Net Invoice Value: 118.0"),
                                     invoiceNo})
            EXPECT_TRUE(text.contains(shown)) << which << ": " << shown.toStdString() << "\n" << text.toStdString();
        for (const QString &hidden : {QStringLiteral("Old Balance"), QStringLiteral("Extra Paid"),
                                      QStringLiteral("236"), QStringLiteral("354"), orderId})
            EXPECT_FALSE(text.contains(hidden)) << which << ": " << hidden.toStdString() << "\n" << text.toStdString();
        // The tax of the goods returned is named at its rate, as on their sale.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("-[0-9.]+%")))) << which << "\n" << text.toStdString();
    };
    const auto [counter, history] = a4Texts(*saved.screen, orderId);
    expectRefundAlone(counter, "counter");
    expectRefundAlone(history, "order history");
}

INSTANTIATE_TEST_SUITE_P(Modes, ReturnWithOpenCredit,
                         ::testing::Values(ReturnCase{"LocalOwed", false, "CR"},
                                           ReturnCase{"LocalPaidExtra", false, "P"},
                                           ReturnCase{"ServerOwed", true, "CR"},
                                           ReturnCase{"ServerPaidExtra", true, "P"}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

/// A first-time customer: a mobile the shop has never seen, with no name or address.
class NewCustomerCredit : public ReturnWithOpenCredit
{
protected:
    QList<EditTextWithValue *> dialogFields() const
    {
        OverlayDialog *d = OverlayDialog::top(screen);
        return d ? d->findChildren<EditTextWithValue *>() : QList<EditTextWithValue *>();
    }
    void tap(const QString &text) const
    {
        for (QPushButton *b : OverlayDialog::top(screen)->findChildren<QPushButton *>())
            if (b->text() == text)
                return b->click();
        ADD_FAILURE() << "no button " << qPrintable(text);
    }
    /// The customer's name as the shop's own record holds it (NULL as "NULL").
    QString storedName(const QString &customerMobile)
    {
        if (standin) {
            const auto rows = (*standin)->store().db().query(
                "SELECT name FROM customer WHERE mobile = ?", {customerMobile});
            return rows.empty() ? QStringLiteral("none") : rows[0].at(QStringLiteral("name")).value_or(QStringLiteral("NULL"));
        }
        const QVariant name = shopFile().scalar("SELECT name FROM user WHERE mobile = ?", {customerMobile.toLongLong()});
        return name.isNull() ? QStringLiteral("NULL") : name.toString();
    }
};

} // namespace

TEST_P(NewCustomerCredit, AsksForTheNameAndAddressBeforeAnyCredit)
{
    const QString newMobile = QStringLiteral("9822233344");
    carts.insertProductEntries(oneItem(1));
    openCart(1);
    verify(newMobile);
    typeAmount(QStringLiteral("0"));
    CreditPendingLayout *credit = panel()->paymentCard()->creditPendingLayout();
    ASSERT_TRUE(credit->creditChoice()->isVisible());

    // Cancel books nothing.
    QTest::mouseClick(credit->creditChoice(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogFields().size() == 2; }, 2000));
    EXPECT_EQ(dialogFields()[0]->text(), QString());
    EXPECT_EQ(dialogFields()[1]->text(), QString());
    tap(QStringLiteral("Cancel"));
    QTest::qWait(20);
    EXPECT_EQ(provider.ceditAction(), QString());
    EXPECT_EQ(storedName(newMobile), QStringLiteral("NULL"));

    // The name and address given are the customer's own from then on, and the credit follows.
    QTest::mouseClick(credit->creditChoice(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogFields().size() == 2; }, 2000));
    QTest::keyClicks(dialogFields()[0], QStringLiteral("Ravi"));
    QTest::keyClicks(dialogFields()[1], QStringLiteral("Pune"));
    tap(QStringLiteral("Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.ceditAction() == u"CR"; }, 5000));
    EXPECT_EQ(provider.creditValue(), 118.0);
    EXPECT_EQ(storedName(newMobile), QStringLiteral("Ravi"));
    EXPECT_EQ(provider.verifiedReply()->customer_name, QStringLiteral("Ravi"));
}

INSTANTIATE_TEST_SUITE_P(Modes, NewCustomerCredit,
                         ::testing::Values(ReturnCase{"Local", false, ""}, ReturnCase{"Server", true, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
/// A sale of one item to a customer without open credit, in either mode.
class SaleA4 : public ReturnWithOpenCredit
{};
}

// With Business Billing ticked, the sale's A4 invoice at the counter and the one of the same
// bill made from the order history carry the bill's invoice number, the one the GST return's
// document series lists, and neither carries its order id.
TEST_P(SaleA4, TheCounterAndTheHistoryA4CarryTheBillsInvoiceNumber)
{
    tickBusinessBilling();
    carts.insertProductEntries(oneItem(1));
    openCart(1);
    const SavedA4 saved = saveToA4(QStringLiteral("9822233355"));
    ASSERT_NE(saved.screen, nullptr);
    const QString orderId = saved.orderId;

    const QString invoiceNo = savedInvoiceNo(standin ? &*standin : nullptr, QStringLiteral("purchased"));
    ASSERT_FALSE(invoiceNo.isEmpty());
    ASSERT_NE(invoiceNo, orderId);
    EXPECT_EQ(invoice.figures().invoiceNo, invoiceNo);
    const auto [counter, history] = a4Texts(*saved.screen, orderId);
    for (const auto &[text, which] : {std::pair{counter, "counter"}, std::pair{history, "order history"}}) {
        EXPECT_TRUE(text.contains(invoiceNo)) << which << ": " << invoiceNo.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(orderId)) << which << ": " << orderId.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Sales Return"))) << which;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SaleA4,
                         ::testing::Values(ReturnCase{"Local", false, ""}, ReturnCase{"Server", true, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
/// A sale to a customer the shop knows by name and address, in either mode.
class GroupedCash : public ReturnWithOpenCredit
{
protected:
    void knownCustomer(const QString &customerMobile)
    {
        if (standin) {
            (*standin)->store().db().exec(
                "INSERT INTO customer (shopId, mobile, name, address) VALUES (?, ?, 'Asha', 'Pune')",
                {BillingPosScreen::shopInfo->shopId, customerMobile});
        } else {
            shopFile().insert("INSERT INTO user (shopId, name, address, mobile, authId, gender, otp)"
                              " VALUES (12, 'Asha', 'Pune', ?, 'a', 'M', 0)",
                              {customerMobile.toLongLong()});
        }
    }

    /// Types over the main amount field at a person's pace, the counter running between keys.
    void typeAmountByHand(const QString &text)
    {
        TimedKeys::typeOverByHand(panel()->paymentCard()->amountField(), text, [] { QTest::qWait(5); });
    }
};
}

// Cash typed as "1,000" on a bill of 1,140: the cash is 1000 and the rest of 140 is left as the
// customer's credit, and the bill is stored so.
TEST_P(GroupedCash, IsTheFigureTypedAndTheRestIsCredit)
{
    knownCustomer(QString::fromLatin1(mobile));
    carts.insertProductEntries(oneItem(1, 1200, 1140));
    openCart(1);
    verify(QString::fromLatin1(mobile));
    ASSERT_EQ(provider.grandTotal(), 1140.0);

    typeAmountByHand(QStringLiteral("1,000"));
    PaymentCard *card = panel()->paymentCard();
    EXPECT_EQ(card->amountField()->text().toStdString(), "1000");
    EXPECT_EQ(provider.dueAmount(), 140.0);
    CreditPendingLayout *credit = card->creditPendingLayout();
    ASSERT_TRUE(credit->creditChoice()->isVisible());
    QTest::mouseClick(credit->creditChoice(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.ceditAction() == u"CR"; }, 5000));
    EXPECT_EQ(provider.dueAmount(), 0.0);

    card->onDoneBottomView()->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav.top() == chooser; }, 5000));
    const auto [state, update] = savedBill();
    EXPECT_EQ(state, QStringLiteral("purchased"));
    EXPECT_EQ(update.value("total", 0.0), 1140.0);
    EXPECT_EQ(update["pay-modes"].value("Cash", ""), "1000");
    EXPECT_EQ(update["creditdata"].value("action", ""), "CR");
    EXPECT_EQ(update["creditdata"].value("amount", 0.0), 140.0);
    EXPECT_EQ(openCredit(), std::pair(140.0, QStringLiteral("CR")));
}

INSTANTIATE_TEST_SUITE_P(Modes, GroupedCash,
                         ::testing::Values(ReturnCase{"Local", false, ""}, ReturnCase{"Server", true, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
/// A customer with an open credit billed at two tills (in the local mode, a second cart of the
/// same shop file), in either mode.
class OldCreditOnce : public ReturnWithOpenCredit
{
protected:
    /// The other till verifies one item for the customer and saves it, settling the open credit.
    void otherTillCollects()
    {
        std::vector<ProductTableData> rows = carts.getAllCartProduct(1);
        ASSERT_EQ(rows.size(), 1u);
        rows[0].cartNo = 2;
        auto pricing = Checkout::checkoutInDataMode(Checkout::buildCheckoutRequest(
            rows, 2, QString::fromLatin1(mobile), *BillingPosScreen::shopInfo, QDateTime::currentDateTime()));
        BillSaver::Bill bill;
        bill.reply = runTask(std::move(pricing)).response;
        ASSERT_TRUE(bill.reply->creditNote);
        bill.verified = true;
        bill.session = *BillingPosScreen::shopInfo;
        bill.cartNo = 2;
        bill.rows = rows;
        bill.figures.subtotal = 118;
        bill.figures.grandTotal = round2(bill.reply->total + 236);
        bill.figures.payments = {{QStringLiteral("Cash"), Comman::formatDouble(bill.figures.grandTotal)}};
        BillSaver saver(BillSaver::dataModeSender(nullptr, {}));
        const auto result = runTask(saver.save(bill, std::nullopt, carts, Preferences::instance()));
        ASSERT_EQ(result.outcome, BillSaver::Outcome::saved) << result.message.toStdString();
    }
};
}

// The customer's open credit is collected by the first bill saved: a till that verified before
// that save shows the credit too, and its save verifies the bill again with the new figures
// before anything is booked. Saved then, it books its own goods alone.
TEST_P(OldCreditOnce, TheSecondTillIsVerifiedAgainAndCollectsNothingTwice)
{
    customerHasOpenCredit();
    carts.insertProductEntries(oneItem(1));
    openCart(1);
    verify(QString::fromLatin1(mobile));
    ASSERT_EQ(provider.grandTotal(), 354.0);
    const QString firstOrder = provider.checkoutResponse()->orderId.value_or(QString());

    otherTillCollects();
    ASSERT_EQ(savedUpdates().size(), 1u);
    // The other till collected the debt.
    const auto settled = standin ? std::pair(-1.0, QStringLiteral("0 open rows")) : std::pair(0.0, QStringLiteral("N"));
    EXPECT_EQ(openCredit(), settled);

    OnDoneBottomView *bottom = panel()->paymentCard()->onDoneBottomView();
    bottom->saveButton()->click();
    // The cashier took 354 for a bill now of 118.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(CreditRecheckText::verifiedAgain(354, 118)); },
                                5000))
        << snackText(screen).toStdString() << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, QStringLiteral("OK"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified() && !provider.showProgressPar(); }, 5000));
    QTest::qWait(20);
    // Nothing was booked; the counter shows the bill without the old credit.
    EXPECT_EQ(savedUpdates().size(), 1u);
    EXPECT_EQ(nav.top(), screen.data());
    EXPECT_NE(provider.checkoutResponse()->orderId.value_or(QString()), firstOrder);
    EXPECT_FALSE(provider.checkoutResponse()->creditNote);
    EXPECT_EQ(provider.grandTotal(), 118.0);
    EXPECT_EQ(panel()->paymentCard()->amountField()->text(), QStringLiteral("118.00"));

    bottom->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav.top() == chooser; }, 5000)) << snackText(screen).toStdString();
    const std::vector<nlohmann::ordered_json> updates = savedUpdates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0]["pastCredit"].value("orderId", ""), "old-bill");
    EXPECT_FALSE(updates[1].contains("pastCredit"));
    EXPECT_EQ(updates[1].value("total", 0.0), 118.0);
    EXPECT_EQ(openCredit(), settled);
}

INSTANTIATE_TEST_SUITE_P(Modes, OldCreditOnce,
                         ::testing::Values(ReturnCase{"Local", false, "CR"}, ReturnCase{"Server", true, "CR"}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
/// A cart with no goods at the counter, in either mode.
class EmptyCart : public ReturnWithOpenCredit
{
protected:
    /// Every order the data mode holds, booked or only verified.
    size_t orders()
    {
        if (standin)
            return (*standin)->store().db().query("SELECT authId FROM orders").size();
        return shopFile().select("SELECT ordersId FROM orders").size();
    }
    /// The word shown goes, so that the next one is seen.
    void clearSnack()
    {
        delete SnackBar::current(screen->window());
        ASSERT_TRUE(snackText(screen).isEmpty());
    }
};
}

// A cart without goods is no bill: neither Verify (by number or SKIP) nor Save prices or books
// anything, and the cashier is told why. A Save of a bill whose goods left the cart after its
// Verify sends nothing either.
TEST_P(EmptyCart, IsNeitherVerifiedNorSaved)
{
    openCart(1);
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "SKIP NUMBER" : "Verify");
        if (skip) {
            panel()->customerCard()->findChild<QPushButton *>(QStringLiteral("skipNumber"))->click();
        } else {
            provider.setUserMobile(QString::fromLatin1(mobile));
            panel()->customerCard()->verifyButton()->click();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return snackText(screen) == PaymentMath::emptyCartText; }, 5000))
            << snackText(screen).toStdString();
        EXPECT_FALSE(provider.isVerified());
        EXPECT_FALSE(provider.showProgressPar());
        EXPECT_EQ(orders(), 0u);
        clearSnack();
    }

    carts.insertProductEntries(oneItem(1));
    verify(QString::fromLatin1(mobile));
    const size_t verified = orders();
    carts.deleteProductInCart(1);
    QTest::qWait(50);
    OnDoneBottomView *bottom = panel()->paymentCard()->onDoneBottomView();
    for (QPushButton *press : {bottom->saveButton(), bottom->saveAndPrintButton()}) {
        clearSnack();
        // The goods leaving took the verification with them, or the save names the empty cart.
        const QString refusal = provider.isVerified() ? PaymentMath::emptyCartText : QStringLiteral("Click on Verify Number");
        press->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return snackText(screen) == refusal; }, 5000))
            << snackText(screen).toStdString();
        EXPECT_EQ(nav.top(), screen.data());
        EXPECT_EQ(orders(), verified);
        EXPECT_TRUE(savedUpdates().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, EmptyCart,
                         ::testing::Values(ReturnCase{"Local", false, ""}, ReturnCase{"Server", true, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
/// What the cashier typed in the counter's payment and customer fields, in either mode: in the
/// server mode the stand-in stands behind the scripted front, which can lose a Save's answer.
/// The shop takes five payment modes, the fifth ("Swiggy") with a field of its own.
class TypedPayment : public OldCreditOnce
{
protected:
    TypedPayment()
    {
        if (standin) {
            front.answerOthersWith([this](const ScriptedServer::Request &r) {
                const StandinReply reply = (*standin)->store().handle(QString::fromUtf8(r.path), r.body);
                return qMakePair(reply.status, reply.body);
            });
            front.serveAsBackEnd();
        }
        LoginResponse session = *BillingPosScreen::shopInfo;
        session.paymentMode.clear();
        for (const char *name : {"Cash", "Card", "UPI", "Paytm", "Swiggy"}) {
            PaymentMode mode;
            mode.paymentMode = QString::fromLatin1(name);
            session.paymentMode.push_back(mode);
        }
        ShopSession::store(session);
        BillingPosScreen::shopInfo = session;
        previousWrite = ApiClient::writeTimeout();
        ApiClient::setWriteTimeout(std::chrono::milliseconds(600));
    }
    ~TypedPayment() override { ApiClient::setWriteTimeout(previousWrite); }

    PaymentCard *card() const { return panel()->paymentCard(); }
    EditTextWithValue *split(const char *mode) const
    {
        return card()->restPayModeView()->field(QString::fromLatin1(mode));
    }
    /// Types `text` over a field key by key at a person's pace, each key stamped with its time.
    static void typeOver(EditTextWithValue *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isVisible());
        field->setFocus();
        field->selectAll();
        TimedKeys::type(field, text, std::chrono::milliseconds(150), false);
        QTest::qWait(20);
    }
    /// The last saved bill's amount in `mode` ("" when it names none).
    QString booked(const char *mode)
    {
        const auto updates = savedUpdates();
        if (updates.empty())
            return QStringLiteral("nothing saved");
        return QString::fromStdString(updates.back()["pay-modes"].value(mode, std::string()));
    }
    /// Verified for the customer owing 236, whose credit the other till then collects; the Save
    /// verifies the bill anew at 118 and tells the cashier so in words that stay.
    QString saveAfterTheOtherTillCollected()
    {
        otherTillCollects();
        card()->onDoneBottomView()->saveButton()->click();
        if (!QTest::qWaitFor([&] { return dialogTexts(&nav).contains(CreditRecheckText::changedTitle); }, 5000))
            ADD_FAILURE() << snackText(screen).toStdString();
        const QString told = dialogTexts(&nav);
        EXPECT_TRUE(told.contains(CreditRecheckText::verifiedAgain(354, 118))) << told.toStdString();
        tapInDialog(&nav, QStringLiteral("OK"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return provider.isVerified() && !provider.showProgressPar(); }, 5000));
        QTest::qWait(50);
        EXPECT_EQ(provider.grandTotal(), 118.0);
        EXPECT_EQ(savedUpdates().size(), 1u);
        return told;
    }
    void save()
    {
        card()->onDoneBottomView()->saveButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return nav.top() == chooser; }, 5000)) << snackText(screen).toStdString();
    }
    /// Cart 1 opened and verified, Swiggy 50 typed, and the counter left.
    void swiggyTypedOnCartOneThenLeft()
    {
        openCart(1);
        verify(QStringLiteral("9876543210"));
        typeOver(split("Swiggy"), QStringLiteral("50"));
        nav.pop();
        QTest::qWait(20);
    }
    /// Saves the bill, the `nth` saved, and checks that it was booked wholly in cash (`whole`), with
    /// nothing under Swiggy.
    void saveInCashAlone(const QString &whole, size_t nth)
    {
        save();
        ASSERT_EQ(savedUpdates().size(), nth);
        EXPECT_EQ(booked("Cash"), whole);
        EXPECT_EQ(booked("Swiggy"), QString());
    }
    /// Deletes the cart's first line as the cashier does: its edit, then DELETE.
    void deleteLine()
    {
        const size_t before = carts.getAllCartProduct(1).size();
        auto *line = screen->findChild<CartLineRow *>();
        ASSERT_NE(line, nullptr);
        QTest::mouseClick(line->editButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&nav) != nullptr; }, 5000));
        tapInDialog(&nav, QStringLiteral("DELETE"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).size() == before - 1; }, 5000));
        QTest::qWait(50);
    }
    /// The next customer's dal scanned on the counter and verified: the whole of the bill, as the
    /// main field shows it when nothing else is typed (`checked`).
    QString nextCustomerVerified(bool checked = true)
    {
        Async::startGuarded(screen->scanProduct(dalCode(standin.has_value())));
        if (!QTest::qWaitFor([&] { return carts.getAllCartProduct(1).size() == 1 && !provider.showProgressPar(); },
                             5000))
            ADD_FAILURE() << snackText(screen).toStdString() << dialogTexts(&nav).toStdString();
        QTest::qWait(50);
        verify(QStringLiteral("9876543210"));
        const QString whole = Comman::formatDouble(provider.grandTotal());
        if (checked)
            EXPECT_EQ(card()->amountField()->text(), whole);
        return whole;
    }

    ScriptedServer front;
    std::chrono::milliseconds previousWrite{};
};
} // namespace

// Cash 100 typed and the Card amount begun (".") when the other till collects the customer's old
// credit: the bill verified again shows both as typed (no field refilled with the new total), the
// words name the Card text to correct, and once corrected the Save books what was typed.
TEST_P(TypedPayment, AFieldThatIsNoAmountStaysAsTypedWhenTheBillIsVerifiedAgain)
{
    customerHasOpenCredit();
    carts.insertProductEntries(oneItem(1));
    openCart(1);
    verify(QString::fromLatin1(mobile));
    ASSERT_EQ(provider.grandTotal(), 354.0);
    typeOver(card()->amountField(), QStringLiteral("100"));
    typeOver(split("Card"), QStringLiteral("."));

    const QString told = saveAfterTheOtherTillCollected();
    EXPECT_TRUE(told.contains(QStringLiteral("Card \".\" is not an amount: correct it"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("give"))) << told.toStdString();
    EXPECT_EQ(card()->amountField()->text(), QStringLiteral("100"));
    EXPECT_EQ(split("Card")->text(), QStringLiteral("."));
    for (const char *mode : {"UPI", "Paytm", "Swiggy"})
        EXPECT_EQ(split(mode)->text(), QString()) << mode;
    EXPECT_EQ(provider.dueAmount(), 18.0);

    typeOver(split("Card"), QStringLiteral("18"));
    EXPECT_EQ(provider.dueAmount(), 0.0);
    save();
    ASSERT_EQ(savedUpdates().size(), 2u);
    EXPECT_EQ(savedUpdates().back().value("total", 0.0), 118.0);
    EXPECT_EQ(booked("Cash"), QStringLiteral("100"));
    EXPECT_EQ(booked("Card"), QStringLiteral("18"));
}

// Cash 54 and Card 300 taken on the bill of 354; verified again at 118: what goes back (236) is
// taken off the Cash first and named by mode, so the drawer and the card each give back their own
// part, and the books match what stays in each.
TEST_P(TypedPayment, ChangeAcrossTwoFieldsIsNamedByTheModeItComesOff)
{
    customerHasOpenCredit();
    carts.insertProductEntries(oneItem(1));
    openCart(1);
    verify(QString::fromLatin1(mobile));
    typeOver(card()->amountField(), QStringLiteral("54"));
    typeOver(split("Card"), QStringLiteral("300"));
    ASSERT_EQ(provider.dueAmount(), 0.0);

    const QString told = saveAfterTheOtherTillCollected();
    EXPECT_TRUE(told.contains(QStringLiteral("Of the \u20B9354.00 taken, give \u20B9236.00 back: \u20B954.00 from the "
                                             "Cash, \u20B9182.00 from the Card.")))
        << told.toStdString();
    EXPECT_EQ(card()->amountField()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(split("Card")->text(), QStringLiteral("118.00"));
    EXPECT_EQ(provider.dueAmount(), 0.0);
    save();
    EXPECT_EQ(booked("Cash").toDouble(), 0.0);
    EXPECT_EQ(booked("Card").toDouble(), 118.0);
}

// A sale paid Swiggy 50 and Cash 68 ends (in the server mode its answer lost, and found saved when
// the next customer's goods are scanned on the counter that stayed open; in the local mode saved,
// and the cart opened again): the next sale's Swiggy field is empty and its Save books none.
TEST_P(TypedPayment, AFifthModeEndsWithItsSale)
{
    carts.insertProductEntries(oneItem(1));
    openCart(1);
    if (standin) {
        front.answerWith("/api/booking/update", [this](const ScriptedServer::Request &r) -> QPair<int, QByteArray> {
            const StandinReply reply = (*standin)->store().handle(QString::fromUtf8(r.path), r.body);
            // The first is booked, and its answer lost.
            if (front.requestsTo("/api/booking/update").size() == 1)
                return qMakePair(0, QByteArray());
            return qMakePair(reply.status, reply.body);
        });
    }
    verify(QStringLiteral("9876543210"));
    ASSERT_EQ(provider.grandTotal(), 118.0);
    typeOver(split("Swiggy"), QStringLiteral("50"));
    typeOver(card()->amountField(), QStringLiteral("68"));
    ASSERT_EQ(provider.dueAmount(), 0.0);
    card()->onDoneBottomView()->saveButton()->click();
    if (standin) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(BillSaveText::outcomeUnknown); }, 5000))
            << snackText(screen).toStdString();
        tapInDialog(&nav, QStringLiteral("OK"));
        QTest::qWait(50);
        ASSERT_EQ(split("Swiggy")->text(), QStringLiteral("50"));
        // The next customer's goods are scanned on the counter that stayed open.
        Async::startGuarded(screen->scanProduct(QStringLiteral("8901000000019")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).size() == 1 && !provider.isVerified()
                                                 && !provider.showProgressPar() && savedUpdates().size() == 1; },
                                    5000))
            << snackText(screen).toStdString() << dialogTexts(&nav).toStdString();
        QTest::qWait(100);
        EXPECT_EQ(nav.top(), screen.data());
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return nav.top() == chooser; }, 5000)) << snackText(screen).toStdString();
        // The sale's end emptied it, before any cart is opened again.
        EXPECT_EQ(PaymentCard::laterModeController(QStringLiteral("Swiggy")).text(), QString());
        carts.insertProductEntries(oneItem(1));
        openCart(1);
    }
    EXPECT_EQ(booked("Swiggy"), QStringLiteral("50"));
    EXPECT_EQ(split("Swiggy")->text(), QString());
    EXPECT_EQ(PaymentCard::laterModeController(QStringLiteral("Swiggy")).text(), QString());
    EXPECT_EQ(CustomerCard::mobileEditingController().text(), QString());

    verify(QStringLiteral("9876543210"));
    // The whole of the next bill (the scanned goods at the shop's own price) is in the main field.
    const QString whole = Comman::formatDouble(provider.grandTotal());
    EXPECT_EQ(card()->amountField()->text(), whole);
    EXPECT_EQ(split("Swiggy")->text(), QString());
    saveInCashAlone(whole, 2);
}

// A name typed in the search and a payment begun, then ✕: the next customer's bill starts with
// neither the name nor any amount, the fifth mode's included.
TEST_P(TypedPayment, CancelEmptiesTheNameAndEveryAmount)
{
    carts.insertProductEntries(oneItem(1));
    openCart(1);
    EditTextWithValue *name = panel()->customerCard()->nameField();
    name->setFocus();
    TimedKeys::type(name, QStringLiteral("Asha"), std::chrono::milliseconds(150), false);
    QTest::qWait(20);
    ASSERT_EQ(name->text(), QStringLiteral("Asha"));
    verify(QStringLiteral("9876543210"));
    typeOver(split("Swiggy"), QStringLiteral("50"));
    typeOver(split("Card"), QStringLiteral("20"));

    QTest::mouseClick(panel()->customerCard()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).empty() && !provider.paymentDone()
                                             && OverlayDialog::top(&nav) == nullptr; },
                                5000));
    QTest::qWait(100);
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(CustomerCard::userNameEditingController().text(), QString());
    EXPECT_EQ(panel()->customerCard()->mobileField()->text(), QString());
    for (const char *mode : {"Card", "UPI", "Paytm", "Swiggy"})
        EXPECT_EQ(split(mode)->text(), QString()) << mode;
    EXPECT_EQ(PaymentCard::laterModeController(QStringLiteral("Swiggy")).text(), QString());
    EXPECT_TRUE(savedUpdates().empty());
}

// A customer pays Swiggy 50 and leaves; the cashier deletes the bill's lines one by one (the
// line's edit, DELETE). The next customer's goods are scanned: the Swiggy field is empty, and
// the Save books the bill in cash alone.
TEST_P(TypedPayment, EveryLineDeletedLeavesNoAmountForTheNextCustomer)
{
    carts.insertProductEntries(oneItem(1));
    // A second product of the shop in either mode.
    ProductTableData toor = receiptRow(QStringLiteral("Toor Dal 1kg"), 1, 160, 150);
    toor.cartNo = 1;
    toor.barcode = QStringLiteral("8901000000026");
    toor.shopId = standin ? BillingPosScreen::shopInfo->shopId : QStringLiteral("12");
    toor.catelogId = standin ? QStringLiteral("2") : addProduct(QStringLiteral("Toor Dal 1kg"), toor.barcode, 160, 150);
    carts.insertProductEntries(toor);
    openCart(1);
    verify(QStringLiteral("9876543210"));
    typeOver(split("Swiggy"), QStringLiteral("50"));
    ASSERT_EQ(PaymentCard::laterModeController(QStringLiteral("Swiggy")).text(), QStringLiteral("50"));

    deleteLine();
    // A line is left: the bill and its typing go on.
    EXPECT_EQ(PaymentCard::laterModeController(QStringLiteral("Swiggy")).text(), QStringLiteral("50"));
    deleteLine();
    EXPECT_EQ(PaymentCard::laterModeController(QStringLiteral("Swiggy")).text(), QString());

    const QString whole = nextCustomerVerified();
    EXPECT_EQ(split("Swiggy")->text(), QString());
    saveInCashAlone(whole, 1);
}

// Swiggy 50 typed on cart 1, and cart 2 opened for another customer: its Swiggy field is empty
// and its Save books none.
TEST_P(TypedPayment, AnotherCartOpenedTakesNoAmountTypedOnTheCartLeft)
{
    ProductTableData dal = oneItem(1);
    carts.insertProductEntries(dal);
    dal.cartNo = 2;
    carts.insertProductEntries(dal);
    swiggyTypedOnCartOneThenLeft();
    openCart(2);
    EXPECT_EQ(split("Swiggy")->text(), QString());
    verify(QStringLiteral("9876543210"));
    save();
    EXPECT_EQ(booked("Swiggy"), QString());
    EXPECT_EQ(booked("Cash"), Comman::formatDouble(118));
}

// Swiggy 50 typed, then a logout (its emptying of the carts and the counter): the next cashier's
// bill has no Swiggy amount.
TEST_P(TypedPayment, ALogoutLeavesNoAmountForTheNextCashier)
{
    const ProductTableData dal = oneItem(1);
    carts.insertProductEntries(dal);
    swiggyTypedOnCartOneThenLeft();
    carts.clearProductTable();
    provider.reset();
    EXPECT_EQ(PaymentCard::laterModeController(QStringLiteral("Swiggy")).text(), QString());

    // The next cashier signs in and bills the next customer.
    provider.setShopDetail(*BillingPosScreen::shopInfo);
    carts.insertProductEntries(dal);
    openCart(1);
    EXPECT_EQ(split("Swiggy")->text(), QString());
    verify(QStringLiteral("9876543210"));
    save();
    EXPECT_EQ(booked("Swiggy"), QString());
}

// Whatever road leaves an amount typed for an earlier bill in its field (here put back as a road
// that forgot to empty it would leave it), the Save books none of it: the field is emptied, the
// cashier told in words that stay, and the bill is saved only as paid now.
TEST_P(TypedPayment, ASaveBooksNoAmountTypedBeforeItsCartWasLastEmpty)
{
    carts.insertProductEntries(oneItem(1));
    openCart(1);
    verify(QStringLiteral("9876543210"));
    typeOver(split("Swiggy"), QStringLiteral("50"));
    deleteLine();
    PaymentCard::laterModeController(QStringLiteral("Swiggy")).setText(QStringLiteral("50"));

    const QString whole = nextCustomerVerified(false);
    ASSERT_EQ(split("Swiggy")->text(), QStringLiteral("50"));
    card()->onDoneBottomView()->saveButton()->click();
    const QString told = BillAmountsText::notBooked({{QStringLiteral("Swiggy"), QStringLiteral("50")}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts(&nav).contains(told); }, 5000))
        << snackText(screen).toStdString() << dialogTexts(&nav).toStdString();
    tapInDialog(&nav, QStringLiteral("OK"));
    QTest::qWait(50);
    EXPECT_EQ(split("Swiggy")->text(), QString());
    EXPECT_TRUE(savedUpdates().empty());
    EXPECT_EQ(provider.dueAmount(), 50.0);

    typeOver(card()->amountField(), whole);
    ASSERT_EQ(provider.dueAmount(), 0.0);
    saveInCashAlone(whole, 1);
}

// A "-" pressed in a split field is refused and told, never a refund; a comma that groups nothing
// ("1,5") leaves no amount, and the Save names the field rather than booking 15.
TEST_P(TypedPayment, ANegativeAmountOrACommaThatGroupsNothingIsNeverBooked)
{
    carts.insertProductEntries(oneItem(1));
    openCart(1);
    verify(QStringLiteral("9876543210"));
    typeOver(card()->amountField(), QStringLiteral("100"));
    typeOver(split("Card"), QStringLiteral("-18"));
    EXPECT_EQ(split("Card")->text(), QStringLiteral("18"));
    EXPECT_EQ(snackText(screen), PaymentMath::negativeAmountText);
    EXPECT_EQ(provider.dueAmount(), 0.0);

    typeOver(split("Card"), QStringLiteral("1,5"));
    EXPECT_EQ(split("Card")->text(), QStringLiteral("1,5"));
    card()->onDoneBottomView()->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackText(screen) == QStringLiteral("Enter a valid amount for Card"); },
                                5000))
        << snackText(screen).toStdString();
    EXPECT_TRUE(savedUpdates().empty());

    // Grouped where the grouping stands, the figure is what it groups.
    typeOver(split("Card"), QStringLiteral("1,018"));
    EXPECT_EQ(split("Card")->text(), QStringLiteral("1018"));
    typeOver(split("Card"), QStringLiteral("18"));
    save();
    EXPECT_EQ(booked("Cash"), QStringLiteral("100"));
    EXPECT_EQ(booked("Card"), QStringLiteral("18"));
}

INSTANTIATE_TEST_SUITE_P(Modes, TypedPayment,
                         ::testing::Values(ReturnCase{"Local", false, "CR"}, ReturnCase{"Server", true, "CR"}),
                         [](const auto &info) { return std::string(info.param.name); });
