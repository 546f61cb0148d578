#include "grn/purchasesafterreplace.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "catalogue/productname.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/keptwrite.h"
#include "common/money.h"
#include "common/pendingwrite.h"
#include "common/preferences.h"
#include "damage/damagedata.h"
#include "grn/distributorcheck.h"
#include "grn/grnrules.h"
#include "grn/linetouch.h"
#include "grn/pendinggrn.h"
#include "grn/purchaseoffers.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "scanning/cartsafterreplace.h"
#include "scanning/countercart.h"
#include "scanning/counterlookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace PurchasesAfterReplace {

namespace {
QString textOf(const std::optional<QString> &value)
{
    return value.value_or(QString()).trimmed();
}

QString column(const DbRow &row, const char *name)
{
    const QVariant value = row.value(QString::fromLatin1(name));
    return value.isNull() ? QString() : value.toString().trimmed();
}

qint64 whole(const DbRow &row, const char *name)
{
    return qint64(std::llround(row.value(QString::fromLatin1(name)).toDouble()));
}

bool samePrice(double a, double b)
{
    return round2(a) == round2(b);
}

// "Sharma Traders (mobile 9812345678, GSTIN 07ABCDE1234F1Z5)"
QString distributorText(const SupplierDetail::Records &d)
{
    QStringList keys;
    if (!textOf(d.mobile).isEmpty())
        keys << QStringLiteral("mobile ") + textOf(d.mobile);
    if (!textOf(d.GSTIN).isEmpty())
        keys << QStringLiteral("GSTIN ") + textOf(d.GSTIN);
    QString text = textOf(d.name).isEmpty() ? QStringLiteral("a distributor") : textOf(d.name);
    if (!keys.isEmpty())
        text += QStringLiteral(" (") + keys.join(QStringLiteral(", ")) + u')';
    return text;
}

bool sameRecord(const SupplierDetail::Records &a, const SupplierDetail::Records &b)
{
    return textOf(a.supplierId) == textOf(b.supplierId) && textOf(a.name) == textOf(b.name)
           && textOf(a.mobile) == textOf(b.mobile)
           && textOf(a.GSTIN).compare(textOf(b.GSTIN), Qt::CaseInsensitive) == 0;
}

QString lineText(const PurchaseCartLine &line)
{
    return CartsAfterReplace::goodsText(line.productName, line.barcode);
}

// A category as the GRN screen shows it: its name, or "None" for an id no category holds.
QString categoryText(const QMap<QString, QString> &names, const QString &id)
{
    const QString name = names.value(id.trimmed());
    return name.isEmpty() ? QStringLiteral("None") : name;
}

// "GST 5%, HSN 1006, cess 0%, unit K, category Pulses"
QString taxText(const PurchaseCartLine &line, const QString &unit, const QMap<QString, QString> &categories)
{
    QString text = QStringLiteral("GST %1%, HSN %2, cess %3%").arg(line.gst).arg(line.hsnNo).arg(line.cess);
    if (!unit.isNull())
        text += QStringLiteral(", unit ") + unit;
    return text + QStringLiteral(", category ") + categoryText(categories, line.categoryId);
}

template<class Line>
QString unitOf(const Line &line)
{
    if constexpr (requires { line.measureUnit; })
        return line.measureUnit;
    else
        return QString();
}

// An HSN of none is kept as "" or "0" alike.
QString hsnKept(const QString &hsn)
{
    return hsn == u"0" ? QString() : hsn;
}

template<class Line>
Line rebuiltLine(const Line &line, const DbRow &product, const QString &distributorId)
{
    Line now = line;
    now.productName = column(product, "productName").isEmpty() ? line.productName : column(product, "productName");
    now.distributorId = distributorId;
    if constexpr (std::is_same_v<Line, GrnProductTableData>) {
        // The values the clerk typed or picked on the line stay; the others are the product's.
        const bool hsnWasNone = hsnKept(line.hsnNo).isEmpty();
        now = PurchaseOffers::lineAsStoredNow(now, CounterCart::productFromLocalRow(product));
        if (hsnWasNone && hsnKept(now.hsnNo).isEmpty())
            now.hsnNo = line.hsnNo;
        // Booked on that product by its id only while it is the product the line was opened from.
        if (line.catelogId && column(product, "productCatelogId") != *line.catelogId)
            now.catelogId.reset();
    } else {
        now.categoryId = column(product, "categoryId");
        now.gst = whole(product, "gstPercent");
        now.hsnNo = hsnKept(column(product, "hsn"));
        now.cess = whole(product, "cess");
    }
    return now;
}

// The writes a settle decided, carried out once its words are kept.
using Writes = std::vector<std::function<void()>>;

// What the settle knows of the data that was replaced, noted just before the replace.
struct Before
{
    bool known = false;
    QMap<QString, QString> categories;
    QSet<QString> codes; // held by an active product, in lower case

