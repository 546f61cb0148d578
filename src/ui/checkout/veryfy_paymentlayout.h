#pragma once

#include <QWidget>

class BillingPageProvider;
class CustomerCard;
class PaymentCard;

/// The customer-and-payment panel on the right of the counter: the customer card and the
/// payment card, of equal width side by side. Each time it is placed on a counter it takes
/// the counter's route argument: the categories for the category panel, the cart number, and
/// the printer picked on the cart chooser, which becomes the receipt printer only while none
/// is chosen yet.
class Veryfy_paymentLayout : public QWidget
{
    Q_OBJECT
public:
    explicit Veryfy_paymentLayout(BillingPageProvider &counter, QWidget *parent = nullptr);

    CustomerCard *customerCard() const { return m_customer; }
    PaymentCard *paymentCard() const { return m_payment; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUpFromCounter();

    CustomerCard *m_customer;
    PaymentCard *m_payment;
};
