#include "scanning/cartsafterreplace.h"

#include "cartstore/database.h"
#include "checkout/pendingbill.h"
#include "common/errors.h"
#include "common/moneyformat.h"
#include "common/preferences.h"
#include "grn/purchasesafterreplace.h"
#include "localdb/databasehelper.h"
#include "localdb/keptcopies.h"
#include "localdb/sqliteconnection.h"
#include "records/counter.h"
#include "scanning/countercart.h"

#include <QDir>

#include <algorithm>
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
    return goodsText(line.productName, line.barcode);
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

namespace {
bool sameMoney(double a, double b)
{
    return qRound64(a * 100) == qRound64(b * 100);
}

// How well a product of the new data fits a line: its prices as the line's, then its own id.
int fit(const ProductTableData &line, const ProductTableData &now)
{
    const bool prices = sameMoney(now.price, line.price) && sameMoney(now.sellingPrice, line.sellingPrice);
    return (prices ? 2 : 0) + (now.catelogId == line.catelogId ? 1 : 0);
}
}

Plan plan(const std::vector<ProductTableData> &lines, const std::vector<DbRows> &found)
{
    // Each product goes to the line of its cart it fits best, the cart's order breaking ties.
    struct Offer
    {
        int fit;
        size_t line;
        ProductTableData now;
    };
    std::vector<Offer> offers;
    for (size_t i = 0; i < lines.size() && i < found.size(); ++i) {
        for (const DbRow &row : found[i]) {
            ProductTableData now = rebuilt(lines[i], row);
            offers.push_back({fit(lines[i], now), i, std::move(now)});
        }
    }
    std::stable_sort(offers.begin(), offers.end(), [](const Offer &a, const Offer &b) { return a.fit > b.fit; });
    std::vector<std::optional<ProductTableData>> chosen(lines.size());
    std::map<std::pair<qint64, QString>, bool> taken;
    for (Offer &offer : offers) {
        const qint64 cartNo = lines[offer.line].cartNo;
        if (chosen[offer.line] || taken[{cartNo, offer.now.catelogId}])
            continue;
        taken[{cartNo, offer.now.catelogId}] = true;
        chosen[offer.line] = std::move(offer.now);
    }

    std::map<qint64, std::vector<ProductTableData>> carts;
    std::map<qint64, bool> changed;
    Plan result;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ProductTableData &line = lines[i];
        std::vector<ProductTableData> &cart = carts[line.cartNo];
        changed.try_emplace(line.cartNo, false);
        if (!chosen[i]) {
            result.changes.push_back({line, std::nullopt, i < found.size() && !found[i].empty()});
            changed[line.cartNo] = true;
            continue;
        }
        const ProductTableData &now = *chosen[i];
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
    // Every active product of a line's code (batches of one code at other prices are several);
    // a line without a code, the product of its id and name without one.
    std::vector<DbRows> found;
    found.reserve(lines.size());
    for (const ProductTableData &line : lines) {
        const QString code = line.barcode.trimmed();
        if (!code.isEmpty()) {
            auto looking = shop.getProductFromSearchbyScan(code);
            DbRows rows = co_await std::move(looking);
            found.push_back(std::move(rows));
            continue;
        }
        std::vector<Databasehelper::SoughtProduct> sought{{code, line.catelogId, line.productName}};
        auto finding = shop.productsFoundAgain(std::move(sought));
        const std::vector<std::optional<DbRow>> row = co_await std::move(finding);
        found.push_back(!row.empty() && row.front() ? DbRows{*row.front()} : DbRows{});
    }
    Plan settled = plan(lines, found);
    for (const auto &[cartNo, cartLines] : settled.carts)
        carts.replaceCartLines(cartNo, cartLines);
    co_return std::move(settled.changes);
}

QCoro::Task<QString> settleBillingCarts(Database &carts, Databasehelper &shop)
{
    auto settling = settle(carts, shop);
    const std::vector<Change> changes = co_await std::move(settling);
    co_return words(changes);
}

