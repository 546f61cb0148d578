/*
 * Gives the program one SQLite file as a C++ object whose failures come out as DbError. A query
 * passes through one path: the SQL text is looked up in or added to a cache of prepared
 * statements, its values are bound, it is stepped, and the cells are copied into QVariants or
 * shown in place through a RowView. A guard then resets the statement, so the cache can hand it
 * out again. Whole-file copies go through SQLite's backup calls, and replacing the content empties
 * the cache. Transactions are plain BEGIN, COMMIT and ROLLBACK scripts, so cached statements run
 * inside whichever one is open.
 */
#include "sqliteconnection.h"

#include "common/comman.h"
#include "common/leftovers.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sqlite3.h>

namespace {
// Leaves a cached statement ready for its next use, whatever happened to this one.
struct ResetOnExit
{
    // Borrowed from the connection's cache, which finalizes it; the guard must end before the
    // cache is cleared.
    sqlite3_stmt *stmt;
    ~ResetOnExit()
    {
        // A statement left in mid-step would keep its lock on the file. The code returned here
        // repeats the last step's failure, which the caller has already reported, so it is
        // dropped.
        sqlite3_reset(stmt);
        // A reset keeps the bound values; clearing them lets SQLite free its copies of texts and
        // blobs.
        sqlite3_clear_bindings(stmt);
    }
};

// Copies the cell out, because SQLite's own pointers die with the next step or reset. The type is
// the one stored in this row, so one column can yield different QVariant types in different rows.
QVariant columnValue(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default:
        return {};
    }
}

// Guards names that are pasted into SQL text, since SQLite binds values but not names. "row_2"
// passes; "2row" fails because a digit needs i > 0, and "a b" fails on the space.
bool isPlainIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}
}

const QStringList &DbRow::columns() const
{
    // A default-made row has no column list; the static gives the returned reference something
    // lasting to point at.
    static const QStringList none;
    return m_columns ? *m_columns : none;
}

// The comparison is exact, case included, and the first of several equal names wins.
int DbRow::indexOf(QStringView column) const
{
    if (!m_columns)
        return -1;
    for (qsizetype i = 0; i < m_columns->size(); ++i) {
        if (m_columns->at(i) == column)
            return static_cast<int>(i);
    }
    return -1;
}

QVariant DbRow::value(QStringView column) const
{
    const int i = indexOf(column);
    return i < 0 ? QVariant() : m_values.at(i);
}

QString DbRow::text(QStringView column) const
{
    return dbValueText(value(column));
}

// Where two columns share a name the last one stays in the map, while value() finds the first.
QVariantMap DbRow::toMap() const
{
    QVariantMap map;
    for (qsizetype i = 0; i < m_values.size(); ++i)
        map.insert(columns().at(i), m_values.at(i));
    return map;
}

// Integer 7 becomes "7", and a null becomes the word "null", which is also what DbRow::text gives
// for a column the row lacks.
QString dbValueText(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return Comman::numberText(value.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

std::unique_ptr<SqliteConnection> SqliteConnection::openWith(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    const QByteArray file = path.toUtf8();
    // NOMUTEX turns off SQLite's own locking of the handle, so keeping to one thread at a time is
    // the owner's duty.
    const int rc = sqlite3_open_v2(file.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle that holds the message and has to be closed.
        // The text is copied first; db is null only when SQLite could not allocate the handle, and
        // closing null does nothing.
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db))
                                : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(text + QStringLiteral(" (") + path + u')');
    }
    sqlite3_extended_result_codes(db, 1);
    // A writer of another process (the sqlite3 client, a backup) gets a moment to finish.
    sqlite3_busy_timeout(db, 2000);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db, path));
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString &path)
{
    return openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

std::unique_ptr<SqliteConnection> SqliteConnection::openReadOnly(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("no such file: ") + path);
    auto connection = openWith(path, SQLITE_OPEN_READONLY);
    // SQLite opens any file lazily; reading the schema is what tells a database from other bytes.
    connection->scalar("SELECT count(*) FROM sqlite_schema");
    return connection;
}

