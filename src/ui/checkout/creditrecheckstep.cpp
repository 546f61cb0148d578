#include "checkout/creditrecheckstep.h"

#include "backend/quietconnection.h"
#include "checkout/checkoutstep.h"
#include "common/async.h"
#include "checkout/creditrecheck.h"
#include "checkout/pendingbillcheck.h"
#include "shell/commandialogs.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"

#include <QPointer>
#include <QWidget>

namespace {
/// The old credit moved: the bill is verified anew and the cashier told the new figures.
QCoro::Task<> verifyAnew(QPointer<QWidget> screen, QPointer<BillingPageProvider> holder,
                         std::optional<double> taken)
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
    const QString told = CreditRecheckText::changedTo(wasTotal, now, taken);
    // Money to hand back is told in words that stay until the cashier has read them.
    if (CreditRecheckText::toGiveBack(now, taken) > 0)
        Async::startGuarded(Comman::showAlertDialog({}, screen, told, CreditRecheckText::changedTitle));
    else
        Comman::showSnackBar(screen, told);
}
}

QCoro::Task<bool> Checkout::creditStillAsVerified(QWidget *context, BillingPageProvider &counter, int cartNo,
                                                  std::optional<double> taken)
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
    auto anew = verifyAnew(screen, holder, taken);
    co_await std::move(anew);
    co_return false;
}

QCoro::Task<bool> Checkout::creditVerifiedAnewAfterRefusal(QWidget *context, BillingPageProvider &counter,
                                                           int cartNo, std::optional<double> taken)
{
    const CheckoutResponse *verified = counter.verifiedReply();
    // Only a bill that settles an old credit can have been refused for it.
    if (!verified || !CreditRecheck::SettlementSearch(*verified, cartNo).needed())
        co_return false;
    auto anew = verifyAnew(context, &counter, taken);
    co_await std::move(anew);
    co_return true;
}
