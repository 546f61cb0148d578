/*
 * Fetches the settlement, purchase and purchase detail reports from one of two sources. Each
 * public function wraps both ways of asking in closures and hands them to localOrServer, which
 * calls just one and passes its reply on. Nothing is cached here, and the mode is asked anew for
 * each report.
 */
#include "reports/shopreportsource.h"

#include "backend/reportnetwork.h"
#include "localdb/databasehelper.h"
#include "scanning/counterlookup.h"

namespace {
// The one choice of all three reports: `local` reads the shop file, `remote` asks the back
// end. Both are kept in this frame until the chosen one's task is made and awaited.
template<class Reply, class Local, class Remote>
QCoro::Task<Reply> localOrServer(Local local, Remote remote)
{
    // Tested once per call, before anything is awaited, so a change of mode while a report loads
    // affects only later calls.
    if (CounterLookup::isLocalMode()) {
        auto read = local();
        co_return co_await std::move(read);
    }
    auto call = remote();
    co_return co_await std::move(call);
}
}

QCoro::Task<SettlementReportResponse> ShopReportSource::settlement(QObject *context,
                                                                   SettlementReportModel::Info info)
{
    // Reply is spelled out because it appears in no parameter of localOrServer and cannot be
    // deduced.
    return localOrServer<SettlementReportResponse>(
        [info] { return Databasehelper::instance().getSettlementReport(info); },
        [info, context] {
            SettlementReportRequest request;
            request.info = info;
            return SettlementReportNetwork::getSettlementReport(std::move(request), context);
        });
}

QCoro::Task<PurchaseReportResponse> ShopReportSource::purchase(QObject *context,
                                                               PurchaseReportRequest::Info info)
{
    // Each closure holds its own copy of info, so neither refers to this function's parameters,
    // which are gone once it returns the task.
    return localOrServer<PurchaseReportResponse>(
        [info] { return Databasehelper::instance().getPurchaseReport(info); },
        [info, context] {
            RequestPurchaseReport request;
            request.info = info;
            return PurchaseReportNetworkHelper::getPurchaseReport(std::move(request), context);
        });
}

QCoro::Task<PurchaseReportDetailsModelResponse>
ShopReportSource::purchaseDetail(QObject *context, PurchaseReportDetailsModel::Info info)
{
    // Only the remote closure captures context, as a plain pointer without ownership; a local read
    // never touches it.
    return localOrServer<PurchaseReportDetailsModelResponse>(
        [info] { return Databasehelper::instance().getPurchaseDetailReport(info); },
        [info, context] {
            PurchaseReportDetailsModelRequest request;
            request.info = info;
            return PurchaseReportDetailsNetwork::getPurchaseReportDetails(std::move(request), context);
        });
}
