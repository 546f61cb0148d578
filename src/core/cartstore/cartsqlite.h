#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstddef>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// The cart store's thin RAII layer over the SQLite C library. Everything runs on the calling
/// thread; every failure throws CartStoreError of kind Sqlite with SQLite's message.
namespace CartSqlite {

/// One SQL value, bound or read.
using Value = std::variant<std::nullptr_t, qint64, double, QString>;

class Connection;

/// A prepared statement with its bound values. Statements are cached per connection and SQL
/// text; destroying the handle resets the statement for its next use.
class Statement
{
public:
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&) = delete;
    Statement(const Statement &) = delete;
    ~Statement();

    /// Binds the values to the parameters 1..n.
    void bind(const std::vector<Value> &values);
    /// Runs to the next row: true while a row is there.
    bool step();
    /// Runs a statement that gives no rows.
    void run();

    int columnCount() const;
    /// The index of the result column of that name; throws when there is none.
    int columnIndex(const char *name) const;
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;

private:
    friend class Connection;
    Statement(Connection &owner, sqlite3_stmt *stmt);

    Connection *m_owner;
    sqlite3_stmt *m_stmt;
};

/// An open SQLite file. Not copyable; closes the file when destroyed.
class Connection
{
public:
    /// Opens the file read-write, creating it when missing.
    explicit Connection(const QString &path);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    Statement prepare(const QString &sql);
    /// Runs one statement without parameters or rows.
    void exec(const QString &sql);
    /// Runs a statement that gives no rows and answers the number of lines it changed.
    int change(const QString &sql, const std::vector<Value> &values);
    qint64 lastInsertRowId() const;

    qint64 userVersion();
    void setUserVersion(qint64 version);

private:
    friend class Statement;
    [[noreturn]] void fail(int code) const;
    void release(sqlite3_stmt *stmt);

    sqlite3 *m_db = nullptr;
    // Statements idle in the cache; one in use is taken out, so a nested use prepares another.
    QHash<QByteArray, sqlite3_stmt *> m_idle;
};

}
