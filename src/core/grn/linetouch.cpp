/*
 * Compares the product values of two line forms and keeps the outcome as a set of bits. A set
 * comes from touched, or from a cart line's saved text by ofLine, and then steers the rest: booked
 * fills the values outside it from the stored product, changes words the differences inside it,
 * taken those outside. All of them judge equality by same, so a value that is merely written
 * differently is neither marked nor worded. Rouge is a bool and is handled beside the table of
 * text values.
 */
#include "grn/linetouch.h"

#include "common/comman.h"

#include <QDate>

#include <cmath>

namespace LineTouch {
namespace {
using Text = QString GrnRules::LineForm::*;

struct Value
{
    Field field;
    Text member;
    const char *label;
};

// Every product value of a line but Rouge, in the order of the form.
const Value values[] = {{category, &GrnRules::LineForm::categoryName, "category"},
                        {gst, &GrnRules::LineForm::gst, "GST"},
                        {cess, &GrnRules::LineForm::cess, "cess"},
                        {hsn, &GrnRules::LineForm::hsn, "HSN"},
                        {expiry, &GrnRules::LineForm::expiryDate, "expiry"},
                        {alertQuantity, &GrnRules::LineForm::alertQuantity, "alert quantity"},
                        {unit, &GrnRules::LineForm::unitLabel, "unit"}};

// A line's expiry as a day; no date, "null" and the saved stand-in for none ("2099-01-01") are none.
QDate dayOf(const QString &text)
{
    // The cut to ten characters drops a time part, so "2027-12-31T00:00:00" reads as 2027-12-31.
    // Text that is no date gives a null QDate, and two null dates compare equal.
    const QDate day = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return day == QDate(2099, 1, 1) ? QDate() : day;
}

bool same(Field field, const QString &a, const QString &b)
{
    if (field == expiry)
        return dayOf(a) == dayOf(b);
    // An empty figure or HSN code is saved as 0.
    const auto text = [](const QString &t) { return t.trimmed().isEmpty() ? QStringLiteral("0") : t.trimmed(); };
    // Tested before the zero rule below can apply, so an empty unit and "0" stay different.
    if (field == category || field == unit)
        return a.trimmed() == b.trimmed();
    // A code is compared as text: "0401" and "401" are one number but two codes.
    if (field == hsn)
        return text(a) == text(b);
    const std::optional<double> x = Comman::tryParseDouble(text(a));
    const std::optional<double> y = Comman::tryParseDouble(text(b));
    // "18" and "18.0" are the same figure; the margin also absorbs floating-point noise.
    if (x && y)
        return std::abs(*x - *y) < 0.0005;
    return text(a) == text(b);
}

QString shown(Field field, const QString &text)
{
    if (field == expiry) {
        const QDate day = dayOf(text);
        return day.isValid() ? day.toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("none");
    }
    return text.trimmed().isEmpty() ? QStringLiteral("none") : text.trimmed();
}

QString rougeShown(bool on)
{
    return on ? QStringLiteral("Rouge on") : QStringLiteral("Rouge off");
}
}

QString text(Touched touched)
{
    return QString::number(touched & every);
}

Touched ofLine(const std::optional<QString> &kept)
{
    bool ok = false;
    const uint set = kept ? kept->trimmed().toUInt(&ok) : 0;
    // "0" is a valid set with nothing touched. "256" has a bit outside every, and null or
    // unreadable text leaves ok false; these give the full set, so booked then replaces nothing on
    // the line.
    return ok && (set & ~every) == 0 ? set : every;
}

Touched touched(const GrnRules::LineForm &given, const GrnRules::LineForm &now)
{
    Touched t = 0;
    for (const Value &v : values) {
        if (!same(v.field, given.*v.member, now.*v.member))
            t |= v.field;
    }
    if (given.rouge != now.rouge)
        t |= rouge;
    return t;
}

GrnRules::LineForm booked(GrnRules::LineForm now, const GrnRules::LineForm &stored, Touched touched)
{
    for (const Value &v : values) {
        // Fields outside the table, such as prices and quantity, pass through from now.
        if (!(touched & v.field))
            now.*v.member = stored.*v.member;
    }
    if (!(touched & rouge))
        now.rouge = stored.rouge;
    return now;
}

QStringList changes(const GrnRules::LineForm &booked, const GrnRules::LineForm &stored, Touched touched)
{
    QStringList words;
    for (const Value &v : values) {
        if ((touched & v.field) && !same(v.field, booked.*v.member, stored.*v.member))
            words.append(QString::fromLatin1(v.label) + u' ' + shown(v.field, booked.*v.member)
                         + QStringLiteral(" (the product holds ") + shown(v.field, stored.*v.member) + u')');
    }
    if ((touched & rouge) && booked.rouge != stored.rouge)
        words.append(rougeShown(booked.rouge) + QStringLiteral(" (the product has it ")
                     + (stored.rouge ? QStringLiteral("on") : QStringLiteral("off")) + u')');
    return words;
}

QStringList taken(const GrnRules::LineForm &now, const GrnRules::LineForm &stored, Touched touched)
{
    QStringList words;
    for (const Value &v : values) {
        // The mirror of the test in changes: a value can be worded by one of the two, not by both.
        if (!(touched & v.field) && !same(v.field, now.*v.member, stored.*v.member))
            words.append(QString::fromLatin1(v.label) + u' ' + shown(v.field, stored.*v.member));
    }
    if (!(touched & rouge) && now.rouge != stored.rouge)
        words.append(rougeShown(stored.rouge));
    return words;
}
}
