#include "reportqueries.h"

#include "checkout/paymentmath.h"
#include "common/comman.h"
#include "json/codec.h"
#include "localdb/catalogueimport.h"
#include "localdb/checkoutengine.h"
#include "localdb/localvalues.h"
#include "records/checkout.h"
#include "records/session.h"
#include "records/shopreports.h"
#include "reports/reportperiod.h"

#include <QDate>
#include <QDateTime>

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <map>
#include <utility>
#include <vector>

using nlohmann::ordered_json;

namespace {

const QString dayFormat = QStringLiteral("yyyy-MM-dd");

QDate dayOf(const std::optional<QString> &text)
{
    return text ? QDate::fromString(text->trimmed(), dayFormat) : QDate();
}

// -0 shows as "-0.0"; sums and negations of zero are written as 0.
double clean(double value)
{
    return value == 0 ? 0.0 : value;
}

// A stored figure of the update map: absent or null is 0, a number or a number text its value.
double figure(const Json::Value &value, const char *what)
{
    if (value.isNull())
        return 0;
    const ordered_json &json = value.json();
    if (json.is_number())
        return json.get<double>();
    if (json.is_string()) {
        if (const auto v = Comman::tryParseDouble(value.toText()))
            return *v;
    }
    throw DbError(QStringLiteral("the stored %1 is not a number").arg(QLatin1String(what)));
}

QString storedText(const Json::Value &value, const QString &absent)
{
    return value.isNull() ? absent : value.toText();
}

std::optional<QString> storedTextOrNone(const Json::Value &value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toText());
}

// A pay-mode amount as the card saves it: "" or "-" (an untouched split field) is 0.
double payAmount(const ordered_json &value)
{
    if (value.is_null())
        return 0;
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        if (const auto v = PaymentMath::amountValue(QString::fromStdString(value.get<std::string>())))
            return *v;
    }
    throw DbError(QStringLiteral("a stored payment amount is not a number"));
}

double readNumber(const QString &text, const char *what)
{
    if (const auto v = Comman::tryParseDouble(text))
        return *v;
    throw DbError(QStringLiteral("the %1 \"%2\" is not a number").arg(QLatin1String(what), text));
}

struct StoredOrder
{
    RegisterRequest::Info request;
    ordered_json raw;
};

StoredOrder decodeRaw(const DbRow &row)
{
    StoredOrder order;
    order.raw = Json::detail::parseObject(row.text(u"raw").toUtf8());
    order.request = Json::read<RegisterRequest::Info>(order.raw);
    return order;
}

// A stored text as its UTF-8 bytes, read as a blob (no round trip through UTF-16); NULL as the
// text "null", as DbRow::text gives it.
QByteArray storedBytes(const DbRow &row, QStringView column)
{
    const QVariant value = row.value(column);
    return value.isNull() ? QByteArrayLiteral("null") : value.toByteArray();
}

CheckoutUpdateModel::Info decodeUpdate(const DbRow &row)
{
    return Json::fromText<CheckoutUpdateModel::Info>(row.text(u"update_raw").toUtf8());
}

// The tax a bill added on top of its prices; a bill stored without a GST split has none.
double exclusiveGst(const ordered_json &raw)
{
    const auto it = raw.find("gstDetail");
    if (it == raw.end() || !it->is_object())
        return 0;
    const auto split = Json::read<CheckoutWithregisterModel::GstDetail>(*it);
    return split.notInclusive ? split.notInclusive->NotInclusiveGst : 0;
}

bool isReturnLine(const Product &line)
{
    return line.isReturn == u"Y";
}

// The local date and time of a stored UTC order time.
std::pair<QString, QString> localDateAndTime(const QString &stored)
{
    const QDateTime local = ReportPeriod::localFromStored(stored);
    if (!local.isValid()) {
        const qsizetype blank = stored.indexOf(u' ');
        return blank < 0 ? std::pair{stored.trimmed(), QString()}
                         : std::pair{stored.left(blank).trimmed(), stored.mid(blank + 1).trimmed()};
    }
    return {local.toString(dayFormat), local.toString(QStringLiteral("HH:mm:ss"))};
}

// Orders of the shop in [from, to), newest first; the bounds are UTC texts of ReportPeriod.
DbRows ordersBetween(SqliteConnection &db, const QString &shopId, const char *statuses,
                     const ReportPeriod &period, const char *columns)
{
    const std::string sql = std::string("SELECT ") + columns
                            + " FROM orders WHERE shopId = ? AND status IN (" + statuses
                            + ") AND time >= ? AND time < ? ORDER BY time DESC";
    return db.select(sql, {shopId, period.from, period.to});
}

// ---- settlement ----

// What the settlement reads of a stored line: the figures of its amounts, by the words of the
// full line record, and nothing else (a year's bills are read, so every field counts).
struct PricedLine
{
    std::optional<QString> MeasureUnit;
    std::optional<QString> isMeasurable;
    std::optional<QString> price;
    std::optional<double> quantity;
    std::optional<QString> selling_price;
    std::optional<QString> isReturn;
    std::optional<QString> weight;
    double purchase_price = 0;

