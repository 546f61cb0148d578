/*
 * Derives a product's stored fields from its unit code, matched exactly: "k" counts as pieces, "K"
 * does not.
 */
#include "measureunits.h"

namespace MeasureUnits {
bool soldByMeasure(const QString &unitCode)
{
    return unitCode == u"K" || unitCode == u"GM" || unitCode == u"L" || unitCode == u"M";
}

Stored stored(const QString &unitCode)
{
    if (soldByMeasure(unitCode))
        return {QStringLiteral("Y"), 1};
    return {QStringLiteral("N"), 0};
}
}
