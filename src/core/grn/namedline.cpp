/*
 * Works out what a typed delivery entry becomes when it is put onto a stored product or merged
 * with a cart line, and builds the text that tells the clerk so. receivedAs lets LineTouch::booked
 * settle the product values, settles the three prices itself, and then words the result from the
 * finished line. joined first refuses entries at different tax rates, then has joinedEntry compute
 * the quantity, price and discount, and lists what the cart line keeps. Both return the new
 * figures together with the words and save nothing themselves.
 */
#include "grn/namedline.h"

#include "common/comman.h"
#include "common/money.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <utility>

namespace NamedLine {
namespace {
struct Field
{
    QString Figures::*member;
    const char *label;
};

const Field deliveryFields[] = {{&Figures::purchasePrice, "purchase price"}, {&Figures::mrp, "MRP"},
                                {&Figures::sellingPrice, "selling price"}, {&Figures::gst, "GST"},
                                {&Figures::hsn, "HSN"}, {&Figures::cess, "cess"}};

// Two texts of one figure ("900" and "900.0"), or the same text.
bool sameFigure(const QString &a, const QString &b)
{
    const std::optional<double> x = Comman::tryParseDouble(a.trimmed());
    const std::optional<double> y = Comman::tryParseDouble(b.trimmed());
    // Both must parse for the numeric test; otherwise the trimmed texts have to match exactly.
    if (x && y)
        return std::abs(*x - *y) < 0.0005;
    return a.trimmed() == b.trimmed();
}

QString shown(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("none") : text.trimmed();
}

double number(const QString &text)
{
    // Empty or unreadable text counts as 0, so the sums below go on without an error.
    return Comman::tryParseDouble(text.trimmed()).value_or(0);
}
}

Entry joinedEntry(const Entry &a, const Entry &b)
{
    Entry joined;
    joined.quantity = a.quantity + b.quantity;
    const double gross = a.quantity * a.purchasePrice + b.quantity * b.purchasePrice;
    // A negative discount counts as none, so it cannot raise the amount; amountOf applies the same
    // rule.
    const double net = gross - std::max(a.discount, 0.0) - std::max(b.discount, 0.0);
    // Guards the division below. With no positive total quantity the result keeps the first
    // entry's price and a discount of 0.
    if (!(joined.quantity > 0)) {
        joined.purchasePrice = a.purchasePrice;
        return joined;
    }
    // The average to the nearest paisa where a discount (or none) brings the line down to the
    // entries' amount; else rounded up, for a discount cannot raise it.
    const double average = gross / joined.quantity;
    joined.purchasePrice = round2(average);
    // The same entries without a discount have a net of 1550, which 1549.95 falls short of. The
    // price goes up to 103.34, the line to 1550.10, and a discount of 0.10 takes off the excess.
    // The 1e-6 stops floating-point noise just above a whole paisa from adding another one.
    if (joined.purchasePrice * joined.quantity < net - 0.005)
        joined.purchasePrice = std::ceil(average * 100 - 1e-6) / 100;
    // The test above lets the line fall short by up to 0.005, so the difference can be slightly
    // negative; the floor at 0 keeps that from becoming a negative discount.
    joined.discount = std::max(round2(joined.purchasePrice * joined.quantity - net), 0.0);
    return joined;
}

namespace {
Entry entryOf(const Figures &f)
{
    return {number(f.quantity), number(f.purchasePrice), number(f.discount)};
}

double amountOf(const Entry &e)
{
    return e.quantity * e.purchasePrice - std::max(e.discount, 0.0);
}

QString dateShown(const QString &text)
{
    // Only text that is wholly "yyyy-MM-dd" is turned round; anything else is shown trimmed, or as
    // "none" when empty.
    const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("dd-MM-yyyy")) : shown(text);
}

QString rougeShown(bool rouge)
{
    return rouge ? QStringLiteral("Rouge on") : QStringLiteral("Rouge off");
}

bool sameDate(const QString &a, const QString &b)
{
    // Comparing the shown forms makes two empty dates equal, and reports a difference only where
    // the clerk would see one.
    return dateShown(a) == dateShown(b);
}
}

namespace {
using Price = QString GrnRules::LineForm::*;
const std::pair<Price, const char *> priceFields[] = {{&GrnRules::LineForm::purchasePrice, "purchase price"},
                                                      {&GrnRules::LineForm::mrp, "MRP"},
                                                      {&GrnRules::LineForm::sellingPrice, "selling price"}};

QString pricesOf(const GrnRules::LineForm &f)
{
    QStringList words;
    for (const auto &[member, name] : priceFields)
        words.append(QString::fromLatin1(name) + u' ' + shown(f.*member));
    return words.join(QStringLiteral(", "));
}
}

