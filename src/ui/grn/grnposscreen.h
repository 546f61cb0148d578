#pragma once

#include "grn/purchasewidgets.h"
#include "records/grn.h"
#include "records/session.h"
#include "scanning/scankeybuffer.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

class Database;
class EditTextWithValue;
class GrnPageProvider;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TextController;
template<typename T> class LiveQuery;
struct GrnProductTableData;

/// "/grn_pos_screen", "Create GRN": the distributor (restored from its four preferences,
/// searched, picked or added), the product search and the scanner, the GRN cart with its
/// total, and "New Product", "Reset Supplier", "Next ->".
class GrnPosScreen : public QWidget
{
    Q_OBJECT
public:
    GrnPosScreen(GrnPageProvider &provider, Database &carts, QWidget *parent = nullptr,
                 ScanKeyBuffer::TimerStarter scanTimers = {});
    ~GrnPosScreen() override;

    /// The session's categories, as the line dialog offers them.
    static std::vector<ShopCategory::Records> &globalCategoryList();

    // What the controls run (tests call them too).
    void searchSupplier(const QString &text);
    void onSupplierItemClick(const SupplierDetail::Records &supplier);
    void searchProductText(const QString &text);
    void onProductItemClick(const GrnProduct::Records &record);
    QCoro::Task<> scanProduct(QString code);
    void newProduct();
    void resetSupplier();
    void next();

    EditTextWithValue *supplierField() const { return m_ui.supplierField; }
    EditTextWithValue *productField() const { return m_ui.productField; }
    QListWidget *supplierResults() const { return m_ui.supplierList; }
    QListWidget *productResults() const { return m_ui.productList; }
    QTableWidget *cartTable() const { return m_ui.table; }
    QLabel *totalLabel() const { return m_ui.total; }
    QLabel *distributorName() const { return m_ui.name; }

private:
    void restoreDistributor();
    void refresh();
    void showLines(const std::vector<GrnProductTableData> &lines);
    void showTotal();
    QCoro::Task<> runSupplierSearch(QString text);
    QCoro::Task<> runProductSearch(QString tail, QString name);
    QCoro::Task<> openLine(std::optional<GrnProduct::Records> record, qint64 localId);
    QCoro::Task<> addSupplier();
    void showSupplierResults(const std::vector<SupplierDetail::Records> &list);
    void showProductResults(const std::vector<GrnProduct::Records> &list);

    GrnPageProvider &m_provider;
    Database &m_carts;
    ScanKeyBuffer *m_buffer;
    std::shared_ptr<LiveQuery<std::vector<GrnProductTableData>>> m_lines;
    std::vector<GrnProductTableData> m_shownLines;

    TextController *m_supplierText;
    TextController *m_productText;
    PurchaseWidgets::Counter m_ui;

    bool m_supplierSearchActive = false;
    bool m_supplierResultsPresent = false;
    bool m_productSearchActive = false;
    bool m_productResultsPresent = false;
    std::vector<SupplierDetail::Records> m_suppliers;
    std::vector<GrnProduct::Records> m_products;
    QString m_lastSupplierText;
    QString m_lastProductText;
};
