#include "grn/namedline.h"

#include "common/comman.h"
#include "common/money.h"

#include <cmath>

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
    return Comman::tryParseDouble(text.trimmed()).value_or(0);
}
}

Outcome receivedAs(const Figures &typed, const Figures &fresh, const Figures &stored, const QString &name)
{
    Outcome outcome;
    outcome.figures = typed;
    QStringList kept{QStringLiteral("quantity ") + shown(typed.quantity)};
    QStringList taken;
    for (const Field &f : deliveryFields) {
        const QString &mine = typed.*f.member;
        const QString &theirs = stored.*f.member;
        const QString label = QString::fromLatin1(f.label);
        if (!sameFigure(mine, fresh.*f.member)) {
            kept.append(label + u' ' + shown(mine)
                        + (sameFigure(mine, theirs) ? QString()
                                                    : QStringLiteral(" (the product holds ") + shown(theirs) + u')'));
            continue;
        }
        outcome.figures.*f.member = theirs;
        if (!sameFigure(mine, theirs))
            taken.append(label + u' ' + shown(theirs));
    }
    outcome.words = QStringLiteral("Receive it: this line becomes ") + name
                    + QStringLiteral(", with its barcode, category and unit.\nKept as typed for this delivery: ")
                    + kept.join(QStringLiteral(", ")) + u'.';
    if (!taken.isEmpty())
        outcome.words += QStringLiteral("\nFrom the product, where nothing was typed: ") + taken.join(QStringLiteral(", "))
                         + u'.';
    outcome.words += QStringLiteral("\nCheck them and press Save.");
    return outcome;
}

Outcome joined(const Figures &inCart, const Figures &typed, const QString &name)
{
    Outcome outcome;
    outcome.figures = inCart;
    const double q1 = number(inCart.quantity), q2 = number(typed.quantity);
    const double p1 = number(inCart.purchasePrice), p2 = number(typed.purchasePrice);
    const double quantity = q1 + q2;
    const double amount = q1 * p1 + q2 * p2;
    const double price = quantity > 0 ? round2(amount / quantity) : p1;
    outcome.figures.quantity = Comman::numberText(quantity);
    outcome.figures.purchasePrice = Comman::numberText(price);
    outcome.words = QStringLiteral("Join: one line of ") + name + QStringLiteral(", quantity ")
                    + Comman::numberText(quantity) + QStringLiteral(" (") + Comman::numberText(q1) + QStringLiteral(" + ")
                    + Comman::numberText(q2) + u')';
    if (sameFigure(inCart.purchasePrice, typed.purchasePrice)) {
        outcome.words += QStringLiteral(" at purchase price ") + Comman::numberText(p1) + u'.';
    } else {
        const double joinedAmount = round2(price * quantity);
        outcome.words += QStringLiteral(" at purchase price ") + Comman::numberText(price)
                         + QStringLiteral(", the prices ") + Comman::numberText(p1) + QStringLiteral(" and ")
                         + Comman::numberText(p2) + QStringLiteral(" averaged by quantity, so the line comes to ")
                         + Comman::formatDouble(joinedAmount) + QStringLiteral(" before tax");
        const double entries = round2(amount);
        outcome.words += std::abs(joinedAmount - entries) < 0.005
                             ? QStringLiteral(", as the two entries do (") + Comman::formatDouble(entries)
                                   + QStringLiteral(").")
                             : QStringLiteral("; the two entries come to ") + Comman::formatDouble(entries)
                                   + QStringLiteral(": the price is kept to the paisa.");
    }
    QStringList unchanged;
    for (const Field &f : deliveryFields) {
        if (f.member == &Figures::purchasePrice || sameFigure(inCart.*f.member, typed.*f.member))
            continue;
        unchanged.append(QString::fromLatin1(f.label) + u' ' + shown(inCart.*f.member) + QStringLiteral(" (typed here ")
                         + shown(typed.*f.member) + u')');
    }
    if (!unchanged.isEmpty())
        outcome.words += QStringLiteral("\nThe line keeps its ") + unchanged.join(QStringLiteral(", ")) + u'.';
    return outcome;
}
}
