#pragma once

#include <QString>

class SqliteConnection;
struct ShopExpensesLogResponse;
struct ShopExpensesResponse;
namespace InsertShopExpenses { struct Info; }
namespace ShopExpenses { struct Info; struct Records; }
namespace ShopExpensesLog { struct Info; }
namespace UpdateShopExpenses { struct Info; }

/// The shop's expenses and the log of their earlier versions. Runs on the database worker.
/// `expenses.dateAdded` is stored in UTC; a month here is a local month ("yyyy-MM").
namespace LocalExpenses {
/// Inserts the expense and answers the list of `currentMonth`.
ShopExpensesResponse insertShopExpense(SqliteConnection &db, const InsertShopExpenses::Info &info,
                                       const QString &currentMonth);
/// Copies the stored version into the log and writes the new one over it, in one
/// transaction (throws, nothing changed, when the expense does not exist or a statement
/// fails); answers the list of `currentMonth`.
ShopExpensesResponse updateExpense(SqliteConnection &db, const UpdateShopExpenses::Info &info,
                                   const QString &currentMonth);
/// The shop's expenses added in the local month (`currentMonth` when the info's is empty),
/// deleted ones too; "name" is the staff member of `empId`, "" when there is none.
ShopExpensesResponse getShopExpense(SqliteConnection &db, const ShopExpenses::Info &info,
                                    const QString &currentMonth);
/// The stored expense of that id; throws DbError when there is none.
ShopExpenses::Records getShopExpensebyid(SqliteConnection &db, const QString &expenseId);
/// Logs a version (less "IsActive", "name" and unset values).
void insertIntoexpenselog(SqliteConnection &db, const ShopExpenses::Records &expense);
/// The logged versions of the expense, then its present state, each with its "Action".
ShopExpensesLogResponse getShopExpenseLogbyid(SqliteConnection &db, const ShopExpensesLog::Info &info);
}
