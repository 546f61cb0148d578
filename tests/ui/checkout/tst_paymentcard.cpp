/*
 * Checks how a verified bill is shared out between the main field, the split fields, round-off,
 * discount and credit, and what a save then sends. PaymentPanel sets up the session and the
 * counter, then builds the card on them; verify() puts a bill in, the typing helpers edit fields,
 * and settle() lets the card redraw before results are read. The provider holds the due and the
 * amount per mode, while the field texts sit in static controllers. A save ends in the static
 * updateSender, which the panel points at its own list, so tests compare the JSON itself.
 */
#include "../../core/cartstore/cartfixtures.h"
#include "../../core/printing/recordingprinter.h"

#include "backend/apiclient.h"
#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "checkout/billingdetailview.h"
#include "common/comman.h"
#include "common/money.h"
#include "checkout/creditpendinglayout.h"
#include "checkout/dropdownbutton.h"
#include "checkout/dueamountview.h"
#include "checkout/ondonebottomview.h"
#include "checkout/paymentcard.h"
#include "checkout/restpaymodeview.h"
#include "common/preferences.h"
#include "printing/receiptprinting.h"
#include "checkout/roundamountview.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"
#include "counter/countercontrols.h"
#include "shell/edittextwithvalue.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"
#include "noticerecorder.h"
#include "scriptedserver.h"
#include "temphome.h"
#include "timedkeys.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// An earlier balance of the customer: CR is added to the new bill and P is taken off it. The
// amount is given without a sign.
struct CreditEntry
{
    QString flag;
    double amount = 0;
};

/// A payment card on cart 1 of a shop with the given payment modes, whose save books into
/// `sent` and answers success.
class PaymentPanel
{
public:
    // The order matters: session, cart store, modes and sender are all in place before the card is
    // built, since it may read them at once. Modes are given without Cash, which the card adds
    // itself.
    explicit PaymentPanel(const QStringList &modes = {QStringLiteral("Card")},
                          const QString &creditModel = QStringLiteral("Y"))
    {
        LoginResponse session;
        session.shopId = QStringLiteral("12");
        session.name = QStringLiteral("Corner Store");
        session.address = QStringLiteral("MG Road, Pune");
        session.creditModel = creditModel;
        for (const QString &m : modes) {
            PaymentMode mode;
            mode.paymentMode = m;
            session.paymentMode.push_back(mode);
        }
        BillingPosScreen::shopInfo = session;
        counter.setCartStore(&carts);
        counter.setShopDetail(session);
        counter.setRestPayments(modes);
        // Captures this panel, so it must not be called after the panel is gone; the destructor
        // takes it away.
        PaymentCard::updateSender = [this](nlohmann::ordered_json map) -> QCoro::Task<int> {
            sent.push_back(std::move(map));
            co_return 1;
        };
        card = new PaymentCard(counter, 1, &window);
        window.resize(900, 700);
        window.show();
        settle();
    }

    // The card goes first, while the carts it works on are still open. The statics are emptied
    // last, so the next panel does not find this shop or a sender into a dead object.
    ~PaymentPanel()
    {
        delete card;
        carts.close();
        PaymentCard::updateSender = {};
        BillingPosScreen::shopInfo.reset();
    }

    /// What the Verify step leaves in the counter.
    void verify(double total, std::optional<CreditEntry> credit = std::nullopt, double discount = 0,
                const QString &customer = QStringLiteral("Asha"))
    {
        // A reply as a checkout would give it. The total is what the grand total is worked out
        // from, together with the credit note and the discount below.
        CheckoutResponse reply;
        reply.total = total;
        reply.userId = QStringLiteral("9");
        reply.authId = QStringLiteral("1");
        reply.orderId = QStringLiteral("77");
        reply.date = QStringLiteral("2026-12-14 10:30:00");
        reply.customer_name = customer;
        reply.customer_address = QStringLiteral("MG Road");
        if (credit) {
            CheckoutWithregisterModel::Records entry;
            entry.creditFlag = credit->flag;
            entry.creditAmount = credit->amount;
            entry.orderId = QStringLiteral("70");
            // One record, which belongs to an earlier order than the bill's own.
            reply.creditNote = CreditNote{std::vector{entry}, 1};
        }
        // The bill's goods, unless the test put its own: a cart with none is no bill to save.
        if (carts.getAllCartProduct(1).empty()) {
            ProductTableData goods;
            goods.productName = QStringLiteral("Rice");
            goods.catelogId = QStringLiteral("1");
            goods.cartNo = 1;
            goods.needQuantity = 1;
            carts.insertProductEntries(goods);
        }
        // The grand total comes after the reply and the discount because it is made from both;
        // called earlier, it would miss the discount.
        counter.setVerified(true);
        counter.setCheckoutResponse(reply, 1);
        counter.setInstantDiscount(discount);
        counter.setGarndTotalV2();
        settle();
    }

    /// Lets the card redraw after the changes made so far.
    static void settle()
    {
        // Handling an event can post another, for example a redraw asked for during a redraw, so
        // one pass might stop too early.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    /// Types over the whole text of an amount field, key by key.
    static void typeOver(QLineEdit *field, const QString &text)
    {
        // The whole text is selected, so the first key replaces it. The card is settled once,
        // after the last key, and not between keys as in typeByHand.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        settle();
    }

    /// Types over the whole text of an amount field at a person's pace: the card redraws after
    /// each key, before the next one comes.
    static void typeByHand(QLineEdit *field, const QString &text)
    {
        // Slower than typeOver but stricter: a redraw that rewrote the field halfway through an
        // amount would show up here.
        TimedKeys::typeOverByHand(field, text, [] { settle(); });
    }

    /// Puts the card on a counter screen above the cart chooser; answers the chooser.
    QWidget *placeOnCounter(Navigator &nav)
    {
        // The counter screen becomes the card's parent and so its owner; when the navigator drops
        // the screen, the card goes with it. That is why the panel keeps the card in a QPointer.
        auto *chooser = new QWidget;
        nav.push(chooser, {QStringLiteral("/cart_screen"), {}});
        auto *counterScreen = new QWidget;
        card->setParent(counterScreen);
        nav.push(counterScreen, {QStringLiteral("/billing_screen"), {}});
        return chooser;
    }

    QString mainText() const { return PaymentCard::paymentEditingController().text(); }
    QString snackText()
    {
        SnackBar *bar = SnackBar::current(&window);
        // An empty text means that no message is shown, which some tests expect after a save.
        return bar ? bar->text() : QString();
    }
    // The save is a coroutine, so the click only starts it. 20 ms is enough for the panel's own
    // sender, which answers without waiting, but not for a server.
    void pressSave()
    {
        QTest::mouseClick(card->onDoneBottomView()->saveButton(), Qt::LeftButton);
        QTest::qWait(20);
        settle();
    }

    // Destroyed from the bottom up: the window goes before the counter and the carts, and the
    // folder last of all.
    TempHome home;
    Database carts;
    BillingPageProvider counter;
    QWidget window;
    // Turns null when the card is deleted by its parent, which makes the delete in the destructor
    // harmless then.
    QPointer<PaymentCard> card;
    std::vector<nlohmann::ordered_json> sent;
};

// The gap differs between views: most amounts have one space after the sign, the due amount has
// two.
QString rupees(const QString &amount, const QString &gap = QStringLiteral(" "))
{
    return Theme::INR_SYM + gap + amount;
}

} // namespace

