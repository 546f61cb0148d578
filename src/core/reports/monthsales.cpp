#include "monthsales.h"

#include "billparts.h"
#include "common/comman.h"
#include "common/measureunits.h"
#include "common/money.h"
#include "common/moneyformat.h"
#include "json/codec.h"
#include "localdb/checkoutengine.h"
#include "localdb/localvalues.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace MonthSales {
namespace {
using Comman::numberText;
using LocalValues::number;

// The percentage the bill put on top of its rate-0 lines; 0 when it put none.
double taxOnTopRate(const StoredBill &bill)
{
    if (!bill.gstDetail.notInclusive)
        return 0;
    const double g = bill.gstDetail.notInclusive->gstpercent;
    return std::isfinite(g) && g > 0 ? g : 0;
}

bool passes(const Product &line, const std::optional<QString> &rouge)
{
    return !rouge || (line.rouge && *line.rouge == *rouge);
}

double sellingAmount(const Product &line)
{
    return CheckoutEngine::lineAmount(number(line.selling_price, "selling_price"), line);
}

// Every sum starts at +0, so a group whose figures cancel out never shows "-0.0".
double plus(double sum, double value)
{
    const double result = sum + value;
    return result == 0 ? 0.0 : result;
}

// A sum of money as its number text, to the paisa: thousands of amounts added in binary
// leave digits such as 1347907.8499999994 that no bill ever charged.
QString moneyText(double sum)
{
    return MoneyFormat::amountText(sum);
}

// A sum of quantities as its number text, to the gram (three decimals), for the same reason.
QString quantityText(double sum)
{
    return MoneyFormat::quantityText(sum);
}

const QStringList b2csHeader{QStringLiteral("Type"), QStringLiteral("Place of Supply"),
                             QStringLiteral("Rate"), QStringLiteral("Taxable Value"),
                             QStringLiteral("Tax"), QStringLiteral("Cess Amount"),
                             QStringLiteral("Total"), QStringLiteral("E-Commerce GSTIN")};
const QStringList hsnHeader{QStringLiteral("HSN"), QStringLiteral("Description"),
                            QStringLiteral("UQC"), QStringLiteral("Total Quantity"),
                            QStringLiteral("Total Value"), QStringLiteral("Taxable Value"),
                            QStringLiteral("Integrated Tax Amount"),
                            QStringLiteral("Central Tax Amount"),
                            QStringLiteral("State/UT Tax Amount"), QStringLiteral("Cess Amount")};
const QStringList docHeader{QStringLiteral("Nature of Document"), QStringLiteral("Sr. No. From"),
                            QStringLiteral("Sr. No. To"), QStringLiteral("Total Number"),
                            QStringLiteral("Cancelled")};
const QStringList gstr3bHeader{
    QStringLiteral("Outward Taxable Amount"), QStringLiteral("Outward CGST"),
    QStringLiteral("Outward SGST"), QStringLiteral("Other Outward Subppiles (Nil Rated Exempted)"),
    QStringLiteral("Other Outward Subppiles (Nil Rated Exempted) CGST"),
    QStringLiteral("Other Outward Subppiles (Nil Rated Exempted) SGST"),
    QStringLiteral("Al other ITC"), QStringLiteral("Al other ITC CGST"),
    QStringLiteral("Al other ITC SGST")};
const QStringList compositionHeader{QStringLiteral("Total Amount"), QStringLiteral("Total Tax"),
                                    QStringLiteral("CGST Amount"), QStringLiteral("SGST Amount")};
}

namespace {
StoredBill readParts(const nlohmann::ordered_json &json, QString status)
{
    if (!json.is_object())
        throw Json::ReadError(QStringLiteral("Unreadable JSON: expected an object"));
    StoredBill bill;
    bill.status = std::move(status);
    bill.request = Json::read<RegisterRequest::Info>(json);
    if (!bill.request.product)
        throw Json::ReadError(QStringLiteral("Unreadable JSON: key \"product\" must be a list (required)"));
    const auto split = json.find("gstDetail");
    if (split == json.end() || !split->is_object())
        throw Json::ReadError(QStringLiteral("Unreadable JSON: key \"gstDetail\" must be an object (required)"));
    bill.gstDetail = Json::read<CheckoutWithregisterModel::GstDetail>(*split);
    return bill;
}
}

