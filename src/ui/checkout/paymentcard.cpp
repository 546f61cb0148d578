#include "checkout/paymentcard.h"

#include "backend/shopsession.h"
#include "checkout/billamounts.h"
#include "checkout/creditpendinglayout.h"
#include "checkout/dropdownbutton.h"
#include "checkout/dueamountview.h"
#include "checkout/ondonebottomview.h"
#include "checkout/pendingbillcheck.h"
#include "checkout/qtreceiptprinter.h"
#include "checkout/restpaymodeview.h"
#include "checkout/roundamountview.h"
#include "common/comman.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"
#include "counter/scankeyfilter.h"
#include "invoice/pdfconverterscreen.h"
#include "printing/receiptdata.h"
#include "shell/edittextwithvalue.h"
#include "shell/navigator.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {
Navigator *navigatorAbove(const QObject *o)
{
    for (; o; o = o->parent()) {
        if (auto *nav = qobject_cast<const Navigator *>(o))
            return const_cast<Navigator *>(nav);
    }
    return nullptr;
}
}

PaymentCard::PaymentCard(BillingPageProvider &counter, int cartNo, QWidget *parent)
    : QWidget(parent), m_counter(counter), m_cartNo(cartNo)
{
    auto *column = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Payment"), this);
    const Theme::TextStyle heading = Theme::normalTextStyle.withWeight(700).withPixelSize(16);
    header->setFont(heading.font());
    header->setStyleSheet(heading.styleSheet());
    column->addWidget(header);

    m_due = new DueAmountView(this);
    column->addWidget(m_due);
    m_round = new RoundAmountView(counter, this);
    column->addWidget(m_round);

    auto *modeRow = new QHBoxLayout;
    m_mode = new DropDownButton(counter, this);
    m_amount = newAmountField(
        counter, paymentEditingController(), BillAmounts::mainField, cartNo,
        [this](const QString &text) { m_counter.addPayValue(m_counter.spinnerPayment(), text); }, this);
    m_amount->setObjectName(QStringLiteral("paymentAmount"));
    m_amount->hide();
    modeRow->addWidget(m_mode, 1);
    modeRow->addWidget(m_amount, 1);
    column->addLayout(modeRow);

    // Split rows grow with the shop's payment modes: they scroll, the save buttons below
    // them stay in view.
    m_splits = new QScrollArea(this);
    m_splits->setObjectName(QStringLiteral("splitRows"));
    m_splits->setWidgetResizable(true);
    m_splits->setFrameShape(QFrame::NoFrame);
    m_splits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *middle = new QWidget;
    auto *middleColumn = new QVBoxLayout(middle);
    middleColumn->setContentsMargins(0, 0, 0, 0);
    m_rest = new RestPayModeView(counter, cartNo, middle);
    middleColumn->addWidget(m_rest);
    m_credit = new CreditPendingLayout(counter, middle);
    middleColumn->addWidget(m_credit);
    middleColumn->addStretch();
    m_splits->setWidget(middle);
    middle->setAutoFillBackground(false);
    m_splits->viewport()->setAutoFillBackground(false);
    column->addWidget(m_splits, 1);

    OnDoneBottomView::Setup setup;
    setup.counter = &counter;
    setup.carts = &counter.cartStore();
    if (!printerPort)
        m_systemPrinter = std::make_unique<QtReceiptPrinter>(this);
    setup.printer = printerPort ? printerPort : m_systemPrinter.get();
    setup.cartNo = cartNo;
    setup.shownPayments = [this] { return shownPayments(); };
    setup.showPayments = [this](const std::vector<PaymentMath::PaymentField> &payments) { showPayments(payments); };
    setup.receiptSwitches = CounterReceiptSwitches::fromPreferences(Preferences::instance());
    setup.sender = updateSender;
    m_bottom = new OnDoneBottomView(std::move(setup), this);
    column->addWidget(m_bottom);
    connect(m_bottom, &OnDoneBottomView::billSaved, this, &PaymentCard::afterSave);
    connect(m_bottom, &OnDoneBottomView::connectionLost, this, &PaymentCard::closeCounter);

    connect(&counter, &StateHolder::changed, this, [this] {
        if (!m_counter.tellingBusy())
            m_changed = true;
        scheduleRedraw();
    });
    // A scan's keys typed into an amount field move the due and drop a credit choice on their
    // way; a scan is never the cashier's amount, so all of it is put back as it was. Typed into
    // the customer's mobile or name, they drop the verification: a scan is no edit of the
    // customer's either.
    ScanKeyFilter::keepsValues(this, [this] {
        return [this, verification = m_counter.verification(), stamps = BillAmounts::instance().stamps(),
                typed = typedInAmount] {
            // The amounts put back are the ones taken before, for the bills they were taken for,
            // and the scan's keys were no typing.
            BillAmounts::instance().putBack(stamps);
            typedInAmount = typed;
            if (m_counter.isVerified() != verification.isVerified
                || m_counter.userMobile() != verification.userMobile)
                m_counter.setVerification(verification);
            if (m_counter.payment() != verification.payment)
                m_counter.setPayment(verification.payment);
            // The fields put back before moved the counter as typing does: nothing of it asks
            // for a refill.
            m_changed = false;
        };
    });
    redraw();
}

