#include "scanning/cartsafterreplace.h"

#include "cartstore/database.h"
#include "common/moneyformat.h"
#include "common/preferences.h"
#include "grn/purchasesafterreplace.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "records/counter.h"
#include "scanning/countercart.h"

#include <map>

namespace CartsAfterReplace {
namespace {
// What the cashier sees of a line and what its bill books.
bool sameBilling(const ProductTableData &a, const ProductTableData &b)
{
    return a.catelogId == b.catelogId && a.productName == b.productName && a.barcode == b.barcode
           && a.price == b.price && a.sellingPrice == b.sellingPrice && a.purchasePrice == b.purchasePrice
           && a.gstPercent == b.gstPercent && a.total == b.total && a.weight == b.weight
           && a.shopId == b.shopId;
}

QString lineText(const ProductTableData &line)
{
    QString text = line.productName;
    if (!line.barcode.trimmed().isEmpty())
        text += QStringLiteral(" (code ") + line.barcode.trimmed() + u')';
    return text;
}
}

ProductTableData rebuilt(const ProductTableData &line, const DbRow &product)
{
    ProductTableData now = CounterCart::lineFromProduct(CounterCart::productFromLocalRow(product), int(line.cartNo),
                                                        CounterCart::OfferFlag::DefaultNo);
    now.needQuantity = line.needQuantity;
    now.count = line.count;
    now.free = line.free;
    now.isAdded = line.isAdded;
    // The amount keeps what the cart made of the line (its quantity over the pack's weight, a
    // return's sign, a free line's nothing) at the price the new data holds.
    const double step = CounterCart::quantityStep(line.weight);
    const double share = line.sellingPrice != 0 ? line.total / line.sellingPrice
                                                : (line.total < 0 ? -1 : 1) * line.needQuantity / step;
    now.total = now.sellingPrice * share;
    return now;
}

Plan plan(const std::vector<ProductTableData> &lines, const std::vector<std::optional<DbRow>> &found)
{
    std::map<qint64, std::vector<ProductTableData>> carts;
    std::map<qint64, bool> changed;
    Plan result;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ProductTableData &line = lines[i];
        std::vector<ProductTableData> &cart = carts[line.cartNo];
        changed.try_emplace(line.cartNo, false);
        if (i >= found.size() || !found[i]) {
            result.changes.push_back({line, std::nullopt});
            changed[line.cartNo] = true;
            continue;
        }
        const ProductTableData now = rebuilt(line, *found[i]);
        if (sameBilling(now, line)) {
            cart.push_back(line);
            continue;
        }
        cart.push_back(now);
        result.changes.push_back({line, now});
        changed[line.cartNo] = true;
    }
    for (auto &[cartNo, cartLines] : carts) {
        if (changed[cartNo])
            result.carts.emplace_back(cartNo, std::move(cartLines));
    }
    return result;
}

QCoro::Task<std::vector<Change>> settle(Database &carts, Databasehelper &shop)
{
    const std::vector<ProductTableData> lines = carts.getAllBillingLines();
    std::vector<Databasehelper::SoughtProduct> sought;
    sought.reserve(lines.size());
    for (const ProductTableData &line : lines)
        sought.push_back({line.barcode.trimmed(), line.catelogId, line.productName});
    auto finding = shop.productsFoundAgain(std::move(sought));
    const std::vector<std::optional<DbRow>> found = co_await std::move(finding);
    Plan settled = plan(lines, found);
    for (const auto &[cartNo, cartLines] : settled.carts)
        carts.replaceCartLines(cartNo, cartLines);
    co_return std::move(settled.changes);
}

QCoro::Task<Replaced> replaceShopData(QString path)
{
    Databasehelper &shop = Databasehelper::instance();
    Replaced replaced;
    auto importing = shop.importFrom(path);
    replaced.kept = co_await std::move(importing);
    auto adding = shop.updateimport();
    co_await std::move(adding);
    auto settling = settle(Database::instance(), shop);
    replaced.carts = co_await std::move(settling);
    replaced.purchases = co_await PurchasesAfterReplace::settle(shop, Preferences::instance(), Database::instance());
    Q_EMIT ShopDataNotices::instance().replaced();
    co_return replaced;
}

QString cartName(qint64 cartNo)
{
    if (cartNo == 5)
        return QStringLiteral("Return cart");
    if (cartNo == -1)
        return QStringLiteral("Scratch list");
    if (cartNo >= 100)
        return QStringLiteral("Table %1").arg(cartNo - 99);
    return QStringLiteral("Cart %1").arg(cartNo);
}

QString words(const std::vector<Change> &changes)
{
    if (changes.empty())
        return {};
    QStringList out{QStringLiteral("The carts held goods of the data that was replaced:")};
    for (const Change &change : changes) {
        const ProductTableData &was = change.before;
        QString text = cartName(was.cartNo) + QStringLiteral(": ") + lineText(was);
        if (!change.after) {
            text += QStringLiteral(" was taken out: the shop's data now holds no such product.");
        } else {
            const ProductTableData &now = *change.after;
            text += QStringLiteral(" is now billed as the shop's data holds it: ") + lineText(now) + u' '
                    + MoneyFormat::rupees(now.sellingPrice) + QStringLiteral(", GST ") + now.gstPercent
                    + QStringLiteral("% (it stood at ") + MoneyFormat::rupees(was.sellingPrice) + QStringLiteral(", GST ")
                    + was.gstPercent + QStringLiteral("%).");
        }
        out << text;
    }
    return out.join(u'\n');
}
}

ShopDataNotices &ShopDataNotices::instance()
{
    static ShopDataNotices notices;
    return notices;
}
