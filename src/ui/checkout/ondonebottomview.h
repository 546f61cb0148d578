#pragma once

#include "checkout/billsaver.h"
#include "checkout/creditrecheckstep.h"
#include "checkout/paymentmath.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class BillingPageProvider;
class Database;
class QPushButton;
class ReceiptPrinterPort;

/// The foot of the payment card: save and print, and save without printing. While a save runs
/// both buttons are disabled and read "Saving…", so a double press books one bill, and the
/// counter's busy overlay is up, so no line can join the cart between the save and the
/// emptying of the cart that follows it. After a saved bill the cart
/// is empty, the counter reset and `billSaved` emitted (the counter closes on it). A save the back
/// end (or the shop file) refused leaves the bill as the cashier made it, and its reason is told
/// in a dialog that stays, unless the bill's old credit is known to have moved since its Verify:
/// it is then verified anew (Checkout::creditVerifiedAnewAfterRefusal). A failed save, and a
/// receipt that failed after the save, are told in the snack bar. A press on
/// a cart whose earlier save got no reply first looks that bill up (Checkout::settlePendingBill),
/// under the counter's busy overlay, and sends nothing when it was saved: that sale then ends
/// as its own save would have, with the receipt this press asks for.
class OnDoneBottomView : public QWidget
{
    Q_OBJECT
public:
    struct Setup
    {
        BillingPageProvider *counter = nullptr;
        Database *carts = nullptr;
        ReceiptPrinterPort *printer = nullptr;
        int cartNo = 1;
        /// The amount fields the payment panel shows at the moment of the press.
        std::function<std::vector<PaymentMath::PaymentField>()> shownPayments;
        /// Puts amounts back into the panel's fields as they are (PaymentCard::showPayments).
        std::function<void(const std::vector<PaymentMath::PaymentField> &)> showPayments;
        /// The counter's copies of its receipt switches.
        CounterReceiptSwitches receiptSwitches;
        /// Sends the update; the data mode's sender when empty.
        BillSaver::UpdateSender sender;
    };

    explicit OnDoneBottomView(Setup setup, QWidget *parent = nullptr);

    static inline const QString savingText = QStringLiteral("Saving…");

    QPushButton *saveAndPrintButton() const { return m_print; }
    QPushButton *saveButton() const { return m_save; }

    /// One press: 1001 saves and prints, 1002 saves without printing.
    QCoro::Task<BillSaver::Result> hitServerForChaeckoutUpdate(int code);

Q_SIGNALS:
    void billSaved();
    /// The back end could not be reached and the no-connection dialog was closed; the counter
    /// closes on it, the cart keeping its rows.
    void connectionLost();

private:
    /// Both buttons off and reading "Saving…", the counter's overlay up.
    void showBusy(bool busy);
    /// The receipt of a press: printed for 1001 only.
    std::optional<BillSaver::PrintSetup> printSetup(int code) const;
    /// What the cashier set on the payment card: its amounts and credit choice.
    Checkout::CashierPayment paid() const;

    Setup m_setup;
    BillSaver *m_saver;
    QPushButton *m_print;
    QPushButton *m_save;
    /// A bill of an earlier save without a reply is being looked up.
    bool m_lookingUp = false;
};
