#include "reports/shopreportsource.h"

#include "backend/reportnetwork.h"
#include "localdb/databasehelper.h"
#include "scanning/counterlookup.h"

QCoro::Task<SettlementReportResponse> ShopReportSource::settlement(QObject *context,
                                                                   SettlementReportModel::Info info)
{
    if (CounterLookup::isLocalMode()) {
        auto local = Databasehelper::instance().getSettlementReport(std::move(info));
        co_return co_await std::move(local);
    }
    SettlementReportRequest request;
    request.info = std::move(info);
    auto call = SettlementReportNetwork::getSettlementReport(std::move(request), context);
    co_return co_await std::move(call);
}

QCoro::Task<PurchaseReportResponse> ShopReportSource::purchase(QObject *context,
                                                               PurchaseReportRequest::Info info)
{
    if (CounterLookup::isLocalMode()) {
        auto local = Databasehelper::instance().getPurchaseReport(std::move(info));
        co_return co_await std::move(local);
    }
    RequestPurchaseReport request;
    request.info = std::move(info);
    auto call = PurchaseReportNetworkHelper::getPurchaseReport(std::move(request), context);
    co_return co_await std::move(call);
}

QCoro::Task<PurchaseReportDetailsModelResponse>
ShopReportSource::purchaseDetail(QObject *context, PurchaseReportDetailsModel::Info info)
{
    if (CounterLookup::isLocalMode()) {
        auto local = Databasehelper::instance().getPurchaseDetailReport(std::move(info));
        co_return co_await std::move(local);
    }
    PurchaseReportDetailsModelRequest request;
    request.info = std::move(info);
    auto call = PurchaseReportDetailsNetwork::getPurchaseReportDetails(std::move(request), context);
    co_return co_await std::move(call);
}
