#pragma once

#include <QString>

#include <string_view>

class SqliteConnection;

/// The tables of the shop file. They are an exchanged format (export, import, cloud
/// restore between installations), so names, column order, types and defaults stay fixed.
namespace LocalSchema {
/// The schema version kept in the file's user version.
inline constexpr int version = 1;

/// The creation script of a new file: 26 tables, each seed right after its table. Tables
/// already there are kept, and a seed table that holds rows is not seeded. The caller holds
/// the transaction.
void create(SqliteConnection &db);
/// Adds the tables an imported file lacks (with the import's own column types for
/// `expensesLog` and `lending_table`); tables already there and their rows stay as they are.
void refresh(SqliteConnection &db);
/// Lookup indexes for the counter, the checkout and its save. Plain indexes: a copy of the
/// program that does not know them still reads and writes the file.
void ensureIndexes(SqliteConnection &db);
/// The first of the tables that every shop file has held since the first version (`product`,
/// `user`, `orders`) that the database lacks; "" when it holds them all.
QString firstLackedCoreTable(SqliteConnection &db);
/// Whether the database holds the table, its name matched as SQLite does ("Product" is the
/// table product).
bool hasTable(SqliteConnection &db, std::string_view table);
/// Whether the database lacks a table of the local schema.
bool lacksAnyTable(SqliteConnection &db);
/// "table.column" of the first column of the local schema that a table of the database lacks
/// ("" when every table it has holds all of its columns; missing tables are not counted, the
/// refresh adds them).
QString firstLackedColumn(SqliteConnection &db);
/// Stores every staff password still kept in clear (a file made by an older version) as a
/// StaffPassword text; writes nothing when there is none.
void hashClearStaffPasswords(SqliteConnection &db);
/// The product picture address that new files declare as the default of `product.image`:
/// plain HTTP on the image host of the installation.
QString defaultProductImage();
}