    bool operator==(const PricedLine &) const = default;
    static constexpr auto fields()
    {
        using R = PricedLine;
        return std::tuple{Json::text("MeasureUnit", &R::MeasureUnit),
                          Json::text("isMeasurable", &R::isMeasurable), Json::text("price", &R::price),
                          Json::number("quantity", &R::quantity),
                          Json::text("selling_price", &R::selling_price),
                          Json::text("isReturn", &R::isReturn), Json::text("weight", &R::weight),
                          Json::numberOrZero("purchase_price", &R::purchase_price)};
    }
    Product line() const
    {
        Product p;
        p.MeasureUnit = MeasureUnit;
        p.isMeasurable = isMeasurable;
        p.price = price;
        p.quantity = quantity;
        p.selling_price = selling_price;
        p.isReturn = isReturn;
        p.weight = weight;
        p.purchase_price = purchase_price;
        return p;
    }
};

struct PricedBill
{
    std::optional<std::vector<PricedLine>> product;

    bool operator==(const PricedBill &) const = default;
    static constexpr auto fields() { return std::tuple{Json::list("product", &PricedBill::product)}; }
};

// One pass over a stored bill's JSON text that picks out the few values the settlement sums,
// without building the document: a year of bills is read. Anything it does not expect (an
// escaped text among the picked values, a value of another type, a malformed text) makes it
// give up, and that bill is read whole by the record readers, which decide as always.
struct GiveUp
{};

class QuickScan
{
public:
    explicit QuickScan(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    struct Value
    {
        enum Kind { absent, null, text, number, other } kind = absent;
        std::string_view span;
    };

    char peek()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
        if (m_p >= m_end)
            throw GiveUp{};
        return *m_p;
    }
    const char *position() const { return m_p; }

    // Calls visit(key) for each member of the object at the cursor; visit consumes the value.
    template<class F>
    void members(F &&visit)
    {
        expect('{');
        if (peek() == '}') {
            ++m_p;
            return;
        }
        for (;;) {
            const std::string_view key = string(true);
            expect(':');
            visit(key);
            const char c = peek();
            ++m_p;
            if (c == '}')
                return;
            if (c != ',')
                throw GiveUp{};
        }
    }
    template<class F>
    void elements(F &&visit)
    {
        expect('[');
        if (peek() == ']') {
            ++m_p;
            return;
        }
        for (;;) {
            visit();
            const char c = peek();
            ++m_p;
            if (c == ']')
                return;
            if (c != ',')
                throw GiveUp{};
        }
    }
    Value scalar()
    {
        const char c = peek();
        Value v;
        if (c == '"') {
            v.kind = Value::text;
            v.span = string(false);
        } else if (c == 'n') {
            if (m_end - m_p < 4 || std::memcmp(m_p, "null", 4) != 0)
                throw GiveUp{};
            m_p += 4;
            v.kind = Value::null;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const char *start = m_p;
            while (m_p < m_end && (std::isdigit(static_cast<unsigned char>(*m_p)) || *m_p == '-'
                                   || *m_p == '+' || *m_p == '.' || *m_p == 'e' || *m_p == 'E'))
                ++m_p;
            v.kind = Value::number;
            v.span = std::string_view(start, static_cast<std::size_t>(m_p - start));
        } else {
            skip();
            v.kind = Value::other;
        }
        return v;
    }
    void skip()
    {
        const char c = peek();
        if (c == '"') {
            string(true);
            return;
        }
        if (c == '{' || c == '[') {
            int depth = 0;
            while (m_p < m_end) {
                const char d = *m_p;
                if (d == '"') {
                    string(true);
                    continue;
                }
                if (d == '{' || d == '[') {
                    ++depth;
                } else if (d == '}' || d == ']') {
                    if (--depth == 0) {
                        ++m_p;
                        return;
                    }
                }
                ++m_p;
            }
            throw GiveUp{};
        }
        while (m_p < m_end && *m_p != ',' && *m_p != '}' && *m_p != ']' && *m_p != ' ' && *m_p != '\n'
               && *m_p != '\r' && *m_p != '\t')
            ++m_p;
    }

private:
    void expect(char c)
    {
        if (peek() != c)
            throw GiveUp{};
        ++m_p;
    }
    std::string_view string(bool escapesAllowed)
    {
        expect('"');
        const char *start = m_p;
        for (;;) {
            const auto *quote = static_cast<const char *>(std::memchr(m_p, '"', static_cast<std::size_t>(m_end - m_p)));
            if (!quote)
                throw GiveUp{};
            const char *b = quote;
            while (b > start && b[-1] == '\\')
                --b;
            m_p = quote + 1;
            if ((quote - b) % 2 == 0) {
                const std::string_view text(start, static_cast<std::size_t>(quote - start));
                if (!escapesAllowed && text.find('\\') != std::string_view::npos)
                    throw GiveUp{};
                return text;
            }
        }
    }

    const char *m_p;
    const char *m_end;
};

double quickNumber(const QuickScan::Value &v)
{
    double value = 0;
    const auto [end, error] = std::from_chars(v.span.data(), v.span.data() + v.span.size(), value);
    if (error != std::errc() || end != v.span.data() + v.span.size())
        throw GiveUp{};
    return value;
}

std::optional<QString> quickText(const QuickScan::Value &v)
{
    if (v.kind == QuickScan::Value::absent || v.kind == QuickScan::Value::null)
        return std::nullopt;
    if (v.kind != QuickScan::Value::text)
        throw GiveUp{};
    return QString::fromUtf8(v.span.data(), static_cast<qsizetype>(v.span.size()));
}

