// The report operations of the shop file: each one job on the worker.

#include "localdb/databasehelper.h"

#include "localdb/dbworker.h"
#include "localdb/reportqueries.h"
#include "records/session.h"
#include "records/shopreports.h"

QCoro::Task<SettlementReportResponse> Databasehelper::getSettlementReport(SettlementReportModel::Info info)
{
    // The request is captured by value, so the job holds its own copy and needs nothing of this
    // call's frame when the worker runs it.
    return m_worker->run(
        [info](SqliteConnection &db) { return ReportQueries::getSettlementReport(db, info); });
}

QCoro::Task<InvoiceReportResponse> Databasehelper::getinvoicereport(InvoiceReportRequest request)
{
    // Capture initialisers run when the lambda is made, so the session is taken and an absent
    // month turned into an empty text here in the caller, while session.get() is called inside the
    // job.
    return m_worker->run([month = request.info.month.value_or(QString()),
                          session = readSession()](SqliteConnection &db) {
        return ReportQueries::getinvoicereport(db, month, session.get());
    });
}

QCoro::Task<SalesReportProductAndEmployeeWiseResponse> Databasehelper::productwisesales(QString day)
{
    // An empty day is passed on as it stands and makes the query cover the shop's bills of all
    // days.
    return m_worker->run([day, session = readSession()](SqliteConnection &db) {
        return ReportQueries::productwisesales(db, day, session.get().shopId);
    });
}

QCoro::Task<ProductPerformanceReportResponse>
Databasehelper::getProductPerformanceReport(ProductPerformanceReportRequest request)
{
    // Only the info part of the request goes into the job; the shop comes from the session, not
    // from the caller.
    return m_worker->run([info = request.info, session = readSession()](SqliteConnection &db) {
        return ReportQueries::getProductPerformanceReport(db, info, session.get().shopId);
    });
}

QCoro::Task<PurchaseReportResponse> Databasehelper::getPurchaseReport(PurchaseReportRequest::Info info)
{
    return m_worker->run([info](SqliteConnection &db) { return ReportQueries::getPurchaseReport(db, info); });
}

QCoro::Task<PurchaseReportDetailsModelResponse>
Databasehelper::getPurchaseDetailReport(PurchaseReportDetailsModel::Info info)
{
    return m_worker->run(
        [info](SqliteConnection &db) { return ReportQueries::getPurchaseDetailReport(db, info); });
}

QCoro::Task<AllUserReportResponse> Databasehelper::getalluserdetails(QString shopId)
{
    return m_worker->run(
        [shopId](SqliteConnection &db) { return ReportQueries::getalluserdetails(db, shopId); });
}

QCoro::Task<CreditorsReportResponse> Databasehelper::getcreditorreport(QString shopId)
{
    // The shop id given here selects the entries, while the session's name is only printed on each
    // record.
    return m_worker->run([shopId, session = readSession()](SqliteConnection &db) {
        return ReportQueries::getcreditorreport(db, shopId, session.get().name);
    });
}

QCoro::Task<UserReportResponse> Databasehelper::customerNotes(QString mobile, QString shopId)
{
    return m_worker->run([mobile, shopId](SqliteConnection &db) {
        return ReportQueries::customerNotes(db, mobile, shopId);
    });
}
