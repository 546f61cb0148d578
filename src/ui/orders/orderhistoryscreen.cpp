/*
 * Shows past bills page by page in a list that grows as the user scrolls. OrderListView::make()
 * builds the widgets and ties the scroll bar and the Retry button to the loader; sync() then
 * brings them in line with the loader's rows and state. The screen owns the loader and calls
 * sync() through rebuild() whenever the loader or the provider reports a change, with m_shown
 * carrying the number of rows already drawn from one call to the next.
 */
#include "orderhistoryscreen.h"

#include "orderhistoryprovider.h"
#include "orderlistloader.h"
#include "orderrowcard.h"

#include "orders/orderhistoryservice.h"
#include "shell/appbar.h"
#include "shell/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

OrderListView::Parts OrderListView::make(QWidget *owner, OrderListLoader &loader)
{
    Parts parts;
    parts.scroll = new QScrollArea(owner);
    parts.scroll->setWidgetResizable(true);
    parts.scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    parts.rows = new QVBoxLayout;
    parts.rows->setSpacing(6);
    column->addLayout(parts.rows);
    parts.status = new QLabel(content);
    parts.status->setWordWrap(true);
    parts.status->setAlignment(Qt::AlignCenter);
    column->addWidget(parts.status);
    parts.retry = new QPushButton(QStringLiteral("Retry"), content);
    parts.retry->hide();
    column->addWidget(parts.retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    parts.scroll->setWidget(content);

    // The handlers are tied to the owner, not the loader, so they check that the loader still
    // exists.
    QPointer<OrderListLoader> target(&loader);
    QObject::connect(parts.retry, &QPushButton::clicked, owner, [target] {
        if (target)
            target->loadMore();
    });
    QScrollBar *bar = parts.scroll->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::valueChanged, owner, [bar, target](int value) {
        // Asks for more only at the very bottom: with a maximum of 1200, value 1200 loads and 1199
        // does not. A maximum of 0 means there is nothing to scroll, and value 0 must not count as
        // the bottom.
        if (target && bar->maximum() > 0 && value == bar->maximum())
            target->loadMore();
    });
    return parts;
}

// Adds only what is missing: with `shown` at 20 and 40 rows loaded, it makes cards for indexes 20
// to 39. A remake, or fewer rows than are shown, clears the list and starts from 0.
void OrderListView::sync(const Parts &parts, OrderListLoader &loader, int &shown, QWidget *context,
                         bool remake)
{
    const auto &rows = loader.rows();
    if (remake || int(rows.size()) < shown) {
        while (QLayoutItem *item = parts.rows->takeAt(0)) {
            // takeAt() only detaches the layout item, so the card and the item are each deleted
            // here.
            delete item->widget();
            delete item;
        }
        shown = 0;
    }
    for (; shown < int(rows.size()); ++shown) {
        // Copied because the callback keeps the bill long after this call, while the loader's rows
        // may change.
        const OrderHistoryModel::History bill = rows[size_t(shown)];
        QPointer<QWidget> where(context);
        parts.rows->addWidget(OrderRowCard::make(OrderRowCard::of(bill), [where, bill] {
            if (where)
                OrderRowCard::openDetail(where, bill);
        }));
    }
    // Loading comes first, so a retry hides the earlier error. A finished load without an error
    // clears the label, even when there are no rows.
    if (loader.isLoading())
        parts.status->setText(QStringLiteral("Loading\u2026"));
    else if (!loader.error().isEmpty())
        parts.status->setText(QStringLiteral("The bills could not be loaded: ") + loader.error());
    else
        parts.status->clear();
    parts.status->setVisible(!parts.status->text().isEmpty());
    parts.retry->setVisible(!loader.isLoading() && !loader.error().isEmpty());
}

OrderHistoryScreen::OrderHistoryScreen(OrderHistoryProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    QPointer<QWidget> self(this);
    m_loader = new OrderListLoader(
        OrderListLoader::Mode::append,
        [self](int page) -> QCoro::Task<OrderListLoader::Page> {
            // After the wait only `page` and `answer` are used. They live in the coroutine's own
            // frame, while the capture belongs to the lambda object.
            auto task = OrderHistoryService::historyPage(self, page);
            OrderListLoader::Page answer;
            answer.rows = co_await std::move(task);
            // An empty page is asked again rather than skipped past.
            answer.nextPage = answer.rows.empty() ? page : page + 1;
            co_return answer;
        },
        this);

    auto *bar = new AppBar(QStringLiteral("Order History"), [this] { Navigator::of(this).pop(); }, this);
    bar->addAction(QStringLiteral("\u2315 Search"), [this] {
        Navigator::of(this).pushNamed(QStringLiteral("/particular_history_screen"));
    });
    const OrderListView::Parts parts = OrderListView::make(this, *m_loader);
    m_scroll = parts.scroll;
    m_rows = parts.rows;
    m_status = parts.status;
    m_retry = parts.retry;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);

    // The provider is told only when a load has ended, but the rows and status are redrawn on each
    // change, so "Loading…" appears too. Repeated rebuilds are harmless because sync() skips rows
    // already drawn.
    connect(m_loader, &OrderListLoader::changed, this, [this] {
        if (!m_loader->isLoading())
            m_provider.notifyListeners();
        rebuild();
    });
    connect(&m_provider, &StateHolder::changed, this, [this] { rebuild(); });
    // Comes last, so the widgets and connections are ready for the first page's changes.
    m_loader->loadMore();
}

int OrderHistoryScreen::rowCount() const { return m_shown; }

void OrderHistoryScreen::rebuild()
{
    OrderListView::sync({m_scroll, m_rows, m_status, m_retry}, *m_loader, m_shown, this);
}
