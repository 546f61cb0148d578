/*
 * Shows the due amount as a row with a fixed caption on the left and a red figure on the right.
 * The view keeps no link to the counter, so the figure is empty until the first redraw and changes
 * only when redraw is called again.
 */
#include "checkout/dueamountview.h"

#include "common/comman.h"
#include "counter/billingpageprovider.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>

DueAmountView::DueAmountView(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    auto *label = new QLabel(QStringLiteral("Due Amount:"), this);
    label->setFont(Theme::boldTextStyle.font());
    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("dueFigure"));
    const Theme::TextStyle red = Theme::boldTextStyle.withColor(Qt::red);
    m_amount->setFont(red.font());
    m_amount->setStyleSheet(red.styleSheet());
    row->addWidget(label);
    // The stretch takes up the spare width, which keeps the figure at the right edge.
    row->addStretch();
    row->addWidget(m_amount);
}

void DueAmountView::redraw(const BillingPageProvider &counter)
{
    m_amount->setText(Theme::INR_SYM + QStringLiteral("  ") + Comman::numberText(counter.dueAmount()));
}

QString DueAmountView::amountText() const
{
    return m_amount->text();
}
