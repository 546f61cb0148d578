#pragma once

#include "grn/purchaselinedialog.h"
#include "records/prn.h"

#include <qcoro/qcorotask.h>

#include <optional>

class Database;
class PrnPageProvider;

/// "Add Product" of the purchase-return counter: the shared line dialog without unit, where a
/// typed discount percent writes the selling price. An edited line brings its own discount and
/// alert quantity, a new one starts without. "Save  " runs the goods-received checks in order (a
/// negative discount is refused too), names a line without barcode by its name and prices, and
/// writes the line; the dialog closes only once the line is written.
class PrnLineDialog : public PurchaseLineDialog
{
    Q_OBJECT
public:
    /// Opens over the context's window; `localId` -1 adds a line, else edits that line.
    /// Completes with 2 after a save, 0 after the cancel icon.
    static QCoro::Task<int> open(QWidget *context, PrnPageProvider &provider, Database &carts,
                                 std::optional<PrnProduct::Records> record, qint64 localId = -1);

    PrnLineDialog(PrnPageProvider &provider, Database &carts, const std::optional<PrnProduct::Records> &record,
                  qint64 localId, QWidget *parent = nullptr);

    /// Checks and writes; true when the line was written.
    bool save();

    /// The expiry date carried from one dialog to the next in the run ("yyyy-MM-dd").
    static QString &keptExpiryDate();

protected:
    void saveClicked() override { save(); }
};
