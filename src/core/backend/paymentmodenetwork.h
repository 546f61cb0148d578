#pragma once

#include "records/paymentmodes.h"

#include <qcoro/qcorotask.h>

class QObject;

/// Every payment mode, flagged for the shop, and the shop's accepted set on the back end;
/// failures as ShopStaffNetwork.
class PaymentModeNetwork
{
public:
    static QCoro::Task<PaymentModeResponse> getPaymentMode(PaymentModeRequest request, QObject *context);
    /// 204 when saved.
    static QCoro::Task<int> updatePaymentMode(UpdatePaymentModeRequest request, QObject *context);
};
