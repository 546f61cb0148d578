#pragma once

#include "shell/inputfilter.h"

#include <QWidget>

class BillingPageProvider;

/// The payment card of the counter's customer-and-payment panel: due amount, round-off, the
/// payment mode with its amount, the split amounts of the shop's other modes, credit or extras,
/// and the two save buttons. Redrawn on every change of the counter state.
class PaymentCard : public QWidget
{
    Q_OBJECT
public:
    PaymentCard(BillingPageProvider &counter, int cartNo, QWidget *parent = nullptr);

    /// The round-off toggle, one for the run: on while the grand total is the rounded one. A
    /// save, a cancelled bill and a new instant discount switch it off.
    static inline bool roundedOff = false;
    /// Set by the amount formatter on every edit of an amount field and cleared by the card's
    /// next redraw, so that a redraw caused by typing does not refill the amount field.
    static inline bool typedInAmount = false;

    /// The amount formatter of the amount fields (and of the customer mobile field): on every
    /// change of the text it sets `typedInAmount`, gives any credit or extras back to the due
    /// amount, and moves the due amount by the change of the amount (texts "" and "-" count 0;
    /// a text that does not read as a number leaves the due as it was). The text passes as is.
    static InputFilter amountFormatter(BillingPageProvider &counter);

private:
    BillingPageProvider &m_counter;
    int m_cartNo;
};
