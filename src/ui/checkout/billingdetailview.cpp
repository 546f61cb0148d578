#include "checkout/billingdetailview.h"

#include "counter/billingpageprovider.h"

#include <QLabel>
#include <QVBoxLayout>

BillingDetailView::BillingDetailView(BillingPageProvider &counter, int cartNo, QWidget *parent)
    : QWidget(parent), m_counter(counter), m_cartNo(cartNo)
{
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Sub Total"), this));
}
