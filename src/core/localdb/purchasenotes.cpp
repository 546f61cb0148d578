#include "localdb/purchasenotes.h"

#include "common/comman.h"
#include "common/money.h"

#include <QDateTime>

#include <algorithm>

#include <string>

std::optional<qint64> PurchaseNotes::matchingProduct(SqliteConnection &db, const QString &barcode,
                                                     const QString &shopId, double mrp,
                                                     double purchasePrice, double sellingPrice)
{
    const QVariant id = db.scalar(
        "SELECT productCatelogId FROM product WHERE barcode = ? AND shopId = ? "
        "AND round(price, 2) = ? AND round(purchaseprice, 2) = ? AND round(sellingPrice, 2) = ? "
        "ORDER BY datetime DESC, productCatelogId DESC LIMIT 1",
        {barcode, shopId, round2(mrp), round2(purchasePrice), round2(sellingPrice)});
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

qint64 PurchaseNotes::nextNoteNumber(SqliteConnection &db, const std::vector<NumberColumn> &columns)
{
    qint64 highest = 0;
    for (const NumberColumn &c : columns) {
        // Only texts made of digits count: a stray value elsewhere never restarts the series.
        // Ordered by the number, so that an index on it (the GRN and return tables have one) answers at
        // once instead of a scan of the whole table.
        const std::string column(c.column);
        const std::string number = "CAST(" + column + " AS INTEGER)";
        const std::string sql = "SELECT " + number + " FROM " + std::string(c.table) + " WHERE " + column
                                + " != '' AND " + column + " NOT GLOB '*[^0-9]*' ORDER BY " + number
                                + " DESC LIMIT 1";
        const QVariant value = db.scalar(sql);
        if (!value.isNull())
            highest = std::max(highest, value.toLongLong());
    }
    return highest + 1;
}

QString PurchaseNotes::amountText(double value)
{
    // A due that rounds to nothing is stored as 0.0, never as -0.0.
    return Comman::numberText(value == 0 ? 0.0 : value);
}

QString PurchaseNotes::ledgerTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}
