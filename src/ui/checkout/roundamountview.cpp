/*
 * Shows the counter's round-off text and lets a button switch the bill between its rounded and
 * unrounded total. A press goes through Checkout::changeBill, which is handed roundOff as the
 * change to make. The state lives in the BillingPageProvider; the label is only brought up to date
 * by redraw.
 */
#include "checkout/roundamountview.h"

#include "checkout/paymentcard.h"
#include "checkout/paymentmath.h"
#include "checkout/pendingbillcheck.h"
#include "common/comman.h"
#include "counter/billingpageprovider.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

RoundAmountView::RoundAmountView(BillingPageProvider &counter, QWidget *parent)
    : QWidget(parent), m_counter(counter), m_button(new QPushButton(QStringLiteral("RoundOff"), this)),
      m_text(new QLabel(this))
{
    m_button->setObjectName(QStringLiteral("roundOff"));
    m_text->setFont(Theme::boldTextStyle.font());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->addWidget(m_button);
    row->addStretch();
    row->addWidget(m_text);
    connect(m_button, &QPushButton::clicked, this, &RoundAmountView::onPressed);
}

void RoundAmountView::redraw()
{
    m_text->setText(m_counter.roundOff());
}

QString RoundAmountView::roundOffText() const
{
    return m_text->text();
}

void RoundAmountView::onPressed()
{
    // A bill whose save got no answer may be booked with the figures it was sent with.
    Checkout::changeBill(this, m_counter, Checkout::BillChange::figures, [this] { roundOff(); });
}

void RoundAmountView::roundOff()
{
    TextController &main = PaymentCard::paymentEditingController();
    // The map is replaced first and the selected mode added after; the other way round the
    // selected amount would be lost.
    m_counter.setPaymentValueMap({{QStringLiteral("Cash"), QStringLiteral("0")}});
    m_counter.addPayValue(m_counter.spinnerPayment(), main.text());
    PaymentCard::clearSharedSplitFields();
    // An unverified bill stops here: the split amounts are already reset, but the total and the
    // rounded state stay as they were.
    if (!m_counter.isVerified())
        return;

    if (!m_counter.roundedOff()) {
        const PaymentMath::RoundOff r = PaymentMath::roundOff(m_counter.grandTotal());
        m_counter.setRound(r.roundOffText);
        m_counter.setGrandTotal(r.roundedTotal);
    } else {
        m_counter.setGarndTotalV2();
        m_counter.setRound(QStringLiteral("0"));
    }
    // Read after the grand total was set above, so the main field and the selected mode's amount
    // both take the new due amount.
    main.setText(Comman::numberText(m_counter.dueAmount()));
    m_counter.addPayValue(m_counter.spinnerPayment(), main.text());
    // Flipped last, because the branch above depends on the old value.
    m_counter.setRoundedOff(!m_counter.roundedOff());
}
