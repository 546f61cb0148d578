#pragma once

// Reading requests and stored rows in the stand-in's handlers.

#include "standindb.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace StandinRequest {

/// The key's value as text: strings as they stand, numbers and booleans as the app writes
/// them, "" when missing or null.
QString text(const nlohmann::ordered_json &object, const char *key);
/// The request's "info" object; an empty object when it has none.
const nlohmann::ordered_json &info(const nlohmann::ordered_json &request);
/// A stored row's column, "" when missing or NULL.
QString column(const StandinDb::Row &row, const char *name);
/// A stored row's column, nullopt when the row lacks it (a NULL value stays a null text).
std::optional<QString> maybe(const StandinDb::Row &row, const char *name);

} // namespace StandinRequest
