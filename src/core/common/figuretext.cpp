/*
 * Sorts the commas of a typed figure into one of four cases, then lets both the while-typing check
 * and the final reading rest on that verdict, so the two cannot disagree about a comma. Commas are
 * stripped only once their places are accepted; the number itself is then parsed by
 * Comman::tryParseAmount.
 */
#include "common/figuretext.h"

#include "common/comman.h"

#include <QList>
#include <QStringList>
#include <QStringView>

namespace {
bool isDigit(QChar c)
{
    // Only the ASCII digits count: QChar::isDigit would also let through the digits of other
    // scripts.
    return c >= u'0' && c <= u'9';
}
}

FigureText::Commas FigureText::commas(const QString &text)
{
    if (!text.contains(u','))
        return Commas::none;
    QStringView body(text);
    // One sign at most is taken off: in "--1,250" the second stays in the first group and makes it
    // misplaced.
    if (body.startsWith(u'-') || body.startsWith(u'+'))
        body = body.mid(1);
    if (body.endsWith(u'%'))
        body.chop(1);
    const qsizetype point = body.indexOf(u'.');
    const QStringView whole = point < 0 ? body : body.left(point);
    // A comma among the decimals groups nothing.
    if (point >= 0 && body.mid(point).contains(u','))
        return Commas::misplaced;
    // "1,25,000" gives "1", "25" and "000". An empty group, as in "1,,000", passes the digit loop
    // and is caught by the sizes below.
    const QList<QStringView> groups = whole.split(u',');
    for (const QStringView group : groups) {
        for (const QChar c : group) {
            if (!isDigit(c))
                return Commas::misplaced;
        }
    }
    // The first group holds one or two digits, each one between two commas two.
    if (groups.front().isEmpty() || groups.front().size() > 2)
        return Commas::misplaced;
    for (qsizetype i = 1; i + 1 < groups.size(); ++i) {
        if (groups[i].size() != 2)
            return Commas::misplaced;
    }
    // "1," leaves an empty last group, which is still on its way; "1,2500" with four digits and
    // "1,25.5" with a closed group of two are misplaced.
    const qsizetype last = groups.back().size();
    if (last == 3)
        return Commas::whole;
    // A short last group can still grow while the whole part is being typed; a point after it
    // ends it.
    return last < 3 && point < 0 ? Commas::onItsWay : Commas::misplaced;
}

QString FigureText::misplacedCommaText()
{
    return QStringLiteral("A comma stands only where it groups the figure: before the last three digits, "
                          "then before each two (1,250 or 1,25,000).");
}

bool FigureText::isOnItsWay(const QString &text)
{
    static const QStringList starts{QString(), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("."),
                                    QStringLiteral("-."), QStringLiteral("+.")};
    if (starts.contains(text))
        return true;
    // "1,2" is tried as 12: the commas alone do not make the text a number.
    return commas(text) == Commas::onItsWay && Comman::tryParseAmount(QString(text).remove(u','));
}

std::optional<double> FigureText::read(const QString &text)
{
    switch (commas(text)) {
    case Commas::none:
        return Comman::tryParseAmount(text);
    case Commas::whole:
        return Comman::tryParseAmount(QString(text).remove(u','));
    case Commas::onItsWay:
    case Commas::misplaced:
        break;
    }
    return std::nullopt;
}