// A bill as Verify returns it, with the figures and texts that have to follow from it. An empty
// creditLabel means that the credit row stays hidden.
struct MoneyCase
{
    double replyTotal;
    std::optional<CreditEntry> credit;
    double discount;
    double grandTotal;
    QString mainField;
    QString creditLabel;
};

TEST(PaymentCard, AVerifiedBillStandsWholeInTheSelectedModeWithNothingDue)
{
    // The first case rounds 250.456 to 250.46. The second adds the credit and takes off the
    // discount, 1000 + 150 - 50 = 1100; the third takes both off, 1000 - 150 - 50 = 800.
    const MoneyCase cases[] = {
        {250.456, std::nullopt, 0, 250.46, QStringLiteral("250.46"), QString()},
        {1000, CreditEntry{QStringLiteral("CR"), 150}, 50, 1100, QStringLiteral("1100.00"),
         QStringLiteral("Credit")},
        {1000, CreditEntry{QStringLiteral("P"), 150}, 50, 800, QStringLiteral("800.00"),
         QStringLiteral("Extra Paid")},
    };
    for (const MoneyCase &c : cases) {
        SCOPED_TRACE(c.grandTotal);
        PaymentPanel p;
        BillingDetailView detail(p.counter, 1, &p.window);
        p.verify(c.replyTotal, c.credit, c.discount);
        EXPECT_EQ(p.counter.grandTotal(), c.grandTotal);
        // The main field takes the whole grand total by itself, which is why nothing is due before
        // anyone has typed.
        EXPECT_EQ(p.mainText(), c.mainField);
        EXPECT_EQ(p.counter.dueAmount(), 0.0);
        EXPECT_EQ(p.card->dueAmountView()->amountText(), rupees(QStringLiteral("0.0"), QStringLiteral("  ")));
        // The counter keeps the mode's amount as the field's text with its two decimals, not as a
        // number.
        EXPECT_EQ(p.counter.paymentValueMap().value(QStringLiteral("Cash")), c.mainField);
        EXPECT_EQ(detail.grandTotalView()->amountText(), rupees(Comman::numberText(c.grandTotal)));
        EXPECT_EQ(detail.creditNotesView()->isHidden(), c.creditLabel.isEmpty());
        if (!c.creditLabel.isEmpty()) {
            EXPECT_EQ(detail.creditNotesView()->labelText(), c.creditLabel);
            EXPECT_EQ(detail.creditNotesView()->amountText(), rupees(QStringLiteral("150.0")));
        }
        EXPECT_EQ(detail.lineText(QStringLiteral("Instant Discount")),
                  rupees(Comman::numberText(c.discount)));
    }
}

TEST(PaymentCard, RoundOffRoundsToTheNearestRupeeAndASecondPressTakesItBack)
{
    struct Case
    {
        double total;
        QString roundOff;
        double rounded;
    };
    // One total on either side of the half: 100.45 goes down by 0.45 to 100 and 100.55 goes up by
    // 0.45 to 101.
    for (const Case &c : {Case{100.45, QStringLiteral("-0.45"), 100.0}, Case{100.55, QStringLiteral("0.45"), 101.0}}) {
        SCOPED_TRACE(c.total);
        PaymentPanel p;
        p.verify(c.total);
        QTest::mouseClick(p.card->roundAmountView()->button(), Qt::LeftButton);
        PaymentPanel::settle();
        EXPECT_EQ(p.card->roundAmountView()->roundOffText(), c.roundOff);
        EXPECT_EQ(p.counter.grandTotal(), c.rounded);
        // Rounding refills the main field with the new total, so the due stays at zero.
        EXPECT_EQ(p.mainText(), Comman::formatDouble(c.rounded));
        EXPECT_EQ(p.counter.dueAmount(), 0.0);
        EXPECT_TRUE(p.counter.roundedOff());

        // The same button undoes the rounding, and the total must come back with its paise and not
        // stay at the whole rupee.
        QTest::mouseClick(p.card->roundAmountView()->button(), Qt::LeftButton);
        PaymentPanel::settle();
        EXPECT_EQ(p.card->roundAmountView()->roundOffText(), QStringLiteral("0"));
        EXPECT_EQ(p.counter.grandTotal(), c.total);
        EXPECT_EQ(p.mainText(), Comman::formatDouble(c.total));
        EXPECT_FALSE(p.counter.roundedOff());
    }
}

TEST(PaymentCard, RoundOffOnAnUnverifiedBillOnlyEmptiesTheSplitFields)
{
    PaymentPanel p;
    // The text is put into the static controller directly, since the bill has no amounts to split
    // yet.
    PaymentCard::otherpaymentEditingController1().setText(QStringLiteral("40"));
    QTest::mouseClick(p.card->roundAmountView()->button(), Qt::LeftButton);
    PaymentPanel::settle();
    EXPECT_EQ(PaymentCard::otherpaymentEditingController1().text(), QString());
    EXPECT_EQ(p.counter.roundOff(), QStringLiteral("0"));
    EXPECT_FALSE(p.counter.roundedOff());
}

TEST(PaymentCard, TypedAmountsMoveTheDueAndAreBookedAsTyped)
{
    PaymentPanel p;
    p.verify(300);
    EXPECT_EQ(p.mainText(), QStringLiteral("300.00"));

    // 300 less the 200 typed leaves 100. The main field is not refilled, because the change came
    // from typing.
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("200.00"));
    EXPECT_EQ(p.mainText(), QStringLiteral("200.00"));
    EXPECT_EQ(p.counter.dueAmount(), 100.0);
    EXPECT_EQ(p.card->dueAmountView()->amountText(), rupees(QStringLiteral("100.0"), QStringLiteral("  ")));

    // The 100 in the split field closes the rest, so the save below is allowed.
    PaymentPanel::typeOver(p.card->restPayModeView()->field(QStringLiteral("Card")), QStringLiteral("100"));
    EXPECT_EQ(p.counter.dueAmount(), 0.0);
    EXPECT_EQ(p.counter.paymentValueMap().value(QStringLiteral("Cash")), QStringLiteral("200.00"));
    EXPECT_EQ(p.counter.paymentValueMap().value(QStringLiteral("Card")), QStringLiteral("100"));

    p.pressSave();
    ASSERT_EQ(p.sent.size(), 1u);
    // Amounts go out as the very texts typed, so 200.00 and 100 keep their different forms; the
    // total is a number.
    const nlohmann::ordered_json expected = {{"Cash", "200.00"}, {"Card", "100"}};
    EXPECT_EQ(p.sent[0]["pay-modes"], expected);
    EXPECT_EQ(p.sent[0]["total"], 300.0);
}

