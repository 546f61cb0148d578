#pragma once

#include <QWidget>

class BillingPageProvider;
class CreditNotesView;
class GrandTotalView;
class QLabel;
class SubTotalView;
class TappableFrame;

/// The bill summary lines of the customer card, top to bottom: "Sub Total" (the live total of
/// the cart, kept as the counter's subtotal), "Tax (Exe)" and "Kivora" (shown only for a
/// verified reply carrying them), "Instant Discount" (a tap opens the discount dialog), the old
/// credit and "Grand Total:". Redrawn on every change of the counter state.
class BillingDetailView : public QWidget
{
    Q_OBJECT
public:
    BillingDetailView(BillingPageProvider &counter, int cartNo, QWidget *parent = nullptr);

    QString subTotalText() const;
    /// The value text of a line, empty while the line is hidden: "Tax (Exe)", "Kivora" or
    /// "Instant Discount".
    QString lineText(const QString &label) const;
    TappableFrame *instantDiscountLine() const { return m_discountLine; }
    CreditNotesView *creditNotesView() const { return m_creditNotes; }
    GrandTotalView *grandTotalView() const { return m_grandTotal; }

private:
    void redraw();

    BillingPageProvider &m_counter;
    int m_cartNo;
    SubTotalView *m_subTotal;
    QWidget *m_taxLine;
    QLabel *m_tax;
    QWidget *m_walletLine;
    QLabel *m_wallet;
    TappableFrame *m_discountLine;
    QLabel *m_discount;
    CreditNotesView *m_creditNotes;
    GrandTotalView *m_grandTotal;
};

/// The old-credit line of a verified bill whose reply carries a credit note: "Credit" for the
/// flag "CR", "Extra Paid" for "P", "Credit/Extra Paid" otherwise, with the first entry's
/// amount, and a dashed line under it. Hidden otherwise.
class CreditNotesView : public QWidget
{
    Q_OBJECT
public:
    explicit CreditNotesView(QWidget *parent = nullptr);
    void redraw(const BillingPageProvider &counter);

    QString labelText() const;
    QString amountText() const;

private:
    QLabel *m_label;
    QLabel *m_amount;
};

/// "Grand Total:" with the counter's grand total.
class GrandTotalView : public QWidget
{
    Q_OBJECT
public:
    explicit GrandTotalView(QWidget *parent = nullptr);
    void redraw(const BillingPageProvider &counter);

    QString amountText() const;

private:
    QLabel *m_amount;
};
