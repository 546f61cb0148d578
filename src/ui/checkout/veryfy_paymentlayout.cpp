#include "checkout/veryfy_paymentlayout.h"

#include "checkout/customercard.h"
#include "checkout/paymentcard.h"
#include "counter/billingposscreen.h"
#include "printing/receiptprinting.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// One of the two cards. Each takes half of the panel whatever its content asks for, so a long
// customer name or summary never widens one card into the other or past the counter.
QFrame *card(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("panelCard"));
    frame->setStyleSheet(QStringLiteral("#panelCard { background: white; border: 1px solid #DDDDDD;"
                                        " border-radius: 4px; }"));
    frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(2, 2, 2, 2);
    return frame;
}

// The customer card scrolls up and down when the customer list and the bill lines are taller
// than the counter; its width is the card's.
QFrame *scrollingCard(QWidget *content, QWidget *parent)
{
    QFrame *frame = card(parent);
    auto *scroll = new QScrollArea(frame);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    frame->layout()->addWidget(scroll);
    return frame;
}

// The payment card scrolls its own split rows and keeps its save buttons in view.
QFrame *fixedCard(QWidget *content, QWidget *parent)
{
    QFrame *frame = card(parent);
    content->setParent(frame);
    frame->layout()->addWidget(content);
    return frame;
}

// The counter the panel is placed on: the route argument lives with the counter screen.
BillingPosScreen *counterScreen(QWidget *panel)
{
    for (QWidget *w = panel->parentWidget(); w; w = w->parentWidget()) {
        if (auto *screen = qobject_cast<BillingPosScreen *>(w))
            return screen;
    }
    return nullptr;
}
}

Veryfy_paymentLayout::Veryfy_paymentLayout(BillingPageProvider &counter, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Veryfy_paymentLayout"));
    setUpFromCounter();
    m_customer = new CustomerCard(counter, BillingPosScreen::cartNo);
    m_payment = new PaymentCard(counter, BillingPosScreen::cartNo);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(scrollingCard(m_customer, this), 1);
    row->addWidget(fixedCard(m_payment, this), 1);
}

void Veryfy_paymentLayout::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setUpFromCounter();
}

void Veryfy_paymentLayout::setUpFromCounter()
{
    BillingPosScreen *screen = counterScreen(this);
    if (!screen)
        return;
    const BillingPosArguments &arguments = screen->arguments();
    BillingPosScreen::categoryList = arguments.categoryList;
    if (arguments.printer)
        ReceiptPrinterSlot::offer(*arguments.printer);
    BillingPosScreen::cartNo = arguments.cartNo;
}