PaymentCard::~PaymentCard() = default;

TextController &PaymentCard::paymentEditingController()
{
    static auto *controller = new TextController;
    return *controller;
}

TextController &PaymentCard::otherpaymentEditingController(int number)
{
    static TextController *const controllers[] = {new TextController, new TextController,
                                                  new TextController, new TextController};
    return *controllers[std::clamp(number, 1, 4) - 1];
}

TextController &PaymentCard::otherpaymentEditingController1()
{
    return otherpaymentEditingController(1);
}

TextController &PaymentCard::otherpaymentEditingController2()
{
    return otherpaymentEditingController(2);
}

TextController &PaymentCard::otherpaymentEditingController3()
{
    return otherpaymentEditingController(3);
}

TextController &PaymentCard::otherpaymentEditingController4()
{
    return otherpaymentEditingController(4);
}

namespace {
QHash<QString, TextController *> &laterModeControllers()
{
    static auto *controllers = new QHash<QString, TextController *>;
    return *controllers;
}
}

TextController &PaymentCard::laterModeController(const QString &mode)
{
    TextController *&controller = laterModeControllers()[mode];
    if (!controller)
        controller = new TextController;
    return *controller;
}

void PaymentCard::clearSharedSplitFields()
{
    for (int n = 1; n <= 4; ++n)
        otherpaymentEditingController(n).clear();
}

void PaymentCard::clearAllPaymentFields()
{
    paymentEditingController().clear();
    clearSharedSplitFields();
    for (TextController *controller : std::as_const(laterModeControllers()))
        controller->clear();
}

InputFilter PaymentCard::amountFormatter(BillingPageProvider &counter)
{
    return [&counter](const QString &oldText, const QString &newText) {
        // The field checks its text again when nothing was typed (focus changes, Enter).
        if (oldText == newText)
            return newText;
        typedInAmount = true;
        counter.clearCreditAction();
        if (const auto due = PaymentMath::dueAfterEdit(counter.dueAmount(), oldText, newText))
            counter.setDueAmount(*due);
        return newText;
    };
}

QList<InputFilter> PaymentCard::amountFilters(BillingPageProvider &counter, QWidget *context)
{
    QList<InputFilter> filters{InputFilters::lengthLimit(12), InputFilters::allow(QStringLiteral("[0-9.]"))};
    // Before the formatter, which moves the due amount of a key taken.
    if (context)
        filters << Checkout::heldBillFilter(counter, Checkout::BillChange::figures, context);
    filters << amountFormatter(counter);
    return filters;
}

EditTextWithValue *PaymentCard::newAmountField(BillingPageProvider &counter, TextController &controller,
                                               const QString &field, int cartNo,
                                               std::function<void(const QString &)> onChanged, QWidget *parent)
{
    auto taken = [field, cartNo, onChanged = std::move(onChanged)](const QString &text) {
        BillAmounts::instance().taken(field, cartNo);
        // Typing, also where the formatter saw no figure change (a grouping comma on its way):
        // the card refills no field over it.
        typedInAmount = true;
        if (onChanged)
            onChanged(text);
    };
    auto *edit = new EditTextWithValue(std::move(taken), controller.text(), QString(), 6, &controller,
                                       amountFilters(counter, parent), false, parent);
    edit->setRefusalText(PaymentMath::negativeAmountText, QStringLiteral("-"));
    return edit;
}

std::vector<BusinessBillingSellerDetails> PaymentCard::getseller()
{
    try {
        return ShopSession::restore().businessBillingSellerDetails.value_or(
            std::vector<BusinessBillingSellerDetails>{});
    } catch (const std::exception &) {
        return {};
    }
}

std::vector<PaymentMath::PaymentField> PaymentCard::shownPayments() const
{
    return PaymentMath::shownPayments(m_counter.spinnerPayment(), paymentEditingController().text(),
                                      m_rest->shownFields());
}

