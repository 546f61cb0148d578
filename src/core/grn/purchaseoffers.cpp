/*
 * Turns catalogue products and lines received before into what a purchase counter offers, and
 * brings a cart line up to date with its product. The planning step works on positions alone: it
 * hashes products by code and prices, matches the lines against them, and returns index pairs that
 * offersOf in the header turns into records. The same idea of equality, a code in any letter case
 * and three prices to the paisa, is written twice, as a direct comparison and as a hash key, and
 * the two have to agree.
 */
#include "grn/purchaseoffers.h"

#include "backend/shopsession.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/money.h"
#include "grn/linetouch.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace PurchaseOffers {

// Overwrites the code and the three prices too, which is harmless for a line offersPlanned
// matched, since those already agree apart from letter case or number format. The unit is left to
// the callers, because not every record has one.
void fillFromProduct(PurchaseFields::OfferedLine &line, const BillingPage::Products &p)
{
    line.shopId = p.shopId;
    line.barcode = p.barcode;
    line.productName = p.productName;
    line.purchasePrice = p.purchaseprice;
    line.gst = p.gstPercent;
    // A product without an HSN code may read "null": its line offers none.
    const QString hsn = p.hsn.value_or(QString());
    line.hsnNo = hsn == u"null" ? QString() : hsn;
    line.mrp = p.price;
    line.sellingPrice = p.sellingPrice;
    line.categoryId = p.categoryId;
    line.cess = p.cess;
    line.exp_time = p.expiry_date;
    line.alertOnProductQuantity = p.alertOnProductQuantity;
    line.rouge = p.rouge;
}

bool standsFor(const PurchaseFields::OfferedLine &line, const BillingPage::Products &product)
{
    if (line.barcode.value_or(QString()).compare(product.barcode, Qt::CaseInsensitive) != 0)
        return false;
    // A missing or unreadable price counts as 0, so an absent MRP matches a product priced "0.00".
    const auto paise = [](const std::optional<QString> &text) {
        return round2(Comman::tryParseDouble(text.value_or(QString())).value_or(0));
    };
    return paise(line.mrp) == paise(product.price) && paise(line.purchasePrice) == paise(product.purchaseprice)
           && paise(line.sellingPrice) == paise(product.sellingPrice);
}

std::optional<BillingPage::Products> productOfCartLine(const PurchaseFields::OfferedLine &line,
                                                       const std::optional<QString> &catelogId,
                                                       const std::vector<BillingPage::Products> &products)
{
    // The id wins even when the line's prices have been edited since it was opened; an id not
    // among the products falls through to the price match.
    if (catelogId) {
        const auto opened = std::ranges::find_if(
            products, [&](const BillingPage::Products &p) { return p.productCatelogId == *catelogId; });
        if (opened != products.end())
            return *opened;
    }
    const auto product =
        std::ranges::find_if(products, [&](const BillingPage::Products &p) { return standsFor(line, p); });
    return product != products.end() ? std::optional(*product) : std::nullopt;
}

// Where the product holds no value, category and unit keep what the line had, while the other
// untouched fields fall back to a fixed default such as GST 0 or HSN "0".
GrnProductTableData lineAsStoredNow(GrnProductTableData line, const BillingPage::Products &product)
{
    const LineTouch::Touched touched = LineTouch::ofLine(line.touched);
    const GrnProduct::Records now = offerOf<GrnProduct::Records>(product);
    // A value the product holds none of may come as "null".
    const auto text = [](const std::optional<QString> &value) {
        const QString t = value.value_or(QString()).trimmed();
        return t == u"null" ? QString() : t;
    };
    // Rounds to the nearest whole number, halves away from zero: "2.5" gives 3, and absent text
    // gives 0.
    const auto whole = [](const std::optional<QString> &text) {
        return qint64(std::llround(Comman::tryParseDouble(text.value_or(QString())).value_or(0)));
    };
    if (!(touched & LineTouch::category) && !text(now.categoryId).isEmpty())
        line.categoryId = text(now.categoryId);
    if (!(touched & LineTouch::gst))
        line.gst = whole(now.gst);
    if (!(touched & LineTouch::cess))
        line.cess = whole(now.cess);
    if (!(touched & LineTouch::hsn)) {
        const QString hsn = text(now.hsnNo);
        line.hsnNo = hsn.isEmpty() ? QStringLiteral("0") : hsn;
    }
    if (!(touched & LineTouch::alertQuantity))
        line.alertOnProductQuantity = text(now.alertOnProductQuantity);
    if (!(touched & LineTouch::unit) && !text(now.measureUnit).isEmpty())
        line.measureUnit = text(now.measureUnit);
    // Only the first ten characters count, so "2030-03-31 00:00:00" gives "2030-03-31", while
    // "31/03/2030" is no valid day in this format and becomes "2099-01-01".
    if (!(touched & LineTouch::expiry)) {
        const QString text = now.exp_time.value_or(QString()).trimmed().left(10);
        const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        line.exp_time = day.isValid() ? text : QStringLiteral("2099-01-01");
    }
    if (!(touched & LineTouch::rouge))
        line.rouge = now.rouge == u"Y" ? QStringLiteral("Y") : QStringLiteral("N");
    return line;
}