QString pricesWords(const GrnRules::LineForm &line, const GrnRules::LineForm &stored, Prices prices)
{
    QStringList differ;
    for (const auto &[member, name] : priceFields) {
        if (!sameFigure(line.*member, stored.*member))
            differ.append(QString::fromLatin1(name) + u' ' + shown(line.*member) + QStringLiteral(" (the product holds ")
                          + shown(stored.*member) + u')');
    }
    // Empty text is the signal receivedAs relies on to tell that no price differs, so no sentence
    // may be returned here.
    if (differ.isEmpty())
        return QString();
    switch (prices) {
    case Prices::ontoProduct:
        return QStringLiteral("Changed on the product at the save, as typed here: ") + differ.join(QStringLiteral(", "))
               + u'.';
    case Prices::secondProduct:
        // The line's prices come first and the stored ones second, so the clerk can tell the new
        // product from the one that stays.
        return QStringLiteral("These prices are not the product's: the save makes a second product ")
               + stored.productName + QStringLiteral(" of barcode ") + stored.barcode + QStringLiteral(" at ")
               + pricesOf(line) + QStringLiteral(", with this line's values. The one at ") + pricesOf(stored)
               + QStringLiteral(" keeps its stock and prices, and the counter's scan of the code then offers both.");
    case Prices::deliveryOnly:
        break;
    }
    return QStringLiteral("The prices are this delivery's: the product keeps its own (") + pricesOf(stored)
           + QStringLiteral(").");
}

Received receivedAs(const GrnRules::LineForm &now, const GrnRules::LineForm &fresh, const GrnRules::LineForm &stored,
                    LineTouch::Touched touched, Prices prices)
{
    Received received;
    // Clearing these two bits makes booked take the product's category and unit even if the clerk
    // picked others. The reduced set is also what the caller gets back.
    received.touched = touched & ~(LineTouch::category | LineTouch::unit);
    // Quantity, discount and prices are still those of now after this call; the price loop below
    // settles the prices.
    GrnRules::LineForm line = LineTouch::booked(now, stored, received.touched);
    line.productName = stored.productName;
    line.barcode = stored.barcode;
    QStringList kept{QStringLiteral("quantity ") + shown(now.quantity)};
    if (number(now.discount) > 0)
        kept.append(QStringLiteral("discount ") + shown(now.discount));
    QStringList taken;
    for (const auto &[member, name] : priceFields) {
        const QString &mine = now.*member;
        const QString &theirs = stored.*member;
        const QString label = QString::fromLatin1(name);
        // A price counts as typed when it differs from the one a new line opens with. With fresh
        // MRP 0 and a stored MRP of 100, a typed 120 is kept and worded with the product's 100
        // beside it. An MRP still at 0 is replaced by 100 and listed as taken. Typing the opening
        // figure again counts as not typed.
        if (!sameFigure(mine, fresh.*member)) {
            kept.append(label + u' ' + shown(mine)
                        + (sameFigure(mine, theirs) ? QString()
                                                    : QStringLiteral(" (the product holds ") + shown(theirs) + u')'));
            continue;
        }
        line.*member = theirs;
        if (!sameFigure(mine, theirs))
            taken.append(label + u' ' + shown(theirs));
    }
    // Category and unit are the product's whatever the form held: the first sentence says so.
    taken.append(LineTouch::taken(now, stored, received.touched | LineTouch::category | LineTouch::unit));
    // Compares the merged line, not now, so the words describe the values the returned form really
    // carries.
    const QStringList changed = LineTouch::changes(line, stored, received.touched);
    received.form = line;
    received.words = QStringLiteral("Receive it: this line becomes ") + stored.productName
                     + QStringLiteral(", with its barcode, category and unit.\nKept as typed for this delivery: ")
                     + kept.join(QStringLiteral(", ")) + u'.';
    if (!taken.isEmpty())
        received.words += QStringLiteral("\nFrom the product, where nothing was typed: ")
                          + taken.join(QStringLiteral(", ")) + u'.';
    // Has to follow the price loop: untouched prices now equal the stored ones, so only typed
    // prices can be reported as different.
    const QString priced = pricesWords(line, stored, prices);
    // With a second product the touched values go onto that one, so they are worded as its own and
    // not as changes of the stored product.
    if (prices == Prices::secondProduct && !priced.isEmpty()) {
        received.words += u'\n' + priced;
        if (!changed.isEmpty())
            received.words += QStringLiteral("\nThe second product takes, as typed or picked here: ")
                              + changed.join(QStringLiteral(", ")) + u'.';
    } else {
        if (!priced.isEmpty())
            received.words += u'\n' + priced;
        // Three endings: "keeps its stored values" when no product value changes and the prices
        // match or are the delivery's only; nothing more when only prices change, since priced has
        // said so; otherwise the list of changed values.
        received.words += changed.isEmpty() && (priced.isEmpty() || prices == Prices::deliveryOnly)
                              ? QStringLiteral("\nThe product keeps its stored values.")
                          : changed.isEmpty()
                              ? QString()
                              : QStringLiteral("\nChanged on the product, as typed or picked here: ")
                                    + changed.join(QStringLiteral(", ")) + u'.';
    }
    received.words += QStringLiteral("\nCheck them and press Save.");
    return received;
}

