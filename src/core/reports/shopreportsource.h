#pragma once

// The settlement and purchase reports in the data mode of the session: the local shop file
// when the preference "Y" holds "Y", otherwise the back end (whose lost connection opens the
// no-connection dialog over `context`). Both answer the same records; failures reach the
// caller.

#include "records/shopreports.h"

#include <qcoro/qcorotask.h>

class QObject;

namespace ShopReportSource {
QCoro::Task<SettlementReportResponse> settlement(QObject *context, SettlementReportModel::Info info);
QCoro::Task<PurchaseReportResponse> purchase(QObject *context, PurchaseReportRequest::Info info);
QCoro::Task<PurchaseReportDetailsModelResponse> purchaseDetail(QObject *context,
                                                               PurchaseReportDetailsModel::Info info);
}