TEST(PaymentCard, ARefillOfTheMainFieldEmptiesTheSplitFieldsSoTheBillSavesAsShown)
{
    PaymentPanel p;
    p.verify(300);
    // The split amount is typed first and for a moment 400 stands against 300; the main field then
    // comes down to 200, and 200 + 100 meets the bill.
    PaymentPanel::typeOver(p.card->restPayModeView()->field(QStringLiteral("Card")), QStringLiteral("100"));
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("200.00"));
    ASSERT_EQ(p.counter.dueAmount(), 0.0);

    // The customer's name and address edited on the customer card: a redraw nobody typed.
    p.counter.updateUser(QStringLiteral("Asha Rao"), QStringLiteral("FC Road"));
    PaymentPanel::settle();
    // The refill gives the main field the whole 300 again. Had the 100 stayed in the Card field,
    // the bill would stand at 400 and refuse to save.
    EXPECT_EQ(p.mainText(), QStringLiteral("300.00"));
    EXPECT_EQ(p.card->restPayModeView()->field(QStringLiteral("Card"))->text(), QString());
    EXPECT_EQ(p.counter.dueAmount(), 0.0);

    p.pressSave();
    EXPECT_EQ(p.snackText(), QString());
    ASSERT_EQ(p.sent.size(), 1u);
    // A mode without an amount is still sent, with an empty text.
    const nlohmann::ordered_json expected = {{"Cash", "300.00"}, {"Card", ""}};
    EXPECT_EQ(p.sent[0]["pay-modes"], expected);
    EXPECT_EQ(p.sent[0]["total"], 300.0);
}

namespace {
// The modes a new local shop starts with: "Google Pay" and "Zomato" have fields of their own.
const QStringList seededModes{QStringLiteral("Card"),   QStringLiteral("Paytm"),      QStringLiteral("PhonePe"),
                              QStringLiteral("Swiggy"), QStringLiteral("Google Pay"), QStringLiteral("Zomato")};

// What redraws the card of a bill verified at `total` after amounts were typed; the amount left
// for the main field is then booked under `mode`.
struct Refill
{
    // Names the case in the trace of a failed check.
    const char *refill;
    double total;
    // Takes the panel as an argument, because the cases are made once and run on a new panel each
    // time.
    std::function<void(PaymentPanel &)> refillBy;
    // Where the main field's amount is booked after the refill; only the case that changes the
    // mode makes it something other than Cash.
    QString mode;
    /// Off where the refill is the bill's first Verify.
    bool verifiedFirst = true;
};

// Three different ways to the same redraw. The rounding case starts at 500.4, so that all three
// end on a bill of 500.
const std::vector<Refill> refillsOfAVerifiedBill{
    {"customer edited", 500,
     [](PaymentPanel &p) { p.counter.updateUser(QStringLiteral("Asha Rao"), QStringLiteral("FC Road")); },
     QStringLiteral("Cash")},
    {"mode changed", 500, [](PaymentPanel &p) { p.card->dropDownButton()->choose(QStringLiteral("Card")); },
     QStringLiteral("Card")},
    {"rounded off", 500.4,
     [](PaymentPanel &p) { QTest::mouseClick(p.card->roundAmountView()->button(), Qt::LeftButton); },
     QStringLiteral("Cash")},
};
}

TEST(PaymentCard, ARefillLeavesTheFifthAndLaterModesTheirAmountsAndTheMainFieldTheRestSoTheBillSaves)
{
    for (const Refill &c : refillsOfAVerifiedBill) {
        SCOPED_TRACE(c.refill);
        PaymentPanel p(seededModes);
        p.verify(c.total);
        RestPayModeView *rest = p.card->restPayModeView();
        // 30 + 70 + 400 come to 500. Google Pay is the fifth mode and has a field of its own; Card
        // is the first and uses a shared one, which is what the refill treats differently.
        PaymentPanel::typeOver(rest->field(QStringLiteral("Google Pay")), QStringLiteral("30"));
        PaymentPanel::typeOver(rest->field(QStringLiteral("Card")), QStringLiteral("70"));
        PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("400"));
        // Zero for the two bills of 500 and 0.4 for the one not yet rounded off.
        ASSERT_EQ(p.counter.dueAmount(), round2(c.total - 500));

        c.refillBy(p);
        PaymentPanel::settle();
        // The shared Card field went back into the main field; Google Pay keeps its 30.
        EXPECT_EQ(p.mainText(), QStringLiteral("470.00"));
        // Read through the controller and not by its row, since the row may be gone: once Card is
        // the main mode, there is no split row for it.
        EXPECT_EQ(PaymentCard::otherpaymentEditingController1().text(), QString());
        EXPECT_EQ(rest->field(QStringLiteral("Google Pay"))->text(), QStringLiteral("30"));
        EXPECT_EQ(p.card->dueAmountView()->amountText(), rupees(QStringLiteral("0.0"), QStringLiteral("  ")));

        p.pressSave();
        EXPECT_EQ(p.snackText(), QString());
        ASSERT_EQ(p.sent.size(), 1u);
        nlohmann::ordered_json paid = p.sent[0]["pay-modes"];
        // What the kept 30 leaves of the bill: 500 - 30 = 470. The 70 typed for Card is part of
        // it.
        EXPECT_EQ(paid[c.mode.toStdString()], "470.00");
        EXPECT_EQ(paid["Google Pay"], "30");
        EXPECT_EQ(paid["Zomato"], "");
        EXPECT_EQ(p.sent[0]["total"], 500.0);
    }
}

// More under a kept mode than the bill: a refill leaves the main field at 0.00 and the excess
// due below zero, so the bill saves only once the excess is booked as extras, never with a
// negative payment.
TEST(PaymentCard, ARefillBooksNoNegativePaymentWhenTheKeptModesExceedTheBill)
{
    // This case types before any Verify, so the refill is the first one the bill gets and the
    // amount was there before the total.
    std::vector<Refill> cases{
        {"verified after the amount was typed", 500, [](PaymentPanel &p) { p.verify(500); },
         QStringLiteral("Cash"), false},
    };
    cases.insert(cases.end(), refillsOfAVerifiedBill.begin(), refillsOfAVerifiedBill.end());
    for (const Refill &c : cases) {
        SCOPED_TRACE(c.refill);
        PaymentPanel p(seededModes);
        if (c.verifiedFirst)
            p.verify(c.total);
        // 600 against 500 leaves 100 too much. A plain subtraction would put -100 into the main
        // field, which is what the test rules out.
        PaymentPanel::typeOver(p.card->restPayModeView()->field(QStringLiteral("Zomato")), QStringLiteral("600"));
        c.refillBy(p);
        PaymentPanel::settle();

        EXPECT_EQ(p.mainText(), QStringLiteral("0.00"));
        EXPECT_EQ(p.counter.paymentValueMap().value(c.mode), QStringLiteral("0.00"));
        EXPECT_EQ(p.counter.dueAmount(), -100.0);
        EXPECT_EQ(p.card->dueAmountView()->amountText(), rupees(QStringLiteral("-100.0"), QStringLiteral("  ")));

        // While the excess stands, the bill must not go out, so this first press is refused and
        // nothing is sent.
        p.pressSave();
        EXPECT_EQ(p.snackText(), QStringLiteral("Due amount should be zero"));
        EXPECT_TRUE(p.sent.empty());

        CreditPendingLayout *credit = p.card->creditPendingLayout();
        ASSERT_FALSE(credit->isHidden());
        ASSERT_FALSE(credit->extrasChoice()->isHidden());
        // Booking the extras moves the -100 out of the due and leaves both amounts as they are, so
        // the next press goes through.
        QTest::mouseClick(credit->extrasChoice(), Qt::LeftButton);
        QTest::qWait(10);
        PaymentPanel::settle();
        EXPECT_EQ(p.counter.ceditAction(), QStringLiteral("P"));
        EXPECT_EQ(p.counter.dueAmount(), 0.0);
        EXPECT_EQ(p.mainText(), QStringLiteral("0.00"));

        p.pressSave();
        ASSERT_EQ(p.sent.size(), 1u);
        const nlohmann::ordered_json &paid = p.sent[0]["pay-modes"];
        EXPECT_EQ(paid[c.mode.toStdString()], "0.00");
        EXPECT_EQ(paid["Zomato"], "600");
        // Looks at all modes sent, not only the two above: each text has to be readable as an
        // amount, and none may be below zero.
        for (const auto &[mode, amount] : paid.items()) {
            const auto value = PaymentMath::amountValue(QString::fromStdString(amount.get<std::string>()));
            ASSERT_TRUE(value) << mode;
            EXPECT_GE(*value, 0.0) << mode;
        }
        EXPECT_EQ(p.sent[0]["creditdata"]["action"], "P");
        // The counter holds the excess as a negative due, but it is sent as a positive 100; the
        // action P tells which way it goes.
        EXPECT_EQ(p.sent[0]["creditdata"]["amount"], 100.0);
        EXPECT_EQ(p.sent[0]["pending_value"], 100.0);
    }
}

