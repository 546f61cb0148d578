#pragma once

#include <QString>

#include <optional>
#include <vector>

class SqliteConnection;
struct ProductDam;

/// Bookings of damaged stock in the shop file. Runs on the database worker.
namespace DamageOperations {

/// The quantity a damage entry may book: a finite number above 0 (blanks around allowed);
/// no value for anything else ("0", "-1", "abc", "NaN", "Infinity").
std::optional<double> damagedQuantity(const QString &text);

/// Books every entry and lowers each product's stock by its quantity, all in one
/// transaction: true when all are stored. False, with nothing stored, when there is no entry,
/// an entry's quantity is not a damaged quantity or its product does not exist. Each row's
/// `empid` is 1, whatever the entry says. Throws DbError (nothing stored) when SQLite fails.
bool insertdamageProducts(SqliteConnection &db, const std::vector<ProductDam> &entries);

}
