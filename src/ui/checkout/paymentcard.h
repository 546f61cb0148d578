#pragma once

#include "checkout/billsaver.h"
#include "checkout/paymentmath.h"
#include "records/session.h"
#include "shell/inputfilter.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class BillingPageProvider;
class CreditPendingLayout;
class DropDownButton;
class DueAmountView;
class EditTextWithValue;
class Navigator;
class OnDoneBottomView;
class QScrollArea;
class ReceiptPrinterPort;
class RestPayModeView;
class RoundAmountView;
class TextController;

/// The payment card of the counter's customer-and-payment panel, top to bottom: "Payment",
/// the due amount, RoundOff, the payment mode with the main amount field, the split amounts
/// of the shop's other modes, credit or extras, and the two save buttons.
///
/// The card is redrawn once after each burst of changes of the counter state (not inside
/// them, so that an edit finishes before the card reacts). A redraw that does not follow
/// typing in an amount field, nor only a wait (the counter's busy flag going on and off while
/// a scan is looked up, say), with no credit action chosen, empties the four shared split fields,
/// fills the main field in two decimals with what the split amounts still shown (those of the
/// fifth and later modes) leave of the grand total, and sets the due amount to 0; the selected
/// mode then takes the main field's text. On a verified bill the due shown is always that of the
/// amounts the card shows, which is what a save checks. A saved bill closes the counter and,
/// with the business-billing box ticked, opens the A4 invoice of the bill in its place. A save that
/// lost the back end closes the counter once the no-connection dialog is closed; the cart
/// keeps its rows.
class PaymentCard : public QWidget
{
    Q_OBJECT
public:
    PaymentCard(BillingPageProvider &counter, int cartNo, QWidget *parent = nullptr);
    ~PaymentCard() override;

    /// Set by the amount formatter on every edit of an amount field and cleared by the card's
    /// next redraw, so that a redraw caused by typing does not refill the amount field.
    static inline bool typedInAmount = false;

    /// Sends the checkout update of a save; the data mode's sender when empty.
    static inline BillSaver::UpdateSender updateSender;
    /// The printer of save and print; the system's printers (through the receipt printer
    /// slot) when null.
    static inline ReceiptPrinterPort *printerPort = nullptr;

    /// The shared amount fields' texts, created on first use and kept for the run: the main
    /// field, and the split fields of the first four payment modes.
    static TextController &paymentEditingController();
    static TextController &otherpaymentEditingController1();
    static TextController &otherpaymentEditingController2();
    static TextController &otherpaymentEditingController3();
    static TextController &otherpaymentEditingController4();
    /// otherpaymentEditingController1 to 4 by number (1 to 4).
    static TextController &otherpaymentEditingController(int number);
    /// The split field's text of a fifth or later payment mode, by mode, created on first use and
    /// kept for the run: a refill of the main field, RoundOff and a change of mode leave it.
    static TextController &laterModeController(const QString &mode);
    /// Empties the four shared split fields.
    static void clearSharedSplitFields();
    /// Empties every amount field of the counter: the main field, the four shared split fields
    /// and those of the fifth and later modes. A sale's end (CounterBill::clearSharedFields).
    static void clearAllPaymentFields();

    /// The amount formatter of the amount fields (and of the customer mobile field): on every
    /// change of the text it sets `typedInAmount`, gives any credit or extras back to the due
    /// amount, and moves the due amount by the change of the amount (texts "" and "-" count 0;
    /// a text that does not read as a number leaves the due as it was). The text passes as is.
    static InputFilter amountFormatter(BillingPageProvider &counter);
    /// The filters of an amount field: at most 12 characters of "[0-9.]", then the formatter.
    /// With a `context`, a key typed while the open cart keeps a bill whose save got no answer is
    /// not taken until that bill may change (Checkout::heldBillFilter, asked over `context`).
    static QList<InputFilter> amountFilters(BillingPageProvider &counter, QWidget *context = nullptr);
    /// An amount field of the card on `controller`, with amountFilters (over `parent`): a payment
    /// is never negative, and a "-" pressed is refused with words that say so. Each amount it
    /// takes is told to BillAmounts as `field`'s, for the bill of `cartNo`, before `onChanged`.
    static EditTextWithValue *newAmountField(BillingPageProvider &counter, TextController &controller,
                                             const QString &field, int cartNo,
                                             std::function<void(const QString &)> onChanged, QWidget *parent);

    /// The seller list of the session record stored under "shop_info"; empty when it holds
    /// none or does not read.
    static std::vector<BusinessBillingSellerDetails> getseller();
    /// After a saved bill, the counter closed: with Business Billing ticked (now, or at the
    /// bill's own save when `askedAtSave`), unticks it and opens the A4 invoice of the bill's
    /// priced `lines` in place of the screen on top of `nav`, or over it when `overTop` (the
    /// counter stays open for the goods left in its cart).
    static void openBusinessInvoice(Navigator *nav, const std::vector<Product> &lines, bool askedAtSave = false,
                                    bool overTop = false);

    /// The amount fields shown now, the main field first: what a save books.
    std::vector<PaymentMath::PaymentField> shownPayments() const;
    /// Shows a bill's amounts as its card showed them (shownPayments of that time), once the
    /// counter holds that bill verified, with its payment mode, credit and amounts: each field
    /// takes its mode's text, and the card refills none of them while the counter still holds
    /// that bill (its order, grand total and mode) and the cashier has typed no amount.
    void showPayments(const std::vector<PaymentMath::PaymentField> &payments);

    DueAmountView *dueAmountView() const { return m_due; }
    RoundAmountView *roundAmountView() const { return m_round; }
    DropDownButton *dropDownButton() const { return m_mode; }
    EditTextWithValue *amountField() const { return m_amount; }
    RestPayModeView *restPayModeView() const { return m_rest; }
    CreditPendingLayout *creditPendingLayout() const { return m_credit; }
    OnDoneBottomView *onDoneBottomView() const { return m_bottom; }
    /// The scrolling part between the amount field and the save buttons.
    QScrollArea *splitRows() const { return m_splits; }

private:
    void scheduleRedraw();
    /// The counter still holds the bill whose amounts showPayments put back.
    bool holdsPutBackBill() const;
    void redraw();
    void afterSave();
    /// Closes the counter screen that shows the card; answers the navigator, if any.
    Navigator *closeCounter();

    BillingPageProvider &m_counter;
    int m_cartNo;
    std::unique_ptr<ReceiptPrinterPort> m_systemPrinter;
    DueAmountView *m_due;
    RoundAmountView *m_round;
    DropDownButton *m_mode;
    EditTextWithValue *m_amount;
    RestPayModeView *m_rest;
    CreditPendingLayout *m_credit;
    OnDoneBottomView *m_bottom;
    QScrollArea *m_splits;
    /// What showPayments put back, and the bill it belongs to.
    struct PutBack
    {
        QString orderId;
        double grandTotal = 0;
        QString mode;
    };
    std::optional<PutBack> m_putBack;
    bool m_amountPlaced = false;
    bool m_redrawPending = false;
    /// The counter state changed since the last redraw, beyond a wait (its busy flag).
    bool m_changed = true;
};