// Amounts typed by hand with their grouping commas, in a split field and in the main field:
// each is the figure it groups, a comma refills no field, and the bill is booked as typed, any
// rest as credit.
TEST(PaymentCard, AGroupedAmountTypedByHandIsTheFigureItGroupsAndIsBookedSo)
{
    // The texts come in pairs, as typed with commas and as the figure the field must hold. An
    // empty card text leaves that field untouched, and rest is what stays due.
    struct Case
    {
        double bill;
        const char *card;
        const char *cash;
        const char *cardFigure;
        const char *cashFigure;
        double rest;
    };
    // 6,000 + 4,000 make 10000 and 1,00,000 + 50,000 make 150000, the latter with Indian grouping.
    // The third case pays 1,000 of 1140 and leaves 140.
    for (const Case &c : {Case{10000, "6,000", "4,000", "6000", "4000", 0},
                          Case{150000, "1,00,000", "50,000", "100000", "50000", 0},
                          Case{1140, "", "1,000", "", "1000", 140}}) {
        SCOPED_TRACE(c.cash);
        PaymentPanel p;
        p.verify(c.bill);
        const QString bill = Comman::formatDouble(c.bill);
        QLineEdit *card = p.card->restPayModeView()->field(QStringLiteral("Card"));
        if (*c.card) {
            PaymentPanel::typeByHand(card, QString::fromLatin1(c.card));
            EXPECT_EQ(card->text().toStdString(), c.cardFigure);
            // The main field still holds the whole bill while the split amount is typed, so the
            // due goes below zero by exactly that amount.
            EXPECT_EQ(p.mainText().toStdString(), bill.toStdString());
            EXPECT_EQ(p.counter.dueAmount(), -QString::fromLatin1(c.cardFigure).toDouble());
        }
        PaymentPanel::typeByHand(p.card->amountField(), QString::fromLatin1(c.cash));
        // The commas are gone from the text as well as from the value, so what is booked later has
        // none.
        EXPECT_EQ(p.mainText().toStdString(), c.cashFigure);
        EXPECT_EQ(card->text().toStdString(), c.cardFigure);
        EXPECT_EQ(p.counter.dueAmount(), c.rest);
        EXPECT_EQ(p.card->dueAmountView()->amountText(),
                  rupees(Comman::numberText(c.rest), QStringLiteral("  ")));

        // Only the third case leaves a rest, and it has to be booked as credit before a save is
        // accepted. The typed cash must not be refilled by that choice.
        if (c.rest > 0) {
            QTest::mouseClick(p.card->creditPendingLayout()->creditChoice(), Qt::LeftButton);
            QTest::qWait(10);
            PaymentPanel::settle();
            EXPECT_EQ(p.counter.dueAmount(), 0.0);
            EXPECT_EQ(p.mainText().toStdString(), c.cashFigure);
        }
        p.pressSave();
        ASSERT_EQ(p.sent.size(), 1u);
        const nlohmann::ordered_json expected = {{"Cash", c.cashFigure}, {"Card", c.cardFigure}};
        EXPECT_EQ(p.sent[0]["pay-modes"], expected);
        EXPECT_EQ(p.sent[0]["total"], c.bill);
        if (c.rest > 0) {
            EXPECT_EQ(p.sent[0]["creditdata"]["action"], "CR");
            EXPECT_EQ(p.sent[0]["creditdata"]["amount"], c.rest);
        } else {
            // A bill paid in full carries no credit entry at all, not one with a zero amount.
            EXPECT_FALSE(p.sent[0].contains("creditdata"));
        }
    }
}

TEST(PaymentCard, TheDueShownIsThatOfTheAmountsShownAfterAnEditThroughTextsThatAreNoNumbers)
{
    PaymentPanel p;
    p.verify(300);
    QLineEdit *main = p.card->amountField();
    // The last point is the second one in the text, so three of the four keys are taken.
    PaymentPanel::typeOver(main, QStringLiteral("1.2."));
    // The second point is refused at the key: no text that is no figure is ever shown.
    ASSERT_EQ(p.mainText(), QStringLiteral("1.2"));
    // "1.2" becomes "3.2" by way of ".2": typing alone would leave the due at that of 1.2.
    main->setCursorPosition(0);
    // With the cursor at the start, Delete takes the 1 away and the 3 is then put before the
    // point. Each step is a change of its own, and the due has to follow the last one.
    QTest::keyClick(main, Qt::Key_Delete);
    QTest::keyClicks(main, QStringLiteral("3"));
    PaymentPanel::settle();
    ASSERT_EQ(p.mainText(), QStringLiteral("3.2"));
    // 300 - 3.2 = 296.8; the due of 1.2 would have been 298.8.
    EXPECT_EQ(p.card->dueAmountView()->amountText(), rupees(QStringLiteral("296.8"), QStringLiteral("  ")));

    // Pays exactly the due shown, so a save that goes through proves that the shown and the
    // counted due agree.
    PaymentPanel::typeOver(p.card->restPayModeView()->field(QStringLiteral("Card")), QStringLiteral("296.8"));
    EXPECT_EQ(p.card->dueAmountView()->amountText(), rupees(QStringLiteral("0.0"), QStringLiteral("  ")));
    p.pressSave();
    // The word told as the second point was pressed; Save adds none.
    EXPECT_EQ(p.snackText(), QStringLiteral("A figure takes one point only."));
    EXPECT_EQ(p.sent.size(), 1u);
}

