#pragma once

#include <QString>

class SqliteConnection;

/// What a shop file holds of the shop's own bookings, read before its data is backed up,
/// exported or replaced. Categories, printer settings and the seed rows do not count: a login
/// in the server mode writes those into a file that holds nothing of the shop.
struct ShopFileContent
{
    qint64 products = 0;
    qint64 bills = 0;
    qint64 grns = 0;
    qint64 expenses = 0;
    /// Rows of the other booked tables: customers, distributors, purchase returns, damaged
    /// goods and credit.
    qint64 otherRecords = 0;

    /// Counts the rows of the file's booked tables; a table the file lacks counts none.
    static ShopFileContent of(SqliteConnection &file);

    bool holdsShopData() const { return products + bills + grns + expenses + otherRecords > 0; }
    /// "2 products, 1 bill, 0 GRN, 3 expenses".
    QString describe() const;
    /// Why a file without shop data is not backed up or exported.
    static inline const QString noShopData =
        QStringLiteral("this shop file holds no shop data (no products, bills, GRN or expenses)");
};
