#include "checkout/paymentcard.h"

#include "checkout/paymentmath.h"
#include "counter/billingpageprovider.h"

#include <QLabel>
#include <QVBoxLayout>

PaymentCard::PaymentCard(BillingPageProvider &counter, int cartNo, QWidget *parent)
    : QWidget(parent), m_counter(counter), m_cartNo(cartNo)
{
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Payment"), this));
}

InputFilter PaymentCard::amountFormatter(BillingPageProvider &counter)
{
    return [&counter](const QString &oldText, const QString &newText) {
        if (oldText == newText)
            return newText;
        typedInAmount = true;
        counter.clearCreditAction();
        if (const auto due = PaymentMath::dueAfterEdit(counter.dueAmount(), oldText, newText))
            counter.setDueAmount(*due);
        return newText;
    };
}
