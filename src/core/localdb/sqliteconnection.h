#pragma once

#include "common/errors.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// A failure reported by SQLite (or by the checks of the local database layer); its text is
/// SQLite's own message.
class DbError : public PosError
{
public:
    using PosError::PosError;
};

/// One result row: the column names as SQLite reports them and the stored values
/// (qlonglong, double, QString, QByteArray, or a null QVariant for SQL NULL).
class DbRow
{
public:
    DbRow() = default;
    DbRow(std::shared_ptr<const QStringList> columns, QVariantList values)
        : m_columns(std::move(columns)), m_values(std::move(values))
    {
    }

    const QStringList &columns() const;
    const QVariantList &values() const { return m_values; }
    bool contains(QStringView column) const { return indexOf(column) >= 0; }
    /// The stored value; a null QVariant for SQL NULL or a column the row does not have.
    QVariant value(QStringView column) const;
    /// The value as records filled from rows carry it: integers in decimal digits, reals in
    /// their shortest form with a fraction ("5.0"), SQL NULL as "null".
    QString text(QStringView column) const;
    /// Column name to value, for callers that look values up by name only.
    QVariantMap toMap() const;

private:
    int indexOf(QStringView column) const;

    std::shared_ptr<const QStringList> m_columns;
    QVariantList m_values;
};

using DbRows = std::vector<DbRow>;

/// The text form of a stored value (see DbRow::text).
QString dbValueText(const QVariant &value);

/// One open SQLite file. Not thread-safe: the owner uses it from one thread at a time.
/// Every value reaches SQLite as a bound parameter; prepared statements are kept for reuse.
class SqliteConnection
{
public:
    /// Opens (creating when missing) the file read-write; throws DbError when it cannot.
    static std::unique_ptr<SqliteConnection> open(const QString &path);
    /// Opens an existing file for reading only; throws DbError when it is missing or is not
    /// an SQLite database.
    static std::unique_ptr<SqliteConnection> openReadOnly(const QString &path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    const QString &path() const { return m_path; }

    /// Runs statements without parameters (schema scripts, pragmas).
    void execScript(std::string_view sql);
    /// All rows of a query.
    DbRows select(std::string_view sql, const QVariantList &params = {});
    /// The first row of a query, if any (the rest are not read).
    std::optional<DbRow> selectFirst(std::string_view sql, const QVariantList &params = {});
    /// One row of forEachRow as SQLite holds it: valid only during the call it is given to.
    class RowView
    {
    public:
        explicit RowView(sqlite3_stmt *stmt) : m_stmt(stmt) {}
        bool isNull(int column) const;
        qint64 integer(int column) const;
        /// The stored bytes of a text or blob, without a copy ("" for NULL).
        std::string_view bytes(int column) const;

    private:
        sqlite3_stmt *m_stmt;
    };
    /// Calls `visit` for each row of a query as it is stepped, without building rows: for
    /// reports that read more rows than they could hold at once.
    void forEachRow(std::string_view sql, const QVariantList &params,
                    const std::function<void(const RowView &)> &visit);
    /// The first column of the first row; a null QVariant when there is no row.
    QVariant scalar(std::string_view sql, const QVariantList &params = {});
    /// Runs a write and answers the number of rows it changed.
    int execute(std::string_view sql, const QVariantList &params = {});
    /// Runs an insert and answers the new row's rowid.
    qint64 insert(std::string_view sql, const QVariantList &params = {});
    /// Inserts one row given as column names and values; `orReplace` replaces a row that
    /// clashes on a key. Column names must be plain identifiers (they are the program's own
    /// record keys); anything else is refused with DbError.
    qint64 insertRow(std::string_view table, const QStringList &columns,
                     const QVariantList &values, bool orReplace = false);

    /// Writes a consistent snapshot of the whole database to a new file at `path` (replacing
    /// one that is there in one step, only once the copy is complete), in rollback-journal mode
    /// so the copy is a single self-contained file. The copy is written under
    /// Leftovers::unfinished(path); `finishCopy` may write into it once its pages are there, and
    /// `beforeReplacing` runs once it is complete, right before it takes the name. Throws
    /// DbError; a failed copy leaves no file behind.
    void copyTo(const QString &path, const std::function<void(SqliteConnection &copy)> &finishCopy = {},
                const std::function<void()> &beforeReplacing = {});
    /// Replaces the whole content of this database with that of `source` in one step: on any
    /// failure this database keeps its content. Throws DbError.
    void replaceFrom(SqliteConnection &source);

    int userVersion();
    void setUserVersion(int version);
    bool inTransaction() const;
    /// Changes whenever another connection or process has changed the file, or replaceFrom has
    /// replaced its content, since the last call.
    qint64 dataVersion();

    /// Called for every row this connection inserts, updates or deletes (also when the
    /// transaction is later rolled back), with the table's name and the row's rowid.
    using RowChangeListener = std::function<void(std::string_view table, qint64 rowid)>;
    void addRowChangeListener(RowChangeListener listener);

    /// State that a higher layer keeps per connection (a cache, say), made on first use with
    /// this connection and dropped with it.
    template<class T>
    T &attachment()
    {
        std::shared_ptr<void> &slot = m_attachments[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>(*this);
        return *static_cast<T *>(slot.get());
    }

private:
    explicit SqliteConnection(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {}
    static std::unique_ptr<SqliteConnection> openWith(const QString &path, int flags);

    struct Prepared
    {
        sqlite3_stmt *stmt = nullptr;
        std::shared_ptr<const QStringList> columns;
    };
    Prepared &prepare(std::string_view sql);
    void bindAll(sqlite3_stmt *stmt, const QVariantList &params);
    [[noreturn]] void fail(int code);

    static void rowChanged(void *self, int op, const char *database, const char *table, qint64 rowid);

    sqlite3 *m_db = nullptr;
    QString m_path;
    std::unordered_map<std::string, Prepared> m_statements;
    std::vector<RowChangeListener> m_rowListeners;
    qint64 m_replacements = 0;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_attachments;
};

/// A transaction that rolls back unless committed: all of an operation's writes or none.
class SqliteTransaction
{
public:
    /// Deferred: a read snapshot, its lock taken by the first statement (for reports that read
    /// many statements' worth and must see one state of the file).
    enum class Mode { Immediate, Exclusive, Deferred };
    explicit SqliteTransaction(SqliteConnection &db, Mode mode = Mode::Immediate);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;
    void commit();

private:
    SqliteConnection &m_db;
    bool m_open = true;
};
