#pragma once

#include "shell/writeguard.h"

#include <QMetaType>
#include <QWidget>

#include <qcoro/qcorotask.h>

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
/// "SAVE" stores the GRN cart as one note in the data mode. Only a reply with a note
/// number counts as saved: then the cart and the distributor are emptied at once, "Grn Saved"
/// shows the number and closing it opens the cart chooser. Any failure keeps the cart and the
/// distributor and shows "Grn not saved", except a save that got no reply in time: it may
/// have been booked, so the screen says where to look and SAVE stays off until the screen is
/// left (the cart is kept, for a save once the note is found missing).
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

    /// Kept for the run: the payment mode and the invoice date.
    static QString &keptPayment();
    static QString &keptInvoiceDate();

private:
    void refresh();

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
