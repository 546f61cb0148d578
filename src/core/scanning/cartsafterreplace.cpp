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
#include "scanning/replacerecord.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUuid>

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

QCoro::Task<Plan> planned(Database &carts, Databasehelper &shop)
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
    co_return plan(lines, found);
}

QCoro::Task<SettlePlan> settleBillingCarts(Database &carts, Databasehelper &shop)
{
    auto planning = planned(carts, shop);
    Plan settled = co_await std::move(planning);
    co_return SettlePlan{words(settled.changes), [&carts, changed = std::move(settled.carts)] {
                             for (const auto &[cartNo, cartLines] : changed)
                                 carts.replaceCartLines(cartNo, cartLines);
                         }};
}

QCoro::Task<SettlePlan> settleProductPanels(Database &, Databasehelper &)
{
    // The panels' records are copies of the replaced data's products, billed by their id. The
    // shop file's own favourites and top sellers are read again at the panels' next opening.
    co_return SettlePlan{QString(), [] {
                             Preferences &prefs = Preferences::instance();
                             prefs.remove(PanelKeys::favoriteProducts);
                             prefs.remove(PanelKeys::topSellingProducts);
                         }};
}

QCoro::Task<SettlePlan> settleKeptBills(Database &, Databasehelper &)
{
    // A bill kept because its save to the shop file was cut off (the program killed while it
    // booked) is looked up by its order id in the shop's order history. That history is now the
    // new data's, where the id may name another bill or none: found, the sale would end as
    // booked; not found, it would be billed again. A bill sent to the back end (kept with the
    // time it may still land) is no bill of the shop file, and stays.
    Preferences &prefs = Preferences::instance();
    QStringList told;
    std::vector<std::function<void()>> writes;
    for (const int cartNo : PendingBill::cartsWithBills(prefs)) {
        const std::vector<PendingBill::Entry> kept = PendingBill::entries(prefs, cartNo);
        std::vector<PendingBill::Entry> ofTheFile;
        for (const PendingBill::Entry &bill : kept) {
            if (!bill.mayLandUntil.isValid())
                ofTheFile.push_back(bill);
        }
        if (ofTheFile.empty())
            continue;
        // The orders the cart sent during its sale are the replaced data's as well.
        writes.emplace_back([cartNo, ofTheFile, all = ofTheFile.size() == kept.size()] {
            Preferences &prefs = Preferences::instance();
            PendingBill::end(prefs, cartNo, ofTheFile);
            if (all)
                PendingBill::forget(prefs, cartNo);
        });
        for (const PendingBill::Entry &bill : ofTheFile) {
            told << cartName(cartNo) + QStringLiteral(": the bill of ") + PendingBill::goodsText(bill)
                        + QStringLiteral(" (order ") + bill.orderId
                        + QStringLiteral("), whose save was cut off, is no longer looked up: it was saved, or not, "
                                         "in the data that was replaced. Find it there (the kept copy) before "
                                         "billing these goods again.");
        }
    }
    co_return SettlePlan{told.join(u'\n'), [writes = std::move(writes)] {
                             for (const std::function<void()> &write : writes)
                                 write();
                         }};
}

QCoro::Task<SettlePlan> settlePurchaseCounters(Database &carts, Databasehelper &shop)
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

// Where a settle left pending was kept before replaces were recorded whole: finished as the
// record of a replace that took place.
const QString legacyPendingKey = QStringLiteral("shop_data_settle_pending");
const QString legacyToldKey = QStringLiteral("shop_data_settle_told");

void passed(const QString &stage)
{
    if (afterStage)
        afterStage(stage);
}

std::optional<ReplaceRecord> recordNow()
{
    Preferences &prefs = Preferences::instance();
    if (prefs.getBool(legacyPendingKey, false)) {
        ReplaceRecord record;
        record.token = QUuid::createUuid().toString(QUuid::WithoutBraces);
        record.replaced = true;
        record.bounded = true;
        record.doneWords = QStringLiteral("The shop's data was replaced");
        const QStringList told = prefs.getStringList(legacyToldKey).value_or(QStringList());
        if (!told.isEmpty())
            record.told[0] = told.join(QStringLiteral("\n\n"));
        record.write(prefs);
    }
    prefs.remove(legacyPendingKey);
    prefs.remove(legacyToldKey);
    return ReplaceRecord::read(prefs);
}

QString failureOf(std::exception_ptr error)
{
    const QString text = exceptionText(error);
    return text.isEmpty() ? QStringLiteral("unknown failure") : text;
}

