#include "checkout/ondonebottomview.h"

#include "cartstore/database.h"
#include "checkout/billamounts.h"
#include "checkout/checkoutstep.h"
#include "checkout/counterbill.h"
#include "checkout/creditrecheckstep.h"
#include "checkout/keptbill.h"
#include "checkout/pendingbill.h"
#include "checkout/pendingbillcheck.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"
#include "shell/commandialogs.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <exception>

OnDoneBottomView::OnDoneBottomView(Setup setup, QWidget *parent)
    : QWidget(parent), m_setup(std::move(setup))
{
    BillSaver::UpdateSender sender = m_setup.sender
                                         ? m_setup.sender
                                         : BillSaver::dataModeSender(this, [this] { Q_EMIT connectionLost(); });
    m_saver = new BillSaver(std::move(sender), this);
    m_print = new QPushButton(tr("Save and print"), this);
    m_save = new QPushButton(tr("Save"), this);
    m_print->setObjectName(QStringLiteral("saveAndPrint"));
    m_save->setObjectName(QStringLiteral("saveWithoutPrint"));
    auto *row = new QHBoxLayout(this);
    row->addWidget(m_print);
    row->addWidget(m_save);

    connect(m_saver, &BillSaver::busyChanged, this, &OnDoneBottomView::showBusy);
    connect(m_print, &QPushButton::clicked, this, [this] {
        Async::startGuarded([](OnDoneBottomView *self) -> QCoro::Task<> {
            co_await self->hitServerForChaeckoutUpdate(1001);
        }(this));
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        Async::startGuarded([](OnDoneBottomView *self) -> QCoro::Task<> {
            std::exception_ptr failure;
            try {
                co_await self->hitServerForChaeckoutUpdate(1002);
            } catch (...) {
                failure = std::current_exception();
            }
            // Whatever the answer, the cashier scans on without reaching for the mouse.
            if (BillingPosScreen::scanFocusNode)
                BillingPosScreen::scanFocusNode->setFocus();
            if (failure)
                std::rethrow_exception(failure);
        }(this));
    });
}

void OnDoneBottomView::showBusy(bool busy)
{
    // A pressed button that is disabled would hand the focus on to the next amount field,
    // where the next scan would type its digits; the scanner's input takes it instead.
    if (busy && (m_print->hasFocus() || m_save->hasFocus()) && BillingPosScreen::scanFocusNode)
        BillingPosScreen::scanFocusNode->setFocus();
    m_print->setEnabled(!busy);
    m_save->setEnabled(!busy);
    m_print->setText(busy ? savingText : tr("Save and print"));
    m_save->setText(busy ? savingText : tr("Save"));
    // The counter's overlay refuses every scan, click and key until the save has answered:
    // a line added meanwhile would not be in the saved bill, yet the success empties the
    // cart.
    if (m_setup.counter)
        m_setup.counter->setShowProgressPar(busy);
}

