#include "checkout/dropdownbutton.h"

#include "checkout/pendingbillcheck.h"

#include "checkout/paymentcard.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"
#include "shell/textcontroller.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace {
QStringList modeItems()
{
    QStringList items{QStringLiteral("Cash")};
    if (BillingPosScreen::shopInfo) {
        // A shop that lists Cash among its modes gets it once, not a second item of the same mode.
        for (const PaymentMode &mode : BillingPosScreen::shopInfo->paymentMode) {
            if (!items.contains(mode.paymentMode))
                items << mode.paymentMode;
        }
    }
    return items;
}
}

DropDownButton::DropDownButton(BillingPageProvider &counter, QWidget *parent)
    : QWidget(parent), m_counter(counter), m_box(new QComboBox(this))
{
    m_box->setObjectName(QStringLiteral("paymentMode"));
    // A long mode name is cut in the closed box rather than widening the payment card.
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setMinimumContentsLength(6);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_box);
    connect(m_box, &QComboBox::activated, this, [this](int index) { choose(m_box->itemText(index)); });
}

void DropDownButton::redraw()
{
    const QSignalBlocker block(m_box);
    QStringList items = modeItems();
    const QString selected = m_counter.spinnerPayment();
    if (!items.contains(selected))
        items << selected;
    QStringList shown;
    for (int i = 0; i < m_box->count(); ++i)
        shown << m_box->itemText(i);
    if (shown != items) {
        m_box->clear();
        m_box->addItems(items);
    }
    m_box->setCurrentIndex(int(items.indexOf(selected)));
}

void DropDownButton::choose(const QString &mode)
{
    if (Checkout::billIsHeld()) {
        // The box shows the bill's mode until the mode may change.
        redraw();
        Checkout::changeBill(this, m_counter, Checkout::BillChange::figures, [this, mode] {
            choose(mode);
            redraw();
        });
        return;
    }
    m_counter.setspinnerPayment(mode);
    m_counter.setPaymentValueMap({{mode, PaymentCard::paymentEditingController().text()}});
    PaymentCard::clearSharedSplitFields();
}
