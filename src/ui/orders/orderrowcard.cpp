/*
 * Turns a past bill or a home-delivery order into display strings and builds the card that shows
 * them. Both kinds of record are reduced to the same Texts first, so make() depends on neither.
 * What the button does comes in as a callback, and openDetail() serves a past bill by handing the
 * whole record to the detail route.
 */
#include "orderrowcard.h"

#include "common/moneyformat.h"
#include "shell/controls.h"
#include "shell/navigator.h"
#include "shell/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

OrderRowCard::Texts OrderRowCard::of(const OrderHistoryModel::History &bill)
{
    Texts t;
    if (bill.order) {
        t.time = bill.order->time.toText();
        t.invoice = bill.order->invoice.toText();
        // A bill's total to the paisa: 33.30 × 3 is stored as 99.89999999999999.
        t.price = MoneyFormat::amountText(bill.order->price.toText());
    }
    // A name that is the literal text "null" counts as absent, so the card shows an empty line for
    // it.
    if (bill.user && bill.user->name && *bill.user->name != u"null")
        t.name = *bill.user->name;
    return t;
}

OrderRowCard::Texts OrderRowCard::of(const HomdeDeliveryModel::History &order)
{
    Texts t;
    // A missing time or invoice shows as the word "null", while a missing name below stays empty.
    t.time = order.order.time.value_or(QStringLiteral("null"));
    t.invoice = order.order.invoice.value_or(QStringLiteral("null"));
    t.price = MoneyFormat::amountText(order.order.price);
    t.name = order.user_info.name.value_or(QString());
    return t;
}

QWidget *OrderRowCard::make(const Texts &texts, std::function<void()> knowMore, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("orderRow"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(8, 8, 8, 8);
    auto *date = new QLabel(QStringLiteral("Order Date: ") + texts.time, card);
    date->setStyleSheet(Theme::normalTextStyle.withWeight(700).styleSheet());
    column->addWidget(date);

    auto *box = new QFrame(card);
    box->setObjectName(QStringLiteral("orderBox"));
    // The #orderBox selector keeps the border off the labels inside: a QLabel is a QFrame, and a
    // bare border rule would reach them too.
    box->setStyleSheet(QStringLiteral("#orderBox { border: 1px solid #9E9E9E; border-radius: 3px; }"));
    auto *row = new QHBoxLayout(box);
    auto *person = new QLabel(QStringLiteral("\u263A"), box);
    person->setStyleSheet(QStringLiteral("font-size: 32px;"));
    row->addWidget(person, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    const QStringList texts4{texts.name, QStringLiteral("Invoice No: ") + texts.invoice,
                             QStringLiteral("Actual Price: ") + Theme::INR_SYM + QStringLiteral(" ") + texts.price};
    for (const QString &text : texts4) {
        auto *label = new QLabel(text, box);
        label->setStyleSheet(Theme::normalTextStyle.styleSheet());
        lines->addWidget(label);
    }
    lines->addWidget(new OrderTypeTagView(QStringLiteral("POS"), box), 0, Qt::AlignLeft);
    row->addLayout(lines, 1);
    column->addWidget(box);

    auto *button = new QPushButton(QStringLiteral("Known more"), card);
    // The callback lives in this connection and goes with it; an empty one makes the click do
    // nothing.
    QObject::connect(button, &QPushButton::clicked, card, [knowMore = std::move(knowMore)] {
        if (knowMore)
            knowMore();
    });
    column->addWidget(button, 0, Qt::AlignLeft);
    return card;
}

void OrderRowCard::openDetail(QWidget *context, const OrderHistoryModel::History &bill)
{
    // The QVariant holds its own copy of the bill, so the detail screen does not depend on the
    // list's rows, which a restart clears.
    Navigator::of(context).pushNamed(QStringLiteral("/order_history_detail_screen"),
                                     QVariant::fromValue(bill));
}
