#pragma once

#include <QString>

/// How goods are sold by the unit code they carry ("K", "GM", "L", "M", "U", "NA"). One rule
/// for every road that makes a product from a unit: the upload forms, the spreadsheet import
/// and a goods-received note, in the shop file and on the back end alike.
namespace MeasureUnits {
/// Whether goods of the unit are sold by measure (any quantity, priced per unit of the
/// measure) rather than counted by pieces: "K", "GM", "L" and "M" are measures; "U", "NA" and
/// any other code are pieces.
bool soldByMeasure(const QString &unitCode);

/// How a product made from a line that names only its unit (an imported row, a received line)
/// is stored: "isMeasurable" and "openStock" both `flag`, and its `weight`. Goods sold by
/// measure take "Y" and the weight 1, since such a line's prices are for one unit of the
/// measure; pieces take "N" and 0, the catalogue's defaults.
struct Stored
{
    QString flag;
    int weight = 0;
};
Stored stored(const QString &unitCode);
}
