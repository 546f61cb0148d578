#include "checkout/checkoutstep.h"

#include "backend/apiclient.h"
#include "cartstore/database.h"
#include "checkout/billsaver.h"
#include "checkout/checkoutbuilders.h"
#include "checkout/checkoutcall.h"
#include "checkout/pendingbillcheck.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"
#include "shell/commandialogs.h"

#include <QDateTime>
#include <QPointer>

QCoro::Task<CheckoutResponse> Checkout::hitServerForCheckout(QWidget *context, QString mobile,
                                                             BillingPageProvider &counter)
{
    QPointer<QWidget> screen(context);
    QPointer<BillingPageProvider> holder(&counter);
    bool noReply = false;
    counter.setShowProgressPar(true);
    try {
        if (!BillingPosScreen::shopInfo)
            throw PosError(QStringLiteral("The counter has no session record"));
        const int cartNo = BillingPosScreen::cartNo;
        // A bill whose earlier save got no reply may be booked: its goods must not make a
        // new order before it is looked up.
        auto settle = settlePendingBill(context, counter, cartNo);
        if (const PendingCheck pending = co_await std::move(settle); pending != PendingCheck::goOn)
            throw PendingBillSettled(pending);
        if (!holder)
            throw PosError(QStringLiteral("The counter went away during the checkout"));
        RegisterRequest::Info info =
            buildCheckoutRequest(counter.cartStore().getAllCartProduct(cartNo), cartNo, mobile,
                                 *BillingPosScreen::shopInfo, QDateTime::currentDateTime());
        BillingPosScreen::productForCheckoutt = info.product.value_or(std::vector<Product>{});
        auto pricing = checkoutInDataMode(std::move(info));
        CheckoutResponse reply = co_await std::move(pricing);
        if (!holder)
            throw PosError(QStringLiteral("The counter went away during the checkout"));
        counter.setVerified(true);
        counter.setCheckoutResponse(reply);
        counter.setGarndTotalV2();
        counter.setShowProgressPar(false);
        co_return reply;
    } catch (const PendingBillSettled &) {
        if (holder)
            holder->setShowProgressPar(false);
        throw;
    } catch (const OutcomeUnknown &) {
        noReply = true;
        ErrorLog::logToFile(QStringLiteral("Checkout failed: ") + exceptionText(std::current_exception()));
    } catch (...) {
        ErrorLog::logToFile(QStringLiteral("Checkout failed: ") + exceptionText(std::current_exception()));
    }
    if (holder) {
        // A failed step leaves the bill to be verified afresh, also when an earlier step had
        // verified it: the reply held no longer answers what was last asked.
        if (holder->isVerified())
            holder->setVerified(false);
        holder->setShowProgressPar(false);
    }
    if (noReply && screen)
        showNoReplyInTime(screen);
    throw PosError(QStringLiteral("Checkout Error"));
}

void Checkout::showNoReplyInTime(QWidget *context)
{
    Async::startGuarded(Comman::showAlertDialog({}, context, BillSaveText::outcomeUnknown,
                                                QStringLiteral("No reply from the server")));
}
