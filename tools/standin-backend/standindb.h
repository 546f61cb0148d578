#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <variant>
#include <vector>

struct sqlite3;

/// A small wrapper over one SQLite connection of the stand-in: statements with bound
/// parameters only, rows as maps of column name to text (null as no value).
class StandinDb
{
public:
    using Param = std::variant<std::nullptr_t, QString, std::int64_t, double>;
    using Row = std::map<QString, std::optional<QString>>;

    /// Opens (and creates) the file; ":memory:" for a database that lives with the object.
    explicit StandinDb(const QString &file);
    ~StandinDb();
    StandinDb(const StandinDb &) = delete;
    StandinDb &operator=(const StandinDb &) = delete;

    /// Runs one or more statements without parameters (schema); throws on failure.
    void script(const char *sql);
    /// Runs one statement with its parameters and returns its rows; throws on failure.
    std::vector<Row> query(const char *sql, std::initializer_list<Param> params = {});
    /// Runs one statement and returns the number of changed rows.
    int exec(const char *sql, std::initializer_list<Param> params = {});
    std::int64_t lastInsertId() const;

    /// BEGIN now; ROLLBACK at scope end unless commit() ran.
    class Transaction
    {
    public:
        explicit Transaction(StandinDb &db);
        ~Transaction();
        void commit();

    private:
        StandinDb &m_db;
        bool m_done = false;
    };

private:
    sqlite3 *m_db = nullptr;
};