    bool held(const QString &code) const { return codes.contains(code.trimmed().toLower()); }
};

const QString beforeKey = QStringLiteral("purchase_counters_before_replace");

Before beforeOf(const Preferences &prefs)
{
    Before before;
    const QJsonObject note = QJsonDocument::fromJson(prefs.getString(beforeKey, QString()).toUtf8()).object();
    if (note.isEmpty())
        return before;
    before.known = true;
    const QJsonObject categories = note.value(QStringLiteral("categories")).toObject();
    for (auto it = categories.begin(); it != categories.end(); ++it)
        before.categories.insert(it.key(), it.value().toString());
    for (const QJsonValue &code : note.value(QStringLiteral("codes")).toArray())
        before.codes.insert(code.toString());
    return before;
}

// Whether a line named the data that was replaced: a line opened from one of its products, or of
// a code one of them held. A line of a code the replaced data held none of (a new product typed
// on the counter) named nothing of it. Not known (no note): a return line names stored goods; a
// GRN line is taken as naming nothing, so nothing the clerk typed is lost.
template<class Line>
bool namedReplaced(const Line &line, const Before &before)
{
    if constexpr (requires { line.catelogId; }) {
        if (line.catelogId)
            return true;
    }
    if (!before.known)
        return !std::is_same_v<Line, GrnProductTableData>;
    return before.held(line.barcode);
}

// The line's category id in the new data: its own id while it names the category of the name it
// stood for; else the new data's category of that name; else none ("0"). Without the replaced
// data's name, any category of its id.
QString categoryAgain(const QString &id, const Before &before, const QMap<QString, QString> &now)
{
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty() || trimmed == u"0")
        return id;
    const QString name = before.categories.value(trimmed);
    if (name.isEmpty())
        return now.contains(trimmed) ? id : QStringLiteral("0");
    if (now.value(trimmed) == name)
        return id;
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return QStringLiteral("0");
}

// The clerk's own category on a line the settle keeps it on (a GRN line's typed or picked one,
// or a line that named nothing of the replaced data): found again by its name, or dropped, told.
template<class Line>
void keepCategory(Line &now, const Line &line, bool own, const Before &before,
                  const QMap<QString, QString> &categories, const QString &title, QStringList &told)
{
    if (!own)
        return;
    now.categoryId = categoryAgain(line.categoryId, before, categories);
    if (now.categoryId != u"0" || line.categoryId.trimmed() == u"0" || line.categoryId.trimmed().isEmpty())
        return;
    const QString name = before.categories.value(line.categoryId.trimmed());
    told << title + QStringLiteral(": ") + lineText(line) + QStringLiteral(" keeps what was typed on it, but its category")
                + (name.isEmpty() ? QString() : u' ' + name)
                + QStringLiteral(" is not in the shop's data now: it has none. Choose it again in the line's Edit.");
}