Json::Value quickAny(const QuickScan::Value &v)
{
    switch (v.kind) {
    case QuickScan::Value::text:
        return Json::Value(ordered_json(std::string(v.span)));
    case QuickScan::Value::number:
        return Json::Value(ordered_json::parse(v.span.begin(), v.span.end()));
    case QuickScan::Value::absent:
    case QuickScan::Value::null:
        return Json::Value();
    case QuickScan::Value::other:
        break;
    }
    throw GiveUp{};
}

// The settlement's figures of a stored request: its lines and its tax on top.
struct QuickBill
{
    std::vector<PricedLine> lines;
    double exclusiveGst = 0;
};

std::optional<QuickBill> quickBill(std::string_view raw)
{
    try {
        QuickBill bill;
        QuickScan scan(raw);
        scan.members([&](std::string_view key) {
            if (key == "product") {
                if (scan.peek() == 'n') {
                    scan.scalar();
                    bill.lines.clear();
                    return;
                }
                bill.lines.clear();
                scan.elements([&] {
                    QuickScan::Value unit, measurable, price, quantity, selling, returned, weight, purchase;
                    scan.members([&](std::string_view k) {
                        QuickScan::Value *target = k == "MeasureUnit"      ? &unit
                                                   : k == "isMeasurable"   ? &measurable
                                                   : k == "price"          ? &price
                                                   : k == "quantity"       ? &quantity
                                                   : k == "selling_price"  ? &selling
                                                   : k == "isReturn"       ? &returned
                                                   : k == "weight"         ? &weight
                                                   : k == "purchase_price" ? &purchase
                                                                           : nullptr;
                        if (target)
                            *target = scan.scalar();
                        else
                            scan.skip();
                    });
                    PricedLine line;
                    line.MeasureUnit = quickText(unit);
                    line.isMeasurable = quickText(measurable);
                    line.price = quickText(price);
                    line.selling_price = quickText(selling);
                    line.isReturn = quickText(returned);
                    line.weight = quickText(weight);
                    if (quantity.kind == QuickScan::Value::number)
                        line.quantity = quickNumber(quantity);
                    else if (quantity.kind != QuickScan::Value::absent && quantity.kind != QuickScan::Value::null)
                        throw GiveUp{};
                    if (purchase.kind == QuickScan::Value::number)
                        line.purchase_price = quickNumber(purchase);
                    else if (purchase.kind != QuickScan::Value::absent && purchase.kind != QuickScan::Value::null)
                        throw GiveUp{};
                    bill.lines.push_back(std::move(line));
                });
            } else if (key == "gstDetail") {
                bill.exclusiveGst = 0;
                if (scan.peek() != '{') {
                    scan.skip();
                    return;
                }
                scan.members([&](std::string_view part) {
                    if (part != "notInclusive") {
                        scan.skip();
                        return;
                    }
                    if (scan.peek() != '{') {
                        const QuickScan::Value v = scan.scalar();
                        if (v.kind != QuickScan::Value::null)
                            throw GiveUp{};
                        bill.exclusiveGst = 0;
                        return;
                    }
                    bool found = false;
                    scan.members([&](std::string_view k) {
                        if (k != "NotInclusiveGst") {
                            scan.skip();
                            return;
                        }
                        const QuickScan::Value v = scan.scalar();
                        if (v.kind != QuickScan::Value::number)
                            throw GiveUp{};
                        bill.exclusiveGst = quickNumber(v);
                        found = true;
                    });
                    if (!found)
                        throw GiveUp{};
                });
            } else {
                scan.skip();
            }
        });
        return bill;
    } catch (const GiveUp &) {
        return std::nullopt;
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
}

// The settlement's values of a stored update; the rest of the record keeps its defaults.
std::optional<CheckoutUpdateModel::Info> quickUpdate(std::string_view text)
{
    try {
        CheckoutUpdateModel::Info update;
        QuickScan::Value state, discount, empId;
        QuickScan scan(text);
        scan.members([&](std::string_view key) {
            if (key == "state") {
                state = scan.scalar();
            } else if (key == "instant_discount") {
                discount = scan.scalar();
            } else if (key == "empId") {
                empId = scan.scalar();
            } else if (key == "credit_value") {
                update.credit_value = quickAny(scan.scalar());
            } else if (key == "pending_value") {
                update.pending_value = quickAny(scan.scalar());
            } else if (key == "past_credit") {
                update.past_credit = quickAny(scan.scalar());
            } else if (key == "past_pending") {
                update.past_pending = quickAny(scan.scalar());
            } else if (key == "pay-modes") {
                if (scan.peek() != '{') {
                    if (scan.scalar().kind != QuickScan::Value::null)
                        throw GiveUp{};
                    update.payModes = Json::Value();
                    return;
                }
                const char *start = scan.position();
                scan.skip();
                update.payModes = Json::Value(ordered_json::parse(start, scan.position()));
            } else {
                scan.skip();
            }
        });
        if (state.kind != QuickScan::Value::text || discount.kind != QuickScan::Value::number)
            throw GiveUp{};
        update.state = *quickText(state);
        update.instant_discount = quickNumber(discount);
        if (empId.kind == QuickScan::Value::other)
            throw GiveUp{};
        update.empId = Json::detail::textForm(quickAny(empId).json());
        return update;
    } catch (const GiveUp &) {
        return std::nullopt;
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
}

enum class PayField { cash, card, phonepay, paytm, googlepay, zomato, swiggy };

PayField payField(const std::string &mode)
{
    if (mode == "Card")
        return PayField::card;
    if (mode == "PhonePe")
        return PayField::phonepay;
    if (mode == "Paytm")
        return PayField::paytm;
    if (mode == "Google Pay")
        return PayField::googlepay;
    if (mode == "Zomato")
        return PayField::zomato;
    if (mode == "Swiggy")
        return PayField::swiggy;
    return PayField::cash;
}

QString &fieldOf(SettlementReportModel::OrderDetail &line, PayField field)
{
    switch (field) {
    case PayField::card: return line.card;
    case PayField::phonepay: return line.phonepay;
    case PayField::paytm: return line.paytm;
    case PayField::googlepay: return line.googlepay;
    case PayField::zomato: return line.zomato;
    case PayField::swiggy: return line.swiggy;
    case PayField::cash: break;
    }
    return line.cash;
}

// The due an order leaves: credit given and extras used add to it; extras kept and credit
// cleared take from it.
double dueOf(double credit, double extra, double creditCleared, double extraUsed)
{
    return credit - extra - creditCleared + extraUsed;
}

void combine(SettlementReportModel::OrderDetail &line, const SettlementReportModel::OrderDetail &kept)
{
    QString SettlementReportModel::OrderDetail::*summed[] = {
        &SettlementReportModel::OrderDetail::Totalprices, &SettlementReportModel::OrderDetail::collection,
        &SettlementReportModel::OrderDetail::total_selling_prices, &SettlementReportModel::OrderDetail::cash,
        &SettlementReportModel::OrderDetail::card, &SettlementReportModel::OrderDetail::phonepay,
        &SettlementReportModel::OrderDetail::swiggy, &SettlementReportModel::OrderDetail::zomato,
        &SettlementReportModel::OrderDetail::paytm, &SettlementReportModel::OrderDetail::googlepay,
        &SettlementReportModel::OrderDetail::credit, &SettlementReportModel::OrderDetail::pending,
        &SettlementReportModel::OrderDetail::credit_clear, &SettlementReportModel::OrderDetail::pending_clear};
    for (auto member : summed)
        line.*member = Comman::formatDouble(
            clean(readNumber(line.*member, "amount") + readNumber(kept.*member, "amount")));
    line.due_sum = Comman::formatDouble(clean(dueOf(
        readNumber(line.credit, "credit"), readNumber(line.pending, "extra"),
        readNumber(line.credit_clear, "credit cleared"), readNumber(line.pending_clear, "extra used"))));
}

// ---- purchase ----

// The grouping column of the purchase report, from a fixed list only.
const char *groupColumn(const QString &type)
{
    if (type == u"gst")
        return "gst";
    if (type == u"hsnNo")
        return "hsnNo";
    if (type == u"categoryId")
        return "categoryId";
    return nullptr;
}

QString monthOrCurrent(const std::optional<QString> &month)
{
    if (month && !month->isEmpty())
        return *month;
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
}

// Received rows less returned ones of a month as (group columns..., q, v). Returns are the
// "prn" rows of the goods-received table and the rows of the local purchase returns, each
// dated by its return's billing date (the first return of that number).
std::string purchaseRows(const std::string &grnColumns, const std::string &prnColumns)
{
    return "SELECT " + grnColumns + ", g.quantity AS q, g.purchasePrice * g.quantity AS v "
           "FROM grn g WHERE g.flag = 'grn' AND g.invoiceDate LIKE ? "
           "UNION ALL SELECT " + grnColumns + ", -g.quantity, -g.purchasePrice * g.quantity "
           "FROM grn g WHERE g.flag = 'prn' AND g.invoiceDate LIKE ? "
           "UNION ALL SELECT " + prnColumns + ", -p.quantity, -p.purchasePrice * p.quantity "
           "FROM PRN p JOIN prn_Transaction t ON t.Id = (SELECT MIN(Id) FROM prn_Transaction "
           "WHERE prnTransactionId = p.transactionId) WHERE t.billing_Date LIKE ?";
}

} // namespace

SettlementReportResponse ReportQueries::getSettlementReport(SqliteConnection &db,
                                                            const SettlementReportModel::Info &info)
{
    const QDate start = dayOf(info.startDate);
    const ReportPeriod period = info.endDate ? ReportPeriod::days(start, dayOf(info.endDate))
                                             : ReportPeriod::day(start);
    // The period's bills are read one at a time: a year of them held at once would take
    // hundreds of megabytes. One read snapshot for all of them, so that each bill's statement
    // neither takes the file's lock again nor sees a later state than the list.
    SqliteTransaction snapshot(db, SqliteTransaction::Mode::Deferred);
    const DbRows ids = ordersBetween(db, info.shopId.value_or(QString()), "'purchased', 'returned'",
                                     period, "rowid AS id");

    double mrpTotal = 0, sellingTotal = 0, collectionTotal = 0, purchaseTotal = 0, dueTotal = 0;
    std::vector<std::pair<QString, SettlementReportModel::OrderDetail>> lines;
    std::map<QString, std::size_t> placeOf;
    std::map<QString, std::pair<std::optional<QString>, QString>> staff;

    for (const DbRow &id : ids) {
        const std::optional<DbRow> row =
            db.selectFirst("SELECT CAST(raw AS BLOB) AS raw, CAST(update_raw AS BLOB) AS update_raw "
                           "FROM orders WHERE rowid = ?",
                           {id.value(u"id")});
        if (!row)
            throw DbError(QStringLiteral("a bill of the settlement went away while it was read"));
        const QByteArray rawText = storedBytes(*row, u"raw");
        std::optional<QuickBill> bill = quickBill(std::string_view(rawText.constData(), std::size_t(rawText.size())));
        if (!bill) {
            const ordered_json raw = Json::detail::parseObject(rawText);
            bill.emplace();
            bill->lines = Json::read<PricedBill>(raw).product.value_or(std::vector<PricedLine>{});
            bill->exclusiveGst = exclusiveGst(raw);
        }
        const QByteArray updateText = storedBytes(*row, u"update_raw");
        std::optional<CheckoutUpdateModel::Info> quick =
            quickUpdate(std::string_view(updateText.constData(), std::size_t(updateText.size())));
        const CheckoutUpdateModel::Info update =
            quick ? std::move(*quick) : Json::fromText<CheckoutUpdateModel::Info>(updateText);
        double m = 0, s = 0, p = 0;
        for (const PricedLine &priced : bill->lines) {
            const Product line = priced.line();
            const double sign = isReturnLine(line) ? -1 : 1;
            m += sign * CheckoutEngine::lineAmount(LocalValues::number(line.price, "price"), line);
            s += sign * CheckoutEngine::lineAmount(LocalValues::number(line.selling_price, "selling_price"), line);
            p += sign * CheckoutEngine::lineAmount(line.purchase_price, line);
        }
        const bool purchased = update.state == u"purchased";
        const double gst = (purchased ? 1 : -1) * bill->exclusiveGst;
        s += purchased ? -update.instant_discount : update.instant_discount;

        const double credit = figure(update.credit_value, "credit");
        const double extra = figure(update.pending_value, "extra");
        const double cleared = figure(update.past_credit, "credit cleared");
        const double used = figure(update.past_pending, "extra used");
        const double due = dueOf(credit, extra, cleared, used);
        const double collection = gst + s - due;

        SettlementReportModel::OrderDetail line;
        line.Totalprices = Comman::numberText(clean(m));
        line.total_selling_prices = Comman::numberText(clean(s));
        line.collection = Comman::numberText(clean(collection));
        line.due_sum = Comman::numberText(clean(due));
        line.credit = storedText(update.credit_value, QStringLiteral("0"));
        line.pending = storedText(update.pending_value, QStringLiteral("0"));
        line.credit_clear = storedText(update.past_credit, QStringLiteral("0"));
        line.pending_clear = storedText(update.past_pending, QStringLiteral("0"));
        for (PayField f : {PayField::card, PayField::phonepay, PayField::paytm, PayField::googlepay,
                           PayField::swiggy, PayField::zomato, PayField::cash})
            fieldOf(line, f) = QStringLiteral("0");
        if (update.payModes.json().is_object()) {
            std::map<PayField, double> paid;
            for (const auto &[mode, amount] : update.payModes.json().items())
                paid[payField(mode)] += payAmount(amount);
            for (const auto &[f, sum] : paid)
                fieldOf(line, f) = Comman::numberText(clean(purchased ? sum : -sum));
        }

        const QString empId = update.empId;
        if (empId == u"1") {
            line.employee_name = QStringLiteral("Admin");
            line.employee_mobile = QStringLiteral("0000000000");
        } else {
            auto known = staff.find(empId);
            if (known == staff.end()) {
                std::pair<std::optional<QString>, QString> who{std::nullopt, QStringLiteral("null")};
                if (const auto found = db.selectFirst("SELECT name, mobile FROM multiLogin "
                                                      "WHERE stafId = ? ORDER BY rowid LIMIT 1",
                                                      {empId}))
                    who = {found->text(u"name"), found->text(u"mobile")};
                known = staff.emplace(empId, who).first;
            }
            line.employee_name = known->second.first;
            line.employee_mobile = known->second.second;
        }

        mrpTotal += m;
        sellingTotal += s;
        collectionTotal += collection;
        purchaseTotal += p;
        dueTotal += due;

        const auto place = placeOf.find(empId);
        if (place == placeOf.end()) {
            placeOf.emplace(empId, lines.size());
            lines.emplace_back(empId, std::move(line));
        } else {
            combine(line, lines[place->second].second);
            lines[place->second].second = std::move(line);
        }
    }

    SettlementReportResponse response;
    std::vector<SettlementReportModel::OrderDetail> details;
    details.reserve(lines.size());
    for (auto &entry : lines)
        details.push_back(std::move(entry.second));
    response.order_detail = std::move(details);
    response.no_of_billing = QString::number(ids.size());
    response.total_price_by_shop = Comman::formatDouble(clean(mrpTotal));
    response.total_selling_price_by_shop = Comman::formatDouble(clean(sellingTotal));
    response.total_collaction_price_by_shop = Comman::formatDouble(clean(collectionTotal));
    response.total_due_sum = Comman::formatDouble(clean(dueTotal));
    response.total_profit_by_shop = Comman::formatDouble(clean(sellingTotal - purchaseTotal));
    return response;
}

InvoiceReportResponse ReportQueries::getinvoicereport(SqliteConnection &db, const QString &month,
                                                      const LoginResponse &shop)
{
    if (!shop.shopCode)
        throw DbError(QStringLiteral("the session record has no shop code"));
    const DbRows rows = ordersBetween(db, shop.shopId, "'purchased', 'returned', 'cancel'",
                                      ReportPeriod::month(month), "invId, raw, update_raw, time");

    std::vector<StoredOrder> orders;
    orders.reserve(rows.size());
    QStringList categoryIds;
    for (const DbRow &row : rows) {
        orders.push_back(decodeRaw(row));
        for (const Product &line : orders.back().request.product.value_or(std::vector<Product>{})) {
            if (!line.categoryId)
                throw DbError(QStringLiteral("a stored line has no category"));
            if (!categoryIds.contains(*line.categoryId))
                categoryIds.append(*line.categoryId);
        }
    }
    const QMap<QString, QString> names = CatalogueImport::getCategoryNameByIds(db, categoryIds);

    std::vector<FinalReport> reports;
    reports.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DbRow &row = rows[i];
        const RegisterRequest::Info &request = orders[i].request;
        const QVariant updateRaw = row.value(u"update_raw");
        std::optional<CheckoutUpdateModel::Info> update;
        if (!updateRaw.isNull())
            update = decodeUpdate(row);
        const auto [date, time] = localDateAndTime(row.text(u"time"));

        FinalReport report;
        report.Return = QStringLiteral("0");
        for (const Product &line : request.product.value_or(std::vector<Product>{})) {
            if (line.transection_type == u"return")
                report.Return = QStringLiteral("1");
            if (!line.barcode_id)
                throw DbError(QStringLiteral("a stored line has no barcode"));
            report.Barcode = line.barcode_id;
            report.ProductName = line.productName;
            report.Quantity = line.quantity;
            report.Price = line.price;
            report.SP = line.selling_price;
            report.TotalSellingPrice =
                CheckoutEngine::lineAmount(LocalValues::number(line.selling_price, "selling_price"), line);
            report.CP = Comman::numberText(line.purchase_price);
            report.GST = Comman::numberText(line.gst_percentage);
            report.HSN = line.hsn;
            report.Category = names.value(*line.categoryId, QStringLiteral("None"));
        }
        report.InvoiceNo = row.text(u"invId");
        if (update) {
            report.orderId = update->order_id;
            report.InstantDiscount = update->instant_discount;
            report.Total = Comman::numberText(update->total);
        }
        report.Subtotal = request.totalAmount ? std::optional(Comman::numberText(*request.totalAmount))
                                              : std::nullopt;
        report.StoreName = shop.name;
        report.StoreNCIN = *shop.shopCode + shop.shopId;
        report.OtherUnitOfProduct = QString();
        report.SalesmanName = QString();
        report.Date = date;
        report.Time = time;
        reports.push_back(std::move(report));
    }
    InvoiceReportResponse response;
    response.invoiceWiseArray = std::move(reports);
    return response;
}

