/*
 * Keeps the rates as text in one list from which the shorter list, the check and the wording are
 * all derived.
 */
#include "gstrates.h"

const QStringList &GstRates::offered()
{
    static const QStringList rates{QStringLiteral("0"),  QStringLiteral("3"),  QStringLiteral("5"),
                                   QStringLiteral("12"), QStringLiteral("18"), QStringLiteral("28")};
    return rates;
}

const QStringList &GstRates::offeredWithoutThree()
{
    static const QStringList rates = [] {
        QStringList list = offered();
        // Works on a copy, so offered() keeps its 3.
        list.removeAll(QStringLiteral("3"));
        return list;
    }();
    return rates;
}

bool GstRates::isOffered(std::int64_t rate)
{
    // Compared as text: 5 matches "5", while 7 or -5 matches nothing.
    return offered().contains(QString::number(rate));
}

QString GstRates::offeredWords()
{
    const QStringList &rates = offered();
    return rates.mid(0, rates.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + rates.back();
}
