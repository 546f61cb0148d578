/*
 * Applies the codec's record macro to the sales-report types, the GST reply's chain before the HSN
 * and category one, rows ahead of holders.
 */
#include "records/salesreport.h"

#include "json/codec.h"

VELNO_JSON_RECORD(SalesReportModel::Info)
VELNO_JSON_RECORD(SalesReportModel::Inclusive)
VELNO_JSON_RECORD(SalesReportModel::NotInclusive)
VELNO_JSON_RECORD(ProductWiseArrayGst)
VELNO_JSON_RECORD(OrderDetailGst)
VELNO_JSON_RECORD(SalesReportResponseGst)
VELNO_JSON_RECORD(ProductWiseArray)
VELNO_JSON_RECORD(SalesReportModel::OrderDetail)
VELNO_JSON_RECORD(SalesReportResponse)
VELNO_JSON_RECORD(SalesReportRequest)