SalesReportProductAndEmployeeWiseResponse ReportQueries::productwisesales(SqliteConnection &db,
                                                                          const QString &day,
                                                                          const QString &shopId)
{
    DbRows rows;
    if (day.isEmpty()) {
        rows = db.select("SELECT raw FROM orders WHERE shopId = ? AND status IN ('purchased', 'returned') "
                         "ORDER BY time DESC",
                         {shopId});
    } else {
        rows = ordersBetween(db, shopId, "'purchased', 'returned'",
                             ReportPeriod::day(QDate::fromString(day, dayFormat)), "raw");
    }
    std::vector<ProductDetail> details;
    std::map<QString, std::size_t> placeOf;
    for (const DbRow &row : rows) {
        const RegisterRequest::Info request = decodeRaw(row).request;
        for (const Product &line : request.product.value_or(std::vector<Product>{})) {
            if (!line.pid || !line.productName || !line.selling_price || !line.quantity)
                throw DbError(QStringLiteral("a stored line lacks its product, name, price or quantity"));
            const double q = isReturnLine(line) ? -*line.quantity : *line.quantity;
            ProductDetail detail;
            detail.productName = *line.productName;
            detail.sp = *line.selling_price;
            readNumber(*line.selling_price, "selling price");
            const auto place = placeOf.find(*line.pid);
            if (place == placeOf.end()) {
                detail.quantity = Comman::numberText(clean(q));
                placeOf.emplace(*line.pid, details.size());
                details.push_back(std::move(detail));
            } else {
                ProductDetail &held = details[place->second];
                detail.quantity = Comman::numberText(clean(readNumber(held.quantity, "quantity") + q));
                held = std::move(detail);
            }
        }
    }
    SalesReportProductAndEmployeeWiseResponse response;
    response.Product_detail = std::move(details);
    return response;
}

