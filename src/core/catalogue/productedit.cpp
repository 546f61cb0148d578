/*
 * Merges what a person typed into a product form with the product as the form read it and as it is
 * stored now. Stored records are first brought into the form's own shape, so that the three sides
 * compare field by field along one table. The merge yields the values to send, the product as it
 * will stand afterwards, and the fields changed on both sides, which are then worded as a
 * question. The table's labels tie these steps together: they choose the comparison as well as the
 * wording.
 */
#include "productedit.h"

#include "catalogue/productforms.h"
#include "common/comman.h"
#include "common/moneyformat.h"

#include <cmath>

namespace ProductEdit {
namespace {
using Member = std::optional<QString> Info::*;

// The label is also the key by which isFigure, same and question recognise a field, so "stock" and
// "unit" must be renamed there too.
struct Field
{
    const char *label;
    Member member;
    bool figure;
};

// Every value of a product a form can change, in the order the forms show them.
const Field fields[] = {
    {"name", &Info::productName, false},
    {"barcode", &Info::barcode, false},
    {"category", &Info::categoryId, false},
    {"GST", &Info::gstPercent, true},
    {"MRP", &Info::price, true},
    {"selling price", &Info::sellingPrice, true},
    {"purchase price", &Info::purchaseprice, true},
    {"stock", &Info::quantity, true},
    {"weight", &Info::weight, true},
    {"active", &Info::IsActive, false},
    {"offer", &Info::offer_present, false},
    {"home delivery", &Info::homeDelivery, false},
    {"open stock", &Info::openStock, false},
    {"sold by measure", &Info::isMeasurable, false},
    {"unit", &Info::MeasureUnit, false},
    {"HSN", &Info::hsn, false},
    {"alert quantity", &Info::alertOnProductQuantity, true},
    {"expiry date", &Info::expiry_date, false},
    {"Rouge", &Info::rouge, false},
};

bool isFigure(const QString &label)
{
    for (const Field &f : fields) {
        if (label == QLatin1String(f.label))
            return f.figure;
    }
    return false;
}

// A value as the forms write it; the shop file gives an empty column as "null".
std::optional<QString> present(const std::optional<QString> &text)
{
    // Only an unset value or the text "null" counts as absent; an empty text stays a value, so a
    // fallback given with value_or does not replace it.
    if (!text || *text == u"null")
        return std::nullopt;
    return text->trimmed();
}

QString shown(const QString &label, const QString &value)
{
    if (isFigure(label))
        return MoneyFormat::quantityText(value);
    return value.isEmpty() ? QStringLiteral("none") : value;
}
}

Info asWrite(const ShopProductInfoModel::Records &stored)
{
    auto or_ = [](const std::optional<QString> &text, const QString &fallback) {
        return present(text).value_or(fallback);
    };
    Info info;
    info.IsActive = or_(stored.IsActive, QStringLiteral("Y"));
    info.barcode = present(stored.barcode);
    info.categoryId = present(stored.categoryId);
    info.discount = present(stored.discount);
    info.gstPercent = or_(stored.gstPercent, QStringLiteral("0"));
    info.homeDelivery = or_(stored.homeDelivery, QStringLiteral("N"));
    const QString hsn = or_(stored.hsn, QString());
    // or_ lets an empty stored text through, so the "0" has to be put in here as well.
    info.hsn = hsn.isEmpty() ? QStringLiteral("0") : hsn;
    info.isMeasurable = or_(stored.isMeasurable, QStringLiteral("N"));
    info.openStock = or_(stored.openStock, QStringLiteral("N"));
    info.price = or_(stored.price, QStringLiteral("0"));
    info.productCatelogId = present(stored.productCatelogId);
    info.productName = or_(stored.productName, QString());
    info.purchaseprice = or_(stored.purchaseprice, QStringLiteral("0"));
    info.quantity = or_(stored.quantity, QStringLiteral("0"));
    info.rouge = or_(stored.rouge, QStringLiteral("N"));
    info.sellingPrice = or_(stored.sellingPrice, QStringLiteral("0"));
    info.shopId = present(stored.shopId);
    info.weight = or_(stored.weight, QStringLiteral("0"));
    const QString unit = or_(stored.MeasureUnit, QString());
    if (!unit.isEmpty())
        info.MeasureUnit = unit == u"Gm" ? QStringLiteral("GM") : unit;
    info.alertOnProductQuantity = or_(stored.alertOnProductQuantity, QStringLiteral("0"));
    info.offer_present = stored.offer_present == QStringLiteral("1") ? QStringLiteral("1") : QStringLiteral("0");
    info.expiry_date = or_(stored.expiry_date, QStringLiteral("2099-01-01"));
    return info;
}

// Unset, "null" and empty are equal, and for figures they also equal zero. Figures compare as
// numbers, so "10" and "10.00" are the same; if either side does not parse, the texts are compared
// instead.
bool same(const QString &field, const std::optional<QString> &a, const std::optional<QString> &b)
{
    const QString x = present(a).value_or(QString());
    const QString y = present(b).value_or(QString());
    if (isFigure(field)) {
        const std::optional<double> p = Comman::tryParseAmount(x.isEmpty() ? QStringLiteral("0") : x);
        const std::optional<double> q = Comman::tryParseAmount(y.isEmpty() ? QStringLiteral("0") : y);
        if (p && q)
            return std::abs(*p - *q) < 1e-9;
    }
    if (field == u"unit")
        return x.compare(y, Qt::CaseInsensitive) == 0;
    return x == y;
}

// A field counts as touched when the typed value differs from the opened one. With stock opened at
// 10 and now 7, a typed 10 is untouched and 7 is kept; a typed 12 is a conflict (10, 7, 12), and
// the write still carries 12 for the case that the person agrees. Had the stock become 12
// meanwhile, there would be no conflict.
Merged merge(const Info &opened, const Info &typed, const Info &now, Untouched untouched)
{
    Merged m;
    // Starting from the typed values carries over what the table does not list, such as the
    // product id and the shop id.
    m.write = typed;
    m.after = typed;
    for (const Field &f : fields) {
        const QString label = QString::fromLatin1(f.label);
        const std::optional<QString> &mine = typed.*f.member;
        if (!mine) {
            // The form does not send it: the product keeps what it holds.
            m.after.*f.member = now.*f.member;
            continue;
        }
        const std::optional<QString> &stored = now.*f.member;
        if (same(label, mine, opened.*f.member)) {
            m.after.*f.member = stored ? stored : mine;
            // With stockLeftOut an untouched stock is not sent at all, so a sale booked between
            // this read and the write is not overwritten; m.after still shows the stored figure.
            const bool leftOut = untouched == Untouched::stockLeftOut && f.member == &Info::quantity;
            m.write.*f.member = leftOut ? std::nullopt : m.after.*f.member;
            continue;
        }
        if (stored && !same(label, stored, opened.*f.member) && !same(label, stored, mine))
            m.conflicts.push_back({label, present(opened.*f.member).value_or(QString()), *present(stored), *present(mine)});
    }
    // The discount is the difference of the prices the product ends with.
    if (typed.discount) {
        // Typed and stored prices can mix: with a typed MRP of 120 and an untouched selling price
        // now stored as 90, the discount comes from 120 and 90, not from what the form showed. A
        // price that is missing or does not parse counts as 0.
        const double mrp = Comman::tryParseAmount(m.after.price.value_or(QString())).value_or(0);
        const double sp = Comman::tryParseAmount(m.after.sellingPrice.value_or(QString())).value_or(0);
        m.after.discount = ProductForms::discountText(mrp, sp);
        m.write.discount = m.after.discount;
    }
    return m;
}

Question question(const std::vector<Conflict> &conflicts, const QString &name)
{
    // Stock that conflicts together with another field goes into the general list below.
    if (conflicts.size() == 1 && conflicts.front().field == u"stock") {
        // The stock moves with every sale, damage and GRN: said in those words.
        const Conflict &c = conflicts.front();
        const QString typed = MoneyFormat::quantityText(c.typed);
        return {QStringLiteral("Stock changed"),
                QStringLiteral("The stock of %1 changed since this form opened: the form read %2, the shop holds %3 "
                               "now (a sale, a damage or a GRN booked meanwhile). Save the stock as %4?")
                    .arg(name, MoneyFormat::quantityText(c.opened), MoneyFormat::quantityText(c.now), typed),
                QStringLiteral("Save stock %1").arg(typed)};
    }
    QStringList lines;
    for (const Conflict &c : conflicts)
        lines.append(QStringLiteral("%1: the form read %2, stored now %3, typed here %4")
                         .arg(c.field, shown(c.field, c.opened), shown(c.field, c.now), shown(c.field, c.typed)));
    // The arg call with several texts fills all places in one pass, so a "%2" inside a product
    // name is left as it is.
    return {QStringLiteral("Product changed"),
            QStringLiteral("%1 was changed elsewhere (another till or window) since this form opened:\n%2\nSave what "
                           "is typed here over it? Every other value keeps what is stored now.")
                .arg(name, lines.join(u'\n')),
            QStringLiteral("Save typed values")};
}
}
