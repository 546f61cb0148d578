/*
 * Turns the text typed for goods received or returned into checked figures, cart lines and save
 * requests, and works out the amounts shown along the way. A dialog's form goes through check,
 * whose figures lineValues combines with the form's texts into the values of a cart line;
 * recordOfLine turns a cart line back into a record for editing. On saving, checkSave comes before
 * note, because note copies the paid text without testing it. GRN and return carts share the same
 * templates, which differ only in the fields their types have. The functions keep no state between
 * calls, so each result depends on the arguments alone.
 */
#include "grn/grnrules.h"

#include "common/comman.h"
#include "common/errors.h"
#include "common/money.h"
#include "common/pendingwrite.h"

#include <QRegularExpression>

#include <cmath>

namespace GrnRules {

// The base of both taxes in lineTotal. A discount of 0 or below leaves the amount as it is, so a
// negative one never raises it: 100 × 3 less 50 gives 250, and with a discount of -50 it stays
// 300.
double taxable(const PurchaseCartLine &line)
{
    const double amount = line.purchasePrice * line.quantity;
    return line.discount > 0 ? amount - line.discount : amount;
}

// GST and cess are each taken on the taxable amount, not one on top of the other: 250 at 18 % and
// 12 % gives 250 + 45 + 30 = 325.
double lineTotal(const PurchaseCartLine &line)
{
    const double t = taxable(line);
    return t + t * double(line.gst) / 100 + t * double(line.cess) / 100;
}

double wholeRupees(double total)
{
    return std::round(total);
}

// Meant for figures shown while text is still being typed, so it never reports bad input; check
// does that when the line is saved.
double fieldNumber(const QString &text)
{
    return Comman::tryParseDouble(text).value_or(0.0);
}

// The price includes tax, so the tax is taken out of it before the cost is deducted. With price
// 118, GST 18, cess 0, purchase price 85 and a discount of 10 over 2 pieces, the effective cost is
// 80, the tax 18, the margin 20 and the percentage 25.
Figures marginOn(double price, double purchasePrice, double discount, double quantity, double gst, double cess)
{
    if (quantity == 0)
        return {};
    const double effective = purchasePrice - discount / quantity;
    // The comparisons are negated so that NaN fails them too. The effective price is the divisor
    // of the percentage, so a discount that uses up the whole purchase price gives zero figures
    // instead of a division by zero.
    if (!(price > 0) || !(effective > 0) || !std::isfinite(effective))
        return {};
    const double tax = price - price / (1 + (gst + cess) / 100);
    const double margin = price - tax - effective;
    return {margin, 100 * margin / effective};
}

// A selling price of 0 reads as not entered yet, not as a 100 % discount. MRP 200 with selling
// price 150 gives 25.
QString discountPercent(double mrp, double sellingPrice)
{
    if (!(mrp > 0) || !(sellingPrice > 0))
        return Comman::formatDouble(0);
    return Comman::formatDouble((mrp - sellingPrice) * 100 / mrp);
}

namespace {
// The shop's number needs more than two characters to count, while two are enough for the
// distributor's.
QString stateCode(const std::optional<QString> &number, bool shop)
{
    if (!number || number->size() < 2 || (shop && number->size() == 2))
        return QStringLiteral("NA");
    return number->left(2);
}
}

// Two missing numbers both become "NA" and so compare equal, giving "GST"; with only one missing
// the label is "IGST".
QString gstLabel(const std::optional<QString> &shopGstNo, const std::optional<QString> &distributorGstin)
{
    return stateCode(shopGstNo, true) == stateCode(distributorGstin, false) ? QStringLiteral("GST")
                                                                             : QStringLiteral("IGST");
}

namespace {
// Read in both directions by unitCode and unitLabel, so a new entry needs a label and a code that
// no other entry uses, or one of them will not convert back.
const std::pair<const char16_t *, const char16_t *> units[] = {
    {u"Unit", u"U"}, {u"KiloGram", u"K"}, {u"Liter", u"L"}, {u"Gram", u"GM"}, {u"Meter", u"M"}};
}

QString unitCode(const QString &label)
{
    for (const auto &[l, c] : units) {
        if (label == QStringView(l))
            return QString::fromUtf16(c);
    }
    return label;
}

QString unitLabel(const QString &code)
{
    for (const auto &[l, c] : units) {
        if (code == QStringView(c))
            return QString::fromUtf16(l);
    }
    return code;
}

// Leaves no room for a sign, a space or an exponent, which is why the callers need no separate
// test for negative amounts. It judges only the form of the text, so they also parse it.
bool isAmountText(const QString &text)
{
    static const QRegularExpression amount(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    return amount.match(text).hasMatch();
}

namespace {
// A price of goods counted in: a finite number, not below zero.
std::optional<double> price(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const auto value = Comman::tryParseAmount(text);
    if (!value || *value < 0)
        return std::nullopt;
    // Rounded before check compares the prices, so the comparisons see the same values the line
    // will store: a selling price of 10.004 against an MRP of 10.00 counts as equal and passes.
    return round2(*value);
}
}

// The checks run in a fixed order and the first failure ends them, so each later step can rely on
// the values read before it. The line is filled in only at the end; a result with a message
// carries zero figures.
CheckResult check(const LineForm &form)
{
    CheckResult result;
    auto fail = [&](const char *message) {
        result.message = QString::fromUtf8(message);
        return result;
    };
    if (form.productName.trimmed().isEmpty())
        return fail("Poroduct Name should not be empty");
    // "None" is the text categoryName gives when no category matches, so it counts as no choice.
    if (form.categoryName.isEmpty() || form.categoryName == u"None")
        return fail("Select Category please");
    if (form.mrp.trimmed().isEmpty())
        return fail("MRP should not be empty and it should be number ");
    const auto mrp = price(form.mrp);
    if (!mrp)
        return fail("MRP Should not be empty and it should be number ");
    const auto sellingPrice = price(form.sellingPrice);
    if (!sellingPrice)
        return fail("Selling Price Should not be empty and it should be number ");
    if (*sellingPrice > *mrp)
        return fail("Selling Price Should not greater than MRP");
    const auto purchasePrice = price(form.purchasePrice);
    if (!purchasePrice)
        return fail("Purchase price should not be empty and it should be number ");
    // Equal prices pass, and so does a purchase price of 0, as for a free sample.
    if (*purchasePrice > *sellingPrice || *purchasePrice > *mrp)
        return fail("Purchase price should not greater than MRP or selling price");
    const auto quantity = Comman::tryParseAmount(form.quantity);
    if (!quantity || *quantity <= 0)
        return fail("Quantity should not zero (0) or less than");
    // Nor is an absurd one: the line's figures catch it only when it has prices, while a free
    // sample's would still reach the product's stock.
    if (*quantity > maxQuantity)
        return fail("Quantity should not zero (0) or less than");
    // A quantity so large that the line's figures overflow is no quantity either.
    const double taxed = *purchasePrice * *quantity
                         * (1 + Comman::tryParseAmount(form.gst).value_or(0) / 100
                            + Comman::tryParseAmount(form.cess).value_or(0) / 100);
    if (!std::isfinite(taxed) || !std::isfinite(*mrp * *quantity))
        return fail("Quantity should not zero (0) or less than");

    // Blank or unreadable text becomes "0" instead of failing the form. Otherwise the text is kept
    // as typed: with a quantity of 5, "5" passes and "7" is refused.
    QString alert = form.alertQuantity;
    const auto alertValue = Comman::tryParseDouble(alert);
    if (alert.isEmpty() || !alertValue) {
        alert = QStringLiteral("0");
    } else if (!std::isfinite(*alertValue) || *alertValue > *quantity) {
        return fail("Alert quantity should not greater than quantity");
    }

    // The discount is typed either as an amount for the whole line or as a percentage of this
    // figure, before tax. For 50 × 4 = 200, "10%" gives 20 and "10" gives 10.
    const double taxableAmount = *purchasePrice * *quantity;
    double discount = 0;
    if (!form.discount.isEmpty()) {
        // The sign may stand anywhere in the text, since it is removed before the number is read.
        if (form.discount.contains(u'%')) {
            QString percentText = form.discount;
            percentText.remove(u'%');
            const auto percent = Comman::tryParseAmount(percentText);
            if (!percent)
                return fail("Error !! Seems like it is not a valid number");
            if (*percent >= 100)
                return fail("Discount should not 100 % or greater");
            if (*percent < 0)
                return fail("Discount should not be negative");
            // The amount in paise, as every stored amount.
            discount = round2(*percent * taxableAmount / 100);
        } else {
            const auto amount = Comman::tryParseAmount(form.discount);
            if (!amount)
                return fail("Error !! Seems like it is not a valid number");
            if (*amount < 0)
                return fail("Discount should not be negative");
            discount = *amount;
        }
        // On a line bought at 0 this leaves 0 as the only discount that passes.
        if (discount > taxableAmount)
            return fail("Discount should not be greater than Taxable amount");
        discount = round2(discount);
    }
    // Filled by position in the field order of CheckedLine. The first five are all doubles, so
    // reordering the fields there would swap figures without a compile error.
    result.line = {*mrp, *sellingPrice, *purchasePrice, *quantity, discount, alert};
    return result;
}

// Expects a line that passed check: the figures come from it, the texts from the form. The barcode
// is the one passed in, not the form's.
GrnLineValues lineValues(const LineForm &form, const CheckedLine &line, const QString &barcode,
                         const QString &categoryId, const QString &distributorId)
{
    GrnLineValues values;
    values.productName = form.productName;
    values.barcode = barcode;
    values.categoryId = categoryId;
    values.gst = form.gst;
    values.hsnNo = form.hsn;
    values.cess = form.cess;
    // A line without an expiry date gets a far-off one, so the field is never empty.
    values.exp_time = form.expiryDate.isEmpty() ? QStringLiteral("2099-01-01") : form.expiryDate;
    values.distributorId = distributorId;
    values.alertOnProductQuantity = line.alertQuantity;
    values.discount = Comman::numberText(line.discount);
    values.quantity = line.quantity;
    values.parentPosition = -1;
    // Before discount and tax, unlike lineTotal: 50 × 4 with a discount of 20 stores 200.
    values.total = line.purchasePrice * line.quantity;
    values.mrp = line.mrp;
    values.sellingPrice = line.sellingPrice;
    values.purchasePrice = line.purchasePrice;
    values.rouge = form.rouge ? QStringLiteral("Y") : QStringLiteral("N");
    values.measureUnit = unitCode(form.unitLabel);
    return values;
}

QString categoryName(const std::vector<ShopCategory::Records> &categories, const std::optional<QString> &id)
{
    // Without this test a missing id would equal the missing id of a category that has none, and
    // return that category's name.
    if (id) {
        for (const auto &category : categories) {
            if (category.categoryId == id)
                return category.Name.toText();
        }
    }
    return QStringLiteral("None");
}

// The first category of the name wins where two share it. One stored without an id gives "0", the
// same as no match.
QString categoryId(const std::vector<ShopCategory::Records> &categories, const QString &name)
{
    for (const auto &category : categories) {
        if (category.Name.toText() == name)
            return category.categoryId.value_or(QStringLiteral("0"));
    }
    return QStringLiteral("0");
}

namespace {
// A cart line carries its unit only on goods received.
template<class Line>
constexpr bool hasUnit = requires(const Line &line) { line.measureUnit; };

// Builds both kinds of record from both kinds of cart line. Figures become text here, as the
// records hold them.
template<class Record, class Line>
Record recordFrom(const Line &line, const QString &distributorId)
{
    Record record;
    record.distributorId = distributorId;
    record.barcode = line.barcode;
    record.productName = line.productName;
    record.hsnNo = line.hsnNo;
    record.categoryId = line.categoryId;
    record.alertOnProductQuantity = line.alertOnProductQuantity;
    record.rouge = line.rouge;
    if constexpr (hasUnit<Line>)
        record.measureUnit = line.measureUnit;
    // The assignment itself is the condition: it is compiled only where both types have the field.
    // Renaming the field on one side would therefore drop the value silently instead of failing to
    // compile.
    if constexpr (requires { record.productCatelogId = line.catelogId; })
        record.productCatelogId = line.catelogId;
    record.exp_time = line.exp_time;
    record.quantity = Comman::numberText(line.quantity);
    record.purchasePrice = Comman::numberText(line.purchasePrice);
    record.discount = Comman::numberText(line.discount);
    record.mrp = Comman::numberText(line.mrp);
    record.sellingPrice = Comman::numberText(line.sellingPrice);
    record.gst = QString::number(line.gst);
    record.cess = QString::number(line.cess);
    return record;
}

// The counterpart of recordFrom for the save request. A field added to the cart line must be
// copied in both, or it is lost either on editing or on saving.
template<class Product, class Line>
Product productFrom(const Line &line)
{
    Product product;
    product.alertOnProductQuantity = line.alertOnProductQuantity;
    product.barcode = line.barcode;
    product.categoryId = line.categoryId;
    product.cess = QString::number(line.cess);
    product.quantity = Comman::numberText(line.quantity);
    product.discount = Comman::numberText(line.discount);
    product.exp_time = line.exp_time;
    product.gst = QString::number(line.gst);
    product.hsnNo = line.hsnNo;
    product.mrp = Comman::numberText(line.mrp);
    product.parentPosition = QStringLiteral("1");
    product.productName = line.productName;
    product.purchasePrice = Comman::numberText(line.purchasePrice);
    product.rouge = line.rouge;
    product.sellingPrice = Comman::numberText(line.sellingPrice);
    if constexpr (hasUnit<Line>)
        product.measureUnit = line.measureUnit;
    if constexpr (requires { product.productCatelogId = line.catelogId; })
        product.productCatelogId = line.catelogId;
    return product;
}

template<class Info, class Line>
Info noteFrom(const SaveForm &form, const std::vector<Line> &lines, const QString &distributorId,
              const QString &shopId, double total)
{
    // Lines each within range can still add up past the doubles.
    if (!std::isfinite(total))
        throw PosError(QStringLiteral("the total of the note is too large"));
    Info info;
    info.distributorId = distributorId;
    info.empId = 1;
    info.InvoiceDate = form.invoiceDate;
    info.invoiceNo = form.invoiceNo;
    // The same default as in checkSave, so the text tested there is the one sent.
    info.paid = form.paid.isEmpty() ? QStringLiteral("0") : form.paid;
    info.payment = form.payment;
    // The line type selects the productOf overload, which is declared in the header and defined
    // further down. The cart's order is kept.
    for (const Line &line : lines)
        info.products.push_back(productOf(line));
    info.shopId = shopId;
    info.total = Comman::numberText(total);
    info.chequeNo = form.chequeNo.trimmed().isEmpty() ? QStringLiteral("0") : form.chequeNo;
    return info;
}
}

GrnProduct::Records recordOfLine(const GrnProductTableData &line, const QString &distributorId)
{
    return recordFrom<GrnProduct::Records>(line, distributorId);
}

PrnProduct::Records recordOfLine(const PrnProductTableData &line, const QString &distributorId)
{
    return recordFrom<PrnProduct::Records>(line, distributorId);
}

SaveGrnModel::Products productOf(const GrnProductTableData &line)
{
    return productFrom<SaveGrnModel::Products>(line);
}

SavePrnModel::Products productOf(const PrnProductTableData &line)
{
    return productFrom<SavePrnModel::Products>(line);
}

std::optional<QString> checkSave(const SaveForm &form)
{
    const QString paid = form.paid.isEmpty() ? QStringLiteral("0") : form.paid;
    // Both tests are needed: the pattern refuses forms such as "-5" or "1e3", and the parser must
    // still get an amount out of what is left.
    if (!isAmountText(paid) || !Comman::tryParseAmount(paid))
        return QStringLiteral("Paid should be number");
    if (form.invoiceNo.isEmpty())
        return QStringLiteral("Invoice number should not empty");
    return std::nullopt;
}

SaveGrnModel::Info note(const SaveForm &form, const std::vector<GrnProductTableData> &lines,
                        const QString &distributorId, const QString &shopId, double total)
{
    return noteFrom<SaveGrnModel::Info>(form, lines, distributorId, shopId, total);
}

SavePrnModel::Info note(const SaveForm &form, const std::vector<PrnProductTableData> &lines,
                        const QString &distributorId, const QString &shopId, double total)
{
    return noteFrom<SavePrnModel::Info>(form, lines, distributorId, shopId, total);
}

std::optional<QString> checkPayment(const QString &amount, const QString &payment, const QString &chequeNo,
                                    bool zeroAllowed)
{
    if (amount.isEmpty())
        return QStringLiteral("Amount Should not be empty");
    if (!zeroAllowed && amount == u"0")
        return QStringLiteral("Amount Should be greater than Zero");
    if (!isAmountText(amount) || !Comman::tryParseAmount(amount))
        return QStringLiteral("Amount Should be number");
    // The number is required for this payment only; other payments pass without one.
    if (payment == u"Cheque" && chequeNo.isEmpty())
        return QStringLiteral("Cheque Numbe Should not be empty");
    return std::nullopt;
}
}

namespace {
// Reads both cart types through PurchaseCartLine and takes three values of each line, so a change
// to the discount, tax or MRP alone leaves the text the same.
template<class Line>
QString goodsText(const std::vector<Line> &lines)
{
    std::vector<PendingWrite::Line> goods;
    goods.reserve(lines.size());
    for (const PurchaseCartLine &line : lines)
        goods.push_back({line.barcode, line.quantity, line.purchasePrice});
    // The lines are handed over in cart order; making the text independent of that order is left
    // to this call.
    return PendingWrite::goodsText(goods);
}
}

QString GrnRules::goodsOf(const std::vector<GrnProductTableData> &lines)
{
    return goodsText(lines);
}

QString GrnRules::goodsOf(const std::vector<PrnProductTableData> &lines)
{
    return goodsText(lines);
}
