#pragma once

#include "records/catalogue.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

class CatalogueTable;
class DamageProductProvider;

/// The product information screen's "Damage" tab: the booked damaged stock, each booking as its
/// product with the damaged quantity as "Stock", 20 bookings a page, the next page asked for
/// when the list is scrolled to its end, or at once while the rows do not fill the list. Works
/// in both data modes.
class DamageProductInfoScreen : public QWidget
{
    Q_OBJECT
public:
    /// Every page loaded since the tab was made, in load order.
    static inline std::vector<ShopProductInfoModel::Records> damageProductList;

    explicit DamageProductInfoScreen(DamageProductProvider &provider, QWidget *parent = nullptr);

    /// Loads page `page` and appends its rows. Only one page is asked for at a time; the page
    /// number moves on only when a page with rows has arrived, so a failed or empty page is
    /// asked for again at the next arrival at the end. Failures reach the caller.
    QCoro::Task<> callNetworkForAllProduct(std::int64_t page);
    /// The next page, unless one is on its way.
    void loadNextPage();

    std::int64_t page() const { return m_page; }
    bool isLoading() const { return m_loading; }
    CatalogueTable *table() const { return m_table; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    void fillWhenShort();

    DamageProductProvider &m_provider;
    CatalogueTable *m_table = nullptr;
    std::int64_t m_page = 0;
    bool m_loading = false;
    /// An empty page has come: the list no longer fills itself up.
    bool m_atEnd = false;
};
