#include "checkout/counterbill.h"

#include "checkout/customercard.h"
#include "checkout/paymentcard.h"
#include "checkout/pendingbill.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "shell/textcontroller.h"

BillSaver::Bill CounterBill::fromCounter(const BillingPageProvider &counter, int cartNo,
                                         std::vector<PaymentMath::PaymentField> shownPayments,
                                         std::vector<ProductTableData> rows)
{
    BillSaver::Bill bill;
    bill.verified = counter.isVerified();
    bill.dueAmount = counter.dueAmount();
    bill.reply = counter.checkoutResponse();
    bill.session = counter.shopDetail();
    bill.cartNo = cartNo;
    bill.rows = std::move(rows);
    Checkout::BillFigures &f = bill.figures;
    f.subtotal = counter.total();
    f.instantDiscount = counter.instantDiscount();
    f.grandTotal = counter.grandTotal();
    f.roundOff = counter.roundOff();
    f.creditAction = counter.ceditAction();
    f.creditValue = counter.creditValue();
    f.payments = std::move(shownPayments);
    return bill;
}

void CounterBill::resetAfterSave(BillingPageProvider &counter, int cartNo)
{
    counter.resetBilling();
    counter.setUserMobile(QString());
    counter.setUserMobileInUserSession(QString(), cartNo);
    counter.setSkipNumber(false);
    counter.setSkipVisiblity(true);
    counter.setVerified(false);
    counter.setGrandTotal(0);
    counter.setRound(QStringLiteral("0"));
    counter.setPaymentValueMap({{QStringLiteral("Cash"), QStringLiteral("0")}});
    counter.setspinnerPayment(QStringLiteral("Cash"));
    counter.setPaymentDone(false);
    PendingBill::forget(Preferences::instance(), cartNo);
    clearSharedFields();
}

void CounterBill::clearSharedFields()
{
    // The fields are shared by every counter the cashier opens: a counter that stays open for
    // the next sale would otherwise show, and verify or search, the last customer and amounts,
    // and a Save would book the amount a fifth or later mode still held.
    CustomerCard::mobileEditingController().clear();
    CustomerCard::userNameEditingController().clear();
    PaymentCard::clearAllPaymentFields();
}