// One counter: its distributor in the preferences, its lines in the cart store; what it writes is
// added to `writes`. Answers the words and the distributor's id found again ("" when none).
template<class Line>
QCoro::Task<std::pair<QStringList, QString>> settleCounter(Databasehelper &shop, Preferences &prefs, Database &carts,
                                                           const std::vector<SupplierDetail::Records> &stored,
                                                           DistributorPrefKeys counter,
                                                           std::vector<Line> (Database::*all)(),
                                                           int (Database::*remove)(qint64), Writes &writes)
{
    QStringList told;
    const SupplierDetail::Records held = remembered(prefs, counter);
    QString distributorId;
    if (!textOf(held.supplierId).isEmpty()) {
        const std::optional<SupplierDetail::Records> found = distributorFoundAgain(stored, held);
        if (found) {
            distributorId = textOf(found->supplierId);
            if (!sameRecord(*found, held))
                told << counter.title + QStringLiteral(": the distributor ") + distributorText(held)
                            + QStringLiteral(" is now the shop's data's ") + distributorText(*found)
                            + QStringLiteral(", found by its mobile or GSTIN.");
            writes.emplace_back([&prefs, counter, distributorId, found = *found] {
                prefs.setString(counter.id, distributorId);
                prefs.setString(counter.name, textOf(found.name));
                prefs.setString(counter.mobile, textOf(found.mobile));
                prefs.setString(counter.gstin, textOf(found.GSTIN));
            });
        } else {
            told << counter.title + QStringLiteral(": the distributor ") + distributorText(held)
                        + QStringLiteral(" is not in the shop's data now: choose the distributor again before "
                                         "saving.");
            writes.emplace_back([&prefs, counter] { counter.forget(prefs); });
        }
    }

    const std::vector<Line> lines = (carts.*all)();
    if (lines.empty())
        co_return std::pair{told, distributorId};
    const Before before = beforeOf(prefs);
    auto naming = shop.categoryNames();
    const QMap<QString, QString> categories = co_await std::move(naming);
    const QString shopId = ShopSession::restore().shopId;
    for (const Line &line : lines) {
        const auto write = [&](const Line &now) {
            writes.emplace_back([&carts, now] {
                if constexpr (std::is_same_v<Line, GrnProductTableData>)
                    carts.updateGrnProduct(lineValuesOf(now), now.id);
                else
                    carts.updatePrnProduct(lineValuesOf(now), now.id);
            });
        };
        if (!namedReplaced(line, before)) {
            // Nothing of the replaced data: it stays as typed, on the distributor found again.
            Line now = line;
            now.distributorId = distributorId;
            keepCategory(now, line, true, before, categories, counter.title, told);
            if (now != line)
                write(now);
            continue;
        }
        std::vector<DbRow> ofCode;
        if (!line.barcode.trimmed().isEmpty()) {
            auto reading = shop.getProductFromSearchbyScan(line.barcode.trimmed());
            const DbRows rows = co_await std::move(reading);
            for (const DbRow &row : rows) {
                if (column(row, "shopId") == shopId)
                    ofCode.push_back(row);
            }
        }
        std::optional<DbRow> ofId;
        if constexpr (requires { line.catelogId; }) {
            if (line.catelogId && !line.barcode.trimmed().isEmpty()) {
                auto reading = shop.heldProduct(*line.catelogId, line.barcode);
                const DbRows rows = co_await std::move(reading);
                if (!rows.empty())
                    ofId = rows.front();
            }
        }
        const std::optional<DbRow> product = productFoundAgain(line, ofCode, ofId);
        if (!product) {
            writes.emplace_back([&carts, remove, id = line.id] { (carts.*remove)(id); });
            told << counter.title + QStringLiteral(": ") + lineText(line) + QStringLiteral(" × ")
                        + QString::number(line.quantity)
                        + QStringLiteral(" was taken out: the shop's data now holds no product of its code.");
            continue;
        }
        Line now = rebuilt(line, *product, distributorId);
        if constexpr (std::is_same_v<Line, GrnProductTableData>)
            keepCategory(now, line, LineTouch::ofLine(line.touched) & LineTouch::category, before, categories,
                         counter.title, told);
        if (now == line)
            continue;
        write(now);
        const QString was = taxText(line, unitOf(line), before.known ? before.categories : categories);
        const QString is = taxText(now, unitOf(now), categories);
        if (was == is && lineText(line) == lineText(now))
            continue; // nothing the clerk sees changed: the distributor's id is told above
        told << counter.title + QStringLiteral(": ") + lineText(line) + QStringLiteral(" now takes what the shop's "
                                                                                       "data holds for it: ")
                    + lineText(now) + QStringLiteral(", ") + is + QStringLiteral(" (it stood at ") + was
                    + QStringLiteral(").");
    }
    co_return std::pair{told, distributorId};
}

