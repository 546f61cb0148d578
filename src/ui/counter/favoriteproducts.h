#pragma once

#include "counter/scratchlistframe.h"

#include "productincart.h"

#include "records/counter.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class BillingPageProvider;
class FavoritePageProvider;
class ProductListLayout;
class QLineEdit;
class QStackedWidget;
class ScanKeyBuffer;

/// "/favorite_product_screen": edits the shop's favourite products as the lines of a scratch
/// cart of its own: loads the stored favourites into it, adds products by scanning or
/// searching, removes and reorders them, and "SAVE" stores the list in its order (local shop
/// database or back end) and refreshes the counter's cached copy.
class FavoriteProducts : public QWidget
{
    Q_OBJECT
public:
    class ProductInCart;

    /// The scratch cart of the favourites. The damaged-products screen keeps its own cart −1,
    /// so that neither screen works on the other's list.
    static constexpr int cartNumber = -2;

    FavoriteProducts(BillingPageProvider &provider, FavoritePageProvider &favorites,
                     QWidget *parent = nullptr, ScanKeyBuffer::Clock scanClock = {});
    ~FavoriteProducts() override;

    /// Loads the stored favourites into the scratch cart (only when there are any).
    QCoro::Task<> hitServerToGetFavoriteProducts();
    /// Looks a scanned code up as collected and adds the product unless it is listed already.
    QCoro::Task<> scanProduct(QString code);
    void textChangeProductSearchListener(const QString &text);
    /// Fills the pick list; an empty answer keeps the list it had.
    QCoro::Task<> searchByNameProduct(QString barcodeTail, QString name);
    void pickProduct(const BillingPage::Products &product);
    void onProductItemClick();
    /// "SAVE".
    QCoro::Task<> save();

    QLineEdit *searchField() const { return m_frame.search; }
    ProductListLayout *pickList() const { return m_frame.pickList; }
    ProductInCart *favouriteList() const { return m_list; }
    bool showsPickList() const;
    ScanKeyBuffer &scanBuffer() const { return *m_buffer; }

private:
    void refresh();
    QCoro::Task<> productExists();

    BillingPageProvider &m_provider;
    FavoritePageProvider &m_favorites;
    ScanKeyBuffer *m_buffer;
    ScratchList::Frame m_frame;
    ProductInCart *m_list;
};

/// The favourite list: the scratch cart's lines with their values, a delete button each,
/// and drag and drop to reorder them, which rewrites the scratch cart in the new order.
class FavoriteProducts::ProductInCart : public CartLinesView
{
public:
    ProductInCart(BillingPageProvider &provider, QWidget *parent = nullptr);

    /// Moves the line at `from` to `to`; the others keep their order.
    void moveRow(int from, int to);

protected:
    QWidget *makeRow(const ProductTableData &line) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    BillingPageProvider &m_provider;
};