Outcome joined(const Figures &inCart, const Figures &typed, const QString &name)
{
    Outcome outcome;
    // Starting from the cart line means that whatever is not overwritten below stays as the cart
    // has it, including on the early return for differing rates.
    outcome.figures = inCart;
    // GST "18" against "18.0" passes as one rate; "18" against "5" ends the join with apart set.
    // GST is tested first, so when both rates differ the words name GST alone.
    for (const auto &[member, label] : {std::pair{&Figures::gst, "GST"}, std::pair{&Figures::cess, "cess"}}) {
        if (sameFigure(inCart.*member, typed.*member))
            continue;
        // One line bears one rate: at either rate the joined line's tax would not be the
        // invoice's for the two entries.
        outcome.apart = true;
        outcome.words = QStringLiteral("Not joined: the line of ") + name + QStringLiteral(" is at ")
                        + QString::fromLatin1(label) + u' ' + shown(inCart.*member) + QStringLiteral(", this entry at ")
                        + shown(typed.*member) + QStringLiteral(", and one line bears one rate. Give this entry the "
                                                                "line's rate if the invoice does, or edit that line.");
        return outcome;
    }
    const Entry a = entryOf(inCart), b = entryOf(typed);
    const Entry line = joinedEntry(a, b);
    // These three are the only figures a join changes. A discount of 0 is written as no text, not
    // as "0".
    outcome.figures.quantity = Comman::numberText(line.quantity);
    outcome.figures.purchasePrice = Comman::numberText(line.purchasePrice);
    outcome.figures.discount = line.discount > 0 ? Comman::numberText(line.discount) : QString();
    outcome.words = QStringLiteral("Join: one line of ") + name + QStringLiteral(", quantity ")
                    + Comman::numberText(line.quantity) + QStringLiteral(" (") + Comman::numberText(a.quantity)
                    + QStringLiteral(" + ") + Comman::numberText(b.quantity) + QStringLiteral(") at purchase price ")
                    + Comman::numberText(line.purchasePrice);
    // Compares the typed texts, not the joined price, so averaging is mentioned only when the two
    // entries really had different prices.
    const bool samePrice = sameFigure(inCart.purchasePrice, typed.purchasePrice);
    if (!samePrice)
        outcome.words += QStringLiteral(", the prices ") + Comman::numberText(a.purchasePrice) + QStringLiteral(" and ")
                         + Comman::numberText(b.purchasePrice) + QStringLiteral(" averaged by quantity");
    if (line.discount > 0)
        outcome.words += QStringLiteral(", less a discount of ") + Comman::numberText(line.discount);
    // At one price and with no discount the summed quantity tells the whole story, so the amounts
    // are left out.
    if (samePrice && !(line.discount > 0)) {
        outcome.words += u'.';
    } else {
        const double joinedAmount = round2(amountOf(line));
        const double entries = round2(amountOf(a) + amountOf(b));
        outcome.words += QStringLiteral(", so the line comes to ") + Comman::formatDouble(joinedAmount)
                         + QStringLiteral(" before tax");
        // The amounts can part by a paisa when a fractional quantity leaves part of a paisa in
        // price times quantity, which a discount rounded to the paisa cannot cancel.
        outcome.words += std::abs(joinedAmount - entries) < 0.005
                             ? QStringLiteral(", as the two entries do (") + Comman::formatDouble(entries)
                                   + QStringLiteral(").")
                             : QStringLiteral("; the two entries come to ") + Comman::formatDouble(entries)
                                   + QStringLiteral(": the price is kept to the paisa.");
    }
    QStringList unchanged;
    for (const Field &f : deliveryFields) {
        // The purchase price was worked out anew above, so it is not something the line keeps. GST
        // and cess are equal by now, because differing rates returned earlier.
        if (f.member == &Figures::purchasePrice || sameFigure(inCart.*f.member, typed.*f.member))
            continue;
        unchanged.append(QString::fromLatin1(f.label) + u' ' + shown(inCart.*f.member) + QStringLiteral(" (typed here ")
                         + shown(typed.*f.member) + u')');
    }
    if (!sameDate(inCart.expiry, typed.expiry))
        unchanged.append(QStringLiteral("expiry ") + dateShown(inCart.expiry) + QStringLiteral(" (picked here ")
                         + dateShown(typed.expiry) + u')');
    if (inCart.rouge != typed.rouge)
        unchanged.append(rougeShown(inCart.rouge) + QStringLiteral(" (") + (typed.rouge ? QStringLiteral("on") : QStringLiteral("off"))
                         + QStringLiteral(" here)"));
    if (!unchanged.isEmpty())
        outcome.words += QStringLiteral("\nThe line keeps its ") + unchanged.join(QStringLiteral(", ")) + u'.';
    return outcome;
}
}