// The notes of the local mode's GRN and damage saves cut off before their outcome was known (a
// kill mid-save): they name the data that was replaced by its ids. A GRN note of the counter's
// distributor is looked up under that distributor found again (`heldId` → `foundId`); any other
// GRN note, and every damage note (kept by product id), is dropped and told. A return note
// keeps goods by their codes only and stays.
QStringList settleKeptNotes(Preferences &prefs, const QString &heldId, const QString &foundId, Writes &writes)
{
    QStringList told;
    const QString grnKey = PendingWrite::keyOf(GrnRules::pendingGrn, true);
    std::vector<QJsonObject> kept;
    for (const QJsonObject &note : PendingWrite::entries(prefs, grnKey)) {
        const QString id = PendingGrn::distributorOf(note).trimmed();
        if (!heldId.isEmpty() && id == heldId && !foundId.isEmpty()) {
            kept.push_back(id == foundId ? note : PendingGrn::withDistributor(note, foundId));
            continue;
        }
        told << QStringLiteral("GRN: the save of invoice ") + PendingGrn::invoiceOf(note) + QStringLiteral(" (")
                    + PendingGrn::shownGoodsOf(note) + QStringLiteral("), sent ") + PendingWrite::sentAtOf(note)
                    + QStringLiteral(" and cut off before its answer, is no longer looked up: its distributor is "
                                     "not found in the shop's data now. Look in GRN History before entering it "
                                     "again.");
    }
    writes.emplace_back([&prefs, grnKey, kept] { PendingWrite::keep(prefs, grnKey, kept); });

    const QString damageKey = PendingWrite::keyOf(KeptWrite::damage().key, true);
    for (const QJsonObject &note : PendingWrite::entries(prefs, damageKey)) {
        const QString name = note.value(DamageData::noteName).toString();
        told << QStringLiteral("Damage: the entry of ")
                    + (name.isEmpty() ? QStringLiteral("product ") + note.value(DamageData::noteProduct).toString()
                                      : name)
                    + QStringLiteral(" ×") + Comman::numberText(note.value(QStringLiteral("quantity")).toDouble())
                    + QStringLiteral(", sent ") + PendingWrite::sentAtOf(note)
                    + QStringLiteral(" and cut off before its answer, was booked or not in the data that was "
                                     "replaced and is no longer asked about. Look at the product's stock before "
                                     "booking it again.");
    }
    writes.emplace_back([&prefs, damageKey] { PendingWrite::keep(prefs, damageKey, {}); });
    return told;
}
}

SupplierDetail::Records remembered(const Preferences &prefs, const DistributorPrefKeys &counter)
{
    SupplierDetail::Records record;
    const auto read = [&](const QString &key) -> std::optional<QString> {
        const QString value = prefs.getString(key, QString());
        return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    };
    record.supplierId = read(counter.id);
    record.name = read(counter.name);
    record.mobile = read(counter.mobile);
    record.GSTIN = read(counter.gstin);
    return record;
}

std::optional<SupplierDetail::Records> distributorFoundAgain(const std::vector<SupplierDetail::Records> &stored,
                                                             const SupplierDetail::Records &held)
{
    // By the mobile first: a GSTIN may stand for several distributors of one business.
    if (auto byMobile = DistributorCheck::holder(stored, textOf(held.mobile), QString()))
        return byMobile;
    return DistributorCheck::holder(stored, QString(), textOf(held.GSTIN));
}

