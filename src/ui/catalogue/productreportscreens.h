#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class CatalogueTable;

/// "Expiry Report": the back end's first unfiltered product page, in either data mode,
/// loaded once when the screen opens; a table without actions.
class ExpiaryProductInfoScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ExpiaryProductInfoScreen(QWidget *parent = nullptr);
    CatalogueTable *table() const { return m_table; }
    QCoro::Task<> callNetworkForAllProduct();

private:
    void redraw();
    CatalogueTable *m_table;
};

/// "Free Product Info": the back end's products with a free offer, loaded once.
class FreeProductInfoScreen : public QWidget
{
    Q_OBJECT
public:
    explicit FreeProductInfoScreen(QWidget *parent = nullptr);
    CatalogueTable *table() const { return m_table; }
    QCoro::Task<> callNetworkForFreeProduct();

private:
    void redraw();
    CatalogueTable *m_table;
};
