#include "gstreports.h"

#include "common/comman.h"
#include "localdb/catalogueimport.h"
#include "localdb/databasehelper.h"
#include "localdb/dbworker.h"
#include "localdb/localvalues.h"
#include "records/counter.h"
#include "records/session.h"
#include "reports/monthsales.h"
#include "reports/reportperiod.h"

#include <QHash>

#include <cmath>
#include <map>

namespace GstReports {
namespace {
using MonthSales::StoredBill;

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
    if (period.from.isEmpty())
        return;
    auto read = [&](const QString &status) {
        return db.select("SELECT raw, time FROM orders WHERE shopId = ? AND status = ? "
                         "AND time >= ? AND time < ? ORDER BY time DESC",
                         {shopId, status, period.from, period.to});
    };
    const QString sold = QStringLiteral("purchased");
    const QString returned = QStringLiteral("returned");
    const DbRows sales = read(sold);
    const DbRows returns = statuses == Statuses::soldAndReturned ? read(returned) : DbRows{};
    size_t s = 0, r = 0;
    while (s < sales.size() || r < returns.size()) {
        const bool takeSale = r == returns.size()
            || (s < sales.size() && sales[s].text(u"time") >= returns[r].text(u"time"));
        const DbRow &row = takeSale ? sales[s++] : returns[r++];
        const StoredBill bill =
            MonthSales::decode(row.value(u"raw").toString().toUtf8(), takeSale ? sold : returned);
        each(bill);
    }
}

MonthSales::SalesWalk walk(SqliteConnection &db, int groupings, const QString &shopId,
                           const QString &month, const std::optional<QString> &rouge)
{
    MonthSales::SalesWalk sales(groupings, rouge);
    forEachBill(db, shopId, month, Statuses::soldAndReturned,
                [&](const StoredBill &bill) { sales.add(bill); });
    return sales;
}

// Name and unit of the shop's first product (lowest id) of each HSN code and rate asked
// for, in one read of the product table.
MonthSales::HsnProductLookup hsnProducts(SqliteConnection &db, const QString &shopId,
                                         const std::map<MonthSales::HsnKey, MonthSales::HsnGroup> &groups)
{
    QStringList codes;
    for (const auto &entry : groups) {
        if (codes.isEmpty() || codes.last() != entry.first.code)
            codes.append(entry.first.code);
    }
    auto found = std::make_shared<std::map<MonthSales::HsnKey, std::pair<QString, QString>>>();
    constexpr qsizetype chunk = 500;
    for (qsizetype start = 0; start < codes.size(); start += chunk) {
        const QStringList part = codes.mid(start, chunk);
        std::string sql = "SELECT hsn, gstPercent, productName, MeasureUnit FROM product "
                          "WHERE shopId = ? AND hsn IN (?";
        for (qsizetype i = 1; i < part.size(); ++i)
            sql += ", ?";
        sql += ") ORDER BY productCatelogId";
        QVariantList params{shopId};
        for (const QString &code : part)
            params.append(code);
        for (const DbRow &row : db.select(sql, params)) {
            const std::optional<double> rate = Comman::tryParseDouble(row.text(u"gstPercent"));
            if (!rate || *rate != std::trunc(*rate) || std::fabs(*rate) > 1e9)
                continue;
            found->emplace(MonthSales::HsnKey{row.text(u"hsn"), static_cast<int>(*rate)},
                           std::pair{row.text(u"productName"), row.text(u"MeasureUnit")});
        }
    }
    return [found](const QString &hsn, int rate) -> std::optional<std::pair<QString, QString>> {
        const auto it = found->find(MonthSales::HsnKey{hsn, rate});
        if (it == found->end())
            return std::nullopt;
        return it->second;
    };
}

QString requiredMonth(const SalesReportModel::Info &info)
{
    if (!info.month)
        throw DbError(QStringLiteral("sales report request without month"));
    return *info.month;
}

std::optional<QString> requiredRouge(const SalesReportModel::Info &info)
{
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
    const MonthSales::SalesWalk sales = walk(db, MonthSales::SalesWalk::byCategory, shopId, month, rouge);
    return sales.categoryReply(CatalogueImport::getCategoryNameByIds(db, sales.categoryIds()));
}

GSTROneReportResponse gstr1(SqliteConnection &db, const std::optional<QString> &rouge,
                            const QString &shopId, const QString &month,
                            const QString &placeOfSupply)
{
    const MonthSales::SalesWalk sales =
        walk(db, MonthSales::SalesWalk::byGst | MonthSales::SalesWalk::byHsn, shopId, month, rouge);
    GSTROneReportResponse reply;
    reply.final_b2cs_report.emplace();
    reply.final_b2cs_report->b2cs = MonthSales::b2csSection(sales.gstReply(month), placeOfSupply);
    reply.final_hsn_report.emplace();
    reply.final_hsn_report->hsn =
        MonthSales::hsnSection(sales.hsnGroups(), hsnProducts(db, shopId, sales.hsnGroups()));
    reply.final_doc_report = gstr1doc(db, month, shopId);
    return reply;
}

FinalDocReport gstr1doc(SqliteConnection &db, const QString &month, const QString &shopId)
{
    const ReportPeriod period = ReportPeriod::month(month);
    QStringList numbers;
    qsizetype count = 0;
    if (!period.from.isEmpty()) {
        const DbRows rows = db.select("SELECT invId FROM orders WHERE shopId = ? AND status = 'purchased' "
                                      "AND time >= ? AND time < ?",
                                      {shopId, period.from, period.to});
        count = static_cast<qsizetype>(rows.size());
        for (const DbRow &row : rows) {
            if (!row.value(u"invId").isNull())
                numbers.append(row.text(u"invId"));
        }
    }
    return MonthSales::docSection(numbers, count);
}

GSTRThreeBResponse gstr3b(SqliteConnection &db, const std::optional<QString> &rouge,
                          const QString &shopId, const QString &month)
{
    // Input credit at today's purchase prices and rates, one read per product.
    QHash<QString, std::optional<std::pair<double, double>>> products;
    MonthSales::PurchaseLookup purchase = [&](const QString &pid) {
        const auto known = products.constFind(pid);
        if (known != products.constEnd())
            return *known;
        std::optional<std::pair<double, double>> found;
        const std::optional<qint64> id = LocalValues::wholeNumber(pid);
        const std::optional<DbRow> row =
            id ? db.selectFirst("SELECT purchaseprice, gstPercent FROM product "
                                "WHERE productCatelogId = ? AND shopId = ?",
                                {qlonglong(*id), shopId})
               : std::nullopt;
        if (row)
            found = std::pair{LocalValues::number(row->text(u"purchaseprice"), "purchaseprice"),
                              LocalValues::number(row->text(u"gstPercent"), "gstPercent")};
        products.insert(pid, found);
        return found;
    };
    MonthSales::Gstr3bWalk gstr(rouge, purchase);
    forEachBill(db, shopId, month, Statuses::soldAndReturned,
                [&](const StoredBill &bill) { gstr.add(bill); });
    return gstr.reply();
}

GstCompositionResponse composition(SqliteConnection &db, const QString &shopId, const QString &month)
{
    MonthSales::CompositionWalk total;
    forEachBill(db, shopId, month, Statuses::soldAndReturned,
                [&](const StoredBill &bill) { total.add(bill); });
    return total.reply();
}
}

// The operations of the sales report and the GST returns screen.

QCoro::Task<SalesReportResponseGst> Databasehelper::getSalesbyGst(SalesReportModel::Info info)
{
    return m_worker->run([info, session = readSession()](SqliteConnection &db) {
        const QString month = GstReports::requiredMonth(info);
        return GstReports::salesByGst(db, session.get().shopId, month, std::nullopt);
    });
}

QCoro::Task<SalesReportResponseGst> Databasehelper::getRougeSalesbyGst(SalesReportModel::Info info)
{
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
