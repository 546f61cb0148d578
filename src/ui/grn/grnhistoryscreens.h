#pragma once

#include "records/grn.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class GrnHistoryProvider;
class GrnTotalStockPurchasePriceProvider;
class AllSupplierProvider;
class SupplierSearchProvider;
class EditTextWithValue;
class QLabel;
class QStackedWidget;
class QTableWidget;
class TextController;

/// "/grn_history_screen", "GRN History": every GRN of the shop with its distributor, invoice,
/// date, total and current due ("PAY" while a due remains), and the stock totals. Built with a
/// distributor id it is that distributor's history (no totals; kept payment mode).
class GrnTransactionHistory : public QWidget
{
    Q_OBJECT
public:
    GrnTransactionHistory(GrnHistoryProvider &history, GrnTotalStockPurchasePriceProvider *totals,
                          std::optional<QString> supplierId = std::nullopt, QWidget *parent = nullptr);

    QCoro::Task<> getHistoryOfGrn();
    QCoro::Task<> getTotalStockPurchasePrice();
    QCoro::Task<> openDetail(int row);
    /// Opens "Pay Due Amount" for the row; completes when the dialog has closed. Its amount and
    /// cheque number open empty, whatever an earlier opening held; PAY of more than the row's
    /// due asks first, and a due found moved at the booking is shown and asked about again
    /// (DueBooking::Road).
    QCoro::Task<> showPayDueAmountDialog(int row);

    QTableWidget *table() const { return m_table; }
    QLabel *totalsLabel() const { return m_totals; }

private:
    void redraw();
    void redrawTotals();

    GrnHistoryProvider &m_history;
    GrnTotalStockPurchasePriceProvider *m_totalsHolder;
    std::optional<QString> m_supplierId;
    QTableWidget *m_table;
    QLabel *m_totals = nullptr;
};

/// A distributor's own GRN history.
class SupplierHistoryScreen : public GrnTransactionHistory
{
    Q_OBJECT
public:
    SupplierHistoryScreen(GrnHistoryProvider &history, const QString &supplierId, QWidget *parent = nullptr)
        : GrnTransactionHistory(history, nullptr, supplierId, parent)
    {
    }
};

/// "GRN Detail": one GRN's payments ("PAY HISTORY") and received lines ("PRODUCT INFO").
class GrnDetailScreen : public QWidget
{
    Q_OBJECT
public:
    GrnDetailScreen(GrnHistoryProvider &history, SingleGrnTransactionDetailResponse payHistory,
                    QString distributorName, QString total, QString grnTransactionId, QWidget *parent = nullptr);

    QCoro::Task<> getProduct();
    QTableWidget *payTable() const { return m_pays; }
    QTableWidget *productTable() const { return m_products; }
    QLabel *titleRight() const { return m_right; }
    void showProducts(bool products);

private:
    void redrawProducts();

    GrnHistoryProvider &m_history;
    QString m_grnTransactionId;
    QTableWidget *m_pays;
    QTableWidget *m_products;
    QStackedWidget *m_tabs;
    QLabel *m_right;
};

/// "/all_distributor_screen", "Distributor List": the shop's distributors, a name search, and
/// each one's GRN history.
class AllSupplierDetailScreen : public QWidget
{
    Q_OBJECT
public:
    AllSupplierDetailScreen(AllSupplierProvider &all, SupplierSearchProvider &search, GrnHistoryProvider &history,
                            QWidget *parent = nullptr);

    QCoro::Task<> loadAll();
    void searchText(const QString &text);
    void openRow(int row);
    QTableWidget *table() const { return m_table; }
    EditTextWithValue *searchField() const { return m_field; }

private:
    QCoro::Task<> runSearch(QString text);
    void redraw();

    AllSupplierProvider &m_all;
    SupplierSearchProvider &m_search;
    GrnHistoryProvider &m_history;
    TextController *m_text;
    EditTextWithValue *m_field;
    QTableWidget *m_table;
    bool m_searching = false;
};
