/*
 * Fetches the sales report grouped by GST, HSN or category, each also in a variant for rouge
 * items. All six methods take the same request and go through the template below, differing only
 * in path and reply type: the GST pair gives SalesReportResponseGst, the other four
 * SalesReportResponse.
 */
#include "backend/salesreportnetwork.h"

#include "backend/apiclient.h"

namespace {
// Must stay a plain function while it takes the request by reference: the reference is to the
// calling method's parameter, which is gone once that method has returned its task. Here the text
// is made before the return, so the task does not need the request.
template<class Reply>
QCoro::Task<Reply> call(const char *path, const SalesReportRequest &request, QObject *context)
{
    CallForm form = CallForm::reading();
    form.context = context;
    return ApiClient::postFor<Reply>(QString::fromLatin1(path), Json::toText(request), form);
}
}

QCoro::Task<SalesReportResponseGst> SalesReportNetwork::getSalesReportByGst(SalesReportRequest request,
                                                                            QObject *context)
{
    return call<SalesReportResponseGst>("/api/report/sales_report_by_gst", request, context);
}

QCoro::Task<SalesReportResponseGst> SalesReportNetwork::getSalesReportByRougeGst(
    SalesReportRequest request, QObject *context)
{
    return call<SalesReportResponseGst>("/api/report/sales_report_rouge_item_by_gst", request, context);
}

QCoro::Task<SalesReportResponse> SalesReportNetwork::getSalesReportByHSN(SalesReportRequest request,
                                                                         QObject *context)
{
    return call<SalesReportResponse>("/api/report/sales_report_by_hsn", request, context);
}

QCoro::Task<SalesReportResponse> SalesReportNetwork::getSalesReportByRougeHSN(
    SalesReportRequest request, QObject *context)
{
    // The rouge paths follow no common pattern: `rouge_item` leads here but stands in the middle
    // of the GST path, so each is written out.
    return call<SalesReportResponse>("/api/report/rouge_item_sales_report_by_hsn", request, context);
}

QCoro::Task<SalesReportResponse> SalesReportNetwork::getSalesReportByCategory(
    SalesReportRequest request, QObject *context)
{
    return call<SalesReportResponse>("/api/report/sales_report_by_category", request, context);
}

QCoro::Task<SalesReportResponse> SalesReportNetwork::getSalesReportByRougeCategory(
    SalesReportRequest request, QObject *context)
{
    return call<SalesReportResponse>("/api/report/roge_item_sales_report_by_category", request,
                                     context);
}
