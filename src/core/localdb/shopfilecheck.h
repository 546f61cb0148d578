#pragma once

#include <QString>

class SqliteConnection;

/// What a file must pass before it may replace the shop's data (an import or a restore).
namespace ShopFileCheck {
/// Throws DbError with the reason unless the open file answers `integrity_check` with "ok",
/// each of the shop's tables it holds has every column of the schema, and it holds the tables
/// every shop file has had (`product`, `user`, `orders`); later tables may be missing.
void check(SqliteConnection &file);
}
