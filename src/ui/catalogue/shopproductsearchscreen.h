#pragma once

#include "catalogue/shopproductinfoscreen.h"
#include "records/counter.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class CatalogueTable;
class ScanKeyBuffer;
class TextController;
class EditTextWithValue;

/// Finds catalogue products by name (3 characters or more), by the last 5 digits of their
/// barcode, or by a scanned code; each row offers deactivation, the edit screen and the
/// barcode labels. A search answer that arrives after a newer search is dropped.
class ShopProductSearchScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ShopProductSearchScreen(std::optional<ProductSearchPageArgument> argument, QWidget *parent = nullptr);

    TextController &searchController() const { return *m_search; }
    CatalogueTable *table() const { return m_table; }
    ScanKeyBuffer *scanBuffer() const { return m_buffer; }

    void textChangeProductSearchListener();
    QCoro::Task<> searchProductAtBilling(QString barcodeTail, QString name);
    /// The scanner lookup, always on the back end.
    QCoro::Task<> scanProduct(QString code);
    /// Deactivates the product; a failure keeps the screen and says so.
    QCoro::Task<> deleteProduct(QString productCatelogId);
    QCoro::Task<> editRow(int row);
    QCoro::Task<> labelsOfRow(int row);

private:
    void redraw();
    void leave();
    /// Empties the list and closes this screen once `screen`, pushed over it, has closed.
    void leaveWhenClosed(QWidget *screen);

    TextController *m_search;
    EditTextWithValue *m_field = nullptr;
    CatalogueTable *m_table;
    ScanKeyBuffer *m_buffer;
    quint64 m_generation = 0;
};
