#pragma once

#include <QWidget>

class BillingPageProvider;
class ElidedLabel;
class QLabel;
class QRadioButton;
class QToolButton;

/// Credit and extras: while something is due or a credit action holds, for a bill with a
/// customer (not skipped) in a shop whose credit model is not "N", the choice "Credit" (the
/// rest stays owing; shown while the due is above 0 or the action is "CR") or "Extras" (the
/// excess is booked; shown while the due is below 0 or the action is "P"), the amount the
/// action took over, and the customer's name and address with an edit button. A choice runs
/// `chooseCreditAction`, which asks for a missing name or address first. A return offers
/// neither: while its refund is not paid out exactly, the view says so instead.
class CreditPendingLayout : public QWidget
{
    Q_OBJECT
public:
    explicit CreditPendingLayout(BillingPageProvider &counter, QWidget *parent = nullptr);
    void redraw();

    QRadioButton *creditChoice() const { return m_credit; }
    QRadioButton *extrasChoice() const { return m_extras; }
    QString amountText() const;
    QString nameText() const;
    QString addressText() const;
    /// What stands in place of the choices on a return; empty otherwise.
    QString refundNoteText() const;

private:
    void choose(const QString &action);
    void showChoice();

    BillingPageProvider &m_counter;
    QRadioButton *m_credit;
    QRadioButton *m_extras;
    QLabel *m_amount;
    ElidedLabel *m_name;
    QLabel *m_address;
    QToolButton *m_edit;
    QWidget *m_choices;
    QWidget *m_card;
    QLabel *m_refundNote;
};
