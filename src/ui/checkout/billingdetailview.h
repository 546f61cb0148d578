#pragma once

#include <QWidget>

class BillingPageProvider;

/// The bill summary lines of the customer card: subtotal, tax, wallet, instant discount, old
/// credit and grand total. Redrawn on every change of the counter state.
class BillingDetailView : public QWidget
{
    Q_OBJECT
public:
    BillingDetailView(BillingPageProvider &counter, int cartNo, QWidget *parent = nullptr);

private:
    BillingPageProvider &m_counter;
    int m_cartNo;
};