ProductPerformanceReportResponse
ReportQueries::getProductPerformanceReport(SqliteConnection &db, const ProductPerfromance::Info &info,
                                           const QString &shopId)
{
    const QString barcode = info.barcode.value_or(QString());
    const ReportPeriod period = ReportPeriod::days(dayOf(info.startDate), dayOf(info.endDate));
    const DbRows rows = ordersBetween(db, shopId, "'purchased', 'returned'", period, "invId, raw, time");

    std::vector<ProductPerfromance::Record> records;
    for (const DbRow &row : rows) {
        const RegisterRequest::Info request = decodeRaw(row).request;
        const auto [date, time] = localDateAndTime(row.text(u"time"));
        for (const Product &line : request.product.value_or(std::vector<Product>{})) {
            if (line.barcode_id.value_or(QString()) != barcode)
                continue;
            double quantity = line.quantity.value_or(0);
            double profit =
                CheckoutEngine::lineAmount(LocalValues::number(line.selling_price, "selling_price"), line)
                - CheckoutEngine::lineAmount(line.purchase_price, line);
            ProductPerfromance::Record record;
            record.transectionType = QStringLiteral("Invoice No.");
            if (isReturnLine(line)) {
                record.transectionType = QStringLiteral("Return Invoice No.");
                quantity = -quantity;
                profit = -profit;
            }
            record.transectionNo = row.text(u"invId");
            record.MRP = line.price;
            record.SP = line.selling_price;
            record.PP = Json::Value(ordered_json(line.purchase_price));
            record.quantity = Json::Value(ordered_json(clean(quantity)));
            record.Profit = Json::Value(ordered_json(static_cast<std::int64_t>(std::round(profit))));
            record.Date = date;
            record.Time = time;
            records.push_back(std::move(record));
        }
    }

    // Stock entries carry local entry dates.
    const QDate first = dayOf(info.startDate), last = dayOf(info.endDate);
    if (first.isValid() && last.isValid()) {
        const DbRows entries = db.select(
            "SELECT grnNo, mrp, sellingPrice, purchasePrice, quantity, entryDate FROM grn "
            "WHERE shopId = ? AND barcode = ? AND entryDate >= ? AND entryDate <= ?",
            {shopId, barcode, QString(first.toString(dayFormat) + QStringLiteral(" 00:00:00")),
             QString(last.toString(dayFormat) + QStringLiteral(" 23:59:59"))});
        for (const DbRow &entry : entries) {
            const QString when = entry.text(u"entryDate").trimmed();
            const qsizetype blank = when.indexOf(u' ');
            ProductPerfromance::Record record;
            record.transectionType = QStringLiteral("GRN No.");
            record.transectionNo = entry.text(u"grnNo");
            record.MRP = entry.text(u"mrp");
            record.SP = entry.text(u"sellingPrice");
            record.PP = Json::Value(ordered_json(entry.text(u"purchasePrice").toStdString()));
            record.quantity = Json::Value(ordered_json(entry.text(u"quantity").toStdString()));
            record.Profit = Json::Value(ordered_json("0"));
            record.Date = blank < 0 ? when : when.left(blank).trimmed();
            record.Time = blank < 0 ? QString() : when.mid(blank + 1).trimmed();
            records.push_back(std::move(record));
        }
    }
    ProductPerformanceReportResponse response;
    response.orderWiseArray = std::move(records);
    return response;
}

