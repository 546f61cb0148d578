/*
 * Turns cart rows into text, a hash and JSON, and JSON back into rows, by walking the table's
 * column list instead of naming fields. Each walk reaches a field through the column's member
 * pointer and leaves the type-dependent work to overloads and compile-time branches. JSON output
 * and input take their keys from the same column entry, so a renamed field changes both together.
 * The macro at the end binds these templates to one row type and its table.
 */
#pragma once

// The text form, hash and JSON form of the cart rows, made once from a table's column list.
// Include it only in .cpp files.

#include "cartcolumn.h"
#include "cartstoreerror.h"
#include "common/comman.h"

#include <QHashFunctions>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace CartRowCodec {

namespace detail {
inline QString valueText(const QString &value)
{
    return value;
}
// An absent text and the text "null" come out alike, so this form is for reading and cannot be
// parsed back.
inline QString valueText(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}
inline QString valueText(qint64 value)
{
    return QString::number(value);
}
inline QString valueText(double value)
{
    return Comman::numberText(value);
}

// Keeps the kind of number in the JSON: a double 40 stays a floating-point number and a qint64 40
// an integer, a difference fromJsonValue relies on.
template<class T>
nlohmann::ordered_json toJsonValue(const T &value)
{
    if constexpr (std::is_same_v<T, QString>) {
        // Texts cross as UTF-8 in both directions, with fromStdString as the counterpart in
        // fromJsonValue.
        return value.toStdString();
    } else if constexpr (std::is_same_v<T, std::optional<QString>>) {
        if (!value)
            return nullptr;
        return value->toStdString();
    } else {
        return value;
    }
}

// Never returns, so in fromJsonValue the line after a failed test is not reached and the value
// read there has the right kind.
[[noreturn]] inline void typeError(const char *field, const char *expected)
{
    throw CartStoreError(CartStoreError::Kind::Type,
                         QStringLiteral("type error: \"") + QString::fromLatin1(field)
                             + QStringLiteral("\" is not ") + QString::fromLatin1(expected));
}

template<class T>
T fromJsonValue(const nlohmann::ordered_json &json, const char *field)
{
    const auto found = json.find(field);
    // The end test must come first, as the end iterator cannot be dereferenced. The tests below
    // put missing first for the same reason.
    const bool missing = found == json.end() || found->is_null();
    if constexpr (std::is_same_v<T, std::optional<QString>>) {
        if (missing)
            return std::nullopt;
        if (!found->is_string())
            typeError(field, "a text");
        return QString::fromStdString(found->template get<std::string>());
    } else if constexpr (std::is_same_v<T, QString>) {
        if (missing || !found->is_string())
            typeError(field, "a text");
        return QString::fromStdString(found->template get<std::string>());
    } else if constexpr (std::is_same_v<T, qint64>) {
        // Goes by how the number is stored, without converting: 5 passes, while 5.0 and "5" throw.
        if (missing || !found->is_number_integer())
            typeError(field, "an integer");
        return found->template get<qint64>();
    } else {
        // Takes integers and decimals alike, so 40 is read as 40.0.
        if (missing || !found->is_number())
            typeError(field, "a number");
        return found->template get<double>();
    }
}
}

/// "<dataName>(field: value, …)": numbers as their shortest text (40 as 40.0), null as "null".
template<class Table>
QString toText(const typename Table::Data &row)
{
    QStringList pairs;
    forEachColumn<Table>([&](const auto &column, std::size_t) {
        pairs << QString::fromLatin1(column.field) + QStringLiteral(": ")
                     + detail::valueText(row.*column.member);
    });
    return QString::fromLatin1(Table::dataName) + u'(' + pairs.join(QStringLiteral(", ")) + u')';
}

/// "<companionName>(field: Value(value), other: Value.absent(), …)".
template<class Table>
QString toText(const PartialRow<Table> &row)
{
    QStringList pairs;
    forEachColumn<Table>([&](const auto &column, std::size_t index) {
        // values() holds a default behind an absent field, so presence has to decide; otherwise
        // that default would be shown as a given value.
        pairs << QString::fromLatin1(column.field) + QStringLiteral(": ")
                     + (row.isPresent(index)
                            ? QStringLiteral("Value(") + detail::valueText(row.values().*column.member) + u')'
                            : QStringLiteral("Value.absent()"));
    });
    return QString::fromLatin1(Table::companionName) + u'(' + pairs.join(QStringLiteral(", ")) + u')';
}

/// Combines every field in column order.
template<class Table>
size_t hash(const typename Table::Data &row, size_t seed)
{
    forEachColumn<Table>([&](const auto &column, std::size_t) {
        const auto &value = row.*column.member;
        size_t h = 0;
        // The 1 sets a present text apart from an absent one even where its hash is 0: it then
        // counts as 1, the absent one as 0.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::optional<QString>>)
            h = value ? qHash(*value) + 1 : 0;
        else
            h = qHash(value);
        // Mixing in the shifted seed makes the order count, so two texts swapped between columns
        // normally give another hash. From seed 0 the shifts add nothing, and the first column
        // gives h + 0x9e3779b9.
        seed ^= h + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    });
    return seed;
}

/// One key per field, in column order; texts as strings, integers as JSON integers, decimals
/// as JSON numbers, an absent optional text as null.
template<class Table>
nlohmann::ordered_json toJson(const typename Table::Data &row)
{
    auto json = nlohmann::ordered_json::object();
    forEachColumn<Table>([&](const auto &column, std::size_t) {
        // ordered_json keeps keys in the order they are added, which is what gives column order.
        json[column.field] = detail::toJsonValue(row.*column.member);
    });
    return json;
}

/// The row of toJson's form. A missing or null key fails for every field but an optional text;
/// a value of the wrong kind fails (5.0 is not an integer; 40 is a number).
template<class Table>
typename Table::Data fromJson(const nlohmann::ordered_json &json)
{
    // Tested before the walk, so that an array or a bare number is reported as such and not as a
    // missing first field.
    if (!json.is_object())
        throw CartStoreError(CartStoreError::Kind::Type,
                             QStringLiteral("type error: ") + QString::fromLatin1(Table::dataName)
                                 + QStringLiteral(" needs a JSON object"));
    typename Table::Data row{};
    forEachColumn<Table>([&](const auto &column, std::size_t) {
        using T = typename std::decay_t<decltype(column)>::Type;
        // The first bad field throws and the half-filled row is dropped, so the caller gets a
        // whole row or none. Keys that belong to no column are not looked at.
        row.*column.member = detail::fromJsonValue<T>(json, column.field);
    });
    return row;
}

}

/// Defines the members toJson, fromJson and toString and the qHash of a cart row from its table.
#define VELNO_CART_ROW(DataType, TableType)                                                        \
    nlohmann::ordered_json DataType::toJson() const                                                \
    {                                                                                              \
        return CartRowCodec::toJson<TableType>(*this);                                             \
    }                                                                                              \
    DataType DataType::fromJson(const nlohmann::ordered_json &json)                                \
    {                                                                                              \
        return CartRowCodec::fromJson<TableType>(json);                                            \
    }                                                                                              \
    QString DataType::toString() const                                                             \
    {                                                                                              \
        return CartRowCodec::toText<TableType>(*this);                                             \
    }                                                                                              \
    size_t qHash(const DataType &row, size_t seed)                                                 \
    {                                                                                              \
        return CartRowCodec::hash<TableType>(row, seed);                                           \
    }