// Runs what the record of a replace that took place has left: the bound of the kept copies, the
// tables the file lacks, then each step, its words kept before its writes. Every part runs, even
// after one failed; the first failure is thrown at the end, the record left for the next start.
QCoro::Task<> settleRecorded(ReplaceRecord &record, Database &carts, Databasehelper &shop)
{
    Preferences &prefs = Preferences::instance();
    std::exception_ptr failure;
    const auto failed = [&failure] {
        if (!failure)
            failure = std::current_exception();
    };
    try {
        // The older copies go only once the new one is kept and the data replaced, named before
        // they go.
        if (!record.bounded) {
            if (!record.beyondBound) {
                record.beyondBound = record.kept.isEmpty() ? QStringList() : KeptCopies::beyondBound(record.kept);
                record.write(prefs);
            }
            KeptCopies::remove(*record.beyondBound);
            record.beyondBound->removeIf([](const QString &path) { return QFileInfo::exists(path); });
            record.bounded = true;
            record.write(prefs);
            passed(QStringLiteral("bounded"));
        }
    } catch (...) {
        failed();
    }
    try {
        auto adding = shop.updateimport();
        co_await std::move(adding);
        passed(QStringLiteral("completed"));
    } catch (...) {
        failed();
    }
    int n = 0;
    for (const Step step : steps) {
        ++n;
        if (record.done.contains(n))
            continue;
        try {
            auto planning = step(carts, shop);
            const SettlePlan plan = co_await std::move(planning);
            // A step run again after the program ended past its words finds left to do only what
            // they tell.
            if (!record.told.contains(n)) {
                record.told[n] = plan.words;
                record.write(prefs);
            }
            passed(QStringLiteral("step %1 told").arg(n));
            if (plan.write)
                plan.write();
            record.done.insert(n);
            record.write(prefs);
            passed(QStringLiteral("step %1").arg(n));
        } catch (...) {
            failed();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    record.settled = true;
    record.write(prefs);
    passed(QStringLiteral("settled"));
}

// A replace that did not take place: the copy kept for it goes (a copy of the data the shop
// still holds), then the record, the earlier one put back, and last the shop file's mark, so
// that a record never names a mark the shop file did not hold.
QCoro::Task<> abandon(const ReplaceRecord &record, Databasehelper &shop)
{
    KeptCopies::removeOf(record.token);
    Preferences &prefs = Preferences::instance();
    if (record.earlier)
        ReplaceRecord::fromJson(*record.earlier).write(prefs);
    else
        ReplaceRecord::remove(prefs);
    auto dropping = shop.dropReplacing(record.token);
    co_await std::move(dropping);
}

QString removedText(const QStringList &removed)
{
    if (removed.isEmpty())
        return {};
    QStringList names;
    for (const QString &path : removed)
        names << QDir::toNativeSeparators(path);
    return QStringLiteral("Only the latest %1 copies of replaced data are kept; removed, the oldest:\n").arg(KeptCopies::bound)
           + names.join(u'\n');
}

// All a record has to tell, under `headline`: an earlier replace's first, then the copy kept,
// the copies removed and the steps' words.
QString recordText(const ReplaceRecord &record, const QString &headline)
{
    QStringList told;
    if (record.earlier) {
        const ReplaceRecord earlier = ReplaceRecord::fromJson(*record.earlier);
        told << recordText(earlier, earlier.doneWords + QStringLiteral(" (a replace before this one, not told till now)."));
    }
    told << headline;
    if (!record.kept.isEmpty())
        told << keptCopyText(record.kept);
    told << removedText(record.beyondBound.value_or(QStringList())) << record.stepsWords();
    told.removeAll(QString());
    return told.join(QStringLiteral("\n\n"));
}
}

bool settlePending()
{
    const std::optional<ReplaceRecord> record = ReplaceRecord::read(Preferences::instance());
    return (record && !record->settled) || Preferences::instance().getBool(legacyPendingKey, false);
}

QCoro::Task<std::optional<Told>> finishPendingSettle()
{
    std::optional<ReplaceRecord> record = recordNow();
    if (!record)
        co_return std::nullopt;
    Preferences &prefs = Preferences::instance();
    Databasehelper &shop = Databasehelper::instance();
    // The tables a replace cut off before its end lacked are added at the file's opening.
    auto opening = shop.databse();
    co_await std::move(opening);
    QStringList told;
    // A replace the program ended before it took place left the shop's data as it was; so, then,
    // did the one before it that it held, if that one had not taken place either.
    while (record && !record->replaced) {
        auto asking = shop.holdsReplacing(record->token);
        const bool asItWas = co_await std::move(asking);
        if (!asItWas) {
            // Ended before it had written down the copy it kept: the copy names its replace.
            record->replaced = true;
            record->kept = KeptCopies::keptFor(record->token);
            record->write(prefs);
            break;
        }
        auto abandoning = abandon(*record, shop);
        co_await std::move(abandoning);
        told << record->cutOffWords;
        record = ReplaceRecord::read(prefs);
    }
    Told result;
    if (record) {
        result.token = record->token;
        QString failure;
        if (!record->settled) {
            try {
                auto settling = settleRecorded(*record, Database::instance(), shop);
                co_await std::move(settling);
            } catch (...) {
                failure = failureOf(std::current_exception());
            }
            Q_EMIT ShopDataNotices::instance().replaced();
        }
        told << recordText(*record, record->doneWords + QStringLiteral(": told now, as the program ended before it "
                                                                       "could tell it."));
        if (!failure.isEmpty())
            told << settleFailureText(failure);
    }
    told.removeAll(QString());
    result.words = told.join(QStringLiteral("\n\n"));
    co_return result;
}

void toldToThePerson(const QString &token)
{
    Preferences &prefs = Preferences::instance();
    const std::optional<ReplaceRecord> record = ReplaceRecord::read(prefs);
    // One whose settle failed stays for the next start, which settles it and tells it whole.
    if (record && !token.isEmpty() && record->token == token && record->settled)
        ReplaceRecord::remove(prefs);
}

QCoro::Task<Replaced> replaceShopData(QString path, QString doneWords, QString cutOffWords)
{
    // One replace at a time: each one's record names the shop file's mark of its own.
    static bool underWay = false;
    if (underWay)
        throw PosError(QStringLiteral("the shop's data is being replaced already: wait for that to end"));
    underWay = true;
    const auto ending = qScopeGuard([] { underWay = false; });
    Databasehelper &shop = Databasehelper::instance();
    Preferences &prefs = Preferences::instance();
    ReplaceRecord record;
    record.token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.doneWords = doneWords;
    record.cutOffWords = cutOffWords;
    const std::optional<ReplaceRecord> earlier = recordNow();
    if (earlier)
        record.earlier = earlier->toJson();
    // What the GRN and return lines name of the data about to be replaced, for their settle.
    auto noting = PurchasesAfterReplace::noteBeforeReplace(shop, prefs, Database::instance());
    co_await std::move(noting);
    // The shop file's mark first, then the record that names it.
    auto marking = shop.markReplacing(record.token);
    co_await std::move(marking);
    record.write(prefs);
    Databasehelper::Imported imported;
    std::exception_ptr refused;
    try {
        passed(QStringLiteral("marked"));
        auto importing = shop.importReplacing(path, record.token, &passed);
        imported = co_await std::move(importing);
    } catch (...) {
        refused = std::current_exception();
    }
    if (refused) {
        // Nothing was replaced: the shop, its copies and the record are left as they were.
        try {
            auto abandoning = abandon(record, shop);
            co_await std::move(abandoning);
        } catch (...) {
        }
        std::rethrow_exception(refused);
    }
    record.replaced = true;
    record.kept = imported.kept;
    record.write(prefs);

    Replaced replaced;
    replaced.token = record.token;
    replaced.kept = imported.kept;
    if (earlier)
        replaced.earlier = recordText(*earlier, earlier->doneWords + QStringLiteral(" (a replace before this one, not "
                                                                                      "told till now)."));
    // A failure of the file's completion (imported.failure) is tried again by the settle's own.
    try {
        passed(QStringLiteral("replaced"));
        auto settling = settleRecorded(record, Database::instance(), shop);
        co_await std::move(settling);
    } catch (...) {
        replaced.settleFailure = failureOf(std::current_exception());
    }
    replaced.removed = record.beyondBound.value_or(QStringList());
    replaced.words = record.stepsWords();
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

QString keptCopyText(const QString &keptPath)
{
    return QStringLiteral("The data it replaced is kept in\n") + QDir::toNativeSeparators(keptPath)
           + QStringLiteral("\n\"Import (Local)\" brings it back.");
}

QString toldAfterReplace(const Replaced &replaced)
{
    QStringList told{replaced.earlier, removedText(replaced.removed), replaced.words};
    if (!replaced.settleFailure.isEmpty())
        told << settleFailureText(replaced.settleFailure);
    told.removeAll(QString());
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