TEST(PaymentCard, AmountTextsThatAreNoNumbersLeaveTheDueAndAreLimitedToTwelveOfTheirCharacters)
{
    PaymentPanel p;
    p.verify(300);
    // Had the second point been dropped alone, the 3 would have followed the 2 and made 1.23, an
    // amount nobody meant.
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("1.2.3"));
    // The second point is refused with the digit after it, never 1.23: the due is that of 1.2.
    EXPECT_EQ(p.mainText(), QStringLiteral("1.2"));
    EXPECT_EQ(p.counter.dueAmount(), 298.8);
    // Nor "44..5": a point pressed twice is refused and takes no key with it, so 44.5; nor a
    // sign inside a figure.
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("44..5"));
    EXPECT_EQ(p.mainText(), QStringLiteral("44.5"));
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("4-4"));
    EXPECT_EQ(p.mainText(), QStringLiteral("44"));
    // A letter is refused alone: it is no part of any figure, and the digits typed on are.
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("12ab34"));
    EXPECT_EQ(p.mainText(), QStringLiteral("1234"));
    // 1234 is far above the bill of 300, so the due is -934; a large amount is counted, not
    // refused.
    EXPECT_EQ(p.counter.dueAmount(), 300 - 1234);
    // Fifteen digits are typed and the last three are lost.
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("123456789012345"));
    EXPECT_EQ(p.mainText(), QStringLiteral("123456789012"));
}

TEST(PaymentCard, ASaveOfAnUnverifiedBillOrWithAPaisaDueIsRefusedAndSendsNothing)
{
    for (const bool verified : {false, true}) {
        SCOPED_TRACE(verified);
        PaymentPanel p;
        if (verified) {
            p.verify(300);
            // One paisa short: the due has to be zero to the paisa, with no tolerance for small
            // rests.
            PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("299.99"));
            EXPECT_EQ(p.counter.dueAmount(), 0.01);
        }
        p.pressSave();
        // An unverified bill is told to verify first; the due is only the reason once the bill is
        // verified.
        EXPECT_EQ(p.snackText(), verified ? QStringLiteral("Due amount should be zero")
                                          : QStringLiteral("Click on Verify Number"));
        EXPECT_TRUE(p.sent.empty());
        // A refused save leaves the flag as it was, so the cashier can mend the amounts and press
        // again.
        EXPECT_EQ(p.counter.isVerified(), verified);
    }
}

TEST(PaymentCard, SixModesGiveSixSplitRowsAndTheFifthAndSixthKeepTheirTextAcrossAModeChange)
{
    const QStringList modes{QStringLiteral("Card"), QStringLiteral("UPI"), QStringLiteral("Paytm"),
                            QStringLiteral("PhonePe"), QStringLiteral("Swiggy"), QStringLiteral("Zomato")};
    PaymentPanel p(modes);
    p.verify(500);
    RestPayModeView *rest = p.card->restPayModeView();
    EXPECT_EQ(rest->shownModes(), modes);
    QStringList items;
    for (int i = 0; i < p.card->dropDownButton()->comboBox()->count(); ++i)
        items << p.card->dropDownButton()->comboBox()->itemText(i);
    EXPECT_EQ(items, QStringList{QStringLiteral("Cash")} + modes);

    // One amount in the first mode and one each in the fifth and sixth, which have fields of their
    // own.
    PaymentPanel::typeOver(rest->field(QStringLiteral("Card")), QStringLiteral("10"));
    PaymentPanel::typeOver(rest->field(QStringLiteral("Swiggy")), QStringLiteral("20"));
    PaymentPanel::typeOver(rest->field(QStringLiteral("Zomato")), QStringLiteral("30"));

    // Choosing another main mode refills the card. UPI leaves the split rows, and the mode that
    // was chosen before is not among them.
    p.card->dropDownButton()->choose(QStringLiteral("UPI"));
    PaymentPanel::settle();
    EXPECT_EQ(p.counter.spinnerPayment(), QStringLiteral("UPI"));
    EXPECT_EQ(rest->shownModes(), (QStringList{QStringLiteral("Card"), QStringLiteral("Paytm"),
                                               QStringLiteral("PhonePe"), QStringLiteral("Swiggy"),
                                               QStringLiteral("Zomato")}));
    // The first four rows share fields that serve other modes after the change, so their texts are
    // emptied; 20 and 30 stay because their fields never change mode.
    EXPECT_EQ(rest->field(QStringLiteral("Card"))->text(), QString());
    EXPECT_EQ(rest->field(QStringLiteral("Swiggy"))->text(), QStringLiteral("20"));
    EXPECT_EQ(rest->field(QStringLiteral("Zomato"))->text(), QStringLiteral("30"));
    EXPECT_EQ(p.counter.paymentValueMap().value(QStringLiteral("UPI")), p.mainText());
    // The old main mode must leave the map, or its amount would be counted and booked beside the
    // new one's.
    EXPECT_FALSE(p.counter.paymentValueMap().contains(QStringLiteral("Cash")));
    EXPECT_EQ(p.counter.dueAmount(), 0.0);

    // What a save books is what the card shows: the kept texts of the fifth and sixth rows too,
    // with the rest of the bill in the main field.
    const std::vector<PaymentMath::PaymentField> shown = p.card->shownPayments();
    // The main mode comes first, then the rows as shown. 500 - 20 - 30 leaves 450 for UPI, and
    // modes without an amount are listed with an empty text.
    const std::vector<PaymentMath::PaymentField> expected{
        {QStringLiteral("UPI"), QStringLiteral("450.00")}, {QStringLiteral("Card"), QString()},
        {QStringLiteral("Paytm"), QString()},              {QStringLiteral("PhonePe"), QString()},
        {QStringLiteral("Swiggy"), QStringLiteral("20")},  {QStringLiteral("Zomato"), QStringLiteral("30")}};
    EXPECT_EQ(shown, expected);
}

// A back end that lists Cash among the shop's modes: the drop-down offers it once, and a Card bill
// still splits into Cash.
TEST(PaymentCard, AShopThatListsCashOffersItOnce)
{
    PaymentPanel p({QStringLiteral("Cash"), QStringLiteral("Card")});
    p.verify(100);
    QComboBox *box = p.card->dropDownButton()->comboBox();
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // The entry the card adds itself and the one from the shop come out as a single Cash, still at
    // the top.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Cash"), QStringLiteral("Card")}));
    p.card->dropDownButton()->choose(QStringLiteral("Card"));
    PaymentPanel::settle();
    EXPECT_EQ(box->currentText(), QStringLiteral("Card"));
    // With Card as the main mode, Cash takes the only split row; leaving it out would make a part
    // payment in cash impossible.
    EXPECT_EQ(p.card->restPayModeView()->shownModes(), QStringList{QStringLiteral("Cash")});
}

TEST(PaymentCard, ASplitRowComesBackEmptyWhenItsModeIsLeft)
{
    const QStringList modes{QStringLiteral("Card"), QStringLiteral("UPI"), QStringLiteral("Paytm"),
                            QStringLiteral("PhonePe"), QStringLiteral("Swiggy")};
    PaymentPanel p(modes);
    p.verify(100);
    RestPayModeView *rest = p.card->restPayModeView();
    // Swiggy is the fifth mode here, so its field is one of those that keep their text on an
    // ordinary mode change.
    PaymentPanel::typeOver(rest->field(QStringLiteral("Swiggy")), QStringLiteral("40"));
    p.card->dropDownButton()->choose(QStringLiteral("Swiggy"));
    PaymentPanel::settle();
    EXPECT_FALSE(rest->shownModes().contains(QStringLiteral("Swiggy")));
    // The row returns, but without the 40: its text was given up when the mode itself became the
    // main one.
    p.card->dropDownButton()->choose(QStringLiteral("Cash"));
    PaymentPanel::settle();
    EXPECT_EQ(rest->field(QStringLiteral("Swiggy"))->text(), QString());
}

