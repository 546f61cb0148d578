#pragma once

#include "admin/adminkit.h"

#include <QDate>
#include "shell/overlaydialog.h"

#include <QLineEdit>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

class OverlayDialog;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ShopExpansesProvider;
namespace ShopExpenses { struct Records; }
struct ShopExpensesResponse;

/// "/shop_expenses_screen", "Shop Expenses": the expenses added in the month on show (a local
/// month), a dialog to add or edit one, deletion that keeps the expense listed, and the way
/// to each expense's log.
class ShopExpansesScreen : public AdminPage
{
    Q_OBJECT
public:
    /// The month on show for the rest of the run (its first day); today's month at first.
    static inline std::optional<QDate> selectedDateForDialog;
    /// The new-expense dialog's date, "yyyy-MM-dd", once first needed.
    static inline std::optional<QString> todayDateForDialogString;

    explicit ShopExpansesScreen(ShopExpansesProvider &provider, QWidget *parent = nullptr);

    /// Loads the month's expenses into the holder.
    QCoro::Task<> getShopExpenses(QDate month);
    /// What a pick in the month picker does.
    QCoro::Task<> pickMonth(QDate month);
    /// Opens the dialog for a new expense (no position) or for the listed one.
    void showDialogForAddAndEditShopExpanses(std::optional<int> position);
    /// What "Save  " runs; true when saved.
    QCoro::Task<bool> save();
    /// What the delete icon of a listed expense runs; true when deleted.
    QCoro::Task<bool> deleteExpense(int position);
    void openLog(int position);

    QTableWidget *list() const { return m_list; }
    OverlayDialog *dialog() const { return m_dialog; }
    QString monthText() const;

private:
    /// Shows a month's list read from the data mode, which may show kept expenses saved.
    void showList(ShopExpensesResponse list);
    void redraw();
    QCoro::Task<> openMonthPicker();
    QCoro::Task<bool> send(std::optional<ShopExpenses::Records> edited, QString amount, QString paidTo,
                           QString comments, QString isActive, QString expenseType, QString paymentMode,
                           QString flag, QString dateEntered);

    ShopExpansesProvider &m_provider;
    QPushButton *m_month = nullptr;
    QTableWidget *m_list = nullptr;
    QPointer<OverlayDialog> m_dialog;
    QPointer<QComboBox> m_type;
    QPointer<QComboBox> m_paymentMode;
    QPointer<QComboBox> m_flag;
    QPointer<QLineEdit> m_amount;
    QPointer<QLineEdit> m_paidTo;
    QPointer<QLineEdit> m_comments;
    QString m_dialogDate;
    std::optional<int> m_position;
    bool m_busy = false;
    /// The list is read after a save whose answer was lost: what it shows is told there.
    bool m_tellingLost = false;
};

/// Looks up every new expense whose save got no answer (kept in the data mode now), before
/// the session that kept them ends: true when none is outstanding any more or the user chose
/// to drop what could not be looked up; false when the user chose to stay.
QCoro::Task<bool> settleExpenses(QWidget *context);

/// "Expenses Log": every recorded version of one expense, pushed from the expense list.
class ShowShopExpensesLogScreen : public AdminPage
{
    Q_OBJECT
public:
    ShowShopExpensesLogScreen(ShopExpansesProvider &provider, QString expenseId, QWidget *parent = nullptr);

    QCoro::Task<> getShopExpensesLog();
    QTableWidget *list() const { return m_list; }

private:
    void redraw();

    ShopExpansesProvider &m_provider;
    QString m_expenseId;
    QTableWidget *m_list = nullptr;
};
