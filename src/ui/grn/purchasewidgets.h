#pragma once

#include "grn/addsupplierdialog.h"
#include "grn/grnrules.h"
#include "records/grn.h"
#include "records/session.h"

#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class EditTextWithValue;
class GrnPageProvider;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;
class TextController;
struct PurchaseCartLine;

/// What the goods-received and the purchase-return counters share: the screen's frame
/// (distributor card, searches, cart table, total line), the distributor kept in four
/// preferences, and the rows of the cart.
namespace PurchaseWidgets {

/// The controls of a counter screen; the screen adds its own buttons to `footer`.
struct Counter
{
    EditTextWithValue *productField = nullptr;
    EditTextWithValue *supplierField = nullptr;
    QPushButton *addSupplier = nullptr;
    QLabel *name = nullptr;
    QLabel *mobile = nullptr;
    QLabel *gstin = nullptr;
    QListWidget *supplierList = nullptr;
    QListWidget *productList = nullptr;
    QTableWidget *table = nullptr;
    QLabel *total = nullptr;
    QHBoxLayout *footer = nullptr;
};

/// What the controls of a counter run; a click on a result passes its row.
struct CounterActions
{
    std::function<void(const QString &)> searchProduct;
    std::function<void(const QString &)> searchSupplier;
    std::function<void()> addSupplier;
    std::function<void(int)> supplierClicked;
    std::function<void(int)> productClicked;
};

/// Lays out a counter on `screen` under an app bar titled `title`.
Counter buildCounter(QWidget *screen, const QString &title, TextController *productText,
                     TextController *supplierText, CounterActions actions);

/// Shows the chosen distributor on the card and which fields and lists are visible.
void showState(const Counter &counter, const GrnPageProvider &provider, bool supplierListWanted,
               bool productListWanted);

/// Loads the session's categories into `categories` and the distributor kept under `keys`
/// into the provider; without a session nothing is restored.
void restoreDistributor(GrnPageProvider &provider, std::vector<ShopCategory::Records> &categories,
                        const DistributorPrefKeys &keys);

/// Keeps the picked distributor under `keys`.
void rememberDistributor(const SupplierDetail::Records &supplier, const DistributorPrefKeys &keys);

/// Columns 0 to 8 of the cart row `row`; `tips` gives the text cells their text as a tool tip.
void fillCartRow(QTableWidget *table, int row, const PurchaseCartLine &line, bool tips);

/// The text of a distributor in the results list.
QString supplierRow(const SupplierDetail::Records &supplier);

/// The text of a product in the results list.
template<typename Record> QString productRow(const Record &p)
{
    return p.productName.value_or(QString()) + QStringLiteral("   MRP ") + p.mrp.value_or(QString())
           + QStringLiteral("   SP ") + p.sellingPrice.value_or(QString());
}

/// Asks "Reset Data" and runs `reset` on OK.
void confirmResetSupplier(QWidget *screen, std::function<void()> reset);

/// Asks whether to edit the cart line that already holds a scanned barcode; true on "Edit".
QCoro::Task<bool> askEditScannedDuplicate(QWidget *screen);
}
