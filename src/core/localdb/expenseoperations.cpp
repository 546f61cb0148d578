/*
 * Reads and writes the shop's expenses through the connection it is handed, keeping no state
 * between calls. A write turns the request into its JSON form, whose keys serve as column names,
 * and then answers with a fresh listing read by getShopExpense. An update first copies the stored
 * row into expensesLog, inside the same transaction as the overwrite. The history of one expense
 * is therefore its log rows followed by its row in expenses.
 */
#include "localdb/expenseoperations.h"

#include "localdb/localvalues.h"
#include "localdb/sqliteconnection.h"
#include "records/admin.h"
#include "reports/reportperiod.h"

#include <nlohmann/json.hpp>

namespace {
// Values of a record's JSON form, in its key order, for a row written whole.
void columnsOf(const nlohmann::ordered_json &record, QStringList &columns, QVariantList &values,
               bool dropUnset)
{
    // The keys are used as column names as they stand, so the record's JSON names must match the
    // table's. Both lists grow together: columns[i] belongs to values[i].
    for (const auto &[key, value] : record.items()) {
        // A dropped field leaves its column out of the insert, so the table's own default applies;
        // a kept one is written as NULL. updateExpense keeps them, since a column missing from its
        // SET would hold on to the old value.
        if (value.is_null() && dropUnset)
            continue;
        columns.append(QString::fromStdString(key));
        values.append(value.is_null() ? QVariant() : QVariant(Json::Value(value).toText()));
    }
}

// The staff name joins by id; an expense whose staff row is gone still lists, unnamed.
const char *const listColumns =
    "expenses.expenseId AS expenseId, expenses.shopId AS shopId, expenses.empId AS empId, "
    "expenses.expenseType AS expenseType, expenses.flag AS flag, expenses.amount AS amount, "
    "expenses.dateEntered AS dateEntered, expenses.paymentMode AS paymentMode, "
    "expenses.paidTo AS paidTo, expenses.comments AS comments, expenses.IsActive AS IsActive, "
    "expenses.isUpdated AS isUpdated, COALESCE(multiLogin.name, '') AS name";
}

ShopExpensesResponse LocalExpenses::getShopExpense(SqliteConnection &db, const ShopExpenses::Info &info,
                                                   const QString &currentMonth)
{
    // An absent month and an empty one both fall back to currentMonth.
    const QString month = info.month.value_or(QString()).isEmpty() ? currentMonth : *info.month;
    const ReportPeriod period = ReportPeriod::month(month);
    // The range is half-open: an expense added exactly at period.to belongs to the next month, so
    // neighbouring months never share one.
    const DbRows rows = db.select(
        std::string("SELECT ") + listColumns
            + " FROM expenses LEFT JOIN multiLogin ON expenses.empId = multiLogin.stafId "
              "WHERE expenses.shopId = ? AND expenses.dateAdded >= ? AND expenses.dateAdded < ? "
              "ORDER BY expenses.expenseId",
        {LocalValues::orNull(info.shopId), period.from, period.to});
    std::vector<ShopExpenses::Records> records;
    for (const DbRow &row : rows)
        records.push_back(LocalValues::recordFromRow<ShopExpenses::Records>(row));
    ShopExpensesResponse response;
    response.count = std::int64_t(records.size());
    response.records = std::move(records);
    // The month really listed, so the caller can tell which one the fallback chose.
    response.month = month;
    return response;
}

ShopExpensesResponse LocalExpenses::insertShopExpense(SqliteConnection &db, const InsertShopExpenses::Info &info,
                                                      const QString &currentMonth)
{
    QStringList columns;
    QVariantList values;
    columnsOf(Json::write(info), columns, values, false);
    db.insertRow("expenses", columns, values);
    // The answer is read back from the table rather than built from info, so it carries the stored
    // values and the joined staff name.
    ShopExpenses::Info list;
    list.month = currentMonth;
    list.shopId = info.shopId;
    return getShopExpense(db, list, currentMonth);
}

ShopExpenses::Records LocalExpenses::getShopExpensebyid(SqliteConnection &db, const QString &expenseId)
{
    // No join here: name is the literal text 'null', which insertIntoexpenselog clears before the
    // version is logged.
    const std::optional<DbRow> row = db.selectFirst(
        "SELECT expenseId, shopId, empId, expenseType, flag, amount, dateEntered, paymentMode, "
        "paidTo, comments, IsActive, isUpdated, 'null' AS name FROM expenses WHERE expenseId = ?",
        {expenseId});
    if (!row)
        throw DbError(QStringLiteral("no expense ") + expenseId);
    return LocalValues::recordFromRow<ShopExpenses::Records>(*row);
}

