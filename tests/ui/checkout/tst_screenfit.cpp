#include "customercardfixture.h"

#include "checkout/checkoutextension.h"
#include "checkout/customercard.h"
#include "checkout/ondonebottomview.h"
#include "checkout/paymentcard.h"
#include "checkout/restpaymodeview.h"
#include "checkout/usercheckoutview.h"
#include "checkout/veryfy_paymentlayout.h"
#include "counter/billingpagebody.h"
#include "counter/counterextensions.h"
#include "counter/productincart.h"
#include "printing/receiptprinting.h"
#include "shell/elidedlabel.h"
#include "shell/figurelabel.h"
#include "shell/edittextwithvalue.h"
#include "shell/loginscreen.h"
#include "shell/textcontroller.h"
#include "shell/windowfit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

struct ScreenSize
{
    const char *name;
    QSize size;
};

// The smallest screen the program is laid out for, what a window manager's frame leaves of it,
// and the commonest shop monitor.
const ScreenSize kScreenSizes[] = {
    {"Size1024x768", {1024, 768}},
    {"Size1024x768LessAFrame", WindowFit::smallestClient},
    {"Size1366x768", {1366, 768}},
};

QRect rectIn(const QWidget *w, const QWidget *ancestor)
{
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

// Where `w` can be seen: the window, its card and any scroll viewport between them.
void expectFullyShown(const QWidget *w, const QWidget *card, const QString &what)
{
    SCOPED_TRACE(what.toStdString());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    const QWidget *window = w->window();
    EXPECT_TRUE(window->rect().contains(rectIn(w, window))) << "outside the window";
    EXPECT_TRUE(card->rect().contains(rectIn(w, card))) << "outside its card";
    for (const QWidget *p = w->parentWidget(); p && p != card; p = p->parentWidget()) {
        if (auto *scroll = qobject_cast<const QScrollArea *>(p->parentWidget()); scroll && scroll->viewport() == p) {
            EXPECT_TRUE(p->rect().contains(rectIn(w, p))) << "scrolled out of view";
        }
    }
    // Figures and buttons keep their whole text: none is narrower than it asks to be, and a
    // figure drawn smaller to fit its column is still drawn whole.
    EXPECT_GE(w->width(), w->minimumSizeHint().width()) << "squeezed";
    if (auto *figure = qobject_cast<const FigureLabel *>(w)) {
        EXPECT_TRUE(figure->showsWhole()) << "cut";
    } else if (auto *label = qobject_cast<const QLabel *>(w); label && !qobject_cast<const ElidedLabel *>(w)) {
        EXPECT_GE(w->width(), label->fontMetrics().horizontalAdvance(label->text())) << "cut";
    }
}

QWidget *cardOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (p->objectName() == u"panelCard")
            return p;
    }
    return nullptr;
}

class ScreenFitTest : public CheckoutPanelTest, public ::testing::WithParamInterface<ScreenSize>
{
protected:
    ScreenFitTest()
    {
        ReceiptPrinterSlot::clearForTests();
        CheckoutExtension::install();
        CustomerCard::mobileEditingController().clear();
    }
    ~ScreenFitTest() override
    {
        screen.reset();
        CounterExtensions::paymentPanel = nullptr;
        CounterExtensions::reprintLastBill = nullptr;
        ReceiptPrinterSlot::clearForTests();
    }

    /// Opens the counter at the screen size of the case, its customer verified with `reply`;
    /// answers its payment panel (null where the counter was not shown or showed none).
    Veryfy_paymentLayout *openVerified(const CheckoutResponse &reply)
    {
        screen = std::make_unique<BillingPosScreen>(provider, BillingPosArguments{}, nullptr, clock.reader());
        screen->resize(GetParam().size);
        screen->show();
        const bool exposed = QTest::qWaitForWindowExposed(screen.get());
        EXPECT_TRUE(exposed);
        auto *panel = qobject_cast<Veryfy_paymentLayout *>(screen->body()->paymentPanel());
        if (!exposed || !panel)
            return nullptr;
        provider.setUserMobile(QStringLiteral("9876543210"));
        provider.setVerified(true);
        provider.setCheckoutResponse(reply, 1);
        provider.setGarndTotalV2();
        return panel;
    }

    /// The texts have changed since the last layout pass: lets every layout catch up.
    static void settleLayouts()
    {
        for (int pass = 0; pass < 4; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }

    std::unique_ptr<BillingPosScreen> screen;
};

} // namespace