PurchaseReportResponse ReportQueries::getPurchaseReport(SqliteConnection &db,
                                                        const PurchaseReportRequest::Info &info)
{
    const QString month = monthOrCurrent(info.invoiceDate);
    const QString prefix = month + u'%';
    PurchaseReportResponse response;
    response.invoiceDate = month;
    response.order_detail.emplace();
    const char *column = groupColumn(info.type.value_or(QString()));
    std::vector<PurchaseReportModel::Records> records;
    if (column) {
        const std::string c(column);
        const bool byCategory = c == "categoryId";
        std::string sql = "WITH r(k, q, v) AS (" + purchaseRows("g." + c, "p." + c) + ") ";
        if (byCategory) {
            // One row per category id, named after its first stored category row.
            sql += "SELECT COALESCE((SELECT Name FROM category WHERE rowid = (SELECT MIN(rowid) FROM "
                   "category WHERE categoryId = CAST(r.k AS TEXT))), 'Unkown') AS id, "
                   "SUM(q) AS QTY, SUM(v) AS Total FROM r GROUP BY r.k ORDER BY id";
        } else {
            sql += "SELECT k AS id, SUM(q) AS QTY, SUM(v) AS Total FROM r GROUP BY k "
                   "ORDER BY CAST(k AS REAL)";
        }
        // By category a return of the goods-received table counts wherever its date holds the month.
        const QString returnsPattern = byCategory ? QString(u'%' + month + u'%') : prefix;
        const DbRows rows = db.select(sql, {prefix, returnsPattern, prefix});
        for (const DbRow &row : rows) {
            response.total_price += readNumber(row.text(u"Total"), "total");
            records.push_back({row.text(u"id"), row.text(u"QTY"), row.text(u"Total")});
        }
    }
    response.order_detail->records = std::move(records);
    return response;
}

