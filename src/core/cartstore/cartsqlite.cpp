/*
 * Wraps a SQLite file and its prepared statements, and keeps finished statements for reuse. The
 * connection hands out an idle statement with the same SQL or compiles a new one; the handle
 * binds, steps and reads columns, and its destructor gives the statement back. Handles point at
 * their connection, so it must outlive them. A failed compile, bind or step ends in fail, which
 * throws SQLite's message.
 */
#include "cartsqlite.h"

#include "cartstoreerror.h"

#include <sqlite3.h>

namespace CartSqlite {

namespace {
[[noreturn]] void throwSqlite(const QString &text)
{
    throw CartStoreError(CartStoreError::Kind::Sqlite, text);
}
}

Statement::Statement(Connection &owner, sqlite3_stmt *stmt) : m_owner(&owner), m_stmt(stmt) {}

Statement::Statement(Statement &&other) noexcept : m_owner(other.m_owner), m_stmt(other.m_stmt)
{
    // Leaves the source empty, so its destructor does not release the same statement a second
    // time.
    other.m_stmt = nullptr;
}

Statement::~Statement()
{
    if (m_stmt)
        m_owner->release(m_stmt);
}

void Statement::bind(const std::vector<Value> &values)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite counts parameters from 1, so values[0] goes to parameter 1.
        const int index = static_cast<int>(i) + 1;
        const int rc = std::visit(
            [&](const auto &v) -> int {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>) {
                    return sqlite3_bind_null(m_stmt, index);
                } else if constexpr (std::is_same_v<T, qint64>) {
                    return sqlite3_bind_int64(m_stmt, index, v);
                } else if constexpr (std::is_same_v<T, double>) {
                    return sqlite3_bind_double(m_stmt, index, v);
                } else {
                    // A null QString is still text: the columns are NOT NULL and want "".
                    const QByteArray utf8 = v.toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; utf8 is gone when the
                    // lambda returns, before the statement is stepped.
                    return sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()),
                                             SQLITE_TRANSIENT);
                }
            },
            values[i]);
        if (rc != SQLITE_OK)
            m_owner->fail(rc);
    }
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_owner->fail(rc);
}

void Statement::run()
{
    while (step()) {
    }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

// Compares names exactly, including case, and answers the first match when two result columns
// share a name.
int Statement::columnIndex(const char *name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (qstrcmp(sqlite3_column_name(m_stmt, i), name) == 0)
            return i;
    }
    throwSqlite(QStringLiteral("no such result column: ") + QString::fromUtf8(name));
}

// The way to tell NULL from a real zero, since integer and real both answer 0 for NULL.
bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::text(int column) const
{
    // The text must be fetched before its length: this call may convert the value to UTF-8, and
    // sqlite3_column_bytes then counts the converted bytes.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

Connection::Connection(const QString &path)
{
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The message is copied before closing, and the closing is done here because a constructor
        // that throws gets no destructor call.
        const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                  : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throwSqlite(text + QStringLiteral(" (") + path + QStringLiteral(")"));
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Every scan commits a line; with the rollback journal each commit waits on several disk
    // syncs (about 20 ms), far too slow at the counter. The write-ahead log with normal syncing
    // keeps a committed line safe from a program crash and costs microseconds. A file that
    // cannot switch (a read-only folder) keeps working in its old mode.
    sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

Connection::~Connection()
{
    // sqlite3_close refuses to close while statements are left, so the idle ones are finalized
    // first.
    for (sqlite3_stmt *stmt : std::as_const(m_idle))
        sqlite3_finalize(stmt);
    sqlite3_close(m_db);
}

Statement Connection::prepare(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    // take removes the entry, so no second handle can get a statement that is in use. The key is
    // the exact SQL text; a different spacing compiles its own statement.
    if (sqlite3_stmt *cached = m_idle.take(utf8))
        return Statement(*this, cached);
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc);
    }
    return Statement(*this, stmt);
}

void Connection::exec(const QString &sql)
{
    prepare(sql).run();
}

// Meant for INSERT, UPDATE and DELETE: sqlite3_changes keeps the count of the last such statement,
// so after another kind it would answer an older number.
int Connection::change(const QString &sql, const std::vector<Value> &values)
{
    Statement statement = prepare(sql);
    statement.bind(values);
    statement.run();
    return sqlite3_changes(m_db);
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

qint64 Connection::userVersion()
{
    Statement statement = prepare(QStringLiteral("PRAGMA user_version"));
    // The version is 0 in a file where none was set.
    return statement.step() ? statement.integer(0) : 0;
}

void Connection::setUserVersion(qint64 version)
{
    // A pragma takes no bound parameter; the number is ours, not input.
    exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// Reads the connection's latest error, so it must be called before another SQLite call replaces
// it.
void Connection::fail(int code) const
{
    QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (text.isEmpty())
        text = QString::fromUtf8(sqlite3_errstr(code));
    throwSqlite(text);
}

void Connection::release(sqlite3_stmt *stmt)
{
    // The reset ends the run, even one stopped before its last row, but keeps the bound values;
    // clearing them keeps old values out of the next use.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    const QByteArray key(sqlite3_sql(stmt));
    // One idle statement is kept per SQL text. When two handles with the same SQL were open, the
    // first one back is stored and the second finalized.
    if (m_idle.contains(key))
        sqlite3_finalize(stmt);
    else
        m_idle.insert(key, stmt);
}

}