TEST_P(ScreenFitTest, TheCounterShowsEveryFigureAndBothSaveButtonsOfAVerifiedCustomer)
{
    // A shop with many payment modes, some with long names: the split rows scroll.
    LoginResponse shop = ShopSession::restore();
    for (const char *mode : {"Card", "Corporate account of the Bharat Wholesale Cooperative", "Wallet",
                             "Cheque", "Coupon", "Food card"})
        shop.paymentMode.push_back({QString::fromLatin1(mode), QStringLiteral("9"), QStringLiteral("1")});
    ShopSession::store(shop);
    BillingPosScreen::shopInfo = shop;

    lineInCart(1, QStringLiteral("Premium Basmati Rice Extra Long Grain Aged Two Years 5 kg"), 3, 1249.75);
    lineInCart(1, QStringLiteral("Tea"), 2, 110);

    CheckoutResponse reply;
    reply.customer_name = QStringLiteral("Venkataraghavan Subramaniam Iyer Krishnamurthy of Mylapore");
    reply.total = 3969.25;
    reply.gst_exclusive = 198.46;
    UserShopingInfo summary;
    summary.total = 1234;
    summary.total_prices = 12345678.5;
    summary.avg_purchased_price = 10004.61;
    summary.min_date = QStringLiteral("2019-01-02 10:11:12");
    summary.max_date = QStringLiteral("2026-12-14 19:30:00");
    reply.user_shoping_info = summary;
    CreditNote credit;
    credit.records = std::vector<CheckoutWithregisterModel::Records>{
        {12500.75, QStringLiteral("CR"), QStringLiteral("Z_S_41")}};
    reply.creditNote = credit;
    Veryfy_paymentLayout *panel = openVerified(reply);
    ASSERT_NE(panel, nullptr);
    CustomerCard *customer = panel->customerCard();
    PaymentCard *payment = panel->paymentCard();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return customer->verifyButton()->text() == u"Verified" && !payment->amountField()->text().isEmpty()
            && screen->findChild<QWidget *>(QStringLiteral("subTotalFigure"))->findChild<QLabel *>()->text()
                   .contains(u'.');
    }, 5000));
    settleLayouts();

    std::vector<std::pair<QString, QWidget *>> shown{
        {QStringLiteral("Verified"), customer->verifyButton()},
        {QStringLiteral("Save and print"), payment->onDoneBottomView()->saveAndPrintButton()},
        {QStringLiteral("Save"), payment->onDoneBottomView()->saveButton()},
        {QStringLiteral("\u2715"), customer->cancelButton()},
        {QStringLiteral("+"), customer->addProductButton()},
    };
    const QList<QLabel *> summaryLabels = customer->findChild<UserInfoView *>()->summaryLabels();
    const char *summaryNames[] = {"Total", "Average", "Visit", "First Visit", "Last Visit"};
    for (int i = 0; i < summaryLabels.size(); ++i)
        shown.emplace_back(QString::fromLatin1(summaryNames[i]), summaryLabels[i]);
    for (const char *figure : {"subTotalFigure", "taxFigure", "discountFigure", "creditFigure",
                               "grandTotalFigure", "dueFigure"})
        shown.emplace_back(QString::fromLatin1(figure), screen->findChild<QWidget *>(QString::fromLatin1(figure)));

    for (const auto &[what, w] : shown) {
        // A visit date may break between date and time; every other value is on one line.
        if (auto *label = qobject_cast<QLabel *>(w); label && label->wordWrap())
            continue;
        expectFullyShown(w, cardOf(w), what);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const QRect a = rectIn(shown[i].second, screen.get());
        if (auto *label = qobject_cast<QLabel *>(shown[i].second); label && label->wordWrap()) {
            SCOPED_TRACE(shown[i].first.toStdString());
            EXPECT_TRUE(cardOf(label)->rect().contains(rectIn(label, cardOf(label))));
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        }
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(a.intersects(rectIn(shown[j].second, screen.get())))
                << shown[i].first.toStdString() << " overlaps " << shown[j].first.toStdString();
    }

    // The two cards share the right-hand side equally and end inside the window.
    QWidget *customerCard = cardOf(customer);
    QWidget *paymentCard = cardOf(payment);
    EXPECT_NEAR(customerCard->width(), paymentCard->width(), 2);
    EXPECT_LE(rectIn(paymentCard, screen.get()).right(), screen->width() - 1);
    // The long customer name gives way: it is cut, and whole in the label's text.
    ElidedLabel *name = customer->findChild<UserInfoView *>()->customerName();
    EXPECT_TRUE(name->isElided());
    EXPECT_EQ(name->text(), *reply.customer_name);
    expectFullyShown(name, customerCard, QStringLiteral("customer name"));
    // The split rows are in the scrolling part, the save buttons are not.
    EXPECT_TRUE(payment->splitRows()->isAncestorOf(payment->restPayModeView()));
    EXPECT_FALSE(payment->splitRows()->isAncestorOf(payment->onDoneBottomView()));
}

