/*
 * Turns what was typed for a new counter product into a checked form, a barcode, a request record
 * and a cart line, and asks the catalogue who already holds a code or a name. The validation has
 * to come first, because the later steps read an unreadable number as a fallback value instead of
 * reporting it. The cart line is built from the request record rather than from the form, so both
 * carry the same code, name and prices. The catalogue lookups are coroutines that take their
 * arguments by value, so the text outlives each suspension. No state is kept here between calls.
 */
#include "addproduct/addproductrules.h"

#include "backend/addproductnetwork.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/productclash.h"
#include "common/comman.h"
#include "common/errors.h"
#include "localdb/databasehelper.h"
#include "scanning/counterlookup.h"

#include <QRegularExpression>

#include <cmath>

namespace {
bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// A session without a staff id counts as staff "1"; an id that is present but empty is passed on
// as it is.
QString staffOf(const LoginResponse &session)
{
    return session.staffId.value_or(QStringLiteral("1"));
}
}

std::optional<QString> AddProductRules::validate(const AddProductForm &form)
{
    if (blank(form.sellingPrice))
        return QStringLiteral("Selling Price field Should not empty");
    const auto sellingPrice = Comman::tryParseAmount(form.sellingPrice);
    if (!sellingPrice)
        return QStringLiteral("Enter valid number for selling price");
    // The selling price text stands in for a blank MRP, so the comparison below then sees two
    // equal amounts and passes.
    const auto mrp = Comman::tryParseAmount(blank(form.mrp) ? form.sellingPrice : form.mrp);
    if (!mrp)
        return QStringLiteral("Enter valid number for MRP");
    // Equal prices are allowed: 45 against an MRP of 45 passes, 50 against 45 is refused.
    if (*sellingPrice > *mrp)
        return QStringLiteral("Selling price should not greater than MRP");
    return std::nullopt;
}

QString AddProductRules::madeUpBarcode(const QString &name, const QString &shopId,
                                       const QString &staffId, int random, const QString &timeDigits)
{
    // With a name the random number and the time are left out, so the same name, shop and staff
    // give the same code every time. It is freeBarcode that tells two such products apart.
    if (!blank(name)) {
        QString joined = name;
        joined.remove(QRegularExpression(QStringLiteral("\\s")));
        return joined + u'S' + shopId + u'E' + staffId;
    }
    // Shop 12, staff 3, random number 47 and time 093015 give "S12E3R47D093015".
    return u'S' + shopId + u'E' + staffId + u'R' + QString::number(random) + u'D' + timeDigits;
}

AddProductWhileBillingPkg::Info AddProductRules::info(const AddProductForm &form,
                                                      const LoginResponse &session,
                                                      const QString &barcode)
{
    // This one test sets the code, unit, weight, measurable flag and open stock together; a
    // barcode of blanks alone counts as not typed.
    const bool typed = !blank(form.barcode);
    const QString mrpText = blank(form.mrp) ? form.sellingPrice : form.mrp;
    AddProductWhileBillingPkg::Info info;
    info.shopId = session.shopId;
    info.MeasureUnit = typed ? QStringLiteral("NA") : QStringLiteral("K");
    info.barcode = typed ? form.barcode : barcode;
    // The discount is MRP less selling price: 50 and 45 give 5, and a blank MRP gives 0.
    info.discount = Comman::numberText(Comman::tryParseDouble(mrpText).value_or(0)
                                       - Comman::tryParseDouble(form.sellingPrice).value_or(0));
    info.empId = staffOf(session);
    info.isMeasurable = typed ? QStringLiteral("N") : QStringLiteral("Y");
    info.openStock = info.isMeasurable;
    // The record's price is the MRP; cartLine reads it back as such.
    info.price = mrpText;
    info.productName = blank(form.name) ? QStringLiteral("Others") : form.name;
    info.sellingPrice = form.sellingPrice;
    info.weight = typed ? QStringLiteral("0") : QStringLiteral("1");
    return info;
}

ProductTableData AddProductRules::cartLine(const AddProductWhileBillingPkg::Info &info,
                                           const QString &catelogId, qint64 cartNo)
{
    const double sellingPrice = Comman::tryParseDouble(info.sellingPrice.value_or(QString())).value_or(0);
    // A missing or unreadable MRP falls back to the selling price, which keeps the line's discount
    // at 0 instead of below it.
    const double mrp = Comman::tryParseDouble(info.price.value_or(QString())).value_or(sellingPrice);
    ProductTableData line;
    line.productName = info.productName.value_or(QString());
    line.shopId = info.shopId.value_or(QString());
    line.barcode = info.barcode.value_or(QString());
    line.catelogId = catelogId;
    line.categoryId = QStringLiteral("1");
    line.weight = info.weight.value_or(QString());
    line.measureUnit = info.MeasureUnit.value_or(QString());
    line.openStock = info.openStock.value_or(QString());
    line.gstPercent = QStringLiteral("0");
    line.isAdded = QStringLiteral("Y");
    line.isOffer = line.offerProduct = line.free = QStringLiteral("N");
    line.quantity = line.needQuantity = 1;
    line.count = 1;
    // The total equals the unit price only because the quantity is set to 1 above.
    line.total = line.sellingPrice = sellingPrice;
    line.price = mrp;
    line.purchasePrice = 0;
    line.discount = mrp - sellingPrice;
    line.stock = 0;
    line.rouge = QStringLiteral("Y");
    line.cartNo = cartNo;
    return line;
}