QCoro::Task<BillSaver::Result> OnDoneBottomView::hitServerForChaeckoutUpdate(int code)
{
    if (m_saver->busy() || m_lookingUp)
        co_return BillSaver::Result{};
    // An amount typed before the cart was last left without goods, or on another cart, is no
    // payment of this bill, whatever road left it in its field: it is emptied and told, never
    // booked, and the cashier sees the due without it. A bill that is no bill yet (not verified,
    // no goods) is refused by the save's own checks, in their words.
    if (m_setup.shownPayments && m_setup.counter->isVerified() && m_setup.carts
        && m_setup.carts->numProductInCart(m_setup.cartNo) > 0) {
        std::vector<PaymentMath::PaymentField> shown = m_setup.shownPayments();
        const std::vector<PaymentMath::PaymentField> gone =
            BillAmounts::instance().notForThisBill(m_setup.cartNo, shown);
        if (!gone.empty()) {
            for (PaymentMath::PaymentField &field : shown) {
                if (std::find(gone.begin(), gone.end(), field) != gone.end())
                    field.second.clear();
            }
            if (m_setup.showPayments)
                m_setup.showPayments(shown);
            BillingPageProvider &counter = *m_setup.counter;
            if (const auto due = PaymentMath::dueAmount(counter.grandTotal(), shown, counter.ceditAction(),
                                                        counter.creditValue()))
                counter.setDueAmounts(*due);
            const QString words = BillAmountsText::notBooked(gone);
            Async::startGuarded(Comman::showAlertDialog({}, this, words, BillAmountsText::title));
            co_return BillSaver::Result{BillSaver::Outcome::refused, words};
        }
    }
    // A bill whose earlier save got no reply is looked up before anything is sent again.
    QPointer<OnDoneBottomView> self(this);
    m_lookingUp = true;
    // Looking the bill up is part of the save: a line scanned meanwhile would be emptied with
    // the cart when the bill is found saved, though that bill never held it.
    const std::vector<PendingBill::Entry> kept = PendingBill::entries(Preferences::instance(), m_setup.cartNo);
    const bool lookUp = !kept.empty();
    // Whether the order verified is the kept bill's, or one sent before from the cart, is the
    // kept bill's rule.
    KeptBill::Counter view;
    if (m_setup.counter->checkoutResponse() && m_setup.counter->checkoutResponse()->orderId)
        view.verifiedOrder = *m_setup.counter->checkoutResponse()->orderId;
    KeptBill::SaveRoad road =
        KeptBill::saveRoad(view, kept, PendingBill::sentOrders(Preferences::instance(), m_setup.cartNo));
    QPointer<BillingPageProvider> holder(m_setup.counter);
    // The counter's state outlives this view, which goes when the sale ends as already saved.
    const auto endBusy = [&self, &holder] {
        if (self)
            self->showBusy(false);
        else if (holder)
            holder->setShowProgressPar(false);
    };
    // What the counter shows of the bill: a bill found saved with other figures is told as booked.
    std::optional<Checkout::BillFigures> shownBill;
    if (lookUp) {
        shownBill = CounterBill::fromCounter(*m_setup.counter, m_setup.cartNo,
                                         m_setup.shownPayments ? m_setup.shownPayments()
                                                               : std::vector<PaymentMath::PaymentField>{},
                                         {})
                    .figures;
        showBusy(true);
    }
    Checkout::PendingCheck pending = Checkout::PendingCheck::stop;
    try {
        auto settle = Checkout::settlePendingBill(this, *m_setup.counter, m_setup.cartNo,
                                                  Checkout::FoundBillReceipt{printSetup(code), false},
                                                  road.press,
                                                  std::move(shownBill));
        pending = co_await std::move(settle);
    } catch (...) {
        if (self)
            m_lookingUp = false;
        if (lookUp)
            endBusy();
        throw;
    }
    if (lookUp)
        endBusy();
    if (!self)
        co_return BillSaver::Result{pending == Checkout::PendingCheck::saleEnded
                                        ? BillSaver::Outcome::alreadySaved
                                        : BillSaver::Outcome::refused,
                                    {}};
    m_lookingUp = false;
    if (pending == Checkout::PendingCheck::saleEnded)
        co_return BillSaver::Result{BillSaver::Outcome::alreadySaved, {}};
    if (pending == Checkout::PendingCheck::stop)
        co_return BillSaver::Result{};
    // A debt is collected once: an old credit another till or cart has settled since the Verify
    // is verified again before anything is sent.
    if (m_setup.counter->verifiedReply()) {
        m_lookingUp = true;
        showBusy(true);
        auto recheck = Checkout::creditStillAsVerified(this, *m_setup.counter, m_setup.cartNo, paid());
        const bool goOn = co_await std::move(recheck);
        if (!self)
            co_return BillSaver::Result{};
        m_lookingUp = false;
        showBusy(false);
        if (!goOn)
            co_return BillSaver::Result{};
    }
    BillingPageProvider &counter = *m_setup.counter;
    // The subtotal the bill is saved with is the open cart's, whatever other carts' totals
    // reached the counter since.
    counter.setTotal(m_setup.carts->getTotalInCart(m_setup.cartNo));
    std::vector<PaymentMath::PaymentField> shown =
        m_setup.shownPayments ? m_setup.shownPayments() : std::vector<PaymentMath::PaymentField>{};
    BillSaver::Bill bill = CounterBill::fromCounter(counter, m_setup.cartNo, std::move(shown),
                                                    m_setup.carts->getAllCartProduct(m_setup.cartNo));
    std::optional<BillSaver::PrintSetup> print = printSetup(code);
    const QString orderId = bill.reply && bill.reply->orderId ? *bill.reply->orderId : QString();
    // What is sent is kept until the outcome is known: a bill found saved later ends from it.
    PendingBill::Sent sent{bill.rows, bill.reply, bill.figures, BillingPosScreen::productForCheckoutt,
                           code == 1001, BillingPosScreen::isBusinessBilling, counter.userMobile(),
                           counter.isSkipNumber()};
    // The look-up put another order on the counter: the rule reads what it sends now.
    if (orderId != view.verifiedOrder.value_or(QString())) {
        view.verifiedOrder = orderId;
        road = KeptBill::saveRoad(view, PendingBill::entries(Preferences::instance(), m_setup.cartNo),
                                  PendingBill::sentOrders(Preferences::instance(), m_setup.cartNo));
    }
    // Kept before it is sent: a save cut short (the program killed while the shop file or the
    // back end books it) leaves the bill to be looked up rather than booked again. Only what
    // goes out is kept: a press the checks refuse (not verified, something due) sent nothing,
    // and its figures are no bill's.
    const int cartNo = m_setup.cartNo;
    std::function<void()> keepWhatIsSent = [cartNo, orderId, sent = std::move(sent)]() mutable {
        if (!orderId.isEmpty())
            PendingBill::remember(Preferences::instance(), cartNo, orderId, std::move(sent));
    };
    auto saving = m_saver->save(std::move(bill), print, *m_setup.carts, Preferences::instance(),
                                std::move(keepWhatIsSent));
    BillSaver::Result result = co_await std::move(saving);
    const KeptBill::AfterSend after = KeptBill::afterSend(
        road, result.outcome == BillSaver::Outcome::notSaved            ? KeptBill::SendEnd::refused
              : result.outcome == BillSaver::Outcome::outcomeUnknown    ? KeptBill::SendEnd::unknown
                                                                        : KeptBill::SendEnd::booked);
    if (!orderId.isEmpty() && after.noteEnds)
        PendingBill::notBooked(Preferences::instance(), m_setup.cartNo, orderId);
    if (after.unverify)
        counter.setVerified(false);
    // Refused: the bill stays as the cashier made it, unless its old credit is known to have moved
    // since the check above (another till collected it meanwhile). Then the counter is brought up
    // to date, and the cashier told what to give back or still collect, rather than asked to try
    // again a total that no longer stands.
    bool toldAnew = false;
    if (result.outcome == BillSaver::Outcome::notSaved && !after.toldRefused && counter.verifiedReply()) {
        const Checkout::CashierPayment cashier = paid();
        showBusy(true);
        auto anew = Checkout::creditVerifiedAnewAfterRefusal(this, counter, m_setup.cartNo, cashier);
        toldAnew = co_await std::move(anew);
        if (!self)
            co_return result;
        showBusy(false);
    }
    if (toldAnew) {
        // Told with the new figures; the refusal's own words stand in the log.
        ErrorLog::logToFile(QStringLiteral("Save refused, verified anew: ")
                            + (result.refusal.isEmpty() ? result.message : result.refusal));
    } else if (after.toldRefused) {
        // The back end's own reason is told all the same, in a word that stays until closed.
        result.message = PendingBillText::repeatRefused(orderId, result.refusal);
        Async::startGuarded(Comman::showAlertDialog({}, this, result.message, PendingBillText::repeatRefusedTitle));
    } else if (result.outcome == BillSaver::Outcome::outcomeUnknown) {
        Checkout::showNoReplyInTime(this);
    } else if (result.outcome == BillSaver::Outcome::notSaved) {
        // The bill is as it was; why it was not taken stays until read.
        Async::startGuarded(Comman::showAlertDialog({}, this, result.message, BillSaveText::refusedTitle));
    } else if (!result.message.isEmpty()) {
        Comman::showSnackBar(this, result.message);
    }
    if (result.outcome == BillSaver::Outcome::saved
        || result.outcome == BillSaver::Outcome::savedPrintFailed) {
        CounterBill::resetAfterSave(counter, m_setup.cartNo);
        Q_EMIT billSaved();
    }
    co_return result;
}

Checkout::CashierPayment OnDoneBottomView::paid() const
{
    return Checkout::cashierPayment(*m_setup.counter,
                                    m_setup.shownPayments ? m_setup.shownPayments()
                                                          : std::vector<PaymentMath::PaymentField>{},
                                    m_setup.showPayments);
}

std::optional<BillSaver::PrintSetup> OnDoneBottomView::printSetup(int code) const
{
    if (code != 1001)
        return std::nullopt;
    return BillSaver::PrintSetup{m_setup.printer, Preferences::instance().getString(PrefKey::printerSize, QString()),
                                 m_setup.receiptSwitches};
}
