/*
 * Computes the monthly sales and GST reports from the bills stored in orders. forEachBill reads
 * and decodes a month's bills and feeds them one by one to an accumulator from MonthSales, which
 * forms the reply once the walk is over; gstr1doc instead works from invoice numbers and statuses
 * alone. The Databasehelper methods at the end queue these functions as jobs on the database
 * worker, so each report is one job that has the connection to itself. Nothing is kept between
 * reports.
 */
#include "gstreports.h"

#include "localdb/catalogueimport.h"
#include "localdb/databasehelper.h"
#include "localdb/dbworker.h"
#include "localdb/localvalues.h"
#include "records/counter.h"
#include "records/session.h"
#include "reports/monthsales.h"
#include "reports/reportperiod.h"

#include <QHash>

#include <algorithm>

namespace GstReports {
namespace {
using MonthSales::StoredBill;

// Which bills forEachBill reads: the purchased ones alone, or the returned ones merged in.
enum class Statuses { sold, soldAndReturned };

// Hands the shop's bills of the local month to `each`, newest first, each decoded once. The
// bounds are the month's local first instant and the next month's, as UTC text, so the range
// runs on the index (shopId, status, time). Each status is read in the index's own order and
// the two runs are merged here: sorting whole bills in SQLite's temporary store would cost
// more than the rest of the report.
template<class Each>
void forEachBill(SqliteConnection &db, const QString &shopId, const QString &month,
                 Statuses statuses, Each each)
{
    const ReportPeriod period = ReportPeriod::month(month);
    // An empty bound means the month gave no period. No bill is handed out, and the caller's
    // accumulator replies as for a month without sales.
    if (period.from.isEmpty())
        return;
    // Run once per status, so that a fixed shopId and status leave just the time to range over.
    auto read = [&](const QString &status) {
        // The stored text as its UTF-8 bytes, as decode() reads it.
        return db.select("SELECT CAST(raw AS BLOB) AS raw, time FROM orders WHERE shopId = ? AND status = ? "
                         "AND time >= ? AND time < ? ORDER BY time DESC",
                         {shopId, status, period.from, period.to});
    };
    const QString sold = QStringLiteral("purchased");
    const QString returned = QStringLiteral("returned");
    const DbRows sales = read(sold);
    const DbRows returns = statuses == Statuses::soldAndReturned ? read(returned) : DbRows{};
    size_t s = 0, r = 0;
    while (s < sales.size() || r < returns.size()) {
        // Takes the later of the two heads, and the sale when the times are equal or the returns
        // are used up. Sales at 10:00 and 08:00 with a return at 09:00 come out as 10:00, 09:00,
        // 08:00. The times are compared as text, which follows the clock because they are stored
        // in one sortable form.
        const bool takeSale = r == returns.size()
            || (s < sales.size() && sales[s].text(u"time") >= returns[r].text(u"time"));
        const DbRow &row = takeSale ? sales[s++] : returns[r++];
        // The status is not among the selected columns; it is known from the run the row came
        // from.
        each(MonthSales::decode(row.value(u"raw").toByteArray(), takeSale ? sold : returned));
    }
}

MonthSales::SalesWalk walk(SqliteConnection &db, int groupings, const QString &shopId,
                           const QString &month, const std::optional<QString> &rouge)
{
    // groupings is a set of SalesWalk flags that may be combined with |, so one pass over the
    // bills can serve several sections.
    MonthSales::SalesWalk sales(groupings, rouge);
    forEachBill(db, shopId, month, Statuses::soldAndReturned,
                [&](const StoredBill &bill) { sales.add(bill); });
    return sales;
}

QString requiredMonth(const SalesReportModel::Info &info)
{
    // Called inside the job, so the throw travels through the worker's promise and reaches the
    // caller when it awaits the report.
    if (!info.month)
        throw DbError(QStringLiteral("sales report request without month"));
    return *info.month;
}

std::optional<QString> requiredRouge(const SalesReportModel::Info &info)
{
    // Answers the optional itself, as walk expects one; the plain reports pass std::nullopt in the
    // same place.
    if (!info.rouge)
        throw DbError(QStringLiteral("rouge sales report request without rouge"));
    return info.rouge;
}
}

SalesReportResponseGst salesByGst(SqliteConnection &db, const QString &shopId, const QString &month,
                                  const std::optional<QString> &rouge)
{
    return walk(db, MonthSales::SalesWalk::byGst, shopId, month, rouge).gstReply(month);
}

SalesReportResponse salesByHsn(SqliteConnection &db, const QString &shopId, const QString &month,
                               const std::optional<QString> &rouge)
{
    return walk(db, MonthSales::SalesWalk::byHsn, shopId, month, rouge).hsnReply();
}

SalesReportResponse salesByCategory(SqliteConnection &db, const QString &shopId,
                                    const QString &month, const std::optional<QString> &rouge)
{
    // The names are fetched after the walk, because the category ids that occur in the month are
    // not known before it.
    const MonthSales::SalesWalk sales = walk(db, MonthSales::SalesWalk::byCategory, shopId, month, rouge);
    return sales.categoryReply(CatalogueImport::getCategoryNameByIds(db, sales.categoryIds()));
}

GSTROneReportResponse gstr1(SqliteConnection &db, const std::optional<QString> &rouge,
                            const QString &shopId, const QString &month,
                            const QString &placeOfSupply)
{
    // Both groupings are filled in one walk, so the bills are read and decoded once for the b2cs
    // and the HSN section.
    const MonthSales::SalesWalk sales =
        walk(db, MonthSales::SalesWalk::byGst | MonthSales::SalesWalk::byHsn, shopId, month, rouge);
    GSTROneReportResponse reply;
    // The section has to be created before its field can be assigned through the optional.
    reply.final_b2cs_report.emplace();
    reply.final_b2cs_report->b2cs = MonthSales::b2csSection(sales.gstReply(month), placeOfSupply);
    reply.final_hsn_report.emplace();
    reply.final_hsn_report->hsn = MonthSales::hsnSection(sales.hsnGroups());
    // Counts documents of the whole shop: rouge narrows the two sections above but is not passed
    // on here.
    reply.final_doc_report = gstr1doc(db, month, shopId);
    return reply;
}

FinalDocReport gstr1doc(SqliteConnection &db, const QString &month, const QString &shopId)
{
    const ReportPeriod period = ReportPeriod::month(month);
    QStringList numbers;
    QStringList returnNumbers;
    qsizetype count = 0;
    if (!period.from.isEmpty()) {
        // Reads no bill text, since the document section needs just numbers and statuses. The rows
        // come in no promised order.
        const DbRows rows = db.select("SELECT invId, status FROM orders WHERE shopId = ? "
                                      "AND status IN ('purchased', 'returned') AND time >= ? AND time < ?",
                                      {shopId, period.from, period.to});
        for (const DbRow &row : rows) {
            const bool sale = row.text(u"status") == u"purchased";
            // Every sale is counted, even one without an invoice number, while returns are not.
            // Three sales, one of them unnumbered, and one numbered return give count 3, two
            // numbers and one return number.
            count += sale;
            if (!row.value(u"invId").isNull())
                (sale ? numbers : returnNumbers).append(row.text(u"invId"));
        }
    }
    return MonthSales::docSection(numbers, count, returnNumbers);
}

GSTRThreeBResponse gstr3b(SqliteConnection &db, const std::optional<QString> &rouge,
                          const QString &shopId, const QString &month)
{
    // The bills are kept because they are gone through twice: first to collect the product ids,
    // then to compute the return once the prices are at hand.
    std::vector<StoredBill> bills;
    forEachBill(db, shopId, month, Statuses::soldAndReturned,
                [&](StoredBill bill) { bills.push_back(std::move(bill)); });

    // Input credit at today's purchase prices: the products of the month's lines
    // are read in a few reads by id, then looked up as the lines come.
    std::vector<qint64> ids;
    for (const StoredBill &bill : bills) {
        for (const Product &line : *bill.request.product) {
            // A line without a product id, or with one that is not a whole number, asks for no
            // price and is passed over.
            if (const std::optional<qint64> id = line.pid ? LocalValues::wholeNumber(*line.pid) : std::nullopt)
                ids.push_back(*id);
        }
    }
    // Sorting first is what lets std::unique remove all duplicates, as it drops only neighbouring
    // ones.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QHash<qint64, DbRow> stored;
    // SQLite limits the placeholders of one statement, so the ids go in groups: 1200 ids make
    // reads of 500, 500 and 200, each with one more placeholder for the shop.
    constexpr size_t chunk = 500;
    for (size_t start = 0; start < ids.size(); start += chunk) {
        const size_t count = std::min(chunk, ids.size() - start);
        std::string sql = "SELECT productCatelogId, purchaseprice FROM product "
                          "WHERE shopId = ? AND productCatelogId IN (?";
        // Starts at 1 because the text above already holds the first placeholder; count is at
        // least 1 whenever the outer loop runs.
        for (size_t i = 1; i < count; ++i)
            sql += ", ?";
        sql += ")";
        // The shop is bound first, matching its place ahead of the IN list.
        QVariantList params{shopId};
        for (size_t i = start; i < start + count; ++i)
            params.append(qlonglong(ids[i]));
        for (DbRow &row : db.select(sql, params))
            stored.insert(row.value(u"productCatelogId").toLongLong(), std::move(row));
    }
    // Remembers the answer per product id text, so a price is parsed once however many lines sell
    // the product. Misses are remembered too, as an empty optional.
    QHash<QString, std::optional<double>> products;
    MonthSales::PurchaseLookup purchase = [&](const QString &pid) {
        const auto known = products.constFind(pid);
        if (known != products.constEnd())
            return *known;
        std::optional<double> found;
        // An id that is not a whole number, or one not found among this shop's products, leaves
        // found empty instead of giving a price of 0.
        const std::optional<qint64> id = LocalValues::wholeNumber(pid);
        const auto row = id ? stored.constFind(*id) : stored.constEnd();
        if (row != stored.constEnd())
            found = LocalValues::number(row->text(u"purchaseprice"), "purchaseprice");
        products.insert(pid, found);
        return found;
    };
    // purchase refers to the local stored and products, so the walk has to be finished, reply
    // included, before this function returns.
    MonthSales::Gstr3bWalk gstr(rouge, purchase);
    for (const StoredBill &bill : bills)
        gstr.add(bill);
    return gstr.reply();
}

GstCompositionResponse composition(SqliteConnection &db, const QString &shopId, const QString &month)
{
    // Takes no rouge, so the total covers every bill of the month, sold or returned.
    MonthSales::CompositionWalk total;
    forEachBill(db, shopId, month, Statuses::soldAndReturned,
                [&](const StoredBill &bill) { total.add(bill); });
    return total.reply();
}
}