QCoro::Task<std::optional<BillingPage::Products>> AddProductRules::codeHolder(QObject *context, QString code,
                                                                             QString name)
{
    CatalogueData::HeldCodes held(context);
    auto holding = held.holders(code);
    const std::vector<BillingPage::Products> holders = co_await std::move(holding);
    ProductClash::Write write;
    // The code is moved away only now, after the lookup that was given it has finished.
    write.code = std::move(code);
    write.name = std::move(name);
    const std::optional<ProductClash::Clash> clash = ProductClash::decide(write, holders);
    // The rule can also report a clash of another kind; only one over the code counts as a holder
    // here.
    if (!clash || clash->kind != ProductClash::Clash::Kind::code)
        co_return std::nullopt;
    co_return clash->stored;
}

QCoro::Task<QString> AddProductRules::freeBarcode(QObject *context, QString base,
                                                  std::function<int()> random,
                                                  std::function<QString()> timeDigits)
{
    CatalogueData::HeldCodes held(context);
    QString candidate = base;
    // Attempt 0 tries the base itself and attempts 1 to 10 a drawn suffix, so at most eleven codes
    // are looked up.
    for (int attempt = 0; attempt <= 10; ++attempt) {
        // The suffix is put on the base, not on the last candidate, so the code does not grow with
        // each attempt: "TeaCupS12E3" may become "TeaCupS12E3R47D093015", then
        // "TeaCupS12E3R8D093016".
        if (attempt > 0)
            candidate = base + u'R' + QString::number(random()) + u'D' + timeDigits();
        auto check = held.holds(candidate);
        const bool taken = co_await std::move(check);
        if (!taken)
            co_return candidate;
    }
    throw PosError(QStringLiteral("Could not make a free barcode, type one"));
}

bool AddProductRules::samePrices(const BillingPage::Products &product, const AddProductForm &form)
{
    const auto sellingPrice = Comman::tryParseAmount(form.sellingPrice);
    const auto mrp = Comman::tryParseAmount(blank(form.mrp) ? form.sellingPrice : form.mrp);
    // Amounts less than half a hundredth apart count as equal, which absorbs rounding in stored
    // text: 45 matches 45.002 but not 45.01. If either side cannot be read, there is no match.
    auto same = [](const QString &stored, const std::optional<double> &typed) {
        const auto value = Comman::tryParseAmount(stored);
        return value && typed && std::abs(*value - *typed) < 0.005;
    };
    return same(product.sellingPrice, sellingPrice) && same(product.price, mrp);
}

QCoro::Task<std::optional<BillingPage::Products>> AddProductRules::sameProduct(QObject *context, AddProductForm form)
{
    auto lookup = CatalogueData::productsNamed(context, form.name);
    const std::vector<BillingPage::Products> found = co_await std::move(lookup);
    // An active product before an inactive one, and of each the first at the typed prices.
    for (const bool inactive : {false, true}) {
        // Starts empty in each pass, so it holds a product of the current state only.
        std::optional<BillingPage::Products> first;
        for (const BillingPage::Products &product : found) {
            if (CatalogueData::isInactive(product) != inactive)
                continue;
            // A product at the typed prices ends the search at once, even when an earlier one at
            // other prices has been remembered.
            if (samePrices(product, form))
                co_return product;
            if (!first)
                first = product;
        }
        // Returning before the second pass puts being active above matching prices: with 45 typed,
        // an active product at 40 is chosen over an inactive one at 45.
        if (first)
            co_return first;
    }
    co_return std::nullopt;
}

QCoro::Task<InsertAddedProductResponse> AddProductRules::create(QObject *context,
                                                                AddProductWhileBillingPkg::Info info)
{
    // Both branches answer with the same type, so the caller need not know which catalogue took
    // the product.
    if (CounterLookup::isLocalMode()) {
        auto local = Databasehelper::instance().addProduct(std::move(info));
        co_return co_await std::move(local);
    }
    AddProductWhileBillingRequest request{std::move(info)};
    auto call = AddProductNetwork::addProduct(std::move(request), context);
    co_return co_await std::move(call);
}

QString AddProductRules::barcodeExistsMessage(const QString &code, const BillingPage::Products &holder)
{
    return QStringLiteral("Product with barcode ") + code + QStringLiteral(" already exists: ")
           + ProductClash::named(holder) + QStringLiteral(". Nothing was saved.");
}