std::optional<DbRow> productFoundAgain(const PurchaseCartLine &line, const std::vector<DbRow> &ofCode,
                                       const std::optional<DbRow> &ofId)
{
    if (ofId && ProductName::same(column(*ofId, "productName"), line.productName))
        return ofId;
    for (const DbRow &row : ofCode) {
        if (samePrice(row.value(u"price").toDouble(), line.mrp)
            && samePrice(row.value(u"sellingPrice").toDouble(), line.sellingPrice)
            && samePrice(row.value(u"purchaseprice").toDouble(), line.purchasePrice))
            return row;
    }
    if (!ofCode.empty())
        return ofCode.front();
    return std::nullopt;
}

GrnProductTableData rebuilt(const GrnProductTableData &line, const DbRow &product, const QString &distributorId)
{
    return rebuiltLine(line, product, distributorId);
}

PrnProductTableData rebuilt(const PrnProductTableData &line, const DbRow &product, const QString &distributorId)
{
    return rebuiltLine(line, product, distributorId);
}

QCoro::Task<> noteBeforeReplace(Databasehelper &shop, Preferences &prefs, Database &carts)
{
    prefs.remove(beforeKey);
    try {
        QSet<QString> codes;
        for (const GrnProductTableData &line : carts.getAllGrnCartProduct())
            codes.insert(line.barcode.trimmed().toLower());
        for (const PrnProductTableData &line : carts.getAllPrnCartProduct())
            codes.insert(line.barcode.trimmed().toLower());
        codes.remove(QString());
        if (codes.isEmpty())
            co_return;
        QJsonArray held;
        for (const QString &code : codes) {
            auto reading = shop.getProductFromSearchbyScan(code);
            const DbRows rows = co_await std::move(reading);
            if (!rows.empty())
                held.append(code);
        }
        auto naming = shop.categoryNames();
        const QMap<QString, QString> names = co_await std::move(naming);
        QJsonObject categories;
        for (auto it = names.begin(); it != names.end(); ++it)
            categories.insert(it.key(), it.value());
        const QJsonObject note{{QStringLiteral("categories"), categories}, {QStringLiteral("codes"), held}};
        prefs.setString(beforeKey, QString::fromUtf8(QJsonDocument(note).toJson(QJsonDocument::Compact)));
    } catch (const std::exception &e) {
        // Without the note the settle takes a GRN line of a code the new data lacks as the clerk's.
        prefs.remove(beforeKey);
        ErrorLog::logToFile(QStringLiteral("The GRN and return lines' data was not noted before the replace: ")
                            + exceptionText(e));
    }
}

QCoro::Task<SettlePlan> settle(Databasehelper &shop, Preferences &prefs, Database &carts)
{
    auto reading = shop.getAllSupplier(ShopSession::restore().shopId);
    const DbRows rows = co_await std::move(reading);
    std::vector<SupplierDetail::Records> stored;
    for (const DbRow &row : rows) {
        SupplierDetail::Records r;
        r.supplierId = column(row, "supplierId");
        r.name = column(row, "name");
        r.mobile = column(row, "mobile");
        r.GSTIN = column(row, "GSTIN");
        stored.push_back(r);
    }
    const QString heldId = textOf(remembered(prefs, DistributorPrefKeys::grn()).supplierId);
    Writes writes;
    auto grn = settleCounter<GrnProductTableData>(shop, prefs, carts, stored, DistributorPrefKeys::grn(),
                                                  &Database::getAllGrnCartProduct, &Database::deleteProductInGrnCart,
                                                  writes);
    auto [told, foundId] = co_await std::move(grn);
    auto prn = settleCounter<PrnProductTableData>(shop, prefs, carts, stored, DistributorPrefKeys::purchaseReturn(),
                                                  &Database::getAllPrnCartProduct, &Database::deleteProductInPrnCart,
                                                  writes);
    const auto returns = co_await std::move(prn);
    told << returns.first;
    if (!told.isEmpty())
        told.prepend(QStringLiteral("The GRN and return counters held distributors and goods of the data that was "
                                    "replaced:"));
    const QStringList notes = settleKeptNotes(prefs, heldId, foundId, writes);
    // The note of the replaced data goes with the settle's last write: a settle run again after a
    // kill before its writes still has it.
    writes.emplace_back([&prefs] { prefs.remove(beforeKey); });
    if (!notes.isEmpty()) {
        if (!told.isEmpty())
            told << QString();
        told << QStringLiteral("Saves cut off before their answer were kept to be looked up in the data that was "
                               "replaced:")
             << notes;
    }
    co_return SettlePlan{told.join(u'\n'), [writes = std::move(writes)] {
                             for (const std::function<void()> &write : writes)
                                 write();
                         }};
}

