#pragma once

#include "json/record.h"
#include "localdb/sqliteconnection.h"

#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

/// Reading the texts that records and rows carry, the way every local operation does.
namespace LocalValues {
/// A decimal number read from text (the shared number grammar); throws DbError naming
/// `what` when the text is absent or does not read as a number.
double number(const std::optional<QString> &text, const char *what);
/// A money or quantity text of a note or import being saved: as `number`, and a value that
/// is not finite ("Infinity", "1e309") throws too, so it is never stored.
double amount(const std::optional<QString> &text, const char *what);
/// A whole number: optional sign and digits, blanks around; nothing else.
std::optional<std::int64_t> wholeNumber(const QString &text);
/// The row as a JSON object of texts, as records filled from rows take it: each value in
/// its text form, SQL NULL as "null". A later column of the same name overwrites an earlier.
nlohmann::ordered_json rowAsTexts(const DbRow &row);
/// A record read with its JSON reader from the row's texts.
template<class T>
T recordFromRow(const DbRow &row)
{
    return Json::read<T>(rowAsTexts(row));
}
/// A statement value from an optional record value: SQL NULL when unset.
template<class T>
QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
/// The text of an optional record value, "null" when unset.
QString textOrNull(const std::optional<QString> &text);
}
