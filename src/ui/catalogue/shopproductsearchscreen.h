#pragma once

#include "catalogue/shopproductinfoscreen.h"
#include "records/counter.h"
#include "scanning/scankeybuffer.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class CatalogueTable;
class PacedSearch;
class TextController;
class EditTextWithValue;

/// Finds catalogue products by name (3 characters or more), by the last 5 digits of their
/// barcode, or by a scanned code; each row offers deactivation, the edit screen and the
/// barcode labels. A search answer that arrives after a newer search is dropped. Keys typed
/// into the search field at a scanner's pace start no search: they are a scan.
class ShopProductSearchScreen : public QWidget
{
    Q_OBJECT
public:
    /// `scanClock` times the wedge's keys that carry no timestamp and the search field's quiet
    /// time (the steady clock when empty).
    explicit ShopProductSearchScreen(std::optional<ProductSearchPageArgument> argument, QWidget *parent = nullptr,
                                     ScanKeyBuffer::Clock scanClock = {});

    /// What a scan of a code the catalogue does not hold says (%1: the code).
    static const QString notInCatalogueText;
    /// A scanned code that an inactive product holds: its name and code.
    static const QString inactiveText;

    TextController &searchController() const { return *m_search; }
    CatalogueTable *table() const { return m_table; }
    ScanKeyBuffer *scanBuffer() const { return m_buffer; }

    /// The typed search of a settled text of the search field.
    void textChangeProductSearchListener(const QString &text);
    QCoro::Task<> searchProductAtBilling(QString barcodeTail, QString name);
    /// The scanner lookup: the shop file in the local mode, else the back end.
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
    PacedSearch *m_pace;
    quint64 m_generation = 0;
};
