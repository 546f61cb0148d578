#pragma once

#include "cartstore/grnproducttable.h"
#include "grn/addsupplierdialog.h"
#include "grn/grnrules.h"
#include "records/grn.h"
#include "records/session.h"
#include "shell/writeguard.h"

#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class EditTextWithValue;
class GrnPageProvider;
class DatePicker;
class QCheckBox;
class QFormLayout;
class QVBoxLayout;
class QComboBox;
class QFrame;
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
    /// Busy indicators shown in place of the lists while their search runs.
    QWidget *supplierBusy = nullptr;
    QWidget *productBusy = nullptr;
    /// Shown in place of the lists when a search found nothing.
    QLabel *supplierNone = nullptr;
    QLabel *productNone = nullptr;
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

/// What a results area shows: nothing, a busy indicator while its search runs, the answer's
/// list, or the note that the search found nothing.
enum class Results { hidden, searching, list, nothingFound };

/// Shows the chosen distributor on the card and which fields and results are visible.
void showState(const Counter &counter, const GrnPageProvider &provider, Results suppliers, Results products);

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

/// The text of a product in the results list, with its three prices: two batches of a code may
/// differ in any of them.
template<typename Record> QString productRow(const Record &p)
{
    return p.productName.value_or(QString()) + QStringLiteral("   MRP ") + p.mrp.value_or(QString())
           + QStringLiteral("   SP ") + p.sellingPrice.value_or(QString()) + QStringLiteral("   PP ")
           + p.purchasePrice.value_or(QString());
}

/// Asks "Reset Data" and runs `reset` on OK.
void confirmResetSupplier(QWidget *screen, std::function<void()> reset);

/// Asks whether to edit the cart line that already holds a scanned barcode; true on "Edit".
QCoro::Task<bool> askEditScannedDuplicate(QWidget *screen);

/// The labels of the line dialogs' fields; a field is looked up by its label.
namespace LineLabel {
inline const QString name = QStringLiteral("Product Name");
inline const QString barcode = QStringLiteral("Barcode");
inline const QString quantity = QStringLiteral("Quantity");
inline const QString discount = QStringLiteral("Discount");
inline const QString pp = QStringLiteral("Purchase Price");
inline const QString mrp = QStringLiteral("MRP");
inline const QString sp = QStringLiteral("SP");
inline const QString percent = QStringLiteral("Or Discount(%)");
inline const QString hsn = QStringLiteral("HSN");
inline const QString alert = QStringLiteral("AlertQuantity");
}

using LineFields = QList<QPair<QString, EditTextWithValue *>>;

/// Makes `card` a white rounded card named `objectName` over a column whose first row is a
/// title bar with `title` and a close icon ("cancel") that runs `closed`; returns the column.
QVBoxLayout *cardWithTitle(QFrame *card, const QString &objectName, const QString &title,
                           std::function<void()> closed);

/// A field caption, with a red "*" when `required`.
QLabel *caption(const QString &text, bool required, QWidget *parent);
/// Selects `text` in the box, adding it first when the box lacks it.
void choose(QComboBox *box, const QString &text);
/// The field under `label`; null when there is none.
EditTextWithValue *lineField(const LineFields &fields, const QString &label);
/// What the fields and the choices of a line dialog hold (all but the unit).
GrnRules::LineForm lineForm(const LineFields &fields, const QComboBox *category, const QComboBox *gst,
                            const QComboBox *cess, const QCheckBox *rouge, const QString &expiryDate);
/// The margin on the MRP, to the paisa, into the provider.
void updateMargin(GrnPageProvider &provider, const GrnRules::LineForm &f);
/// The profit on the selling price into the provider.
void updateProfit(GrnPageProvider &provider, const GrnRules::LineForm &f);
/// The provider's margin and profit on their labels.
void redrawFigures(const GrnPageProvider &provider, QLabel *margin, QLabel *profit);
/// Closes the overlay that holds `content` with `result`.
void closeOverlay(QObject *content, int result);

