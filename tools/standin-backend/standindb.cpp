/*
 * Runs SQL on one SQLite connection and hands rows back as texts. Statements with values go
 * through query, which prepares, binds in order, steps to the end and copies each row; exec adds
 * the change count, and script takes parameterless texts of several statements. Errors are thrown
 * as std::runtime_error, except for a rollback's. The change count and last id belong to the
 * connection, so read them before the next statement.
 */
#include "standindb.h"

#include <sqlite3.h>

#include <stdexcept>

namespace {
[[noreturn]] void fail(sqlite3 *db)
{
    throw std::runtime_error(std::string("stand-in database: ") + sqlite3_errmsg(db));
}

// Finalizes the statement on every way out of query, including a throw; finalizing null does
// nothing.
struct Statement
{
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};
}

StandinDb::StandinDb(const QString &file)
{
    if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK)
        fail(m_db);
    script("PRAGMA foreign_keys = ON;");
}

StandinDb::~StandinDb()
{
    sqlite3_close(m_db);
}

void StandinDb::script(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("stand-in database: " + text);
    }
}

std::vector<StandinDb::Row> StandinDb::query(const char *sql, std::initializer_list<Param> params)
{
    Statement s;
    if (sqlite3_prepare_v2(m_db, sql, -1, &s.stmt, nullptr) != SQLITE_OK)
        fail(m_db);
    // SQLite numbers parameters from 1.
    int index = 1;
    for (const Param &p : params) {
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(p)) {
            rc = sqlite3_bind_null(s.stmt, index);
        } else if (const QString *text = std::get_if<QString>(&p)) {
            // This buffer dies with the block, so SQLITE_TRANSIENT makes SQLite take its own copy.
            const QByteArray utf8 = text->toUtf8();
            rc = sqlite3_bind_text(s.stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                                   SQLITE_TRANSIENT);
        } else if (const std::int64_t *n = std::get_if<std::int64_t>(&p)) {
            rc = sqlite3_bind_int64(s.stmt, index, *n);
        } else {
            rc = sqlite3_bind_double(s.stmt, index, std::get<double>(p));
        }
        if (rc != SQLITE_OK)
            fail(m_db);
        ++index;
    }
    std::vector<Row> rows;
    // The names once, not for each row: a broad search answers thousands of rows.
    std::vector<QString> names;
    for (int c = 0; c < sqlite3_column_count(s.stmt); ++c)
        names.push_back(QString::fromUtf8(sqlite3_column_name(s.stmt, c)));
    for (;;) {
        const int rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(m_db);
        Row row;
        for (int c = 0; c < int(names.size()); ++c) {
            const QString &name = names[std::size_t(c)];
            if (sqlite3_column_type(s.stmt, c) == SQLITE_NULL) {
                row[name] = std::nullopt;
            } else {
                // Fetch the text before the byte count: the call may convert the value, and the
                // count must be that of the converted text.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s.stmt, c));
                row[name] = QString::fromUtf8(text, sqlite3_column_bytes(s.stmt, c));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int StandinDb::exec(const char *sql, std::initializer_list<Param> params)
{
    query(sql, params);
    return sqlite3_changes(m_db);
}

std::int64_t StandinDb::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

// SQLite doesn't nest BEGIN, so a second Transaction while one is open throws.
StandinDb::Transaction::Transaction(StandinDb &db) : m_db(db)
{
    m_db.script("BEGIN");
}

StandinDb::Transaction::~Transaction()
{
    // Calls SQLite directly because script can throw, which a destructor must not.
    if (!m_done)
        sqlite3_exec(m_db.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void StandinDb::Transaction::commit()
{
    m_db.script("COMMIT");
    // Set only after COMMIT succeeded; if that throws, the destructor still rolls back.
    m_done = true;
}