// Sets of codes passed to offersPlanned must be built with this key, or its lookups miss. Blanks
// are not trimmed.
QString codeKey(const QString &code)
{
    return code.toCaseFolded();
}

namespace {
// A line's or a product's code and three prices, to the paisa.
QString priceKey(const QString &code, const std::optional<QString> &mrp, const std::optional<QString> &purchasePrice,
                 const std::optional<QString> &sellingPrice)
{
    // Whole paise make "717" and "717.00" the same key, 71700. The last rounding matters: 1.15 *
    // 100 falls just under 115 as a double.
    const auto paise = [](const std::optional<QString> &text) {
        return QString::number(std::llround(round2(Comman::tryParseDouble(text.value_or(QString())).value_or(0)) * 100));
    };
    // The line breaks keep neighbouring parts from running together, as code "12" with price 3 and
    // code "1" with price 23 would.
    return codeKey(code) + u'\n' + paise(mrp) + u'\n' + paise(purchasePrice) + u'\n' + paise(sellingPrice);
}
}

// Example: code A1 has products at MRP 50 and 55, and lines came at 50 and 45. The first line is
// offered as the 50 product; the second matches nothing and marks A1 as repriced, so the 55
// product follows even for a return. Without the line at 45, a return offers only the 50 product.
std::vector<Offer> offersPlanned(const std::vector<const PurchaseFields::OfferedLine *> &lines,
                                 const std::vector<BillingPage::Products> &products, Batches batches,
                                 const QSet<QString> &codesRead)
{
    QHash<QString, size_t> byPrices;
    QSet<QString> held;
    byPrices.reserve(qsizetype(products.size()));
    // Of two products of one code and prices, a line stands for the first.
    for (size_t i = products.size(); i-- > 0;) {
        const BillingPage::Products &p = products[i];
        // Inserting replaces the value of an equal key, so walking backwards leaves the lowest
        // position in place.
        byPrices.insert(priceKey(p.barcode, p.price, p.purchaseprice, p.sellingPrice), i);
        held.insert(codeKey(p.barcode));
    }
    std::vector<Offer> plan;
    plan.reserve(lines.size() + products.size());
    std::vector<bool> offered(products.size(), false);
    QSet<QString> repriced;
    // Each line enters the plan at most once; offersOf relies on this, as it moves the line out of
    // its vector.
    for (size_t i = 0; i < lines.size(); ++i) {
        const PurchaseFields::OfferedLine &line = *lines[i];
        const QString code = line.barcode.value_or(QString());
        const auto product = byPrices.constFind(priceKey(code, line.mrp, line.purchasePrice, line.sellingPrice));
        if (product != byPrices.cend()) {
            if (!offered[*product])
                plan.push_back({i, *product});
            offered[*product] = true;
        } else if (held.contains(codeKey(code))) {
            repriced.insert(codeKey(code));
        } else if (code.isEmpty() || codesRead.contains(codeKey(code))) {
            // Read as stored now (no product holds its code any more), or nothing to read it by.
            plan.push_back({i, std::nullopt});
        }
    }
    // Has to run after all lines are matched, since a later line may still claim a product or mark
    // its code as repriced.
    for (size_t i = 0; i < products.size(); ++i) {
        if (offered[i])
            continue;
        const QString code = codeKey(products[i].barcode);
        if (batches == Batches::every || repriced.contains(code)) {
            plan.push_back({std::nullopt, i});
            offered[i] = true;
        }
    }
    return plan;
}

CatalogueUnread::CatalogueUnread(const QString &why, const QString &code)
    : PosError(QStringLiteral("The catalogue could not be read")
               + (code.isEmpty() ? QString() : QStringLiteral(" for barcode ") + code)
               + QStringLiteral(": nothing is offered or booked from it. Try again."))
{
    // Logged on construction, so the cause is recorded even if the catcher shows only the message,
    // which leaves it out.
    ErrorLog::logToFile(text() + QStringLiteral(" (") + why + u')');
}

// Call it before planning, because offers refer to products by position. The remaining products
// keep their order, which decides between two of equal code and prices.
void keepSessionShop(std::vector<BillingPage::Products> &products)
{
    const QString shopId = ShopSession::restore().shopId;
    std::erase_if(products, [&](const BillingPage::Products &p) { return p.shopId != shopId; });
}
}