/// After a save: the "… Saved" dialog with its number; on OK the screen gives way to the cart.
QCoro::Task<> showSavedThenCart(QWidget *screen, QString title, QString message);

/// The frame of a save screen; the screen adds its own rows to `form`.
struct SaveFrame
{
    QVBoxLayout *column = nullptr;
    QFormLayout *form = nullptr;
    QLabel *total = nullptr;
};
/// An app bar titled `title` over a form whose first row is "Total" with `total` in bold.
SaveFrame buildSaveFrame(QWidget *screen, const QString &title, const QString &total);
/// A form caption, with a red "*" when `required`.
QLabel *formLabel(const QString &text, bool required, QWidget *parent);
/// Ends the frame: the "Date" row (the day picked is kept in `keptDate`, "yyyy-MM-dd"), then
/// "SAVE" on its own row, running `save`; returns the picker and the button.
std::pair<DatePicker *, QPushButton *> finishSaveFrame(QWidget *screen, const SaveFrame &frame, QString &keptDate,
                                                       std::function<void()> save);

/// A note's save as the save screens judge it: saved when the reply gives a number.
struct NoteReply
{
    bool saved = false;
    QString number;
    /// The reply's success and number texts, for the log of a failure.
    QString said;
};

/// The reply of a note call read as a NoteReply; `number` names the reply's number field.
template<class Reply>
QCoro::Task<NoteReply> noteReply(QCoro::Task<Reply> call, std::optional<QString> Reply::*number)
{
    const Reply reply = co_await std::move(call);
    NoteReply read;
    read.saved = reply.saved();
    read.number = (reply.*number).value_or(QString());
    read.said = reply.success.value_or(QStringLiteral("null")) + QStringLiteral(" / ")
                + (reply.*number).value_or(QStringLiteral("null"));
    co_return read;
}

/// What a save screen says: the log line's start, the snack bar of a failure, the saved
/// dialog's title and the text before the number; for a save without a reply in time, what may
/// have happened and where to look.
struct NoteTexts
{
    QString log;
    QString notSaved;
    QString savedTitle;
    QString numberLabel;
    QString unknownWhat;
    QString unknownWhere;
};

/// Before a GRN or a return is sent: the distributor `distributorId` must still be the one the
/// screen shows (`provider`'s), and each GRN line of `lines` opened from a catalogue product
/// must still have that product's code and name (PurchasesAfterReplace::saveRefusal, read in
/// the data mode now; SAVE is off meanwhile). False, with the refusal shown in a dialog that
/// stays until "OK", when they do not: nothing is sent, and a distributor not as shown leaves
/// the counter (its preferences and `provider`), the goods staying.
QCoro::Task<bool> distributorAndGoodsStand(QWidget *screen, WriteGuard &guard, GrnPageProvider &provider,
                                           QString distributorId, std::vector<GrnProductTableData> lines);

/// Runs `send` (it keeps what it sends as a note, then sends it, and may throw) under the
/// loading overlay, with the guard's button off meanwhile (a press while it runs sends
/// nothing). The note stands until the outcome is known, so a kill or a closed window while the
/// save waits leaves it for the next save to check. A known failure runs `failed` (the note
/// ends), is logged, turns the button back on and shows the snack bar; a save without a reply
/// within the write limit may have booked the note, so the note stays, the button stays off for
/// as long as the screen is open and the screen says where to look instead. A save runs `saved`
/// at once (the note ends, and nothing can book it twice, however the dialog is closed), then
/// shows the saved dialog, whose close leads to the cart.
QCoro::Task<> sendNote(QWidget *screen, WriteGuard &guard,
                       std::function<QCoro::Task<NoteReply>(std::function<void()>)> send,
                       std::function<void()> saved, std::function<void()> failed, NoteTexts texts);
}
