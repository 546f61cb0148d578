#pragma once

#include "records/salesreport.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The monthly sales report on the back end. Each call posts the request to its path; status
/// 200 gives the reply; any other status (204 included) fails with "Failed to create album."
/// without reading the body; a lost connection opens the close-only no-connection dialog over
/// `context` and fails with "No Internet connection".
class SalesReportNetwork
{
public:
    /// "/api/report/sales_report_by_gst"
    static QCoro::Task<SalesReportResponseGst> getSalesReportByGst(SalesReportRequest request,
                                                                   QObject *context);
    /// "/api/report/sales_report_rouge_item_by_gst"
    static QCoro::Task<SalesReportResponseGst> getSalesReportByRougeGst(SalesReportRequest request,
                                                                        QObject *context);
    /// "/api/report/sales_report_by_hsn"
    static QCoro::Task<SalesReportResponse> getSalesReportByHSN(SalesReportRequest request,
                                                                QObject *context);
    /// "/api/report/rouge_item_sales_report_by_hsn"
    static QCoro::Task<SalesReportResponse> getSalesReportByRougeHSN(SalesReportRequest request,
                                                                     QObject *context);
    /// "/api/report/sales_report_by_category"
    static QCoro::Task<SalesReportResponse> getSalesReportByCategory(SalesReportRequest request,
                                                                     QObject *context);
    /// "/api/report/roge_item_sales_report_by_category"
    static QCoro::Task<SalesReportResponse> getSalesReportByRougeCategory(SalesReportRequest request,
                                                                          QObject *context);
};