namespace {
// Copies every page of `from` into `to` in one step; SQLite rolls `to` back on failure.
void copyPages(sqlite3 *from, sqlite3 *to)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(to)));
    // -1 asks for all remaining pages in one call, so the source stays read-locked throughout and
    // no write can slip in between pages.
    const int stepped = sqlite3_backup_step(backup, -1);
    // Finish must run after a failed step too, as it releases the backup. It can answer OK
    // although the step was refused as busy, hence both codes are checked below.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(to));
        // A busy step may leave no message on the handle. With stepped = SQLITE_BUSY and finished
        // = SQLITE_OK the text then comes from the step's code: "database is locked".
        throw DbError(text.isEmpty() || text == QLatin1String("not an error")
                          ? QString::fromUtf8(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished))
                          : text);
    }
}
}

void SqliteConnection::copyTo(const QString &path, const std::function<void(SqliteConnection &copy)> &finishCopy,
                              const std::function<void()> &beforeReplacing)
{
    const QString partial = Leftovers::unfinished(path);
    // An interrupted earlier copy may have left this file, and open() would take it up as an
    // existing database.
    QFile::remove(partial);
    try {
        {
            // The inner block closes the copy before the rename, so the file is complete and
            // unused when it takes its final name.
            auto copy = open(partial);
            copyPages(m_db, copy->m_db);
            if (finishCopy)
                finishCopy(*copy);
            // The copy travels alone: no write-ahead log beside it.
            copy->execScript("PRAGMA journal_mode = DELETE");
        }
        // An exception from here, as from finishCopy, ends in the handler below: the partial file
        // goes and the earlier file at path stays.
        if (beforeReplacing)
            beforeReplacing();
        // One step: the name holds the earlier file or the copy, whole, at every moment.
        if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0)
            throw DbError(QStringLiteral("cannot write ") + path);
    } catch (...) {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
        throw;
    }
}

void SqliteConnection::replaceFrom(SqliteConnection &source)
{
    // A copy into a database in write-ahead-log mode fails when the page sizes differ, so the
    // copy runs in rollback-journal mode when the mode can be left (no other connection has
    // the file open); the connection's own mode is put back afterwards.
    const auto journalMode = [this] { return scalar("PRAGMA journal_mode").toString().toLower(); };
    bool leftWal = false;
    if (journalMode() == QLatin1String("wal")) {
        try {
            execScript("PRAGMA journal_mode = DELETE");
        } catch (const DbError &) {
            // Another connection holds the file: copy in the log's mode.
        }
        // The mode is asked again rather than assumed, so only a mode that was really left is put
        // back later.
        leftWal = journalMode() != QLatin1String("wal");
    }
    const auto restoreMode = [&] {
        if (leftWal)
            execScript("PRAGMA journal_mode = WAL");
    };
    try {
        copyPages(source.m_db, m_db);
    } catch (...) {
        restoreMode();
        throw;
    }
    // Statements prepared against the old schema are stale.
    for (auto &[sql, prepared] : m_statements)
        sqlite3_finalize(prepared.stmt);
    // References handed out by prepare() end here, so this method must not be called from inside a
    // forEachRow visit.
    m_statements.clear();
    restoreMode();
    // Feeds dataVersion(), whose SQLite counter does not move for this connection's own writes.
    ++m_replacements;
}

// The statements go before the handle, because sqlite3_close refuses while one is still
// unfinalized. Attachments are destroyed after this body, so their destructors find the handle
// already closed.
SqliteConnection::~SqliteConnection()
{
    sqlite3_update_hook(m_db, nullptr, nullptr);
    for (auto &[sql, prepared] : m_statements)
        sqlite3_finalize(prepared.stmt);
    sqlite3_close(m_db);
}

// The message is read while the exception is being built, before unwinding lets ResetOnExit touch
// the statement.
void SqliteConnection::fail(int code)
{
    Q_UNUSED(code);
    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

// Runs the statements in order and stops at the first failure; those before it stay in effect
// unless a transaction is open around the script.
void SqliteConnection::execScript(std::string_view sql)
{
    // sqlite3_exec needs a terminated string, which a string_view does not promise.
    const std::string text(sql);
    char *message = nullptr;
    if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        throw DbError(error);
    }
}

