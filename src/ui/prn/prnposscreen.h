#pragma once

#include "grn/purchasewidgets.h"
#include "records/prn.h"
#include "records/session.h"
#include "scanning/scankeybuffer.h"

#include <QMetaType>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

class Database;
class EditTextWithValue;
class PrnPageProvider;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TextController;
template<typename T> class LiveQuery;
struct PrnProductTableData;

/// The argument of "/save_prn_pos_screen": the return cart total, to the paisa.
struct SavePrnArgument
{
    double total = 0;
};
Q_DECLARE_METATYPE(SavePrnArgument)

/// "/prn_pos_screen", "Create PRN": the distributor (restored from its four "prndistributor…"
/// preferences, searched, picked or added), the search of the lines received from them and
/// the scanner, the return cart with its total, and "Reset Supplier", "Next ->". Only the
/// answer of the newest search is shown; an older one arriving late is dropped.
class PrnPosScreen : public QWidget
{
    Q_OBJECT
public:
    PrnPosScreen(PrnPageProvider &provider, Database &carts, QWidget *parent = nullptr,
                 ScanKeyBuffer::TimerStarter scanTimers = {});
    ~PrnPosScreen() override;

    /// The session's categories, as the line dialog offers them.
    static std::vector<ShopCategory::Records> &globalCategoryList();

    // What the controls run (tests call them too).
    void searchSupplier(const QString &text);
    void onSupplierItemClick(const SupplierDetail::Records &supplier);
    void searchProductText(const QString &text);
    void onProductItemClick(const PrnProduct::Records &record);
    QCoro::Task<> scanProduct(QString code);
    void resetSupplier();
    void next();

    EditTextWithValue *supplierField() const { return m_ui.supplierField; }
    EditTextWithValue *productField() const { return m_ui.productField; }
    QPushButton *addSupplierButton() const { return m_ui.addSupplier; }
    QListWidget *supplierResults() const { return m_ui.supplierList; }
    QListWidget *productResults() const { return m_ui.productList; }
    QTableWidget *cartTable() const { return m_ui.table; }
    QLabel *totalLabel() const { return m_ui.total; }
    QLabel *distributorName() const { return m_ui.name; }

private:
    void restoreDistributor();
    void refresh();
    void showLines(const std::vector<PrnProductTableData> &lines);
    void showTotal();
    QCoro::Task<> runSupplierSearch(QString text);
    QCoro::Task<> runProductSearch(QString tail, QString name);
    QCoro::Task<> openLine(std::optional<PrnProduct::Records> record, qint64 localId);
    QCoro::Task<> addSupplier();
    void showSupplierResults(const std::vector<SupplierDetail::Records> &list);
    void showProductResults(const std::vector<PrnProduct::Records> &list);

    PrnPageProvider &m_provider;
    Database &m_carts;
    ScanKeyBuffer *m_buffer;
    std::shared_ptr<LiveQuery<std::vector<PrnProductTableData>>> m_lines;
    std::vector<PrnProductTableData> m_shownLines;

    TextController *m_supplierText;
    TextController *m_productText;
    PurchaseWidgets::Counter m_ui;

    bool m_supplierSearchActive = false;
    bool m_supplierResultsPresent = false;
    bool m_productSearchActive = false;
    bool m_productResultsPresent = false;
    std::vector<SupplierDetail::Records> m_suppliers;
    std::vector<PrnProduct::Records> m_products;
    QString m_lastSupplierText;
    QString m_lastProductText;
    // Each search takes the next number; an answer whose number is no longer the newest is stale.
    quint64 m_supplierSearches = 0;
    quint64 m_productSearches = 0;
};
