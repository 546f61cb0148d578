#pragma once

#include "records/counter.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BillingPageProvider;
class CategooryWiseProductLayout;
class PacedSearch;
class ScanKeyBuffer;
class FavoriteProductLayout;
class ProductListLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class TopSellingProductLayout;

/// The body of the counter: the top bar (back arrow, search field, panel buttons, reprint,
/// scan, business billing), the open cart's lines on the left and, on the right, the pick
/// list, one of the product panels or the customer-and-payment panel.
class BillingPageBody : public QWidget
{
    Q_OBJECT
public:
    BillingPageBody(BillingPageProvider &provider, QWidget *parent = nullptr);

    /// Reads the billing switches and the session record into the counter's screen-wide
    /// values and the state holder. A missing or unreadable session fails.
    void getShopData();
    /// Reacts to a change of the search text: a five-character number searches barcode
    /// endings, other text of three characters or more names; anything else empties the
    /// pick list.
    void textChangeProductSearchListener(const QString &text);
    /// One product search; its products become the pick list. An answer with no product shows
    /// "No Product Found." and brings the panels back; an answer to a search overtaken by a
    /// newer one, a cleared field or a pick is dropped.
    QCoro::Task<> searchProductAtBilling(QString barcodeTail, QString name);
    /// After a pick or a close: empties the search field, or the pick list when it is empty.
    void onProductItemClick();
    /// The search field's keys also reach `wedge`: from now on the search waits until they
    /// stop coming at a scanner's pace, so a code scanned into the field starts no search
    /// for its first digits.
    void paceSearchBy(ScanKeyBuffer *wedge);
    /// A tap on a product of the pick list.
    void pickProduct(const BillingPage::Products &product);
    /// The favourites panel's data: the shop's favourites as its data holds them now (local
    /// shop file or back end), read at each opening.
    void initializeData();
    QCoro::Task<> hitServerToGetFavoriteProducts();
    /// The top-selling panel's data: the local top sellers as the shop file holds them now.
    void initializeTopSellingData();
    QCoro::Task<> hitServerToGetTopSellingProducts();
    /// The top bar's back arrow: keeps the cart's customer mobile and closes the counter.
    void backArrow();

    QLineEdit *searchField() const { return m_search; }
    bool searching() const { return m_searching; }
    QLabel *itemCount() const { return m_count; }
    /// The right-hand area and what it shows now.
    QStackedWidget *rightArea() const { return m_right; }
    ProductListLayout *pickList() const { return m_pickList; }
    QWidget *paymentPanel() const { return m_payment; }
    FavoriteProductLayout *favoritePanel() const { return m_favorites; }
    TopSellingProductLayout *topSellingPanel() const { return m_topSelling; }
    CategooryWiseProductLayout *categoryPanel() const { return m_category; }
    QWidget *cartList() const { return m_cartList; }
    QToolButton *button(const QString &name) const;
    QCheckBox *businessBillingBox() const { return m_businessBilling; }

private:
    QWidget *topBar();
    QWidget *cartCard();
    void refreshRight();
    void showSearchResult(const std::vector<BillingPage::Products> &products);

    BillingPageProvider &m_provider;
    QLineEdit *m_search = nullptr;
    QString m_lastSearch;
    bool m_searching = false;
    quint64 m_productSearches = 0;
    PacedSearch *m_pace = nullptr;
    QLabel *m_count = nullptr;
    QWidget *m_cartList = nullptr;
    QStackedWidget *m_right = nullptr;
    ProductListLayout *m_pickList = nullptr;
    QWidget *m_payment = nullptr;
    FavoriteProductLayout *m_favorites = nullptr;
    TopSellingProductLayout *m_topSelling = nullptr;
    CategooryWiseProductLayout *m_category = nullptr;
    QCheckBox *m_businessBilling = nullptr;
};
