#pragma once

#include "cartstore/grnproducttable.h"
#include "grn/grnplan.h"
#include "grn/grnrules.h"
#include "shell/writeguard.h"

#include <QMetaType>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

class Database;
class DatePicker;
class EditTextWithValue;
class GrnPageProvider;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

/// The argument of "/save_grn_pos_screen": the GRN cart total in whole rupees.
struct SaveGrnArgument
{
    double total = 0;
};
Q_DECLARE_METATYPE(SaveGrnArgument)

/// "/save_grn_pos_screen", "Save Grn": what was paid and how, the invoice number and date;
/// "SAVE" stores the GRN cart as one note in the data mode. What is sent is kept in the
/// preferences before it goes out (also past a kill or a restart) and ends only when its outcome
/// is known. Only a reply with a note number counts as saved: then the cart and the distributor
/// are emptied at once, "Grn Saved" shows the number and closing it opens the cart chooser. Any
/// known failure keeps the cart and the distributor and shows "Grn not saved", except a save
/// that got no reply in time: it may have been booked, so the screen says where to look and SAVE
/// stays off until the screen is left; the cart stays held as it was sent
/// (PurchaseNotes::beforeGrnCartChange). The next SAVE first looks that GRN up in the GRN
/// history of its distributor: found, the save ends as its own would have (cart emptied,
/// "already saved: GRN …"); missing, the cart is sent once; the history unread, the user keeps
/// the note (nothing is sent) or drops it knowingly. A paid amount above the GRN's total is
/// asked about (AboveDue::paidAtSave) before anything is sent, and an invoice number that the
/// distributor already has in GRN History, naming that GRN. The paid amount opens empty.
class SaveGrnPosScreen : public QWidget
{
    Q_OBJECT
public:
    SaveGrnPosScreen(GrnPageProvider &provider, Database &carts, SaveGrnArgument argument,
                     QWidget *parent = nullptr);

    QCoro::Task<> save();

    EditTextWithValue *paidField() const { return m_paid; }
    EditTextWithValue *invoiceField() const { return m_invoice; }
    EditTextWithValue *chequeField() const { return m_cheque; }
    QComboBox *paymentChoice() const { return m_payment; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *totalLabel() const { return m_total; }

    /// What a save keeps under `key` (PendingWrite, the data mode's "grn") before it is sent:
    /// the distributor, the invoice number and date, the total and the cart's goods as they
    /// are sent (PendingGrn::note).
    static void keepNote(const QString &key, const QString &distributorId, const GrnRules::SaveForm &form,
                         double total, const std::vector<GrnProductTableData> &lines);

    /// Kept for the run: the payment mode and the invoice date.
    static QString &keptPayment();
    static QString &keptInvoiceDate();

private:
    /// The plan a SAVE books, and what it was made from.
    struct Planned
    {
        std::vector<GrnProductTableData> cart;
        std::vector<GrnPlan::Stored> stored;
        GrnPlan::Plan plan;
    };
    /// Reads the products of the cart's codes and makes the plan (GrnPlan); where it asks, shows
    /// it until "Book it" or "Back", and reads once more: a list whose products changed meanwhile
    /// is shown anew. None when nothing is to be booked (told).
    QCoro::Task<std::shared_ptr<const Planned>> plan(QString paidText);
    /// The cart's lines and the total shown as the plan books them.
    void takePlan(const Planned &planned);
    void refresh();
    /// Before a save: settles the GRN whose save got no answer, if any. True when the cart may
    /// be sent (nothing pending, the GRN is not in the history, or the user dropped its note).
    QCoro::Task<bool> settlePendingGrn();
    /// Before a save: asks about an invoice the distributor already has in GRN History
    /// (GrnInvoiceCheck); `afterHeldGrn`: this press settled a GRN whose answer was lost first.
    /// True when the GRN may be sent.
    QCoro::Task<bool> invoiceMayBeReceived(QString distributorId, QString invoiceNo, bool afterHeldGrn);

    GrnPageProvider &m_provider;
    Database &m_carts;
    SaveGrnArgument m_argument;
    QLabel *m_total;
    EditTextWithValue *m_paid;
    QComboBox *m_payment;
    QWidget *m_chequeRow;
    EditTextWithValue *m_cheque;
    EditTextWithValue *m_invoice;
    DatePicker *m_date;
    QPushButton *m_save;
    WriteGuard m_guard;
};
