#pragma once

#include <QString>

#include <bitset>
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>

/// One column of a cart table: its SQL name, the row field and JSON key that hold it, and its
/// declaration. The SQL type follows the field's type: QString TEXT NOT NULL,
/// std::optional<QString> TEXT NULL, qint64 INTEGER NOT NULL, double REAL NOT NULL.
template<class Data, class T>
struct CartColumn
{
    using Type = T;

    const char *name;
    const char *field;
    T Data::*member;
    /// The SQL literal of the column's default; nullptr where it has none.
    const char *defaultLiteral = nullptr;
    bool autoIncrementKey = false;

    static constexpr bool nullable = std::is_same_v<T, std::optional<QString>>;

    /// An insert must give it: NOT NULL, no default, not assigned by the table.
    constexpr bool required() const { return !nullable && !defaultLiteral && !autoIncrementKey; }
};

/// Makes a column; the member may belong to a base of the row.
template<class Data, class Owner, class T>
constexpr CartColumn<Data, T> cartColumn(const char *name, const char *field, T Owner::*member,
                                         const char *defaultLiteral = nullptr)
{
    return {name, field, static_cast<T Data::*>(member), defaultLiteral, false};
}

template<class Data, class Owner>
constexpr CartColumn<Data, qint64> cartKeyColumn(const char *name, const char *field,
                                                 qint64 Owner::*member)
{
    return {name, field, static_cast<qint64 Data::*>(member), nullptr, true};
}

/// Calls f(column, index) for every column of the table, in column order.
template<class Table, class F>
constexpr void forEachColumn(F &&f)
{
    std::size_t index = 0;
    std::apply([&](const auto &...column) { (f(column, index++), ...); }, Table::columns);
}

template<class Table>
inline constexpr std::size_t columnCount = std::tuple_size_v<std::decay_t<decltype(Table::columns)>>;

/// The partial row of a table (the table's "Companion"): every field either absent or present
/// with a value. A present null is possible only in a NULL column (a std::optional field set to
/// std::nullopt). Inserts leave absent columns to their defaults; updates write only the
/// present ones.
template<class Table>
class PartialRow
{
public:
    using Data = typename Table::Data;

    PartialRow() = default;

    /// Every field present but the null ones of NULL columns, as a row record is inserted.
    static PartialRow fromRow(const Data &row)
    {
        PartialRow partial;
        partial.m_values = row;
        forEachColumn<Table>([&](const auto &column, std::size_t index) {
            if constexpr (std::decay_t<decltype(column)>::nullable)
                partial.m_present[index] = (row.*column.member).has_value();
            else
                partial.m_present[index] = true;
        });
        return partial;
    }

    /// Makes the field present with the value.
    template<class Owner, class T, class V>
    PartialRow &set(T Owner::*member, V &&value)
    {
        const auto field = static_cast<T Data::*>(member);
        m_values.*field = std::forward<V>(value);
        m_present.set(indexOf(field));
        return *this;
    }

    /// The field's value when present.
    template<class Owner, class T>
    std::optional<T> get(T Owner::*member) const
    {
        const auto field = static_cast<T Data::*>(member);
        if (!m_present.test(indexOf(field)))
            return std::nullopt;
        return m_values.*field;
    }

    bool isPresent(std::size_t columnIndex) const { return m_present[columnIndex]; }
    bool isEmpty() const { return m_present.none(); }
    /// The values behind the present fields; absent ones hold whatever a default row holds.
    const Data &values() const { return m_values; }

    bool operator==(const PartialRow &other) const
    {
        bool equal = m_present == other.m_present;
        forEachColumn<Table>([&](const auto &column, std::size_t index) {
            if (equal && m_present[index])
                equal = m_values.*column.member == other.m_values.*column.member;
        });
        return equal;
    }

private:
    template<class T>
    static std::size_t indexOf(T Data::*field)
    {
        std::size_t found = columnCount<Table>;
        forEachColumn<Table>([&](const auto &column, std::size_t index) {
            if constexpr (std::is_same_v<typename std::decay_t<decltype(column)>::Type, T>) {
                if (column.member == field)
                    found = index;
            }
        });
        return found;
    }

    Data m_values{};
    std::bitset<columnCount<Table>> m_present;
};
