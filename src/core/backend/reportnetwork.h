#pragma once

// The back end's settlement and purchase reports and the payment reminder. Each posts its
// request to its path; status 200 gives the reply (the reminder: the number 200); any other
// status fails with "Failed to create album."; a lost connection opens the close-only
// no-connection dialog over `context` and fails with "No Internet connection".

#include "records/shopreports.h"

#include <qcoro/qcorotask.h>

class QObject;

class SettlementReportNetwork
{
public:
    /// "/api/report/settle_report".
    static QCoro::Task<SettlementReportResponse> getSettlementReport(SettlementReportRequest request,
                                                                     QObject *context);
};

class PurchaseReportNetworkHelper
{
public:
    /// "/api/shop/getPurchageReport" (under /api/shop/, spelt so).
    static QCoro::Task<PurchaseReportResponse> getPurchaseReport(RequestPurchaseReport request,
                                                                 QObject *context);
};

class PurchaseReportDetailsNetwork
{
public:
    /// "/api/report/purchaseReportDetail".
    static QCoro::Task<PurchaseReportDetailsModelResponse>
    getPurchaseReportDetails(PurchaseReportDetailsModelRequest request, QObject *context);
};

class CreditorsReportNetwork
{
public:
    /// "/api/user/user_balance_notification", in both data modes; answers 200.
    static QCoro::Task<int> sendRemainderMessage(RemainderMessageRequest request, QObject *context);
};