// The exact SQL text is the key, so texts differing by a space are compiled separately. Only the
// first statement of a text is compiled; scripts of several belong in execScript().
SqliteConnection::Prepared &SqliteConnection::prepare(std::string_view sql)
{
    const std::string key(sql);
    auto found = m_statements.find(key);
    if (found != m_statements.end())
        return found->second;
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, key.data(), static_cast<int>(key.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    // Shared by pointer with the rows built from this statement, so they can outlive the cache
    // entry and do not each copy the names.
    auto columns = std::make_shared<QStringList>();
    const int count = sqlite3_column_count(stmt);
    columns->reserve(count);
    for (int i = 0; i < count; ++i)
        columns->append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
    // References into an unordered_map survive later inserts, so a caller's Prepared stays valid
    // while other SQL is prepared.
    return m_statements.emplace(key, Prepared{stmt, std::move(columns)}).first->second;
}

void SqliteConnection::bindAll(sqlite3_stmt *stmt, const QVariantList &params)
{
    // SQLite treats an unbound parameter as NULL, so two values for three marks would store a NULL
    // unnoticed without this check.
    if (params.size() != sqlite3_bind_parameter_count(stmt))
        throw DbError(QStringLiteral("wrong number of parameters: %1 for %2")
                          .arg(params.size())
                          .arg(sqlite3_bind_parameter_count(stmt)));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        // SQLite counts parameters from 1, the list from 0.
        const int at = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, at);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt, at, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, at, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // TRANSIENT makes SQLite take its own copy; the local buffer is gone before the
                // statement is stepped.
                rc = sqlite3_bind_blob64(stmt, at, bytes.constData(),
                                         static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray utf8 = v.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt, at, utf8.constData(),
                                         static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(rc);
    }
}

DbRows SqliteConnection::select(std::string_view sql, const QVariantList &params)
{
    Prepared &p = prepare(sql);
    ResetOnExit reset{p.stmt};
    bindAll(p.stmt, params);
    DbRows rows;
    const int count = static_cast<int>(p.columns->size());
    for (;;) {
        const int rc = sqlite3_step(p.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(rc);
        QVariantList values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.append(columnValue(p.stmt, i));
        rows.emplace_back(p.columns, std::move(values));
    }
    return rows;
}

std::optional<DbRow> SqliteConnection::selectFirst(std::string_view sql, const QVariantList &params)
{
    Prepared &p = prepare(sql);
    ResetOnExit reset{p.stmt};
    bindAll(p.stmt, params);
    const int rc = sqlite3_step(p.stmt);
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        fail(rc);
    // The cells are read before the guard resets the statement, which would end the current row.
    const int count = static_cast<int>(p.columns->size());
    QVariantList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(columnValue(p.stmt, i));
    return DbRow(p.columns, std::move(values));
}

bool SqliteConnection::RowView::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// NULL reads as 0 here; isNull() tells the two apart.
qint64 SqliteConnection::RowView::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

// The view points into SQLite's memory and ends with the next step, so a visitor that keeps the
// bytes must copy them.
std::string_view SqliteConnection::RowView::bytes(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? std::string_view(data, static_cast<std::size_t>(size)) : std::string_view();
}

void SqliteConnection::forEachRow(std::string_view sql, const QVariantList &params,
                                  const std::function<void(const RowView &)> &visit)
{
    Prepared &p = prepare(sql);
    ResetOnExit reset{p.stmt};
    bindAll(p.stmt, params);
    const RowView row(p.stmt);
    for (;;) {
        const int rc = sqlite3_step(p.stmt);
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW)
            fail(rc);
        // The visitor may run other queries on this connection, but not this same SQL text: it
        // would get this very statement from the cache in mid-step.
        visit(row);
    }
}

// No row and a stored NULL both give a null QVariant, so existence checks select a constant such
// as 1.
QVariant SqliteConnection::scalar(std::string_view sql, const QVariantList &params)
{
    Prepared &p = prepare(sql);
    ResetOnExit reset{p.stmt};
    bindAll(p.stmt, params);
    const int rc = sqlite3_step(p.stmt);
    if (rc == SQLITE_DONE)
        return {};
    if (rc != SQLITE_ROW)
        fail(rc);
    return columnValue(p.stmt, 0);
}