// The operations of the sales report and the GST returns screen.

QCoro::Task<SalesReportResponseGst> Databasehelper::getSalesbyGst(SalesReportModel::Info info)
{
    // The job runs after this method has returned, so it holds its own copy of info. readSession()
    // is called here, as the job is made, and its result is opened with get() on the worker, after
    // the month has been checked.
    return m_worker->run([info, session = readSession()](SqliteConnection &db) {
        const QString month = GstReports::requiredMonth(info);
        return GstReports::salesByGst(db, session.get().shopId, month, std::nullopt);
    });
}

QCoro::Task<SalesReportResponseGst> Databasehelper::getRougeSalesbyGst(SalesReportModel::Info info)
{
    // Differs from getSalesbyGst in demanding a rouge: a request without one fails instead of
    // falling back to the plain report.
    return m_worker->run([info, session = readSession()](SqliteConnection &db) {
        const QString month = GstReports::requiredMonth(info);
        return GstReports::salesByGst(db, session.get().shopId, month, GstReports::requiredRouge(info));
    });
}

QCoro::Task<SalesReportResponse> Databasehelper::getSalesbyHsn(SalesReportModel::Info info)
{
    return m_worker->run([info, session = readSession()](SqliteConnection &db) {
        const QString month = GstReports::requiredMonth(info);
        return GstReports::salesByHsn(db, session.get().shopId, month, std::nullopt);
    });
}

