#pragma once

#include "common/keptwrite.h"

#include "grn/purchasewidgets.h"
#include "records/session.h"
#include "scanning/scankeybuffer.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class Database;
class EditTextWithValue;
class PacedSearch;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TextController;
template<typename T> class LiveQuery;

/// The counter of goods received and of purchase returns, written once: the distributor
/// (restored from its four preferences, searched, picked or added), the product search and the
/// scanner, the cart with its total, "Reset Supplier" and "Next ->". `Kind` names what differs:
/// the state holder, the record of a search hit, the cart line and the cart store's calls for
/// it, the data calls, the line dialog, the preferences, the texts and the next route. Only
/// the answer of the newest search is shown; an older one arriving late is dropped. While a
/// note sent from the cart has an unknown outcome, the cart is held as it was sent: a scan, a
/// line opened or deleted, Reset Supplier or another distributor first asks Kind::beforeChange.
template<typename Kind>
class PurchaseCounter : public QWidget
{
public:
    using Provider = typename Kind::Provider;
    using Record = typename Kind::Record;
    using Line = typename Kind::Line;

    PurchaseCounter(Provider &provider, Database &carts, QWidget *parent = nullptr,
                    ScanKeyBuffer::Clock scanClock = {});
    ~PurchaseCounter() override;

    /// The session's categories, as the line dialog offers them.
    static std::vector<ShopCategory::Records> &globalCategoryList();

    // What the controls run (tests call them too).
    void searchSupplier(const QString &text);
    void onSupplierItemClick(const SupplierDetail::Records &supplier);
    void searchProductText(const QString &text);
    void onProductItemClick(const Record &record);
    QCoro::Task<> scanProduct(QString code);
    void resetSupplier();
    /// Reset Supplier once the note that holds the cart, if any, allows it (Kind::beforeChange).
    QCoro::Task<> resetAfterSettling();
    void next();

    EditTextWithValue *supplierField() const { return m_ui.supplierField; }
    EditTextWithValue *productField() const { return m_ui.productField; }
    QPushButton *addSupplierButton() const { return m_ui.addSupplier; }
    QListWidget *supplierResults() const { return m_ui.supplierList; }
    QListWidget *productResults() const { return m_ui.productList; }
    QTableWidget *cartTable() const { return m_ui.table; }
    QLabel *totalLabel() const { return m_ui.total; }
    QLabel *distributorName() const { return m_ui.name; }

protected:
    QCoro::Task<> openLine(std::optional<Record> record, qint64 localId);
    Provider &provider() const { return m_provider; }
    /// Buttons go before "Reset Supplier" and "Next ->" in the footer.
    void addFooterButton(QPushButton *button);

private:
    /// Before a change of the cart or its distributor: false when a note whose outcome is
    /// unknown holds the cart and the user kept it (nothing changes then).
    QCoro::Task<bool> mayChange(KeptWrite::Event event = KeptWrite::Event::change);
    QCoro::Task<> deleteLine(qint64 id);
    QCoro::Task<> chooseSupplier(SupplierDetail::Records supplier);
    void refresh();
    void clearSupplierSearch();
    void clearProductSearch();
    /// Awaits a search counted by `searches`; when it fails while still the newest, `clear`
    /// takes its busy indicator down before the failure passes on.
    template<typename Reply>
    QCoro::Task<Reply> awaitSearch(QCoro::Task<Reply> search, quint64 PurchaseCounter::*searches,
                                   void (PurchaseCounter::*clear)());
    void showLines(const std::vector<Line> &lines);
    void showTotal();
    QCoro::Task<> runSupplierSearch(QString text);
    QCoro::Task<> runProductSearch(QString tail, QString name);
    QCoro::Task<> addSupplier();
    void showSupplierResults(const std::vector<SupplierDetail::Records> &list);
    void showProductResults(const std::vector<Record> &list);

    Provider &m_provider;
    Database &m_carts;
    ScanKeyBuffer *m_buffer;
    PacedSearch *m_productPace;
    std::shared_ptr<LiveQuery<std::vector<Line>>> m_lines;
    std::vector<Line> m_shownLines;

    TextController *m_supplierText;
    TextController *m_productText;
    PurchaseWidgets::Counter m_ui;
    int m_ownButtons = 0;

    bool m_supplierSearchActive = false;
    bool m_supplierResultsPresent = false;
    bool m_productSearchActive = false;
    bool m_productResultsPresent = false;
    // A search is under way (its busy indicator shows), or its answer was empty.
    bool m_supplierSearchRunning = false;
    bool m_supplierNothingFound = false;
    bool m_productSearchRunning = false;
    bool m_productNothingFound = false;
    std::vector<SupplierDetail::Records> m_suppliers;
    std::vector<Record> m_products;
    QString m_lastSupplierText;
    QString m_lastProductText;
    // Each search takes the next number; an answer whose number is no longer the newest is stale.
    quint64 m_supplierSearches = 0;
    quint64 m_productSearches = 0;
};
