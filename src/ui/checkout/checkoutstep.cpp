#include "checkout/checkoutstep.h"

#include "backend/apiclient.h"
#include "cartstore/database.h"
#include "checkout/billsaver.h"
#include "checkout/checkoutbuilders.h"
#include "checkout/checkoutcall.h"
#include "checkout/keptbill.h"
#include "checkout/pendingbill.h"
#include "checkout/paymentmath.h"
#include "checkout/paymentcard.h"
#include "checkout/pendingbillcheck.h"
#include "checkout/qtreceiptprinter.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"
#include "localdb/checkoutengine.h"
#include "shell/commandialogs.h"

#include <QDateTime>
#include <QPointer>

QCoro::Task<CheckoutResponse> Checkout::hitServerForCheckout(QWidget *context, QString mobile,
                                                             BillingPageProvider &counter, bool anew)
{
    QPointer<QWidget> screen(context);
    QPointer<BillingPageProvider> holder(&counter);
    bool noReply = false;
    bool cartChanged = false;
    bool noGoods = false;
    std::optional<QString> unweighed;
    counter.setShowProgressPar(true);
    try {
        if (!BillingPosScreen::shopInfo)
            throw PosError(QStringLiteral("The counter has no session record"));
        const int cartNo = BillingPosScreen::cartNo;
        // A bill whose earlier save got no reply may be booked: its goods must not make a
        // new order before it is looked up.
        // A bill found saved prints its receipt when its own save was to print it.
        QtReceiptPrinter systemPrinter(context);
        auto settle = settlePendingBill(context, counter, cartNo, lostSaveReceipt(systemPrinter),
                                        anew ? PendingPress::verifyAnew : PendingPress::verify);
        const PendingCheck pending = co_await std::move(settle);
        if (pending != PendingCheck::goOn)
            throw PendingBillSettled(pending);
        if (!holder)
            throw PosError(QStringLiteral("The counter went away during the checkout"));
        const std::vector<ProductTableData> asked = counter.cartStore().getAllCartProduct(cartNo);
        // No goods, no bill: priced, it would be booked as a sale of nothing under the next
        // invoice number, and whatever the cashier meant to bill would leave unbilled.
        if (asked.empty()) {
            noGoods = true;
            throw PosError(PaymentMath::emptyCartText);
        }
        // The counter still shows a bill already sent, its goods and customer as they went: the
        // back end may book that save however late it is, and a new order of the same goods
        // would be booked beside it. Sent again under its own order, it is booked once.
        KeptBill::Counter view;
        view.rows = asked;
        if (const CheckoutResponse *shown = counter.verifiedReply(); shown && shown->orderId)
            view.verifiedOrder = *shown->orderId;
        view.mobile = counter.userMobile();
        if (const CheckoutResponse *shown = counter.verifiedReply();
            shown && KeptBill::verifyKeepsOrder(view, mobile, PendingBill::sentOrders(Preferences::instance(), cartNo),
                                                anew)) {
            CheckoutResponse reply = *shown;
            counter.setShowProgressPar(false);
            if (screen)
                Comman::showSnackBar(screen, PendingBillText::verifiedAsSent(*shown->orderId));
            co_return reply;
        }
        RegisterRequest::Info info = buildCheckoutRequest(asked, cartNo, mobile,
                                                          *BillingPosScreen::shopInfo,
                                                          QDateTime::currentDateTime());
        BillingPosScreen::productForCheckoutt = info.product.value_or(std::vector<Product>{});
        for (const Product &line : BillingPosScreen::productForCheckoutt) {
            // Its price per weight would make the bill's amounts infinite.
            if (CheckoutEngine::isMeasured(line)
                && Comman::tryParseDouble(line.weight.value_or(QString())).value_or(0) <= 0) {
                unweighed = line.productName.value_or(QString());
                throw PosError(QStringLiteral("A line sold by weight has the weight 0"));
            }
        }
        auto pricing = checkoutInDataMode(std::move(info));
        PricedCheckout priced = co_await std::move(pricing);
        if (!holder)
            throw PosError(QStringLiteral("The counter went away during the checkout"));
        // The reply prices the lines that were sent. Should the cart have changed while the
        // back end priced it, its total would pass for the new cart's and the lines added
        // meanwhile would leave the shop unpaid.
        if (BillingPosScreen::cartNo != cartNo
            || counter.cartStore().getAllCartProduct(cartNo) != asked) {
            cartChanged = true;
            throw PosError(QStringLiteral("The cart changed while it was being verified"));
        }
        // The bill's documents show each line at the rate and HSN code it was priced with.
        BillingPosScreen::productForCheckoutt = std::move(priced.lines);
        CheckoutResponse reply = std::move(priced.response);
        counter.setVerified(true);
        counter.setCheckoutResponse(reply, cartNo);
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
    if (noReply && screen) {
        Async::startGuarded(Comman::showAlertDialog({}, screen, VerifyText::noReply,
                                                    QStringLiteral("No reply from the server")));
    } else if (noGoods && screen) {
        Comman::showSnackBar(screen, PaymentMath::emptyCartText);
    } else if (cartChanged && screen) {
        Comman::showSnackBar(screen, VerifyText::cartChanged);
    } else if (unweighed && screen) {
        Comman::showSnackBar(screen, VerifyText::noWeight.arg(*unweighed));
    }
    throw PosError(QStringLiteral("Checkout Error"));
}

void Checkout::showNoReplyInTime(QWidget *context)
{
    Async::startGuarded(Comman::showAlertDialog({}, context, BillSaveText::outcomeUnknown,
                                                QStringLiteral("No reply from the server")));
}