QCoro::Task<SalesReportResponse> Databasehelper::getRougeSalesbyHsn(SalesReportModel::Info info)
{
    return m_worker->run([info, session = readSession()](SqliteConnection &db) {
        const QString month = GstReports::requiredMonth(info);
        return GstReports::salesByHsn(db, session.get().shopId, month, GstReports::requiredRouge(info));
    });
}

QCoro::Task<SalesReportResponse> Databasehelper::getSalesbyCategory(SalesReportModel::Info info)
{
    // The category names are read in the same job as the bills, so no other job of this worker can
    // change them in between.
    return m_worker->run([info, session = readSession()](SqliteConnection &db) {
        const QString month = GstReports::requiredMonth(info);
        return GstReports::salesByCategory(db, session.get().shopId, month, std::nullopt);
    });
}

QCoro::Task<SalesReportResponse> Databasehelper::getRougeSalesbyCategory(SalesReportModel::Info info)
{
    return m_worker->run([info, session = readSession()](SqliteConnection &db) {
        const QString month = GstReports::requiredMonth(info);
        return GstReports::salesByCategory(db, session.get().shopId, month,
                                           GstReports::requiredRouge(info));
    });
}

QCoro::Task<GSTROneReportResponse> Databasehelper::getgstr1Report(std::optional<QString> rouge,
                                                                 QString shopId, QString month,
                                                                 QString placeOfSupply)
{
    // The shop comes from the caller here, not from the session, and rouge may be unset. All four
    // values are copied into the job, which outlives this call.
    return m_worker->run([rouge, shopId, month, placeOfSupply](SqliteConnection &db) {
        return GstReports::gstr1(db, rouge, shopId, month, placeOfSupply);
    });
}

QCoro::Task<FinalDocReport> Databasehelper::getgstr1doc(QString month, QString shopId)
{
    return m_worker->run(
        [month, shopId](SqliteConnection &db) { return GstReports::gstr1doc(db, month, shopId); });
}

QCoro::Task<GSTRThreeBResponse> Databasehelper::getgstr3bReport(std::optional<QString> rouge,
                                                               QString shopId, QString month)
{
    // One job covers both the bills and the purchase prices, so no other job of this worker runs
    // between the two reads.
    return m_worker->run([rouge, shopId, month](SqliteConnection &db) {
        return GstReports::gstr3b(db, rouge, shopId, month);
    });
}

QCoro::Task<GstCompositionResponse> Databasehelper::getgstCompositionReport(QString shopId,
                                                                           QString month)
{
    return m_worker->run(
        [shopId, month](SqliteConnection &db) { return GstReports::composition(db, shopId, month); });
}
