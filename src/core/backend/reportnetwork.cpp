/*
 * Posts the three report requests and the payment reminder to their back-end paths. The report
 * methods are plain functions, not coroutines: each turns its request into JSON text, takes its
 * form from closeOnly and hands back the task that ApiClient::postFor made. The reminder is a
 * coroutine that builds its own form, waits for the answer and returns a status number instead of
 * a parsed record.
 */
#include "backend/reportnetwork.h"

#include "backend/apiclient.h"

namespace {
// Fills `context` into the reading form and leaves `reaction` as CallForm::reading() set it, so a
// change to that form reaches all three report calls.
CallForm closeOnly(QObject *context)
{
    CallForm form = CallForm::reading();
    form.context = context;
    return form;
}
}

QCoro::Task<SettlementReportResponse>
SettlementReportNetwork::getSettlementReport(SettlementReportRequest request, QObject *context)
{
    return ApiClient::postFor<SettlementReportResponse>(QStringLiteral("/api/report/settle_report"),
                                                        Json::toText(request), closeOnly(context));
}

QCoro::Task<PurchaseReportResponse>
PurchaseReportNetworkHelper::getPurchaseReport(RequestPurchaseReport request, QObject *context)
{
    return ApiClient::postFor<PurchaseReportResponse>(QStringLiteral("/api/shop/getPurchageReport"),
                                                      Json::toText(request), closeOnly(context));
}

QCoro::Task<PurchaseReportDetailsModelResponse>
PurchaseReportDetailsNetwork::getPurchaseReportDetails(PurchaseReportDetailsModelRequest request,
                                                       QObject *context)
{
    return ApiClient::postFor<PurchaseReportDetailsModelResponse>(
        QStringLiteral("/api/report/purchaseReportDetail"), Json::toText(request), closeOnly(context));
}

QCoro::Task<int> CreditorsReportNetwork::sendRemainderMessage(RemainderMessageRequest request,
                                                              QObject *context)
{
    // The reminder sends the customer a message: it waits as every call that changes something.
    CallForm form;
    form.context = context;
    // The caller gets reply.result, the status number, and no record parsed from the body.
    form.variant = Variant::statusOnSuccess;
    QString path = QStringLiteral("/api/user/user_balance_notification");
    QByteArray body = Json::toText(request);
    auto call = ApiClient::post(std::move(path), std::move(body), std::move(form));
    const ApiReply reply = co_await std::move(call);
    co_return reply.result;
}