QCoro::Task<QString> settleProductPanels(Database &, Databasehelper &)
{
    // The panels' records are copies of the replaced data's products, billed by their id. The
    // shop file's own favourites and top sellers are read again at the panels' next opening.
    Preferences &prefs = Preferences::instance();
    prefs.remove(PanelKeys::favoriteProducts);
    prefs.remove(PanelKeys::topSellingProducts);
    co_return QString();
}

QCoro::Task<QString> settleKeptBills(Database &, Databasehelper &)
{
    // A bill kept because its save to the shop file was cut off (the program killed while it
    // booked) is looked up by its order id in the shop's order history. That history is now the
    // new data's, where the id may name another bill or none: found, the sale would end as
    // booked; not found, it would be billed again. A bill sent to the back end (kept with the
    // time it may still land) is no bill of the shop file, and stays.
    Preferences &prefs = Preferences::instance();
    QStringList told;
    for (const int cartNo : PendingBill::cartsWithBills(prefs)) {
        const std::vector<PendingBill::Entry> kept = PendingBill::entries(prefs, cartNo);
        std::vector<PendingBill::Entry> ofTheFile;
        for (const PendingBill::Entry &bill : kept) {
            if (!bill.mayLandUntil.isValid())
                ofTheFile.push_back(bill);
        }
        if (ofTheFile.empty())
            continue;
        PendingBill::end(prefs, cartNo, ofTheFile);
        // The orders the cart sent during its sale are the replaced data's as well.
        if (ofTheFile.size() == kept.size())
            PendingBill::forget(prefs, cartNo);
        for (const PendingBill::Entry &bill : ofTheFile) {
            told << cartName(cartNo) + QStringLiteral(": the bill of ") + PendingBill::goodsText(bill)
                        + QStringLiteral(" (order ") + bill.orderId
                        + QStringLiteral("), whose save was cut off, is no longer looked up: it was saved, or not, "
                                         "in the data that was replaced. Find it there (the kept copy) before "
                                         "billing these goods again.");
        }
    }
    co_return told.join(u'\n');
}

QCoro::Task<QString> settlePurchaseCounters(Database &carts, Databasehelper &shop)
{
    auto settling = PurchasesAfterReplace::settle(shop, Preferences::instance(), carts);
    co_return co_await std::move(settling);
}

namespace {
// What holds records of the shop's data by id across a replace, settled in this order. A further
// holder adds its step here, and the next start runs it as well when the program ended before.
const Step steps[] = {
    &settleBillingCarts,
    &settleKeptBills,
    &settleProductPanels,
    &settlePurchaseCounters,
};

const QString pendingKey = QStringLiteral("shop_data_settle_pending");
// The words of the steps done so far, kept until the settle has ended.
const QString toldKey = QStringLiteral("shop_data_settle_told");

void passed(const QString &stage)
{
    if (afterStage)
        afterStage(stage);
}
}

bool settlePending()
{
    return Preferences::instance().getBool(pendingKey, false);
}