TEST(PaymentCard, TheCreditCardShowsNoNameForACustomerJustCreated)
{
    PaymentPanel p;
    p.verify(300);
    // What the local checkout gives for a customer it has just created.
    p.counter.updateUser(QStringLiteral("null"), QStringLiteral("null"));
    // Typing 200 leaves 100 due, which is what brings the credit view up.
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("200"));
    CreditPendingLayout *credit = p.card->creditPendingLayout();
    ASSERT_FALSE(credit->isHidden());
    // The text "null" in name or address must read as nothing at all and not be printed.
    EXPECT_EQ(credit->nameText(), QString());
    EXPECT_EQ(credit->addressText(), QString());
}

// The Verify reply of a sale stays in the counter after the sale; the next cart, not verified,
// belongs to no customer: the view names nobody, offers no pencil, and neither choice credits
// or renames the earlier customer.
TEST(PaymentCard, ANewUnverifiedCartShowsNoEarlierCustomerAndCreditsNobody)
{
    PaymentPanel p;
    p.verify(300);
    p.counter.resetBilling(); // what a saved sale leaves
    // Makes sure of the starting point: the old reply is still there while the flag is off, so the
    // view has to go by the flag.
    ASSERT_TRUE(p.counter.checkoutResponse().has_value());
    ASSERT_FALSE(p.counter.isVerified());

    // An amount on a cart without a verified bill brings up the view with the extras choice, which
    // is what makes the refusal below reachable.
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("350"));
    CreditPendingLayout *credit = p.card->creditPendingLayout();
    ASSERT_FALSE(credit->isHidden());
    EXPECT_FALSE(credit->extrasChoice()->isHidden());
    EXPECT_EQ(credit->nameText(), QString());
    EXPECT_EQ(credit->addressText(), QString());
    // Found by its object name, and checked for null first, so that a renamed button fails the
    // test instead of passing as invisible.
    auto *pencil = credit->findChild<QToolButton *>(QStringLiteral("editCustomerAddress"));
    ASSERT_NE(pencil, nullptr);
    EXPECT_FALSE(pencil->isVisible());

    // Kept for comparison, because the test only cares that the refused choice leaves the due as
    // it was.
    const double due = p.counter.dueAmount();
    QTest::mouseClick(credit->extrasChoice(), Qt::LeftButton);
    QTest::qWait(10);
    PaymentPanel::settle();
    EXPECT_EQ(OverlayDialog::top(&p.window), nullptr);
    EXPECT_EQ(p.snackText(), QStringLiteral("First Verify"));
    EXPECT_EQ(p.counter.ceditAction(), QString());
    EXPECT_EQ(p.counter.dueAmount(), due);
    // The click alone would tick the radio button, so the card has to take the tick back when it
    // refuses the choice.
    EXPECT_FALSE(credit->extrasChoice()->isChecked());
    EXPECT_EQ(p.counter.checkoutResponse()->customer_name, QStringLiteral("Asha"));

    // Verified again, the bill's customer is back, pencil and all.
    p.verify(300);
    // The refill by verify() put 300 into the field, so the amount in excess has to be typed again
    // to show the view.
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("350"));
    EXPECT_EQ(credit->nameText(), QStringLiteral("Asha"));
    EXPECT_TRUE(pencil->isVisible());
}

TEST(PaymentCard, CreditTakesTheRestAndTypingGivesItBack)
{
    PaymentPanel p;
    p.verify(300);
    CreditPendingLayout *credit = p.card->creditPendingLayout();
    // With nothing due there is nothing to put on credit, so the view stays away until an amount
    // is typed.
    EXPECT_TRUE(credit->isHidden());

    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("200"));
    ASSERT_FALSE(credit->isHidden());
    // A positive due offers credit only; extras are for money paid above the bill.
    EXPECT_FALSE(credit->creditChoice()->isHidden());
    EXPECT_TRUE(credit->extrasChoice()->isHidden());
    EXPECT_EQ(credit->nameText(), QStringLiteral("Asha"));
    EXPECT_EQ(credit->addressText(), QStringLiteral("MG Road"));

    QTest::mouseClick(credit->creditChoice(), Qt::LeftButton);
    QTest::qWait(10);
    PaymentPanel::settle();
    EXPECT_EQ(p.counter.ceditAction(), QStringLiteral("CR"));
    // The 100 has moved from the due into the credit value, where the bill counts it as settled.
    EXPECT_EQ(p.counter.dueAmount(), 0.0);
    EXPECT_TRUE(credit->creditChoice()->isChecked());
    EXPECT_EQ(credit->amountText(), rupees(QStringLiteral("100.0")));
    // A chosen action keeps the typed amount in the field.
    EXPECT_EQ(p.mainText(), QStringLiteral("200"));

    // Choosing it again keeps what it took over.
    QTest::mouseClick(credit->creditChoice(), Qt::LeftButton);
    QTest::qWait(10);
    PaymentPanel::settle();
    // The due is zero by now, so taking it over a second time would wrongly replace the 100 with
    // nothing.
    EXPECT_EQ(p.counter.creditValue(), 100.0);
    EXPECT_TRUE(credit->creditChoice()->isChecked());

    p.pressSave();
    ASSERT_EQ(p.sent.size(), 1u);
    EXPECT_EQ(p.sent[0]["creditdata"]["action"], "CR");
    EXPECT_EQ(p.sent[0]["creditdata"]["amount"], 100.0);
}

TEST(PaymentCard, TypingAfterACreditChoiceGivesTheRestBackToTheDue)
{
    PaymentPanel p;
    p.verify(300);
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("200"));
    QTest::mouseClick(p.card->creditPendingLayout()->creditChoice(), Qt::LeftButton);
    QTest::qWait(10);
    PaymentPanel::settle();
    ASSERT_EQ(p.counter.ceditAction(), QStringLiteral("CR"));

    // The new amount voids the choice: 300 - 250 leaves 50 due again and the earlier credit of 100
    // is dropped, so the cashier has to choose once more.
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("250"));
    EXPECT_EQ(p.counter.ceditAction(), QString());
    EXPECT_EQ(p.counter.dueAmount(), 50.0);
    EXPECT_FALSE(p.card->creditPendingLayout()->creditChoice()->isChecked());
}

TEST(PaymentCard, CreditAndExtrasStayHiddenForASkippedBillOrAShopWithoutCredit)
{
    for (const bool skipped : {true, false}) {
        SCOPED_TRACE(skipped);
        // Each round tests one reason alone: first a skipped number in a shop that gives credit,
        // then a normal bill in a shop whose credit model is N.
        PaymentPanel p({QStringLiteral("Card")}, skipped ? QStringLiteral("Y") : QStringLiteral("N"));
        p.verify(300);
        p.counter.setSkipNumber(skipped);
        PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("400"));
        // The due still moves, to 300 - 400 = -100; only the offer is withheld.
        EXPECT_EQ(p.counter.dueAmount(), -100.0);
        EXPECT_TRUE(p.card->creditPendingLayout()->isHidden());
    }
}

