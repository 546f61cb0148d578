#pragma once

#include "records/counter.h"

#include <QStackedWidget>

#include <vector>

class QVBoxLayout;

/// One product of a pick list as a tappable card: name, MRP and SP (each with " / weight unit"
/// for an open-stock product) and, on the counter, the stock.
class CustomeProductsearchLayout : public QWidget
{
    Q_OBJECT
public:
    /// `counter`: the counter's list, with a header row, a STOCK column and a close button;
    /// otherwise the favourites setup's three columns.
    CustomeProductsearchLayout(const std::vector<BillingPage::Products> &products, bool counter,
                               QWidget *parent = nullptr);

    /// The texts of one card, column by column.
    QStringList cardTexts(int index) const;
    QWidget *card(int index) const { return m_cards.at(size_t(index)); }
    int count() const { return int(m_cards.size()); }

    /// "<price> " and, for open stock, " / <weight> <unit>".
    static QString priceText(const QString &price, const BillingPage::Products &product);

Q_SIGNALS:
    void picked(int index);
    void closeRequested();

private:
    std::vector<QWidget *> m_cards;
};

/// The pick list: a spinning indicator while there are no products, the cards otherwise.
class ProductListLayout : public QStackedWidget
{
    Q_OBJECT
public:
    explicit ProductListLayout(bool counter, QWidget *parent = nullptr);

    void setProducts(const std::vector<BillingPage::Products> &products);
    const std::vector<BillingPage::Products> &products() const { return m_products; }
    /// The cards shown, or nullptr while the indicator shows.
    CustomeProductsearchLayout *cards() const { return m_cards; }

Q_SIGNALS:
    void picked(const BillingPage::Products &product);
    void closeRequested();

private:
    bool m_counter;
    std::vector<BillingPage::Products> m_products;
    QWidget *m_waiting;
    CustomeProductsearchLayout *m_cards = nullptr;
};