std::optional<QString> distributorRefusal(const std::vector<SupplierDetail::Records> &stored,
                                          const QString &distributorId, const SupplierDetail::Records &shown)
{
    const QString id = distributorId.trimmed();
    const QString tail = QStringLiteral(" Nothing was saved. The distributor is taken off the counter: choose it "
                                        "again in the distributor field (the goods stay), then save.");
    for (const SupplierDetail::Records &r : stored) {
        if (textOf(r.supplierId) != id)
            continue;
        // What the screen shows of it (name, mobile, GSTIN), where it shows them: a distributor
        // picked by its id and name shows no mobile; one held by its id alone shows nothing that
        // could differ.
        const bool sameName = textOf(shown.name).isEmpty() || textOf(r.name) == textOf(shown.name);
        const bool sameMobile = textOf(shown.mobile).isEmpty() || textOf(r.mobile) == textOf(shown.mobile);
        const bool sameGstin =
            textOf(shown.GSTIN).isEmpty() || DistributorCheck::sameGstin(textOf(r.GSTIN), textOf(shown.GSTIN));
        if (sameName && sameMobile && sameGstin)
            return std::nullopt;
        return QStringLiteral("The screen shows the distributor ") + distributorText(shown)
               + QStringLiteral(", but the shop's distributor of its id is now ") + distributorText(r) + u'.' + tail;
    }
    return QStringLiteral("The screen shows the distributor ") + distributorText(shown)
           + QStringLiteral(", but the shop holds no distributor of its id now.") + tail;
}

std::optional<QString> lineRefusal(const GrnProductTableData &line, const std::vector<QString> &idsOfCode,
                                   const std::vector<QString> &namesOfCode)
{
    if (!line.catelogId)
        return std::nullopt;
    for (size_t i = 0; i < idsOfCode.size() && i < namesOfCode.size(); ++i) {
        if (idsOfCode[i] == *line.catelogId && ProductName::same(namesOfCode[i], line.productName))
            return std::nullopt;
    }
    return lineText(line) + QStringLiteral(": the product it was opened from is no longer this product in the "
                                           "shop's data. Nothing was saved: delete the line and add it again.");
}

QCoro::Task<std::optional<Refusal>> saveRefusal(QObject *context, QString distributorId,
                                                SupplierDetail::Records shown,
                                                std::vector<GrnProductTableData> lines)
{
    try {
        auto reading = DistributorCheck::stored(context);
        const DistributorCheck::Distributors stored = co_await std::move(reading);
        if (std::optional<QString> refused = distributorRefusal(stored, distributorId, shown))
            co_return Refusal{Refusal::What::distributor, *refused};
        for (const GrnProductTableData &line : lines) {
            if (!line.catelogId)
                continue;
            auto lookup = CounterLookup::byBarcode(context, line.barcode.trimmed());
            const std::vector<BillingPage::Products> products = co_await std::move(lookup);
            std::vector<QString> ids, names;
            for (const BillingPage::Products &p : products) {
                ids.push_back(p.productCatelogId);
                names.push_back(p.productName);
            }
            if (std::optional<QString> refused = lineRefusal(line, ids, names))
                co_return Refusal{Refusal::What::line, *refused};
        }
    } catch (const std::exception &e) {
        co_return Refusal{Refusal::What::unread,
                          QStringLiteral("The distributor and goods could not be checked against the shop's data (")
                              + exceptionText(e) + QStringLiteral("). Nothing was saved: try again.")};
    }
    co_return std::nullopt;
}
}