TEST(PaymentCard, AnExcessOffersOnlyExtras)
{
    PaymentPanel p;
    p.verify(300);
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("320"));
    CreditPendingLayout *credit = p.card->creditPendingLayout();
    ASSERT_FALSE(credit->isHidden());
    EXPECT_TRUE(credit->creditChoice()->isHidden());
    EXPECT_FALSE(credit->extrasChoice()->isHidden());
    QTest::mouseClick(credit->extrasChoice(), Qt::LeftButton);
    QTest::qWait(10);
    PaymentPanel::settle();
    EXPECT_EQ(p.counter.ceditAction(), QStringLiteral("P"));
    // The counter keeps the sign of the excess, while the view shows the plain 20.0.
    EXPECT_EQ(p.counter.creditValue(), -20.0);
    EXPECT_EQ(credit->amountText(), rupees(QStringLiteral("20.0")));
}

TEST(PaymentCard, ASavedBillClosesTheCounterAndATickedBusinessBillOpensTheA4InvoiceInItsPlace)
{
    for (const bool business : {false, true}) {
        SCOPED_TRACE(business);
        PaymentPanel p;
        LoginResponse session = *BillingPosScreen::shopInfo;
        BusinessBillingSellerDetails seller;
        seller.companyName = QStringLiteral("Velu Traders");
        // Seller details are put in for both rounds, so the ticked business bill is the only thing
        // that decides whether the invoice opens.
        session.businessBillingSellerDetails = std::vector{seller};
        ShopSession::store(session);
        Product line;
        line.productName = QStringLiteral("Tea");
        BillingPosScreen::productForCheckoutt = {line};
        BillingPosScreen::isBusinessBilling = business;

        std::optional<SellerProductlist> handedOver;
        Navigator nav;
        // Stands in for the invoice screen: it keeps the arguments it is opened with, so the test
        // can see what was handed over and, in the plain round, that nothing was.
        nav.setRoutes({{QStringLiteral("/business_billing_screen"), [&](const RouteSettings &s) -> QWidget * {
                            handedOver = s.arguments.value<SellerProductlist>();
                            return new QWidget;
                        }}});
        QWidget *chooser = p.placeOnCounter(nav);

        p.verify(100.45);
        // The bill is rounded off beforehand to show that a save clears this along with the
        // verified flag and the business tick.
        QTest::mouseClick(p.card->roundAmountView()->button(), Qt::LeftButton);
        PaymentPanel::settle();
        ASSERT_TRUE(p.counter.roundedOff());
        p.pressSave();

        ASSERT_EQ(p.sent.size(), 1u);
        EXPECT_FALSE(p.counter.roundedOff());
        EXPECT_FALSE(BillingPosScreen::isBusinessBilling);
        EXPECT_FALSE(p.counter.isVerified());
        if (business) {
            // The invoice is the only screen left, so going back from it cannot lead to the
            // counter of a bill already saved.
            EXPECT_EQ(nav.stackNames(), QStringList{QStringLiteral("/business_billing_screen")});
            ASSERT_TRUE(handedOver);
            ASSERT_EQ(handedOver->sellerlist.size(), 1u);
            EXPECT_EQ(handedOver->sellerlist[0].companyName, QStringLiteral("Velu Traders"));
            EXPECT_EQ(handedOver->productForCheckout, BillingPosScreen::productForCheckoutt);
        } else {
            EXPECT_EQ(nav.top(), chooser);
            EXPECT_FALSE(handedOver);
        }
        PaymentPanel::settle();
        // A closed screen is deleted by a posted event that processEvents() does not deliver here,
        // so it is sent by hand while the panel the card works on is still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BillingPosScreen::productForCheckoutt.clear();
    }
}

TEST(PaymentCard, SaveAndPrintPrintsTheBillOnTheCardsPrinter)
{
    RecordingPrinter printer;
    printer.pickAnswer = QStringLiteral("PDF");
    // Set before the panel, so that the card built inside it finds this printer.
    PaymentCard::printerPort = &printer;
    ReceiptPrinterSlot::clearForTests();
    Preferences::instance().setString(PrefKey::printerSize, QStringLiteral("80"));
    {
        // The inner scope ends the panel and its card before the printer pointer is taken back, so
        // no card is left holding it.
        PaymentPanel p;
        ShopSession::store(*BillingPosScreen::shopInfo);
        p.verify(120);
        QTest::mouseClick(p.card->onDoneBottomView()->saveAndPrintButton(), Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return !p.sent.empty() && !p.counter.isVerified(); }, 3000);
        ASSERT_EQ(p.sent.size(), 1u);
        ASSERT_EQ(printer.jobs.size(), 1u);
        // The job went to the printer the test picked, and there was one job for one bill.
        EXPECT_EQ(printer.jobs[0].printer, QStringLiteral("PDF"));
    }
    // The pointer is static and the printer is local to this test, so it must not be left behind.
    PaymentCard::printerPort = nullptr;
    ReceiptPrinterSlot::clearForTests();
}

TEST(PaymentCard, AmountFieldsHiddenWhilePaymentIsDoneComeBackEmptyAndAreRefilled)
{
    PaymentPanel p({QStringLiteral("Card")});
    p.verify(300);
    PaymentPanel::typeOver(p.card->restPayModeView()->field(QStringLiteral("Card")), QStringLiteral("50"));
    // Hides the amount fields. The discount set meanwhile changes the total while they are out of
    // sight.
    p.counter.setPaymentDone(true);
    PaymentPanel::settle();
    EXPECT_TRUE(p.card->amountField()->isHidden());
    EXPECT_TRUE(p.card->restPayModeView()->field(QStringLiteral("Card"))->isHidden());
    p.counter.setInstantDiscount(20);
    p.counter.setGarndTotalV2();
    p.counter.setPaymentDone(false);
    PaymentPanel::settle();
    EXPECT_FALSE(p.card->amountField()->isHidden());
    // 300 less the discount of 20. The 50 typed for Card is not kept, as it would stand on top of
    // a main field that already covers the bill.
    EXPECT_EQ(p.mainText(), QStringLiteral("280.00"));
    EXPECT_EQ(p.card->restPayModeView()->field(QStringLiteral("Card"))->text(), QString());
    EXPECT_EQ(p.counter.dueAmount(), 0.0);
}

TEST(BillingDetailView, FollowsTheCartTotalAndShowsTaxAndWalletOnlyForAVerifiedReplyCarryingThem)
{
    PaymentPanel p;
    BillingDetailView detail(p.counter, 1, &p.window);
    EXPECT_EQ(detail.subTotalText(), rupees(QStringLiteral("0.0")));
    // The view follows the cart store through the counter: no setTotal is called by this test.
    p.carts.insertProductEntries(billingLine(1, QStringLiteral("1"), 220.456));
    // Shown to the paisa, as the counter keeps it.
    EXPECT_EQ(detail.subTotalText(), rupees(QStringLiteral("220.46")));
    EXPECT_EQ(p.counter.total(), 220.46);

    EXPECT_EQ(detail.lineText(QStringLiteral("Tax (Exe)")), QString());
    EXPECT_EQ(detail.lineText(QStringLiteral("Kivora")), QString());
    CheckoutResponse reply;
    reply.total = 240;
    reply.gst_exclusive = 12.5;
    reply.applied_cashback = 0;
    p.counter.setVerified(true);
    p.counter.setCheckoutResponse(reply, 1);
    EXPECT_EQ(detail.lineText(QStringLiteral("Tax (Exe)")), rupees(QStringLiteral("12.5")));
    // A cashback of 0 counts as none and its line stays empty, while the tax in the same reply is
    // shown.
    EXPECT_EQ(detail.lineText(QStringLiteral("Kivora")), QString());
    reply.applied_cashback = 30;
    p.counter.setCheckoutResponse(reply, 1);
    EXPECT_EQ(detail.lineText(QStringLiteral("Kivora")), rupees(QStringLiteral("30.0")));
    // The reply stays in the counter, so the line has to go by the verified flag and not by
    // whether a tax figure is there.
    p.counter.setVerified(false);
    EXPECT_EQ(detail.lineText(QStringLiteral("Tax (Exe)")), QString());
}

