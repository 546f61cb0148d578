#include "checkout/checkoutstep.h"

#include "cartstore/database.h"
#include "checkout/checkoutbuilders.h"
#include "checkout/checkoutcall.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"

#include <QDateTime>
#include <QPointer>

QCoro::Task<CheckoutResponse> Checkout::hitServerForCheckout(QWidget *context, QString mobile,
                                                             BillingPageProvider &counter)
{
    Q_UNUSED(context);
    QPointer<BillingPageProvider> holder(&counter);
    counter.setShowProgressPar(true);
    try {
        if (!BillingPosScreen::shopInfo)
            throw PosError(QStringLiteral("The counter has no session record"));
        const int cartNo = BillingPosScreen::cartNo;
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
    throw PosError(QStringLiteral("Checkout Error"));
}
