#include "checkout/creditrecheckstep.h"

#include "backend/quietconnection.h"
#include "checkout/checkoutstep.h"
#include "common/async.h"
#include "checkout/creditrecheck.h"
#include "checkout/pendingbillcheck.h"
#include "shell/commandialogs.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/money.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"

#include <QPointer>
#include <QWidget>

namespace {
/// The old credit moved: the bill is verified anew, the cashier's amounts kept, and the cashier
/// told the new figures.
QCoro::Task<> verifyAnew(QPointer<QWidget> screen, QPointer<BillingPageProvider> holder, Checkout::CashierPayment paid)
{
    const double wasTotal = holder->grandTotal();
    // The credit choice was worked out on the old figures.
    holder->resetCreditAction();
    const QString mobile = holder->isSkipNumber() ? RegisterRequest::skippedMobile : holder->userMobile();
    bool verifiedAgain = false;
    try {
        // Priced afresh: the order verified before answers with the credit it offered then,
        // however often it is verified, and its Save would be refused for ever. A bill of that
        // order whose save got no answer is looked up first, and may end the sale.
        auto step = Checkout::hitServerForCheckout(screen.data(), mobile, *holder, true);
        co_await std::move(step);
        verifiedAgain = true;
    } catch (const Checkout::PendingBillSettled &) {
        // The cashier was told of the earlier bill: found saved, kept, or put back.
        co_return;
    } catch (...) {
        // The step has logged its failure and left the counter unverified.
    }
    if (!screen || !holder)
        co_return;
    if (!verifiedAgain) {
        Comman::showSnackBar(screen, CreditRecheckText::notVerified);
        co_return;
    }
    const double now = holder->grandTotal();
    const CreditRecheck::PaymentAnew kept =
        CreditRecheck::paymentAnew(now, paid.typed, paid.creditAction, paid.creditValue);
    // The Verify refills the card with the new total: the fields show what was taken instead,
    // as typed where a text does not read as an amount.
    if (paid.show) {
        paid.show(kept.payments);
        // The counter books what the fields show, and the due is what they leave of the new total
        // (of the amounts that read, while one does not).
        BillingPageProvider::Payment payment = holder->payment();
        payment.values.clear();
        double readable = 0;
        for (const auto &[mode, amount] : kept.payments) {
            if (!payment.values.contains(mode))
                payment.values.insert(mode, amount);
            readable += PaymentMath::amountValue(amount).value_or(0);
        }
        payment.due = round2(now - readable);
        payment.creditAction.clear();
        payment.creditValue = 0;
        holder->setPayment(payment);
    }
    const QString told = CreditRecheckText::changedTo(wasTotal, kept, now);
    // Money to hand back or still to collect, a dropped choice or a field to correct is told in
    // words that stay until read.
    if (CreditRecheckText::toldToStay(kept))
        Async::startGuarded(Comman::showAlertDialog({}, screen, told, CreditRecheckText::changedTitle));
    else
        Comman::showSnackBar(screen, told);
}
}

Checkout::CashierPayment Checkout::cashierPayment(const BillingPageProvider &counter,
                                                  std::vector<PaymentMath::PaymentField> typed,
                                                  std::function<void(const std::vector<PaymentMath::PaymentField> &)> show)
{
    return CashierPayment{std::move(typed), counter.ceditAction(), counter.creditValue(), std::move(show)};
}

QCoro::Task<bool> Checkout::creditStillAsVerified(QWidget *context, BillingPageProvider &counter, int cartNo,
                                                  CashierPayment paid)
{
    const CheckoutResponse *verified = counter.verifiedReply();
    if (!verified || !BillingPosScreen::shopInfo)
        co_return true; // the save's own checks refuse it
    QPointer<QWidget> screen(context);
    QPointer<BillingPageProvider> holder(&counter);
    const QString shopId = BillingPosScreen::shopInfo->shopId;
    CreditRecheck::Standing standing = CreditRecheck::Standing::asVerified;
    counter.setShowProgressPar(true);
    try {
        // The snack bar tells a failed read; no no-connection dialog besides it.
        const QuietConnection quiet(context);
        auto reading = CreditRecheck::standing(context, *verified, shopId, cartNo);
        standing = co_await std::move(reading);
    } catch (...) {
        ErrorLog::logToFile(QStringLiteral("Old credit check failed: ") + exceptionText(std::current_exception()));
        if (holder)
            holder->setShowProgressPar(false);
        if (screen)
            Comman::showSnackBar(screen, CreditRecheckText::unreadable);
        co_return false;
    }
    if (!holder)
        co_return false;
    holder->setShowProgressPar(false);
    if (standing == CreditRecheck::Standing::asVerified)
        co_return true;
    auto anew = verifyAnew(screen, holder, std::move(paid));
    co_await std::move(anew);
    co_return false;
}

QCoro::Task<bool> Checkout::creditVerifiedAnewAfterRefusal(QWidget *context, BillingPageProvider &counter,
                                                           int cartNo, CashierPayment paid)
{
    const CheckoutResponse *verified = counter.verifiedReply();
    if (!verified || !BillingPosScreen::shopInfo)
        co_return false;
    QPointer<QWidget> screen(context);
    QPointer<BillingPageProvider> holder(&counter);
    CreditRecheck::AfterRefusal after = CreditRecheck::AfterRefusal::keep;
    {
        // A failed read keeps the bill: no no-connection dialog over the refusal's own words.
        const QuietConnection quiet(context);
        auto deciding = CreditRecheck::afterRefusal(context, *verified, BillingPosScreen::shopInfo->shopId, cartNo);
        after = co_await std::move(deciding);
    }
    if (!screen || !holder || after == CreditRecheck::AfterRefusal::keep)
        co_return false;
    auto anew = verifyAnew(screen, holder, std::move(paid));
    co_await std::move(anew);
    co_return true;
}
