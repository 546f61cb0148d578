/*
 * Works out which product each line of a GRN lands on, what the line changes there and what total
 * is booked. make takes the cart in order through one Landing, whose work list starts as a copy of
 * the stored products and changes line by line, so a later line sees what earlier ones left; each
 * touched product is then compared with its stored form. From the finished plan, asks tells
 * whether it needs a question and words writes the text. targets runs the same placement without
 * the rest.
 */
#include "grn/grnplan.h"

#include "common/comman.h"
#include "common/moneyformat.h"
#include "common/money.h"
#include "grn/grnrules.h"
#include "grn/purchaseoffers.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <functional>

namespace GrnPlan {
namespace {
bool sameCode(const QString &a, const QString &b, Mode mode)
{
    // The shop file pairs a line with a product of exactly its code, the back end in any case.
    return a.compare(b, mode == Mode::shopFile ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// Absent or unreadable text counts as 0, so a product without a purchase price matches a line
// whose purchase price is 0.
double figure(const std::optional<QString> &text)
{
    return Comman::tryParseDouble(text.value_or(QString()).trimmed()).value_or(0);
}

// `price` holds the MRP. All three prices have to agree after rounding: a stored 99.999 equals a
// line's 100, while 99.99 does not.
bool samePrices(const BillingPage::Products &p, const Key &key)
{
    return round2(figure(p.price)) == round2(key.mrp) && round2(figure(p.purchaseprice)) == round2(key.purchasePrice)
           && round2(figure(p.sellingPrice)) == round2(key.sellingPrice);
}

// An unset flag counts as off sale just as "N" does; any other text counts as on sale.
bool active(const BillingPage::Products &p)
{
    return p.IsActive && *p.IsActive != u"N";
}

// The products as the note leaves them, landing by landing; a product made by the note has no
// id and the index of the line that made it.
struct Work
{
    Stored stored;
    // -1 marks a product that was stored before the note; the sign is what tells the two kinds
    // apart in land, newer and make.
    int madeBy = -1;
};

// Places lines one at a time and keeps the result in `work`. Lines have to come in cart order,
// since each may add a product or alter one that a later line is matched against. Entries are
// never removed or reordered, so a position below the number of stored products still means the
// same stored product.
class Landing
{
public:
    Landing(const std::vector<Stored> &stored, Mode mode) : m_mode(mode)
    {
        for (const Stored &s : stored)
            work.push_back({s, -1});
    }

    // Where the line `index` lands, and the product's place in `work`.
    std::pair<Target, size_t> land(const Key &key, int index)
    {
        Target target;
        // inShopFile also reports through `target` that the product takes the line's prices; the
        // back-end search has no such case and leaves that field as it was.
        const std::optional<size_t> at = m_mode == Mode::shopFile ? inShopFile(key, target) : onBackEnd(key);
        if (!at) {
            BillingPage::Products made;
            made.barcode = key.code;
            made.IsActive = QStringLiteral("Y");
            setPrices(made, key);
            work.push_back({{made, true}, index});
            target.madeBy = index;
            return {target, work.size() - 1};
        }
        Work &w = work[*at];
        // A product made by the note has no id to name; the index of the line that made it
        // identifies it instead.
        if (w.madeBy < 0)
            target.productId = w.stored.product.productCatelogId;
        target.madeBy = w.madeBy;
        if (target.takesPrices)
            setPrices(w.stored.product, key);
        // Its line now stands for it.
        w.stored.received = true;
        return {target, *at};
    }

    std::vector<Work> work;

private:
    // Rounds just as samePrices does, so a later line at the same prices finds the product again.
    static void setPrices(BillingPage::Products &p, const Key &key)
    {
        p.price = Comman::numberText(round2(key.mrp));
        p.purchaseprice = Comman::numberText(round2(key.purchasePrice));
        p.sellingPrice = Comman::numberText(round2(key.sellingPrice));
    }

    std::optional<size_t> inShopFile(const Key &key, Target &target) const
    {
        // A line opened from a product never received lands on it whatever its prices.
        if (key.catelogId) {
            for (size_t i = 0; i < work.size(); ++i) {
                const Work &w = work[i];
                // `received` turns true once a line has landed, so this way in is open to one line
                // per product. If two lines were opened from the same new product at MRP 100 and
                // 120, the first gives it 100; the second has to match by prices, fails at 100 and
                // makes a product of its own, unless another product has its prices.
                if (w.madeBy < 0 && w.stored.product.productCatelogId == *key.catelogId && !w.stored.received
                    && sameCode(w.stored.product.barcode, key.code, m_mode)) {
                    target.takesPrices = true;
                    return i;
                }
            }
        }
        // Else the newest product of its code and three prices; one off sale only while nothing
        // of its code is on sale.
        const bool anyOnSale = std::ranges::any_of(work, [&](const Work &w) {
            return sameCode(w.stored.product.barcode, key.code, m_mode) && active(w.stored.product);
        });
        std::optional<size_t> best;
        for (size_t i = 0; i < work.size(); ++i) {
            const BillingPage::Products &p = work[i].stored.product;
            // The on-sale test covers the whole code, not just the line's prices. With a batch at
            // 50 off sale and one at 60 on sale, a line at 50 takes neither and a new product is
            // made.
            if (!sameCode(p.barcode, key.code, m_mode) || !samePrices(p, key) || (anyOnSale && !active(p)))
                continue;
            if (!best || newer(work[i], work[*best]))
                best = i;
        }
        return best;
    }

    // Products made by the note rank above stored ones, and a later line's above an earlier one's.
    // Stored ones go by their date as text, an absent date ranking lowest, and then by id read as
    // a number, so that "10" beats "9".
    static bool newer(const Work &a, const Work &b)
    {
        if ((a.madeBy >= 0) != (b.madeBy >= 0))
            return a.madeBy >= 0;
        if (a.madeBy >= 0)
            return a.madeBy > b.madeBy;
        const QString da = a.stored.product.datetime.value_or(QString());
        const QString db = b.stored.product.datetime.value_or(QString());
        if (da != db)
            return da > db;
        return a.stored.product.productCatelogId.toLongLong() > b.stored.product.productCatelogId.toLongLong();
    }

    std::optional<size_t> onBackEnd(const Key &key) const
    {
        // The back end moves the stock of the product of the code: the one of the line's prices
        // where there is one.
        std::optional<size_t> first;
        // With stored MRPs of 90 and 100, a line at 100 takes the second and a line at 110 falls
        // back to the first listed. Any product of the code is enough, on sale or not, so the note
        // makes at most one product per code in this mode.
        for (size_t i = 0; i < work.size(); ++i) {
            const BillingPage::Products &p = work[i].stored.product;
            if (!sameCode(p.barcode, key.code, m_mode))
                continue;
            if (samePrices(p, key))
                return i;
            if (!first)
                first = i;
        }
        return first;
    }

    Mode m_mode;
};

// A product value as the plan names it.
struct Value
{
    // `kind` picks both the form in which two values are compared and the words they are shown in.
    const char *label;
    std::function<QString(const BillingPage::Products &)> read;
    enum Kind { figure, code, text, day, flag } kind;
};

QString opt(const std::optional<QString> &t)
{
    // The literal text "null" counts as no value, just like an absent or blank one.
    const QString s = t.value_or(QString()).trimmed();
    return s == u"null" ? QString() : s;
}

const std::vector<Value> &values()
{
    // Changes are named in this order. Each field that write sets has its entry here; one written
    // but not listed would change without the plan naming it. Stock is left out because make adds
    // it up separately.
    static const std::vector<Value> list{
        {"purchase price", [](const BillingPage::Products &p) { return opt(p.purchaseprice); }, Value::figure},
        {"MRP", [](const BillingPage::Products &p) { return p.price; }, Value::figure},
        {"selling price", [](const BillingPage::Products &p) { return p.sellingPrice; }, Value::figure},
        {"category", [](const BillingPage::Products &p) { return opt(p.categoryId); }, Value::text},
        {"GST", [](const BillingPage::Products &p) { return opt(p.gstPercent); }, Value::figure},
        {"cess", [](const BillingPage::Products &p) { return opt(p.cess); }, Value::figure},
        {"HSN", [](const BillingPage::Products &p) { return opt(p.hsn); }, Value::code},
        {"expiry", [](const BillingPage::Products &p) { return opt(p.expiry_date); }, Value::day},
        {"alert quantity", [](const BillingPage::Products &p) { return opt(p.alertOnProductQuantity); },
         Value::figure},
        {"unit", [](const BillingPage::Products &p) { return p.MeasureUnit.trimmed(); }, Value::code},
        {"Rouge", [](const BillingPage::Products &p) { return opt(p.rouge); }, Value::flag},
    };
    return list;
}

// A value as the product holds it, in the form two values are compared in; no value is "".
QString canonical(const Value &v, const QString &text)
{
    // Spellings of one value have to end up as one text here, or the plan would name a change
    // where there is none.
    switch (v.kind) {
    case Value::figure: {
        // "5", "5.00" and "5.001" all become "5", and an empty text becomes "0", so a missing rate
        // equals a rate of zero. Text that is no number is compared as it stands.
        const std::optional<double> x = Comman::tryParseDouble(text);
        return x ? QString::number(round2(*x), 'g', 15) : (text.isEmpty() ? QStringLiteral("0") : text);
    }
    // write puts "0" for an empty HSN, so "0" has to equal no value, or booking such a line would
    // read as a change.
    case Value::code:
        return text == u"0" || text == u"NA" ? QString() : text;
    case Value::day: {
        // Only the first ten characters are read, so a time behind the date does not matter. 1
        // January 2099 counts as no expiry, as does text that is not a date.
        const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        return day.isValid() && day != QDate(2099, 1, 1) ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    case Value::flag:
        return text == u"Y" ? QStringLiteral("Y") : QString();
    case Value::text:
        break;
    }
    return text;
}

QString shown(const Value &v, const QString &canon, const std::vector<std::pair<QString, QString>> &categories)
{
    switch (v.kind) {
    case Value::day:
        return canon.isEmpty() ? QStringLiteral("none")
                               : QDate::fromString(canon, QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd-MM-yyyy"));
    case Value::flag:
        return canon.isEmpty() ? QStringLiteral("off") : QStringLiteral("on");
    case Value::text:
        // An id that the list does not name is shown as the id itself, and an empty one as "none".
        for (const auto &[id, name] : categories) {
            if (id == canon)
                return name;
        }
        break;
    case Value::figure:
    case Value::code:
        break;
    }
    return canon.isEmpty() ? QStringLiteral("none") : canon;
}

// The line's values written onto the product it lands on, as the shop file's booking does.
void write(BillingPage::Products &p, const GrnProductTableData &line)
{
    // Prices are missing here because landing sets them. The other values overwrite the product
    // even when empty, so a line has to be filled from the stored product before it gets here.
    p.categoryId = line.categoryId;
    p.gstPercent = QString::number(line.gst);
    p.cess = QString::number(line.cess);
    p.hsn = line.hsnNo.isEmpty() ? QStringLiteral("0") : line.hsnNo;
    p.alertOnProductQuantity = line.alertOnProductQuantity;
    p.rouge = line.rouge;
    p.expiry_date = line.exp_time;
    p.MeasureUnit = line.measureUnit;
}
}

bool sameStored(const std::vector<Stored> &a, const std::vector<Stored> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The quantity is levelled first, so stock sold in the meantime does not count as a
        // change. Products are compared position by position: the same ones in another order are
        // not the same.
        Stored x = a[i], y = b[i];
        x.product.quantity = y.product.quantity;
        if (!(x == y))
            return false;
    }
    return true;
}

QStringList codesOf(const std::vector<GrnProductTableData> &lines)
{
    QStringList codes;
    // Keeps the order of the cart and leaves out lines without a barcode, so a cart with none
    // gives an empty list.
    for (const GrnProductTableData &line : lines) {
        if (!line.barcode.isEmpty() && !codes.contains(line.barcode, Qt::CaseInsensitive))
            codes.append(line.barcode);
    }
    return codes;
}

Key keyOf(const GrnProductTableData &line)
{
    return {line.barcode, line.catelogId, line.mrp, line.purchasePrice, line.sellingPrice};
}

std::vector<Target> targets(const std::vector<Key> &lines, const std::vector<Stored> &stored, Mode mode)
{
    // Gives one target per line, at the line's index. They agree with those of make for the same
    // input, because the values make writes are not among those that landing matches on.
    Landing landing(stored, mode);
    std::vector<Target> placed;
    for (size_t i = 0; i < lines.size(); ++i)
        placed.push_back(landing.land(lines[i], int(i)).first);
    return placed;
}

Plan make(const std::vector<GrnProductTableData> &cart, const std::vector<Stored> &stored, Mode mode,
          const std::vector<std::pair<QString, QString>> &categoryNames)
{
    Landing landing(stored, mode);
    Plan plan;
    std::vector<size_t> order;
    // Indexed like the work list. Each line makes at most one product, so stored plus cart entries
    // is room enough.
    std::vector<double> added(stored.size() + cart.size(), 0);
    double sum = 0;
    for (size_t i = 0; i < cart.size(); ++i) {
        const GrnProductTableData &line = cart[i];
        const Key key = keyOf(line);
        const auto [target, at] = landing.land(key, int(i));
        // Fetched anew after each landing: land may grow the list, and a reference from an earlier
        // turn would then dangle.
        Work &w = landing.work[at];
        // `booked` is what the plan and the total use; `line` stays as the cart showed it, to be
        // compared below.
        GrnProductTableData booked = line;
        // A stored product the line stands for gives it each value the clerk left alone; on the
        // back end a product of the code at other prices is not the line's.
        if (target.productId && (mode == Mode::shopFile || samePrices(w.stored.product, key)
                                 || (line.catelogId && *line.catelogId == *target.productId)))
            booked = PurchaseOffers::lineAsStoredNow(line, w.stored.product);
        // In the shop file each line writes its values, so the last one to land decides. On the
        // back end only the line that made the product does; a later line adds nothing but stock.
        if (mode == Mode::shopFile || target.madeBy == int(i)) {
            write(w.stored.product, booked);
            if (target.madeBy == int(i))
                w.stored.product.productName = booked.productName;
        }
        // A stored product without a name borrows the line's, so that the text has something to
        // call it.
        if (target.productId && w.stored.product.productName.isEmpty())
            w.stored.product.productName = booked.productName;
        // Each product is listed once, at the place of its first line, however many lines land on
        // it.
        if (std::ranges::find(order, at) == order.end())
            order.push_back(at);
        // Two lines of 3 and 2 on one product show as stock +5.
        added[at] += booked.quantity;
        // Cess is named only when either side has one. A line at GST 5 whose product now holds 12
        // reads "GST 12 (the cart showed GST 5)".
        if (booked.gst != line.gst || booked.cess != line.cess) {
            QString words = QStringLiteral("GST ") + QString::number(booked.gst);
            if (booked.cess || line.cess)
                words += QStringLiteral(", cess ") + QString::number(booked.cess);
            words += QStringLiteral(" (the cart showed GST ") + QString::number(line.gst);
            if (booked.cess || line.cess)
                words += QStringLiteral(", cess ") + QString::number(line.cess);
            plan.refigured.push_back({booked.productName, words + u')'});
        }
        sum += GrnRules::lineTotal(booked);
        plan.lines.push_back(booked);
        plan.targets.push_back(target);
    }
    // Summed over the lines as booked, after their tax was settled, which is why it can differ
    // from the total on the screen. The sum is brought to whole rupees once, at the end.
    plan.total = GrnRules::wholeRupees(sum);
    for (const size_t at : order) {
        const Work &w = landing.work[at];
        Touched t;
        t.name = w.stored.product.productName;
        t.code = w.stored.product.barcode;
        t.stockAdded = added[at];
        if (w.madeBy < 0) {
            t.productId = w.stored.product.productCatelogId;
            // The work list was a copy, so `stored` still holds the product as it was before the
            // note, at the same position.
            const BillingPage::Products &before = stored[at].product;
            for (const Value &v : values()) {
                const QString old = canonical(v, v.read(before)), now = canonical(v, v.read(w.stored.product));
                if (old != now)
                    t.values.append(QString::fromLatin1(v.label) + u' ' + shown(v, old, categoryNames)
                                    + QStringLiteral(" \u2192 ") + shown(v, now, categoryNames));
            }
        } else {
            // Looks among the stored products only: two new products of a code never stored are
            // both plain new ones.
            t.secondOfCode = std::ranges::any_of(
                stored, [&](const Stored &s) { return sameCode(s.product.barcode, t.code, mode); });
            // A new product has nothing to be compared with, so all its values are named, "none"
            // and "off" included.
            for (const Value &v : values())
                t.values.append(QString::fromLatin1(v.label) + u' '
                                + shown(v, canonical(v, v.read(w.stored.product)), categoryNames));
        }
        plan.products.push_back(t);
    }
    return plan;
}

bool asks(const Plan &plan, double shownTotal)
{
    // The totals are floating-point numbers, so a difference below half a paisa counts as none.
    if (!plan.refigured.empty() || std::abs(plan.total - shownTotal) >= 0.005)
        return true;
    // A stored product calls for a question only when a listed value changes, a made one only when
    // its code was stored already. A note that just adds stock, or brings a new code, is not asked
    // about on this account.
    return std::ranges::any_of(plan.products, [](const Touched &t) {
        return t.productId ? !t.values.isEmpty() : t.secondOfCode;
    });
}

QString words(const Plan &plan, double shownTotal, double paid)
{
    QStringList lines;
    for (const Touched &t : plan.products) {
        // Up to twelve significant digits without trailing zeros: 3 shows as +3 and 2.5 as +2.5.
        const QString stock = QStringLiteral("stock +") + QString::number(t.stockAdded, 'g', 12);
        const QString named = t.name + QStringLiteral(" (") + t.code + u')';
        if (t.productId) {
            lines.append(QStringLiteral("\u2022 ") + named + QStringLiteral(": ") + stock
                         + (t.values.isEmpty() ? QString()
                                               : QStringLiteral("; changes ") + t.values.join(QStringLiteral(", "))));
        } else if (t.secondOfCode) {
            lines.append(QStringLiteral("\u2022 A second product ") + named + QStringLiteral(" is made beside the one "
                                                                                              "stored, ")
                         + stock + QStringLiteral(": ") + t.values.join(QStringLiteral(", "))
                         + QStringLiteral(". The counter's scan of the code then offers both."));
        } else {
            lines.append(QStringLiteral("\u2022 New product ") + named + QStringLiteral(", ") + stock
                         + QStringLiteral(": ") + t.values.join(QStringLiteral(", ")));
        }
    }
    for (const Refigured &r : plan.refigured)
        lines.append(QStringLiteral("\u2022 ") + r.name + QStringLiteral(" is booked at its tax as stored now: ")
                     + r.words);
    // The due follows the plan's total, not the screen's: 500 booked with 200 paid leaves 300.
    QString totals = QStringLiteral("Total ") + MoneyFormat::rupees(plan.total) + QStringLiteral(", paid ") + MoneyFormat::rupees(paid)
                     + QStringLiteral(", due ") + MoneyFormat::rupees(round2(plan.total - paid)) + u'.';
    // The same limit as in asks, so whenever a moved total raised the question, the text also
    // gives the old figure.
    if (std::abs(plan.total - shownTotal) >= 0.005)
        totals += QStringLiteral(" The screen showed a total of ") + MoneyFormat::rupees(shownTotal) + u'.';
    lines.append(totals);
    return lines.join(u'\n');
}
}