int SqliteConnection::execute(std::string_view sql, const QVariantList &params)
{
    Prepared &p = prepare(sql);
    ResetOnExit reset{p.stmt};
    bindAll(p.stmt, params);
    int rc;
    // Rows a write may return are stepped over, since the statement is finished only at
    // SQLITE_DONE.
    while ((rc = sqlite3_step(p.stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    // Counts the latest INSERT, UPDATE or DELETE; after another kind of statement it still holds
    // the earlier count.
    return sqlite3_changes(m_db);
}

qint64 SqliteConnection::insert(std::string_view sql, const QVariantList &params)
{
    execute(sql, params);
    return sqlite3_last_insert_rowid(m_db);
}

// Names are checked and written into the text, values are bound. Columns name and shopId give
// ("name","shopId") VALUES (?,?). A differing number of values is refused in bindAll(), also when
// there are no columns.
qint64 SqliteConnection::insertRow(std::string_view table, const QStringList &columns,
                                   const QVariantList &values, bool orReplace)
{
    const QString tableName = QString::fromUtf8(table.data(), static_cast<qsizetype>(table.size()));
    if (!isPlainIdentifier(tableName))
        throw DbError(QStringLiteral("not a table name: ") + tableName);
    QString sql = orReplace ? QStringLiteral("INSERT OR REPLACE INTO ") : QStringLiteral("INSERT INTO ");
    sql += tableName;
    if (columns.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QString names;
        QString marks;
        for (const QString &column : columns) {
            if (!isPlainIdentifier(column))
                throw DbError(QStringLiteral("not a column name: ") + column);
            if (!names.isEmpty()) {
                names += u',';
                marks += u',';
            }
            names += u'"' + column + u'"';
            marks += u'?';
        }
        sql += QStringLiteral(" (") + names + QStringLiteral(") VALUES (") + marks + u')';
    }
    return insert(sql.toStdString(), values);
}

int SqliteConnection::userVersion()
{
    return scalar("PRAGMA user_version").toInt();
}

void SqliteConnection::setUserVersion(int version)
{
    // PRAGMA takes no parameters; the value is the program's own integer.
    execScript("PRAGMA user_version = " + std::to_string(version));
}

// Each replacement adds 2^40, far above SQLite's counter: a counter of 3 after one replacement
// gives 1099511627779. Compare results for equality only.
qint64 SqliteConnection::dataVersion()
{
    // SQLite's counter ignores this connection's own writes, a whole replacement included.
    return scalar("PRAGMA data_version").toLongLong() + (m_replacements << 40);
}

void SqliteConnection::addRowChangeListener(RowChangeListener listener)
{
    m_rowListeners.push_back(std::move(listener));
    // A connection has a single update hook; setting it again is harmless, and rowChanged() passes
    // the call on to the listeners in the order they were added.
    sqlite3_update_hook(m_db, &SqliteConnection::rowChanged, this);
}

// Runs in the middle of a step, where SQLite forbids using the connection. A listener should just
// note the change, and copy the table name if it keeps it.
void SqliteConnection::rowChanged(void *self, int, const char *, const char *table, qint64 rowid)
{
    for (const RowChangeListener &listener : static_cast<SqliteConnection *>(self)->m_rowListeners)
        listener(table, rowid);
}

bool SqliteConnection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

// IMMEDIATE takes the write lock at once, so what is read inside cannot be changed by another
// writer before the writes follow. Transactions do not nest: a BEGIN inside an open one throws.
SqliteTransaction::SqliteTransaction(SqliteConnection &db, Mode mode) : m_db(db)
{
    m_db.execScript(mode == Mode::Exclusive ? "BEGIN EXCLUSIVE"
                    : mode == Mode::Deferred ? "BEGIN DEFERRED"
                                             : "BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    // SQLite ends a transaction by itself after some errors, such as a full disk; a ROLLBACK would
    // then fail.
    if (m_open && m_db.inTransaction()) {
        try {
            m_db.execScript("ROLLBACK");
        } catch (...) {
            // The failure that brought us here is the one worth reporting.
        }
    }
}

void SqliteTransaction::commit()
{
    m_db.execScript("COMMIT");
    // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
    m_open = false;
}