TEST(BillingDetailView, TheDiscountLineAsksForAVerifiedBillFirst)
{
    PaymentPanel p;
    BillingDetailView detail(p.counter, 1, &p.window);
    p.window.show();
    QTest::mouseClick(detail.instantDiscountLine(), Qt::LeftButton);
    // The refusal comes as a message on the window, and no dialog has to be answered.
    PaymentPanel::settle();
    EXPECT_EQ(p.snackText(), QStringLiteral("First Verify"));
}

TEST(BillingDetailView, ADiscountSavedFromItsLineRefillsTheAmountFieldWithTheNewGrandTotal)
{
    PaymentPanel p;
    BillingDetailView detail(p.counter, 1, &p.window);
    // Two carts with different totals, so that a discount taken from the wrong one gives another
    // figure.
    p.carts.insertProductEntries(billingLine(1, QStringLiteral("1"), 500));
    p.carts.insertProductEntries(billingLine(2, QStringLiteral("2"), 80));
    p.verify(500);
    // The cart chooser's tile of another cart hands its total over after the counter's own.
    p.counter.setTotal(80);
    PaymentPanel::typeOver(p.card->amountField(), QStringLiteral("100"));
    // 500 - 100 = 400, which the refill after the discount has to bring back to zero.
    ASSERT_EQ(p.counter.dueAmount(), 400.0);

    QTest::mouseClick(detail.instantDiscountLine(), Qt::LeftButton);
    OverlayDialog *dialog = OverlayDialog::top(&p.window);
    ASSERT_NE(dialog, nullptr);
    auto *field = dialog->findChild<EditTextWithValue *>();
    field->selectAll();
    // 10% of the open cart's 500 is 50; of the 80 handed over last it would be 8.
    QTest::keyClicks(field, QStringLiteral("10%"));
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == u"Save")
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // The click answers the dialog and the rest of the task runs on the event loop, so it is given
    // time before the amounts are read.
    QTest::qWait(400);
    PaymentPanel::settle();
    EXPECT_EQ(detail.lineText(QStringLiteral("Instant Discount")), rupees(QStringLiteral("50.0")));
    EXPECT_EQ(detail.grandTotalView()->amountText(), rupees(QStringLiteral("450.0")));
    EXPECT_EQ(p.mainText(), QStringLiteral("450.00"));
    EXPECT_EQ(p.counter.dueAmount(), 0.0);
}

TEST(PaymentCard, TheBillIsSavedWithTheOpenCartsSubtotalWhateverOtherCartsHandedOver)
{
    PaymentPanel p;
    p.carts.insertProductEntries(billingLine(1, QStringLiteral("1"), 300));
    p.verify(300);
    // Overwrites the counter's running total after the Verify. The save must take its subtotal
    // from the cart itself, where it is still 300.
    p.counter.setTotal(0);
    p.pressSave();
    ASSERT_EQ(p.sent.size(), 1u);
    EXPECT_EQ(p.sent[0]["subtotal"], 300.0);
    // The same subtotal is also kept in the preferences, as a text with one decimal.
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("sub"), QString()), QStringLiteral("300.0"));
}

TEST(PaymentCard, ASaveThatLostTheBackEndClosesTheCounterWithTheBillAsItWas)
{
    PaymentPanel p;
    // Put in before verify(), which adds goods of its own only to an empty cart; the count of 1
    // further down relies on that.
    p.carts.insertProductEntries(billingLine(1, QStringLiteral("1"), 300));
    Navigator nav;
    QWidget *chooser = p.placeOnCounter(nav);
    p.verify(300);
    // The signal is raised by hand, so only the card's answer to it is tested: it leaves the
    // counter but keeps the cart and the verified bill.
    Q_EMIT p.card->onDoneBottomView()->connectionLost();
    EXPECT_EQ(nav.top(), chooser);
    EXPECT_EQ(p.carts.getAllCartProduct(1).size(), 1u);
    EXPECT_TRUE(p.counter.isVerified());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The update went out and no reply came within the write limit: the back end may have saved the
// bill. The counter comes back usable with the bill and its cart as they were, says where to
// look before saving again, and neither the no-connection dialog nor its retry appears.
TEST(PaymentCard, ASaveWithoutAnyReplyComesBackWithTheBillAndWordThatItMayBeSaved)
{
    PaymentPanel p;
    PaymentCard::updateSender = {}; // the back end's own sender, as in the server mode
    // The first card was built while the panel's sender was set, so it is replaced by one built
    // without it.
    delete p.card;
    p.card = new PaymentCard(p.counter, 1, &p.window);
    p.card->show();
    p.carts.insertProductEntries(billingLine(1, QStringLiteral("1"), 300));
    p.verify(300);
    // Made after the new card, as a spy on the old card's view would see nothing.
    QSignalSpy lost(p.card->onDoneBottomView(), &OnDoneBottomView::connectionLost);
    NoticeRecorder notices;
    // serveAsBackEnd changes where requests go, so the settings are kept here and put back once
    // the save is over.
    const InstallSettings settings = InstallSettings::get();
    ScriptedServer silent;
    silent.holdAnswer("/api/booking/update");
    silent.serveAsBackEnd();
    const auto previous = ApiClient::writeTimeout();
    ApiClient::setWriteTimeout(std::chrono::milliseconds(500));

    QPushButton *save = p.card->onDoneBottomView()->saveButton();
    // Its 20 ms wait is far below the limit of 500 ms, so the save is still running when the
    // button is found disabled.
    p.pressSave();
    EXPECT_FALSE(save->isEnabled());
    // The button coming back is the sign that the save has given up. The limits and settings are
    // restored right after it, before the checks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return save->isEnabled(); }, 5000));
    ApiClient::setWriteTimeout(previous);
    InstallSettings::set(settings);
    // One request only: sending it again could book a bill twice that the back end has already
    // saved.
    EXPECT_EQ(silent.requestsTo("/api/booking/update").size(), 1);
    EXPECT_TRUE(p.counter.isVerified());
    EXPECT_EQ(p.carts.getAllCartProduct(1).size(), 1u);
    EXPECT_EQ(lost.count(), 0);
    EXPECT_TRUE(notices.shown.empty());
    // The dialog belongs to the card, and the message is searched for among all its labels.
    OverlayDialog *dialog = OverlayDialog::top(p.card);
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(BillSaveText::outcomeUnknown)) << texts.join(u'|').toStdString();
}