void LocalExpenses::insertIntoexpenselog(SqliteConnection &db, const ShopExpenses::Records &expense)
{
    ShopExpenses::Records version = expense;
    version.IsActive.reset();
    version.name.reset();
    QStringList columns;
    QVariantList values;
    columnsOf(Json::write(version), columns, values, true);
    db.insertRow("expensesLog", columns, values);
}

ShopExpensesResponse LocalExpenses::updateExpense(SqliteConnection &db, const UpdateShopExpenses::Info &info,
                                                  const QString &currentMonth)
{
    // Everything up to commit() stands or falls together: a throw from the read, the log insert or
    // the update skips the commit, so the log gains no version for a change that was not made.
    SqliteTransaction transaction(db);
    // Has to run before the UPDATE, which overwrites the very version being logged.
    insertIntoexpenselog(db, getShopExpensebyid(db, info.expenseId.value_or(QString())));
    QStringList columns;
    QVariantList values;
    columnsOf(Json::write(info), columns, values, false);
    QString sql = QStringLiteral("UPDATE expenses SET ");
    // Two columns a and b give "a = ?, b = ?". The placeholders follow the order of values, and
    // the id is bound last for the WHERE.
    for (qsizetype i = 0; i < columns.size(); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + columns[i] + QStringLiteral(" = ?");
    sql += QStringLiteral(" WHERE expenseId = ?");
    db.execute(sql.toStdString(), values + QVariantList{LocalValues::orNull(info.expenseId)});
    transaction.commit();
    ShopExpenses::Info list;
    list.month = currentMonth;
    list.shopId = info.shopId;
    return getShopExpense(db, list, currentMonth);
}

ShopExpensesLogResponse LocalExpenses::getShopExpenseLogbyid(SqliteConnection &db, const ShopExpensesLog::Info &info)
{
    const QVariant expenseId = LocalValues::orNull(info.expenseId);
    // A logged row tells just 'Inserted' from 'Updated', because insertIntoexpenselog leaves
    // IsActive out.
    DbRows rows = db.select(
        "SELECT expensesLog.expenseId AS expenseId, expensesLog.shopId AS shopId, "
        "expensesLog.empId AS empId, expensesLog.expenseType AS expenseType, expensesLog.flag AS flag, "
        "expensesLog.amount AS amount, expensesLog.dateEntered AS dateEntered, "
        "expensesLog.paymentMode AS paymentMode, expensesLog.paidTo AS paidTo, "
        "expensesLog.comments AS comments, COALESCE(multiLogin.name, '') AS name, "
        "expensesLog.isUpdated AS isUpdated, "
        "CASE WHEN expensesLog.isUpdated = 'N' THEN 'Inserted' ELSE 'Updated' END AS Action "
        "FROM expensesLog LEFT JOIN multiLogin ON expensesLog.empId = multiLogin.stafId "
        "WHERE expensesLog.expenseId = ? ORDER BY expensesLog.expenseLogId",
        {expenseId});
    // The present row goes after the logged ones. An expense stored with isUpdated 'N', then
    // changed once to 'Y' with IsActive still 'Y', gives 'Inserted' from the log and 'Updated'
    // from here, so count is 2. Had the change set IsActive to 'N', this row would read 'Deleted'.
    const DbRows current = db.select(
        std::string("SELECT ") + listColumns
            + ", CASE WHEN expenses.isUpdated = 'N' AND expenses.IsActive = 'Y' THEN 'Inserted' "
              "WHEN expenses.isUpdated = 'Y' AND expenses.IsActive = 'Y' THEN 'Updated' "
              "ELSE 'Deleted' END AS Action "
              "FROM expenses LEFT JOIN multiLogin ON expenses.empId = multiLogin.stafId "
              "WHERE expenses.expenseId = ?",
        {expenseId});
    rows.insert(rows.end(), current.begin(), current.end());
    std::vector<ShopExpensesLog::Records> records;
    for (const DbRow &row : rows)
        records.push_back(LocalValues::recordFromRow<ShopExpensesLog::Records>(row));
    ShopExpensesLogResponse response;
    response.count = std::int64_t(records.size());
    response.records = std::move(records);
    return response;
}
