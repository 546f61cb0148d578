#pragma once

// The statements every cart table is written and read with, made once from a table's column
// list. Heavy on templates: include it only in .cpp files.

#include "cartcolumn.h"
#include "cartsqlite.h"
#include "cartstoreerror.h"

#include <QStringList>

#include <array>
#include <vector>

namespace CartTable {

/// Conditions of a statement ("cart_no = ? AND catelog_id = ?") with their values in order;
/// an empty text means every line.
struct Where
{
    QString sql;
    std::vector<CartSqlite::Value> values;
};

namespace detail {
template<class T>
constexpr const char *sqlType()
{
    if constexpr (std::is_same_v<T, qint64>)
        return "INTEGER";
    else if constexpr (std::is_same_v<T, double>)
        return "REAL";
    else
        return "TEXT";
}

template<class T>
CartSqlite::Value toValue(const T &value)
{
    if constexpr (std::is_same_v<T, std::optional<QString>>) {
        if (!value)
            return nullptr;
        return *value;
    } else {
        return value;
    }
}

template<class T>
T fromColumn(const CartSqlite::Statement &row, int index)
{
    if constexpr (std::is_same_v<T, qint64>) {
        return row.integer(index);
    } else if constexpr (std::is_same_v<T, double>) {
        return row.real(index);
    } else if constexpr (std::is_same_v<T, QString>) {
        return row.text(index);
    } else {
        if (row.isNull(index))
            return std::nullopt;
        return row.text(index);
    }
}

inline QString withWhere(QString sql, const Where &where)
{
    if (!where.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    return sql;
}

inline QString name(const char *text)
{
    return QString::fromLatin1(text);
}
}

/// "CREATE TABLE IF NOT EXISTS …" with every column as the table declares it.
template<class Table>
QString createSql()
{
    QStringList columns;
    forEachColumn<Table>([&](const auto &column, std::size_t) {
        using T = typename std::decay_t<decltype(column)>::Type;
        QString declaration = detail::name(column.name) + u' ' + detail::name(detail::sqlType<T>())
                              + (column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
        if (column.defaultLiteral)
            declaration += QStringLiteral(" DEFAULT ") + detail::name(column.defaultLiteral);
        if (column.autoIncrementKey)
            declaration += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        columns << declaration;
    });
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + detail::name(Table::name) + QStringLiteral(" (")
           + columns.join(QStringLiteral(", ")) + u')';
}

/// Adds each NULL column of the table that the file's table lacks ("ALTER TABLE … ADD COLUMN"),
/// so that a column added without a new version reaches a file of that version with its lines.
/// A table the file does not hold is left to the statements that use it.
template<class Table>
void addMissingNullColumns(CartSqlite::Connection &db)
{
    QStringList held;
    {
        auto statement = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        statement.bind({detail::name(Table::name)});
        while (statement.step())
            held << statement.text(0);
    }
    if (held.isEmpty())
        return;
    forEachColumn<Table>([&](const auto &column, std::size_t) {
        if constexpr (std::decay_t<decltype(column)>::nullable) {
            if (!held.contains(detail::name(column.name))) {
                db.exec(QStringLiteral("ALTER TABLE ") + detail::name(Table::name) + QStringLiteral(" ADD COLUMN ")
                        + detail::name(column.name) + QStringLiteral(" TEXT NULL"));
            }
        }
    });
}

template<class Table>
QString dropSql()
{
    return QStringLiteral("DROP TABLE IF EXISTS ") + detail::name(Table::name);
}

/// Inserts the present fields of the partial row and answers the new line's rowid. A required
/// column that is absent refuses the insert, naming every such field; nothing is written.
template<class Table>
qint64 insert(CartSqlite::Connection &db, const PartialRow<Table> &row)
{
    QStringList names, marks, missing;
    std::vector<CartSqlite::Value> values;
    forEachColumn<Table>([&](const auto &column, std::size_t index) {
        if (!row.isPresent(index)) {
            if (column.required())
                missing << detail::name(column.field);
            return;
        }
        names << detail::name(column.name);
        marks << QStringLiteral("?");
        values.push_back(detail::toValue(row.values().*column.member));
    });
    if (!missing.isEmpty()) {
        throw CartStoreError(CartStoreError::Kind::InvalidData,
                             QStringLiteral("Invalid data for ") + detail::name(Table::name)
                                 + QStringLiteral(": missing ") + missing.join(QStringLiteral(", ")));
    }
    const QString sql = QStringLiteral("INSERT INTO ") + detail::name(Table::name) + QStringLiteral(" (")
                        + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                        + marks.join(QStringLiteral(", ")) + u')';
    db.change(sql, values);
    return db.lastInsertRowId();
}

/// Writes the present fields into the lines that meet the conditions and answers how many
/// lines changed; a partial row without present fields runs nothing and answers 0.
template<class Table>
int update(CartSqlite::Connection &db, const PartialRow<Table> &row, const Where &where)
{
    if (row.isEmpty())
        return 0;
    QStringList assignments;
    std::vector<CartSqlite::Value> values;
    forEachColumn<Table>([&](const auto &column, std::size_t index) {
        if (!row.isPresent(index))
            return;
        assignments << detail::name(column.name) + QStringLiteral(" = ?");
        values.push_back(detail::toValue(row.values().*column.member));
    });
    values.insert(values.end(), where.values.begin(), where.values.end());
    const QString sql = QStringLiteral("UPDATE ") + detail::name(Table::name) + QStringLiteral(" SET ")
                        + assignments.join(QStringLiteral(", "));
    return db.change(detail::withWhere(sql, where), values);
}

/// Deletes the lines that meet the conditions and answers how many went.
template<class Table>
int remove(CartSqlite::Connection &db, const Where &where)
{
    const QString sql = QStringLiteral("DELETE FROM ") + detail::name(Table::name);
    return db.change(detail::withWhere(sql, where), where.values);
}

/// The lines that meet the conditions, in the table's natural order, read by column name.
template<class Table>
std::vector<typename Table::Data> select(CartSqlite::Connection &db, const Where &where)
{
    auto statement = db.prepare(
        detail::withWhere(QStringLiteral("SELECT * FROM ") + detail::name(Table::name), where));
    statement.bind(where.values);
    std::array<int, columnCount<Table>> indexes{};
    forEachColumn<Table>([&](const auto &column, std::size_t index) {
        indexes[index] = statement.columnIndex(column.name);
    });
    std::vector<typename Table::Data> rows;
    while (statement.step()) {
        typename Table::Data row{};
        forEachColumn<Table>([&](const auto &column, std::size_t index) {
            using T = typename std::decay_t<decltype(column)>::Type;
            row.*column.member = detail::fromColumn<T>(statement, indexes[index]);
        });
        rows.push_back(std::move(row));
    }
    return rows;
}

/// The one value of an aggregate query (column `column` of its one row); SQL NULL, as a sum
/// over no lines gives, counts as 0.
template<class T>
T aggregate(CartSqlite::Connection &db, const QString &sql, const std::vector<CartSqlite::Value> &values,
            const char *column)
{
    auto statement = db.prepare(sql);
    statement.bind(values);
    if (!statement.step())
        return T{};
    const int index = statement.columnIndex(column);
    return statement.isNull(index) ? T{} : detail::fromColumn<T>(statement, index);
}

}
