#pragma once

#include "records/counter.h"
#include "scanning/countercart.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

class BillingPageProvider;
class QGridLayout;
class QLabel;
class QToolButton;

/// The frame the counter's three product panels share: a title bar with a close button and a
/// grid of product tiles (4 columns while the window is wider than high, else 3). A tap on a
/// tile adds its product to the open cart by the add-to-cart rule.
class ProductPanel : public QWidget
{
    Q_OBJECT
public:
    ProductPanel(BillingPageProvider &provider, CounterCart::Panel panel, const QString &title,
                 QWidget *parent = nullptr);

    /// Adds the record's product to the cart open at the call (BillingPosScreen::cartNo) as the
    /// shop's data holds it now, read again (CounterLookup::panelProductNow), and shows the tile
    /// so; when the record's id no longer names its product, tells the cashier and adds nothing.
    /// A product lacking a value the line needs is reported as a crash; nothing is added then.
    QCoro::Task<> addProductToCart(ProductFav product);

    int tileCount() const { return int(m_tiles.size()); }
    QWidget *tile(int index) const { return m_tiles.at(size_t(index)); }
    QString tileCaption(int index) const;
    /// "₹ 46": the selling price a tile shows.
    QString tilePrice(int index) const;
    int columns() const { return m_columns; }
    QToolButton *closeButton() const { return m_close; }

    /// The caption of a tile: the name; a top seller without one its barcode, or "Unkown".
    static QString caption(const ProductFav &product, CounterCart::Panel panel);

protected:
    /// Shows these products (no redraw when they did not change).
    void showProducts(const std::vector<ProductFav> &products);
    void resizeEvent(QResizeEvent *event) override;
    /// The place above the grid for the category strip.
    void insertAboveGrid(QWidget *widget);
    /// The close button turns this switch off, then drops the checkout figures.
    void closeTurns(void (BillingPageProvider::*setSwitch)(bool));
    /// Shows this list of the state holder, now and after each of its changes.
    void follow(const std::vector<ProductFav> &(BillingPageProvider::*list)() const);
    BillingPageProvider &provider() const { return m_provider; }

private:
    void layOutTiles();

    BillingPageProvider &m_provider;
    CounterCart::Panel m_panel;
    QToolButton *m_close;
    QGridLayout *m_grid;
    std::vector<ProductFav> m_products;
    std::vector<QWidget *> m_tiles;
    int m_columns = 0;
    bool m_shown = false;
};

/// The favourites panel: the panel list of the counter state holder.
class FavoriteProductLayout : public ProductPanel
{
    Q_OBJECT
public:
    explicit FavoriteProductLayout(BillingPageProvider &provider, QWidget *parent = nullptr);
};

/// The top-selling panel: the same panel list, top sellers' tiles.
class TopSellingProductLayout : public ProductPanel
{
    Q_OBJECT
public:
    explicit TopSellingProductLayout(BillingPageProvider &provider, QWidget *parent = nullptr);
};

/// The category panel: a strip of the shop's categories (BillingPosScreen::categoryList) with
/// their images, the chosen category's name, and its products.
class CategooryWiseProductLayout : public ProductPanel
{
    Q_OBJECT
public:
    explicit CategooryWiseProductLayout(BillingPageProvider &provider, QWidget *parent = nullptr);

    /// Loads the category's products into the state holder; a category without products
    /// empties the grid. A reply without a product list is reported and thrown again.
    QCoro::Task<> hitServerToGetCategoryProducts(QString categoryId);

    int categoryCount() const { return int(m_categoryCards.size()); }
    QWidget *categoryCard(int index) const { return m_categoryCards.at(size_t(index)); }
    QString selectedName() const;

private:
    void showCategories();

    QWidget *m_strip;
    QLabel *m_nameBar;
    std::vector<QWidget *> m_categoryCards;
};
