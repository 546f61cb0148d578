#pragma once

#include "records/catalogue.h"
#include "records/session.h"

#include <QMetaType>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QComboBox;
class QTabWidget;
class CatalogueTable;
class ScanKeyBuffer;

/// The route argument of "/product_search_screen" built by a scan: the code as typed.
struct ProductSearchPageArgument
{
    QString barcode;
};
Q_DECLARE_METATYPE(ProductSearchPageArgument)

/// "ProductInfo": the catalogue's tabs "All", "Low Inventory", "Inactive",
/// "No Home Delivery" and "Damage", the list choice that opens the free-product list or the
/// expiry report, the search button, and a scanner that opens the product search for a code.
class ShopProductInfoScreen : public QWidget
{
    Q_OBJECT
public:
    /// The session's categories, refilled at every opening; read by the tables, the search and
    /// the edit screen to name categories.
    static inline std::vector<ShopCategory::Records> categoryList;
    /// The list choice: "All Product", "Free Product" or "Expiry Report"; kept for the run.
    static inline QString dropDownChoice = QStringLiteral("All Product");
    /// Builds the "Damage" tab (no argument); an empty page until it is set.
    static inline std::function<QWidget *()> damageTab;

    explicit ShopProductInfoScreen(QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    QComboBox *listChoice() const { return m_choice; }
    ScanKeyBuffer *scanBuffer() const { return m_buffer; }

    /// Fills categoryList from "shop_info"; an unreadable session goes to the error log and
    /// leaves the list as it was.
    static void getShopCategory();
    /// Opens the product search for the code.
    void scanProduct(const QString &code);
    void onListChoice(const QString &choice);

private:
    void ensureTab(int index);

    QTabWidget *m_tabs = nullptr;
    QComboBox *m_choice = nullptr;
    ScanKeyBuffer *m_buffer = nullptr;
};

/// One of the four product tables of the information screen. The rows of "All" live in
/// ShopProductInfoProvider, those of the other tabs in lists kept for the run. Pages of 20
/// load as the table is scrolled to its end; an answer that arrives after a newer filter or
/// reload is dropped.
class ProductListTab : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { all, lowInventory, inactive, noHomeDelivery };

    static inline std::vector<ShopProductInfoModel::Records> lowInventryProductList;
    static inline std::vector<ShopProductInfoModel::Records> inActiveProductList;
    static inline std::vector<ShopProductInfoModel::Records> noHomeDeliveryProductList;
    /// The "All" tab's category choice: the picked text and id, kept for the run.
    static inline QString pickedCategory = QStringLiteral("All");
    static inline std::optional<QString> pickedCategoryId;

    explicit ProductListTab(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    CatalogueTable *table() const { return m_table; }
    QComboBox *categoryChoice() const { return m_category; }
    std::int64_t page() const { return m_page; }
    const std::vector<ShopProductInfoModel::Records> &rows() const;

    /// Loads a page with the filter in force: page 1 replaces the rows ("All"), later pages
    /// append.
    QCoro::Task<> loadPage(std::int64_t page);
    /// The next page, unless one is still loading.
    void loadNextPage();
    void onCategoryPicked(const QString &name);
    /// The row's delete button.
    QCoro::Task<> deleteProduct(QString productCatelogId);
    /// The row's edit button (and a row tap outside "All").
    void editProduct(const QString &productCatelogId);

    /// "Billing" for "Y", "Upload" for "Z", "GRN" otherwise.
    static QString pageTag(const std::optional<QString> &isAdded);
    /// A price as "##,##,###.00"; a text that is no number as it stands.
    static QString money(const std::optional<QString> &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::vector<ShopProductInfoModel::Records> &list();
    void redraw();
    /// Asks for the next page while the rows do not fill the table: without a scroll bar the
    /// user could never scroll to the end that loads it.
    void fillViewport();
    void replaceRow(const QString &productCatelogId, std::optional<ShopProductInfoModel::Records> record);

    Kind m_kind;
    CatalogueTable *m_table = nullptr;
    QComboBox *m_category = nullptr;
    std::int64_t m_page = 1;
    quint64 m_generation = 0;
    bool m_loading = false;
    /// The last page came back full, so another may follow.
    bool m_morePages = false;
};