QCoro::Task<QString> settleAll(Database &carts, Databasehelper &shop)
{
    // Each step's words are kept with the mark as soon as the step has written: a step run
    // again finds nothing more to change, and the words of what it changed before the program
    // ended are told at the end all the same.
    Preferences &prefs = Preferences::instance();
    std::exception_ptr failure;
    int n = 0;
    for (const Step step : steps) {
        ++n;
        try {
            auto settling = step(carts, shop);
            const QString words = co_await std::move(settling);
            if (!words.isEmpty())
                prefs.setStringList(toldKey, prefs.getStringList(toldKey).value_or(QStringList()) << words);
            passed(QStringLiteral("step %1").arg(n));
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    const QStringList told = prefs.getStringList(toldKey).value_or(QStringList());
    prefs.remove(toldKey);
    prefs.remove(pendingKey);
    co_return told.join(QStringLiteral("\n\n"));
}

QCoro::Task<std::optional<QString>> finishPendingSettle()
{
    if (!settlePending())
        co_return std::nullopt;
    Databasehelper &shop = Databasehelper::instance();
    // The tables a replace cut off before its end lacked are added at the file's opening.
    auto opening = shop.databse();
    co_await std::move(opening);
    auto settling = settleAll(Database::instance(), shop);
    const QString words = co_await std::move(settling);
    Q_EMIT ShopDataNotices::instance().replaced();
    co_return words;
}

QCoro::Task<Replaced> replaceShopData(QString path)
{
    Databasehelper &shop = Databasehelper::instance();
    Replaced replaced;
    // What the GRN and return lines name of the data about to be replaced, for their settle.
    auto noting = PurchasesAfterReplace::noteBeforeReplace(shop, Preferences::instance(), Database::instance());
    co_await std::move(noting);
    // Marked before the data changes: the program may end at any point after the replace, and
    // the next start then finishes the settle. A replace refused leaves the data as it was, and
    // the mark goes; a mark left by a replace that never happened settles nothing.
    const bool pendingBefore = settlePending();
    Preferences::instance().setBool(pendingKey, true);
    try {
        passed(QStringLiteral("marked"));
        auto importing = shop.importFrom(path);
        replaced.kept = co_await std::move(importing);
    } catch (...) {
        if (!pendingBefore)
            Preferences::instance().remove(pendingKey);
        throw;
    }
    // The older copies beyond the bound go only once the new one is kept and the data replaced.
    if (!replaced.kept.isEmpty())
        replaced.removed = KeptCopies::removeBeyondBound();
    try {
        passed(QStringLiteral("replaced"));
        auto adding = shop.updateimport();
        co_await std::move(adding);
        passed(QStringLiteral("completed"));
        auto settling = settleAll(Database::instance(), shop);
        replaced.words = co_await std::move(settling);
    } catch (...) {
        replaced.settleFailure = exceptionText(std::current_exception());
        if (replaced.settleFailure.isEmpty())
            replaced.settleFailure = QStringLiteral("unknown failure");
    }
    // Told even when the settle failed: what the screens hold of the replaced data is of no
    // data in use now.
    Q_EMIT ShopDataNotices::instance().replaced();
    co_return replaced;
}

QString settleFailureText(const QString &failure)
{
    return QStringLiteral("The shop's data was replaced, but the carts and panels could not be set on it: ") + failure
           + QStringLiteral(".\nThe next start of the program sets them; until then take no bill of the carts.");
}

QString toldAfterReplace(const Replaced &replaced)
{
    QStringList told;
    if (!replaced.removed.isEmpty()) {
        QStringList names;
        for (const QString &path : replaced.removed)
            names << QDir::toNativeSeparators(path);
        told << QStringLiteral("Only the latest %1 copies of replaced data are kept; removed, the oldest:\n")
                        .arg(KeptCopies::bound)
                    + names.join(u'\n');
    }
    if (!replaced.words.isEmpty())
        told << replaced.words;
    if (!replaced.settleFailure.isEmpty())
        told << settleFailureText(replaced.settleFailure);
    return told.join(QStringLiteral("\n\n"));
}

QString goodsText(const QString &name, const QString &code)
{
    QString text = name;
    if (!code.trimmed().isEmpty())
        text += QStringLiteral(" (code ") + code.trimmed() + u')';
    return text;
}

QString cartName(qint64 cartNo)
{
    // As the screens name them: the cart chooser's tiles, the lists' own screens.
    if (cartNo == 5)
        return QStringLiteral("Return Cart");
    if (cartNo == -1)
        return QStringLiteral("Damage Products");
    if (cartNo == -2)
        return QStringLiteral("Favorite Products");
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
            text += change.onAnotherLine
                        ? QStringLiteral(" was taken out: each product of its code is billed on another line of this cart.")
                        : QStringLiteral(" was taken out: the shop's data now holds no such product.");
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
