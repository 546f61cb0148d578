#include "grn/purchaseoffers.h"

#include "backend/shopsession.h"
#include "common/comman.h"
#include "common/money.h"
#include "grn/linetouch.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <vector>

namespace PurchaseOffers {

void fillFromProduct(PurchaseFields::OfferedLine &line, const BillingPage::Products &p)
{
    line.shopId = p.shopId;
    line.barcode = p.barcode;
    line.productName = p.productName;
    line.purchasePrice = p.purchaseprice;
    line.gst = p.gstPercent;
    line.hsnNo = p.hsn.value_or(QString());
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

GrnProductTableData lineAsStoredNow(GrnProductTableData line, const BillingPage::Products &product)
{
    const LineTouch::Touched touched = LineTouch::ofLine(line.touched);
    const GrnProduct::Records now = offerOf<GrnProduct::Records>(product);
    // A value the product holds none of may come as "null".
    const auto text = [](const std::optional<QString> &value) {
        const QString t = value.value_or(QString()).trimmed();
        return t == u"null" ? QString() : t;
    };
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
    if (!(touched & LineTouch::expiry)) {
        const QString text = now.exp_time.value_or(QString()).trimmed().left(10);
        const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        line.exp_time = day.isValid() ? text : QStringLiteral("2099-01-01");
    }
    if (!(touched & LineTouch::rouge))
        line.rouge = now.rouge == u"Y" ? QStringLiteral("Y") : QStringLiteral("N");
    return line;
}

bool codeHeld(const PurchaseFields::OfferedLine &line, const std::vector<BillingPage::Products> &products)
{
    const QString code = line.barcode.value_or(QString());
    return std::ranges::any_of(products, [&](const BillingPage::Products &p) {
        return p.barcode.compare(code, Qt::CaseInsensitive) == 0;
    });
}

void keepSessionShop(std::vector<BillingPage::Products> &products)
{
    const QString shopId = ShopSession::restore().shopId;
    std::erase_if(products, [&](const BillingPage::Products &p) { return p.shopId != shopId; });
}
}
