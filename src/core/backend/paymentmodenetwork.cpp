/*
 * Reads the shop's payment modes and saves the accepted set, both through AdminNetworkForm. The
 * read yields a record, while the save yields only a status, since 204 carries no body.
 */
#include "backend/paymentmodenetwork.h"

#include "backend/adminnetworkform.h"

QCoro::Task<PaymentModeResponse> PaymentModeNetwork::getPaymentMode(PaymentModeRequest request, QObject *context)
{
    return AdminNetworkForm::readFor<PaymentModeResponse>(QStringLiteral("/api/shop/getAvailabePayMode"),
                                                          std::move(request), context);
}

QCoro::Task<int> PaymentModeNetwork::updatePaymentMode(UpdatePaymentModeRequest request, QObject *context)
{
    return AdminNetworkForm::postFor204(QStringLiteral("/api/shop/updatePaymentMode"), std::move(request),
                                        context);
}
