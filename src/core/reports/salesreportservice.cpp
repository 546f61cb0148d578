/*
 * Loads a month's sales, grouped by GST rate, HSN code or category, from the local database or the
 * back end. Both loads first build a request from the session, and whether that request carries a
 * rouge filter decides which variant of the query or call runs. The result is awaited and handed
 * on unchanged.
 */
#include "salesreportservice.h"

#include "backend/salesreportnetwork.h"
#include "backend/shopsession.h"
#include "localdb/databasehelper.h"
#include "scanning/counterlookup.h"

#include <QLocale>

namespace SalesReportService {

std::optional<QString> rougeFilter(const std::optional<QString> &roge, const QString &rougeValue)
{
    // An unset switch reads as empty text and so gives no filter. With the switch at "Y", "N" is
    // passed on as "N"; with it at "N", the same value is dropped.
    if (roge.value_or(QString()) != QStringLiteral("Y") || rougeValue == QStringLiteral("All"))
        return std::nullopt;
    return rougeValue;
}

SalesReportRequest request(const QDate &month, const QString &rougeValue)
{
    const LoginResponse session = ShopSession::restore();
    SalesReportRequest request;
    request.info.shopId = session.shopId;
    request.info.month = QLocale(QLocale::English).toString(month, QStringLiteral("yyyy-MM"));
    request.info.rouge = rougeFilter(session.roge, rougeValue);
    return request;
}

QCoro::Task<SalesReportResponseGst> loadGst(QObject *context, QDate month, QString rougeValue)
{
    SalesReportRequest sent = request(month, rougeValue);
    // Taken from the built request, so the variant chosen and the filter sent cannot disagree.
    const bool rouge = sent.info.rouge.has_value();
    if (CounterLookup::isLocalMode()) {
        Databasehelper &db = Databasehelper::instance();
        auto query = rouge ? db.getRougeSalesbyGst(sent.info) : db.getSalesbyGst(sent.info);
        co_return co_await std::move(query);
    }
    auto call = rouge ? SalesReportNetwork::getSalesReportByRougeGst(sent, context)
                      : SalesReportNetwork::getSalesReportByGst(sent, context);
    co_return co_await std::move(call);
}

// The texts and the date come by value because the coroutine's frame must own them while it is
// suspended.
QCoro::Task<SalesReportResponse> loadGrouped(QObject *context, QString groupingKey, QDate month,
                                             QString rougeValue)
{
    SalesReportRequest sent = request(month, rougeValue);
    const bool rouge = sent.info.rouge.has_value();
    // A key other than "hsnNo", even a misspelt one, falls through to the category report.
    const bool byHsn = groupingKey == u"hsnNo";
    if (CounterLookup::isLocalMode()) {
        Databasehelper &db = Databasehelper::instance();
        auto query = byHsn ? (rouge ? db.getRougeSalesbyHsn(sent.info) : db.getSalesbyHsn(sent.info))
                           : (rouge ? db.getRougeSalesbyCategory(sent.info)
                                    : db.getSalesbyCategory(sent.info));
        co_return co_await std::move(query);
    }
    auto call = byHsn ? (rouge ? SalesReportNetwork::getSalesReportByRougeHSN(sent, context)
                               : SalesReportNetwork::getSalesReportByHSN(sent, context))
                      : (rouge ? SalesReportNetwork::getSalesReportByRougeCategory(sent, context)
                               : SalesReportNetwork::getSalesReportByCategory(sent, context));
    co_return co_await std::move(call);
}
}