StoredBill decode(const QByteArray &raw, QString status)
{
    // A month holds thousands of bills: the lines are read in one lean pass over the stored
    // text; a text the lean pass leaves aside is parsed in full and read by the records.
    std::optional<BillParts::Bill> lean =
        BillParts::lean(std::string_view(raw.constData(), static_cast<size_t>(raw.size())));
    if (!lean)
        return decodeInFull(raw, std::move(status));
    if (!lean->gstDetail.is_object())
        throw Json::ReadError(QStringLiteral("Unreadable JSON: key \"gstDetail\" must be an object (required)"));
    // The bill's other keys are not kept: they read as absent keys do.
    static const RegisterRequest::Info withoutKeys = Json::read<RegisterRequest::Info>(nlohmann::ordered_json::object());
    StoredBill bill;
    bill.status = std::move(status);
    bill.request = withoutKeys;
    bill.request.product = std::move(lean->lines);
    bill.gstDetail = Json::read<CheckoutWithregisterModel::GstDetail>(lean->gstDetail);
    return bill;
}

StoredBill decodeInFull(const QByteArray &raw, QString status)
{
    // As a stored text reads back: bytes that are not UTF-8 become replacement characters.
    const QByteArray utf8 = QString::fromUtf8(raw).toUtf8();
    return readParts(BillParts::parsed(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()))),
                     std::move(status));
}

QString unitOf(const Product &line)
{
    const QString unit = line.MeasureUnit.value_or(QString());
    if (CheckoutEngine::isMeasured(line))
        return unit.isEmpty() ? QStringLiteral("null") : unit;
    return unit.isEmpty() || MeasureUnits::soldByMeasure(unit) ? QStringLiteral("U") : unit;
}