void PaymentCard::showPayments(const std::vector<PaymentMath::PaymentField> &payments)
{
    // The rows of the counter's mode are placed first: a field placed anew starts empty.
    redraw();
    for (size_t i = 0; i < payments.size(); ++i) {
        const auto &[mode, amount] = payments[i];
        EditTextWithValue *field = i == 0 && mode == m_counter.spinnerPayment() ? m_amount : m_rest->field(mode);
        // Through the field's text holder: shown as it is, no edit of the cashier's, and taken
        // for the bill shown.
        if (field && !field->isHidden()) {
            field->controller()->setText(amount);
            BillAmounts::instance().taken(field == m_amount ? BillAmounts::mainField : mode, m_cartNo);
        }
    }
    const CheckoutResponse *reply = m_counter.verifiedReply();
    m_putBack = PutBack{reply && reply->orderId ? *reply->orderId : QString(), m_counter.grandTotal(),
                        m_counter.spinnerPayment()};
    // A redraw still to come shows them as they are, with the due of what they book.
    typedInAmount = false;
    m_changed = false;
}

bool PaymentCard::holdsPutBackBill() const
{
    const CheckoutResponse *reply = m_counter.verifiedReply();
    return m_putBack && reply && reply->orderId && *reply->orderId == m_putBack->orderId
        && m_counter.grandTotal() == m_putBack->grandTotal && m_counter.spinnerPayment() == m_putBack->mode
        && !m_counter.paymentDone();
}

void PaymentCard::scheduleRedraw()
{
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    QMetaObject::invokeMethod(this, &PaymentCard::redraw, Qt::QueuedConnection);
}

void PaymentCard::redraw()
{
    m_redrawPending = false;
    TextController &main = paymentEditingController();
    const bool done = m_counter.paymentDone();
    if (!done && !m_amountPlaced)
        main.clear();
    m_amount->setHidden(done);
    m_amount->setAccessibleName(m_counter.spinnerPayment());
    m_amountPlaced = !done;
    // The refill reads the split amounts shown, so the rows are placed first.
    m_rest->redraw();

    // Amounts put back stay for the bill they were put back for; the cashier's typing, another
    // bill, total or mode ends them.
    if (m_putBack && (typedInAmount || !holdsPutBackBill()))
        m_putBack.reset();
    if (!typedInAmount && m_changed && !m_putBack) {
        if (m_counter.ceditAction().isEmpty()) {
            // The four shared split fields go back into the main field. The fields of the
            // fifth and later modes keep their text (RoundOff and a change of mode leave them
            // too) and a save books them, so the main field takes only what they leave of the
            // grand total: nothing is then due, on the card or for the save. Before Verify
            // there is no total to share, and the field shows it as 0.00. A refill books no
            // money back: when the kept amounts exceed the bill the field takes 0.00 and the
            // excess stays due below zero, to be corrected or booked as extras.
            clearSharedSplitFields();
            const double grand = m_counter.grandTotal();
            const auto rest = m_counter.isVerified()
                ? PaymentMath::dueAmount(grand, m_rest->shownFields(), {}, 0)
                : std::nullopt;
            const double fill = rest.value_or(grand);
            main.setText(Comman::formatDouble(fill > 0 ? fill : 0.0));
            BillAmounts::instance().taken(BillAmounts::mainField, m_cartNo);
            m_counter.setDueAmounts();
        }
        const QString mode = m_counter.spinnerPayment();
        const auto &map = m_counter.paymentValueMap();
        if (!map.contains(mode) || map.value(mode) != main.text())
            m_counter.addPayValue(mode, main.text());
    }
    typedInAmount = false;
    m_changed = false;
    // Typing moves the due step by step, and a step through a text that is no number is
    // skipped; the card shows the due of the amounts it books, as the save checks it.
    if (m_counter.isVerified() && !done) {
        if (const auto due = PaymentMath::dueAmount(m_counter.grandTotal(), shownPayments(),
                                                    m_counter.ceditAction(), m_counter.creditValue()))
            m_counter.setDueAmounts(*due);
    }

    m_due->redraw(m_counter);
    m_round->redraw();
    m_mode->redraw();
    m_credit->redraw();
}

void PaymentCard::afterSave()
{
    clearAllPaymentFields();
    openBusinessInvoice(closeCounter(), BillingPosScreen::productForCheckoutt);
}

void PaymentCard::openBusinessInvoice(Navigator *nav, const std::vector<Product> &lines, bool askedAtSave,
                                      bool overTop)
{
    if (nav && (BillingPosScreen::isBusinessBilling || askedAtSave)) {
        BillingPosScreen::isBusinessBilling = false;
        const SellerProductlist arguments{getseller(), lines};
        if (overTop)
            nav->pushNamed(QStringLiteral("/business_billing_screen"), QVariant::fromValue(arguments));
        else
            nav->pushReplacementNamed(QStringLiteral("/business_billing_screen"), QVariant::fromValue(arguments));
    }
}

Navigator *PaymentCard::closeCounter()
{
    Navigator *nav = navigatorAbove(this);
    if (!nav)
        return nullptr;
    if (QWidget *counterScreen = nav->top(); counterScreen && counterScreen->isAncestorOf(this))
        nav->pop();
    return nav;
}