PurchaseReportDetailsModelResponse
ReportQueries::getPurchaseDetailReport(SqliteConnection &db, const PurchaseReportDetailsModel::Info &info)
{
    const QString month = monthOrCurrent(info.invoiceDate);
    const QString prefix = month + u'%';
    const std::string grnColumns =
        "strftime('%m', g.invoiceDate), g.distributorId, "
        "(SELECT name FROM supplier_detail WHERE supplierId = g.distributorId), g.gst";
    const std::string prnColumns =
        "strftime('%m', t.billing_Date), p.distributorId, "
        "(SELECT name FROM supplier_detail WHERE supplierId = p.distributorId), p.gst";
    const std::string sql = "WITH r(m, d, n, k, q, v) AS (" + purchaseRows(grnColumns, prnColumns)
                            + ") SELECT m AS Month, d AS distributorId, n AS DistributorName, k AS id, "
                              "SUM(q) AS QTY, SUM(v) AS Total FROM r GROUP BY m, d, n, k "
                              "ORDER BY m, d, n, CAST(k AS REAL)";
    std::vector<PurchaseReportDetailsModel::Records> records;
    for (const DbRow &row : db.select(sql, {prefix, prefix, prefix}))
        records.push_back({row.text(u"Month"), row.text(u"distributorId"), row.text(u"DistributorName"),
                           row.text(u"id"), row.text(u"QTY"), row.text(u"Total")});
    PurchaseReportDetailsModelResponse response;
    response.purchase_detail.emplace();
    response.purchase_detail->records = std::move(records);
    response.invoiceDate = month;
    return response;
}

