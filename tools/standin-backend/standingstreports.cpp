// The stand-in's monthly sales reports by GST rate, HSN code and category, worked out of its
// saved bills with the program's own month walk, so both data modes show the same figures.

#include "standinstore.h"

#include "json/codec.h"
#include "records/salesreport.h"
#include "reports/monthsales.h"

#include <QDate>

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
// Picks both the key the month walk groups by and the reply built at the end; the rouge variants
// reuse the same three values and differ only by the flag.
enum class Grouping { gst, hsn, category };

// A missing key and a value of another type both come back as an empty string, so callers need
// just one isEmpty check. A number such as 5 is not converted and counts as missing.
QString textOf(const json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Checks the request, feeds the month's bills one by one into a SalesWalk, then asks the walk for
// the reply that fits the grouping. All six routes end here.
StandinReply report(StandinStore &store, const json &request, Grouping grouping, bool rouge)
{
    const auto info = request.find("info");
    if (info == request.end() || !info->is_object())
        return StandinStore::reply(400, {{"message", "Bad request"}});
    const QString shopId = textOf(*info, "shopId");
    const QString month = textOf(*info, "month");
    // Adding "-01" makes the month a full date, so "2026-12" becomes 2026-12-01 and an empty month
    // fails to parse and gets the 400 below. The query runs from this day up to, but not
    // including, the first of the next month, here 2027-01-01, so month lengths and the turn of
    // the year need no special case.
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!first.isValid() || (rouge && textOf(*info, "rouge").isEmpty()))
        return StandinStore::reply(400, {{"message", "Bad request"}});
    // Stays unset for the plain reports, which is how the walk tells them from the rouge ones.
    std::optional<QString> flag;
    if (rouge)
        flag = textOf(*info, "rouge");

    const int kind = grouping == Grouping::gst ? MonthSales::SalesWalk::byGst
                     : grouping == Grouping::hsn ? MonthSales::SalesWalk::byHsn
                                                 : MonthSales::SalesWalk::byCategory;
    MonthSales::SalesWalk sales(kind, flag);
    // The stand-in keeps local times; its saved bills are the ones past the checkout.
    const auto rows = store.db().query(
        "SELECT request, response, state FROM orders WHERE shopId = ? AND state IN ('purchased', 'returned') "
        "AND created >= ? AND created < ? ORDER BY created DESC",
        {shopId, first.toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
         first.addMonths(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00"))});
    // One bill that can't be parsed fails the whole report with a 500, rather than giving totals
    // that silently lack it.
    try {
        for (const auto &row : rows) {
            const json sent = json::parse(row.at(QStringLiteral("request")).value_or(QString()).toStdString());
            const json answered = json::parse(row.at(QStringLiteral("response")).value_or(QString()).toStdString());
            // The bill is rebuilt from two columns: the request's info section, with the
            // response's gst_detail added under the name gstDetail. A response without a split
            // gives an empty object.
            json stored = sent.value("info", json::object());
            stored["gstDetail"] = answered.contains("gst_detail") && answered["gst_detail"].is_object()
                                      ? answered["gst_detail"]
                                      : json::object();
            sales.add(MonthSales::decode(QByteArray::fromStdString(stored.dump()),
                                         row.at(QStringLiteral("state")).value_or(QString())));
        }
    } catch (const std::exception &) {
        return StandinStore::reply(500, {{"message", "Unreadable bill"}});
    }
    if (grouping == Grouping::gst)
        return {200, Json::toText(sales.gstReply(month))};
    // Left empty for the HSN report, which doesn't use it.
    QMap<QString, QString> names;
    if (grouping == Grouping::category) {
        for (const auto &row : store.db().query("SELECT categoryId, record FROM category WHERE shopId = ?", {shopId})) {
            // This parse runs outside the try block, so it is told not to throw: a broken record
            // comes back as a discarded value, fails is_object, and its category merely gets no
            // name.
            const json record = json::parse(row.at(QStringLiteral("record")).value_or(QString()).toStdString(),
                                            nullptr, false);
            if (record.is_object() && record.contains("Name"))
                names.insert(row.at(QStringLiteral("categoryId")).value_or(QString()),
                             QString::fromStdString(record["Name"].is_string() ? record["Name"].get<std::string>()
                                                                                : record["Name"].dump()));
        }
    }
    SalesReportResponse reply = grouping == Grouping::hsn ? sales.hsnReply() : sales.categoryReply(names);
    reply.month = month;
    // The back end's rows carry their HSN code, which the record's writer leaves out.
    json body = Json::write(reply);
    if (grouping == Grouping::hsn) {
        // Rows are paired by position, so the written list must keep the order of
        // productWiseArray.
        json &list = body["order_detail"]["productWiseArray"];
        for (size_t i = 0; i < list.size(); ++i)
            list[i]["hsn"] = reply.order_detail->productWiseArray->at(i).hsn->toStdString();
    }
    return {200, QByteArray::fromStdString(body.dump())};
}
}

void registerGstReportRoutes(StandinStore &store)
{
    const struct
    {
        const char *path;
        Grouping grouping;
        bool rouge;
    } paths[] = {
        {"/api/report/sales_report_by_gst", Grouping::gst, false},
        {"/api/report/sales_report_rouge_item_by_gst", Grouping::gst, true},
        {"/api/report/sales_report_by_hsn", Grouping::hsn, false},
        {"/api/report/rouge_item_sales_report_by_hsn", Grouping::hsn, true},
        {"/api/report/sales_report_by_category", Grouping::category, false},
        {"/api/report/roge_item_sales_report_by_category", Grouping::category, true},
    };
    for (const auto &p : paths) {
        // The handler outlives this function and its local table, so it captures copies of the two
        // values, not a reference to the row.
        const Grouping grouping = p.grouping;
        const bool rouge = p.rouge;
        store.route(QString::fromLatin1(p.path), [grouping, rouge](StandinStore &s, const json &request) {
            return report(s, request, grouping, rouge);
        });
    }
}