namespace {
// The sequence part of an invoice number of `month` ("yyyyMM" and digits); none for a number
// of another form or month.
std::optional<qint64> sequenceOf(const QString &month, const QString &number)
{
    if (number.size() < 7 || number.size() > 24 || number.left(6) != month
        || !std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return std::nullopt;
    return QStringView(number).mid(6).toLongLong();
}

// The sequence parts of invoice numbers that all share one month; none when any number is of
// another form or month.
std::optional<std::set<qint64>> oneSeries(const QStringList &invoiceNumbers)
{
    std::set<qint64> sequences;
    const QString month = invoiceNumbers.isEmpty() ? QString() : invoiceNumbers.first().left(6);
    for (const QString &number : invoiceNumbers) {
        const std::optional<qint64> sequence = sequenceOf(month, number);
        if (!sequence)
            return std::nullopt;
        sequences.insert(*sequence);
    }
    return sequences;
}
}

namespace {
// Product ids in order of their value ("9" before "10"); ids that are no whole numbers after
// those, by their text.
bool lowerId(const QString &a, const QString &b)
{
    const std::optional<std::int64_t> x = LocalValues::wholeNumber(a);
    const std::optional<std::int64_t> y = LocalValues::wholeNumber(b);
    if (x && y)
        return *x < *y;
    if (x.has_value() != y.has_value())
        return x.has_value();
    return a < b;
}

// A row is described by what was sold in it, not by the catalogue of today: a product whose
// rate or code was corrected since, or that is gone, still names the goods of its old row.
// Bills come newest first, so a product renamed since is described by its newest name.
void describe(HsnGroup &group, const Product &line)
{
    const QString name = line.productName.value_or(QString()).trimmed();
    if (name.isEmpty())
        return;
    const QString pid = line.pid.value_or(QString());
    if (group.description && !lowerId(pid, group.describedBy))
        return;
    group.description = name;
    group.describedBy = pid;
}
}

int rateOf(const Product &line)
{
    const double p = std::fabs(line.gst_percentage);
    if (!std::isfinite(p) || p >= 1e9)
        return 0;
    return static_cast<int>(std::trunc(p));
}

SalesWalk::SalesWalk(int groupings, std::optional<QString> rouge)
    : m_groupings(groupings), m_rouge(std::move(rouge))
{}

void SalesWalk::add(const StoredBill &bill)
{
    const double onTop = taxOnTopRate(bill);
    for (const Product &line : *bill.request.product) {
        if (m_groupings & byGst) {
            if (!line.pid)
                throw DbError(QStringLiteral("sold line without pid"));
            if (!line.quantity)
                throw DbError(QStringLiteral("quantity is not a number: null"));
            number(line.price, "price");
            number(line.selling_price, "selling_price");
            if (passes(line, m_rouge))
                addToGst(line, onTop);
        }
        if (!(m_groupings & (byHsn | byCategory)) || !passes(line, m_rouge))
            continue;
        if (!line.categoryId)
            throw DbError(QStringLiteral("sold line without categoryId"));
        if (!line.quantity)
            throw DbError(QStringLiteral("quantity is not a number: null"));
        const double sign = line.isReturn == u"Y" ? -1.0 : 1.0;
        const double amount = sign * sellingAmount(line);
        const double quantity = sign * *line.quantity;
        const double cess = sign * line.cessAmount;
        const int rate = rateOf(line);
        const double taxOnTop = rate == 0 ? amount * onTop / 100 : 0.0;
        auto addTo = [&](HsnGroup &group) {
            group.categoryId = *line.categoryId;
            group.quantity = plus(group.quantity, quantity);
            group.amount = plus(group.amount, amount);
            group.cess = plus(group.cess, cess);
            group.taxOnTop = plus(group.taxOnTop, taxOnTop);
        };
        if (m_groupings & byHsn) {
            const QString code = line.hsn.value_or(QStringLiteral("0"));
            HsnGroup &group = m_hsn[HsnKey{code, rate, unitOf(line)}];
            addTo(group);
            describe(group, line);
        }
        if (m_groupings & byCategory)
            addTo(m_category[*line.categoryId]);
    }
}

void SalesWalk::addToGst(const Product &line, double taxOnTopRate)
{
    const bool sale = line.transection_type == u"sell";
    const double sign = sale ? 1.0 : -1.0;
    const double amount = sign * sellingAmount(line);
    const int rate = rateOf(line);
    RateSums &sums = rate > 0 ? m_inclusive[rate] : m_exclusive[taxOnTopRate];
    sums.quantity = plus(sums.quantity, sign * *line.quantity);
    sums.amount = plus(sums.amount, amount);
    sums.mrp = plus(sums.mrp, sign * CheckoutEngine::lineAmount(number(line.price, "price"), line));
    sums.cess = plus(sums.cess, sign * line.cessAmount);
    if (rate == 0)
        sums.tax = plus(sums.tax, amount * taxOnTopRate / 100);
    // The group shows the discount of its last sale line (bills come newest first).
    if (sale || !sums.discountFromSale) {
        sums.discount = line.discount;
        sums.discountFromSale = sale;
    }
}

SalesReportResponseGst SalesWalk::gstReply(const QString &month) const
{
    ProductWiseArrayGst lists;
    lists.inclusive.emplace();
    lists.notInclusive.emplace();
    double total = 0;
    for (const auto &[rate, sums] : m_inclusive) {
        total += sums.amount;
        const double taxable = sums.amount / (rate / 100.0 + 1);
        SalesReportModel::Inclusive row;
        row.gst = QString::number(rate);
        row.quantity = quantityText(sums.quantity);
        row.sp = moneyText(sums.amount);
        row.mrp = moneyText(sums.mrp);
        row.cessAmount = moneyText(sums.cess);
        row.gst_amount = MoneyFormat::grouped(sums.amount - taxable);
        row.taxable_amount = numberText(taxable);
        row.grand_total = moneyText(sums.amount);
        row.discount = LocalValues::textOrNull(sums.discount);
        lists.inclusive->push_back(std::move(row));
    }
    for (const auto &[onTop, sums] : m_exclusive) {
        total += sums.amount;
        SalesReportModel::NotInclusive row;
        row.gst = numberText(onTop);
        row.quantity = quantityText(sums.quantity);
        row.sp = moneyText(sums.amount);
        row.mrp = moneyText(sums.mrp);
        row.cessAmount = moneyText(sums.cess);
        row.taxable_amount = moneyText(sums.amount);
        row.gst_amount = MoneyFormat::grouped(sums.tax);
        row.grand_total = moneyText(sums.amount + sums.tax);
        lists.notInclusive->push_back(std::move(row));
    }
    SalesReportResponseGst reply;
    reply.month = month;
    reply.total_price = moneyText(total);
    reply.order_detail.emplace();
    reply.order_detail->productWiseArray = std::move(lists);
    return reply;
}

SalesReportResponse SalesWalk::hsnReply() const
{
    SalesReportResponse reply;
    reply.order_detail.emplace();
    reply.order_detail->productWiseArray.emplace();
    double total = 0;
    // The sales report keeps one row per code and rate: its rows name no unit.
    for (auto it = m_hsn.begin(); it != m_hsn.end();) {
        const HsnKey &key = it->first;
        HsnGroup group = it->second;
        for (++it; it != m_hsn.end() && it->first.code == key.code && it->first.rate == key.rate; ++it) {
            group.quantity = plus(group.quantity, it->second.quantity);
            group.amount = plus(group.amount, it->second.amount);
            group.cess = plus(group.cess, it->second.cess);
        }
        total += group.amount;
        ProductWiseArray row;
        row.catergory = group.categoryId;
        row.quantity = quantityText(group.quantity);
        row.sp = moneyText(group.amount);
        row.gst = QString::number(key.rate);
        row.cess = moneyText(group.cess);
        row.hsn = key.code;
        reply.order_detail->productWiseArray->push_back(std::move(row));
    }
    reply.total_price = moneyText(total);
    return reply;
}

SalesReportResponse SalesWalk::categoryReply(const QMap<QString, QString> &names) const
{
    SalesReportResponse reply;
    reply.order_detail.emplace();
    reply.order_detail->productWiseArray.emplace();
    double total = 0;
    for (const auto &[id, group] : m_category) {
        total += group.amount;
        ProductWiseArray row;
        const auto name = names.constFind(id);
        if (name != names.constEnd())
            row.catergory = *name;
        row.quantity = quantityText(group.quantity);
        row.sp = moneyText(group.amount);
        row.gst = QStringLiteral("0");
        row.cess = moneyText(group.cess);
        reply.order_detail->productWiseArray->push_back(std::move(row));
    }
    reply.total_price = moneyText(total);
    return reply;
}

QStringList SalesWalk::categoryIds() const
{
    QStringList ids;
    for (const auto &entry : m_category)
        ids.append(entry.first);
    return ids;
}

B2cs b2csSection(const SalesReportResponseGst &gst, const QString &placeOfSupply)
{
    B2cs section;
    section.header = b2csHeader;
    section.report.emplace();
    const ProductWiseArrayGst lists = gst.order_detail && gst.order_detail->productWiseArray
                                          ? *gst.order_detail->productWiseArray
                                          : ProductWiseArrayGst{};
    auto addRow = [&](const auto &line) {
        const double taxable = LocalValues::number(line.taxable_amount, "taxable_amount");
        section.total_taxable_amount += taxable;
        Report row;
        row.type = QStringLiteral("OE");
        row.place_of_supply = placeOfSupply;
        row.gst = line.gst;
        row.quantity = line.quantity;
        row.sp = line.sp;
        row.mrp = line.mrp;
        row.taxable_amount = MoneyFormat::grouped(taxable);
        row.gst_amount = line.gst_amount;
        row.grand_total = line.grand_total;
        row.cessAmount = line.cessAmount;
        section.report->push_back(std::move(row));
    };
    for (const auto &line : lists.inclusive.value_or(std::vector<SalesReportModel::Inclusive>{}))
        addRow(line);
    for (const auto &line : lists.notInclusive.value_or(std::vector<SalesReportModel::NotInclusive>{}))
        addRow(line);
    return section;
}

Hsn hsnSection(const std::map<HsnKey, HsnGroup> &groups)
{
    Hsn section;
    section.header = hsnHeader;
    section.report.emplace();
    double quantity = 0, value = 0, taxable = 0, halfTax = 0, cess = 0;
    for (const auto &[key, group] : groups) {
        // A rate-0 row is worth its amount plus what was put on top; the others hold their
        // tax inside the amount.
        const double totalValue = key.rate > 0 ? group.amount : plus(group.amount, group.taxOnTop);
        const double taxableValue = key.rate > 0 ? group.amount / (1 + key.rate / 100.0) : group.amount;
        const double half = (totalValue - taxableValue) / 2;
        Report_1 row;
        row.HSN = key.code;
        row.Description = group.description.value_or(QStringLiteral("null"));
        row.UQC = key.unit;
        row.TotalQuantity = Json::Value(nlohmann::ordered_json(quantityText(group.quantity).toStdString()));
        row.TotalValue = moneyText(totalValue);
        row.TaxableValue = MoneyFormat::grouped(taxableValue);
        row.IntegratedTaxAmount = QStringLiteral("0");
        row.CentralTaxAmount = MoneyFormat::grouped(half);
        row.StateTaxAmount = MoneyFormat::grouped(half);
        row.CessAmount = MoneyFormat::grouped(group.cess);
        section.report->push_back(std::move(row));
        quantity = plus(quantity, round3(group.quantity));
        value = plus(value, round2(totalValue));
        taxable = plus(taxable, round2(taxableValue));
        halfTax = plus(halfTax, round2(half));
        cess = plus(cess, round2(group.cess));
    }
    section.total_selling_price = value;
    section.total_taxable_value = taxable;
    section.total_C_tax_amount = halfTax;
    section.total_cess_amount = cess;
    Report_1 closing;
    closing.HSN = closing.Description = closing.UQC = QStringLiteral("NA");
    closing.TotalQuantity = Json::Value(nlohmann::ordered_json(plus(0, round3(quantity))));
    closing.TotalValue = MoneyFormat::grouped(value);
    closing.TaxableValue = MoneyFormat::grouped(taxable);
    closing.IntegratedTaxAmount = QStringLiteral("0");
    closing.CentralTaxAmount = MoneyFormat::grouped(halfTax);
    closing.StateTaxAmount = MoneyFormat::grouped(halfTax);
    closing.CessAmount = MoneyFormat::grouped(cess);
    section.report->push_back(std::move(closing));
    return section;
}

FinalDocReport docSection(const QStringList &invoiceNumbers, qsizetype count, const QStringList &returnNumbers)
{
    // Invoice numbers grow a digit once a shop passes 999 bills ("202406999" comes before
    // "2024061000"), so they are ordered by value; texts that are not numbers come last.
    auto less = [](const QString &a, const QString &b) {
        const std::optional<double> x = Comman::tryParseDouble(a);
        const std::optional<double> y = Comman::tryParseDouble(b);
        if (x && y && *x != *y)
            return *x < *y;
        if (x.has_value() != y.has_value())
            return x.has_value();
        return a < b;
    };
    // A return bill takes its number from the same series as a sale: it is a document issued
    // like any other, so the range runs from the month's first number to its last whichever
    // bill carries them, and a month of returns alone still declares its numbers.
    const QStringList issued = invoiceNumbers + returnNumbers;
    std::optional<QString> first, last;
    for (const QString &number : issued) {
        if (!first || less(number, *first))
            first = number;
        if (!last || less(*last, number))
            last = number;
    }
    Report_2 row;
    row.NatureOfDocument = QStringLiteral("Invoices for outward Supply");
    row.SrNoFrom = first.value_or(QStringLiteral("null"));
    row.SrNoTo = last.value_or(QStringLiteral("null"));
    row.TotalNumber = QString::number(count + returnNumbers.size());
    row.Cancelled = 0;
    // The return declares every number of its range: one that no bill of the month carries (one
    // an older program skipped) is declared cancelled, so that the range adds up. Numbers
    // outside one series, or sales without a number, leave the documents counted as they are.
    if (const std::optional<std::set<qint64>> sequences = oneSeries(issued);
        sequences && !sequences->empty() && invoiceNumbers.size() == count) {
        const qint64 from = *sequences->begin();
        const qint64 to = *sequences->rbegin();
        const qint64 numbers = to - from + 1;
        row.TotalNumber = QString::number(numbers);
        row.Cancelled = numbers - static_cast<qint64>(sequences->size());
    }
    FinalDocReport section;
    section.report = std::move(row);
    section.header = docHeader;
    return section;
}

Gstr3bWalk::Gstr3bWalk(std::optional<QString> rouge, PurchaseLookup purchase)
    : m_rouge(std::move(rouge)), m_purchase(std::move(purchase))
{}

void Gstr3bWalk::add(const StoredBill &bill)
{
    const double onTop = taxOnTopRate(bill);
    for (const Product &line : *bill.request.product) {
        if (!passes(line, m_rouge))
            continue;
        if (!line.pid)
            throw DbError(QStringLiteral("sold line without pid"));
        const double sign = line.transection_type == u"return" ? -1.0 : 1.0;
        const double amount = sign * sellingAmount(line);
        const int rate = rateOf(line);
        if (rate > 0) {
            const double taxable = amount / (rate / 100.0 + 1);
            m_taxable = plus(m_taxable, taxable);
            m_tax = plus(m_tax, amount - taxable);
        } else if (onTop > 0) {
            m_taxable = plus(m_taxable, amount);
            m_tax = plus(m_tax, amount * onTop / 100);
        } else {
            m_nilRated = plus(m_nilRated, amount);
        }
        // The input tax is at the rate the goods were sold at, which the line keeps: the
        // catalogue's rate of today, once corrected, would change a month already filed.
        if (const auto bought = m_purchase(*line.pid)) {
            const double value = sign * CheckoutEngine::lineAmount(*bought, line);
            m_itc = plus(m_itc, value);
            m_itcTax = plus(m_itcTax, value * std::fabs(line.gst_percentage) / 100);
        }
    }
}

GSTRThreeBResponse Gstr3bWalk::reply() const
{
    GstrDetail detail;
    detail.outwardTaxableAmount = plus(0, round2(m_taxable));
    detail.outwardCgst = detail.outwardSgst = plus(0, round2(m_tax / 2));
    detail.nilRated = plus(0, round2(m_nilRated));
    detail.nilRatedCgst = detail.nilRatedSgst = 0;
    detail.allOtherItc = plus(0, round2(m_itc));
    detail.allOtherItcCgst = detail.allOtherItcSgst = plus(0, round2(m_itcTax / 2));
    detail.header = gstr3bHeader;
    GSTRThreeBResponse reply;
    reply.gstr_detail = std::move(detail);
    return reply;
}

void CompositionWalk::add(const StoredBill &bill)
{
    for (const Product &line : *bill.request.product) {
        const double sign = line.transection_type == u"return" ? -1.0 : 1.0;
        m_total = plus(m_total, sign * sellingAmount(line));
    }
}

GstCompositionResponse CompositionWalk::reply() const
{
    const double tax = m_total - m_total / 1.01;
    GstCompositionReport::GstDetail detail;
    detail.totalAmount = MoneyFormat::grouped(m_total);
    detail.totalTax = MoneyFormat::grouped(tax);
    detail.cgstAmount = MoneyFormat::grouped(tax / 2);
    detail.sgstAmount = MoneyFormat::grouped(tax / 2);
    detail.header = compositionHeader;
    GstCompositionResponse reply;
    reply.gstDetail = std::move(detail);
    return reply;
}

}