AllUserReportResponse ReportQueries::getalluserdetails(SqliteConnection &db, const QString &shopId)
{
    const DbRows rows = db.select("SELECT name, mobile, address, userId FROM user WHERE shopId = ? "
                                  "ORDER BY rowid",
                                  {shopId});
    AllUserReportResponse response;
    if (rows.empty())
        return response;
    std::vector<AllUserReport::Records> users;
    users.reserve(rows.size());
    for (const DbRow &row : rows)
        users.push_back({row.text(u"name"), row.text(u"mobile"), row.text(u"address"), row.text(u"userId")});
    response.users_detail = std::move(users);
    return response;
}

CreditorsReportResponse ReportQueries::getcreditorreport(SqliteConnection &db, const QString &shopId,
                                                         const QString &shopName)
{
    const DbRows rows = db.select(
        "SELECT u.name AS CustName, u.email AS CustEmail, u.mobile AS CustMobile, "
        "u.address AS CustAddress, l.orderId, l.creditAmount, l.creditFlag, l.time, "
        "m.name AS EmployeeName, m.mobile AS EmployeeMobile, m.active AS EmployeeActiveOrNot, "
        "m.admin_flag AS IsAdmin FROM lending_table l "
        "JOIN (SELECT userId, MAX(time) AS latest FROM lending_table WHERE shopId = ? GROUP BY userId) x "
        "ON x.userId = l.userId AND x.latest = l.time "
        "LEFT JOIN user u ON u.userId = l.userId "
        "LEFT JOIN multiLogin m ON m.stafId = l.empId "
        "WHERE l.shopId = ? AND l.creditFlag IN ('P', 'CR') ORDER BY l.time DESC",
        {shopId, shopId});
    std::vector<CreditorsReport::Records> records;
    records.reserve(rows.size());
    for (const DbRow &row : rows) {
        CreditorsReport::Records r = LocalValues::recordFromRow<CreditorsReport::Records>(row);
        r.ShopName = shopName;
        records.push_back(std::move(r));
    }
    CreditorsReportResponse response;
    response.records = std::move(records);
    return response;
}

UserReportResponse ReportQueries::customerNotes(SqliteConnection &db, const QString &mobile,
                                                const QString &shopId)
{
    UserReportResponse response;
    const std::optional<DbRow> customer =
        db.selectFirst("SELECT userId FROM user WHERE mobile = ? AND shopId = ? ORDER BY rowid",
                       {mobile, shopId});
    if (!customer)
        return response;
    const QString userId = customer->text(u"userId");
    if (!db.selectFirst("SELECT 1 FROM orders WHERE shopId = ? AND status = 'purchased' LIMIT 1", {shopId}))
        return response;
    // A shop's year holds tens of thousands of bills: only those whose update names this
    // customer (the whole part of its stored userId, a loose test) are read, and the exact
    // comparison below decides.
    const DbRows rows = db.select("SELECT rowid AS id, ordersId, update_raw, time FROM orders "
                                  "WHERE shopId = ? AND status = 'purchased' "
                                  "AND CAST(json_extract(update_raw, '$.userId') AS INTEGER) = CAST(? AS INTEGER) "
                                  "ORDER BY time DESC",
                                  {shopId, userId});
    std::vector<UserReportModel::History> history;
    for (const DbRow &row : rows) {
        const CheckoutUpdateModel::Info update = decodeUpdate(row);
        if (update.userId != userId)
            continue;
        const std::optional<DbRow> stored = db.selectFirst("SELECT raw FROM orders WHERE rowid = ?", {row.value(u"id")});
        if (!stored)
            throw DbError(QStringLiteral("a bill of the customer went away while it was read"));
        const RegisterRequest::Info request = decodeRaw(*stored).request;
        if (!request.totalAmount)
            throw DbError(QStringLiteral("a stored order has no total amount"));
        UserReportModel::Order order;
        order.orderId = row.text(u"ordersId");
        order.type = update.type;
        order.price = Comman::numberText(*request.totalAmount);
        // What the customer was asked to pay: after the discount, with any old balance.
        order.total = Comman::numberText(update.total);
        order.discount = QStringLiteral("0");
        order.instantDiscount = Comman::numberText(update.instant_discount);
        order.subtotal = Comman::numberText(update.subtotal);
        order.credit = storedTextOrNone(update.credit_value);
        order.pending = storedTextOrNone(update.pending_value);
        order.credit_clear = storedTextOrNone(update.past_credit);
        order.pending_clear = storedTextOrNone(update.past_pending);
        order.pendingUsed = storedTextOrNone(update.past_pending);
        order.time = localDateAndTime(row.text(u"time")).first;
        history.push_back(UserReportModel::History{std::move(order)});
    }
    response.history = std::move(history);
    return response;
}
