/*
 * Shows the shop's home-delivery orders in one scrolling column, fetched once per screen. The
 * constructor places a status label above an empty row layout and starts load(), which either
 * hides the label and fills the rows or leaves a failure text in the label.
 */
#include "homedelivery.h"

#include "orderrowcard.h"

#include "backend/orderhistorynetwork.h"
#include "common/async.h"
#include "common/errors.h"
#include "shell/appbar.h"
#include "shell/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

HomeDelivery::HomeDelivery(QWidget *parent) : QWidget(parent)
{
    auto *bar = new AppBar(QStringLiteral("Home Delivery"), [this] { Navigator::of(this).pop(); }, this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    m_status = new QLabel(QStringLiteral("Loading\u2026"), content);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    column->addWidget(m_status);
    m_rows = new QVBoxLayout;
    column->addLayout(m_rows);
    column->addStretch(1);
    scroll->setWidget(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);
    // Started last because load() writes to m_status and m_rows, which must exist by then.
    Async::startGuarded(load());
}

QString HomeDelivery::statusText() const
{
    return m_status->isVisible() ? m_status->text() : QString();
}

QCoro::Task<> HomeDelivery::load()
{
    QPointer<HomeDelivery> self(this);
    HomeDeliveryData data;
    QString failure;
    try {
        auto task = HomeDeliveryPageNetwork::getHomeDelivery(this);
        data = co_await std::move(task);
        if (!data.history)
            throw PosError(QStringLiteral("The answer has no \"history\" list."));
    } catch (const std::exception &e) {
        failure = exceptionText(e);
    }
    // The screen may have been closed during the wait, so up to here the result and the failure
    // are kept in locals and no member is touched.
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        m_status->setText(failure);
        co_return;
    }
    m_status->hide();
    for (const auto &order : *data.history) {
        // The empty second argument means no callback, so these rows open nothing.
        m_rows->addWidget(OrderRowCard::make(OrderRowCard::of(order), {}));
        ++m_count;
    }
}