TEST_P(ScreenFitTest, ALargeBillNeverWidensTheCartListOrPushesVerifyAndTheGrandTotalAway)
{
    // 33.30 × 3 is 99.89999999999999 in binary; with it a bill of ₹ 12,34,567.87 that binary
    // adding makes 1234567.8699999999.
    lineInCart(1, QStringLiteral("Sona Masoori Rice Loose"), 3, 33.3);
    lineInCart(1, QStringLiteral("Gold Coin 1 kg"), 1, 1234467.97);

    CheckoutResponse reply;
    reply.customer_name = QStringLiteral("Asha");
    reply.total = 1234567.87;
    Veryfy_paymentLayout *panel = openVerified(reply);
    ASSERT_NE(panel, nullptr);
    auto *list = screen->findChild<BillingPosScreen::ProductInCart *>();
    ASSERT_NE(list, nullptr);
    auto *subTotal = screen->findChild<QWidget *>(QStringLiteral("subTotalFigure"))->findChild<FigureLabel *>();
    ASSERT_NE(subTotal, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 2 && subTotal->text().contains(u'.'); }, 5000));
    settleLayouts();

    EXPECT_EQ(subTotal->text(), QStringLiteral("\u20B9 1234567.87"));
    auto *grandTotal = qobject_cast<QLabel *>(screen->findChild<QWidget *>(QStringLiteral("grandTotalFigure")));
    ASSERT_NE(grandTotal, nullptr);
    EXPECT_EQ(grandTotal->text(), QStringLiteral("\u20B9 1234567.87"));
    CustomerCard *customer = panel->customerCard();
    expectFullyShown(customer->verifyButton(), cardOf(customer), QStringLiteral("Verified"));
    expectFullyShown(grandTotal, cardOf(grandTotal), QStringLiteral("Grand Total"));
    expectFullyShown(subTotal, cardOf(subTotal), QStringLiteral("Sub Total"));
    EXPECT_NEAR(cardOf(customer)->width(), cardOf(panel->paymentCard())->width(), 2);

    // The cart list keeps its width: no sideways scrolling, each name from its first letter,
    // each line's total whole inside the list.
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
    auto *rice = static_cast<CartLineRow *>(list->row(0));
    EXPECT_EQ(rice->totalText(), QStringLiteral("99.9"));
    for (int i = 0; i < list->rowCount(); ++i) {
        auto *row = static_cast<CartLineRow *>(list->row(i));
        SCOPED_TRACE(row->nameText().toStdString());
        EXPECT_TRUE(list->viewport()->rect().contains(rectIn(row, list->viewport())));
        FigureLabel *total = row->totalLabel();
        EXPECT_TRUE(list->viewport()->rect().contains(rectIn(total, list->viewport())));
        EXPECT_TRUE(total->showsWhole());
    }
}

TEST_P(ScreenFitTest, TheLoginFormIsCentredAndWhole)
{
    LoginScreen login;
    login.resize(GetParam().size);
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    const QList<QWidget *> form{login.findChild<QComboBox *>(), login.findChildren<QLineEdit *>().value(0),
                                login.findChildren<QLineEdit *>().value(1),
                                login.findChild<QPushButton *>()};
    QRect whole;
    for (QWidget *w : form) {
        ASSERT_NE(w, nullptr);
        const QRect r = rectIn(w, &login);
        EXPECT_TRUE(login.rect().contains(r));
        EXPECT_NEAR(r.center().x(), login.rect().center().x(), 2) << w->metaObject()->className();
        whole |= r;
    }
    // The form stands in the middle; the logo above it is part of the centred column.
    EXPECT_LT(whole.top(), login.height() * 3 / 4);
    EXPECT_GT(whole.bottom(), login.height() / 2);
}

TEST(ScreenFitSizes, UnderAFrameTheWindowLiesOnTheScreenAndIsNoSmallerThanTheFrameReducedCase)
{
    // openbox's frame round a normal and a maximised window, and the allowance kept for any other.
    for (const QMargins frame : {QMargins{1, 20, 1, 5}, QMargins{0, 19, 0, 0}, WindowFit::frameAllowance}) {
        SCOPED_TRACE(frame.top());
        const QSize minimum = WindowFit::minimumFor(QSize(1024, 768), frame);
        EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(QRect(QPoint(), minimum.grownBy(frame))));
        EXPECT_GE(minimum.width(), WindowFit::smallestClient.width());
        EXPECT_GE(minimum.height(), WindowFit::smallestClient.height());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest, ::testing::ValuesIn(kScreenSizes),
                         [](const ::testing::TestParamInfo<ScreenSize> &info) { return std::string(info.param.name); });
