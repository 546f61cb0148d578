/*
 * Loads a list page by page and keeps the rows, the next page and the last error for listeners of
 * changed(). Each request carries the generation it started in, and a restart raises that number,
 * so an older answer is dropped on arrival. A failure leaves the page number alone, so the next
 * request asks the same page again.
 */
#include "orderlistloader.h"

#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"

#include <QPointer>

OrderListLoader::OrderListLoader(Mode mode, Loader loader, QObject *parent)
    : QObject(parent), m_mode(mode), m_loader(std::move(loader))
{
}

void OrderListLoader::loadMore()
{
    if (m_loading || m_atEnd)
        return;
    // Set before the signal: a slot that calls loadMore() again returns at the check above.
    m_loading = true;
    Q_EMIT changed();
    Async::startGuarded(run(m_generation, m_page));
}

void OrderListLoader::restart()
{
    ++m_generation;
    m_rows.clear();
    m_page = 1;
    // An older request may still be running; with its flag left on, loadMore() below would return
    // at once.
    m_loading = false;
    m_atEnd = false;
    m_error.clear();
    loadMore();
}

QCoro::Task<> OrderListLoader::run(int generation, int page)
{
    QPointer<OrderListLoader> self(this);
    Page answer;
    QString failure;
    try {
        auto task = m_loader(page);
        answer = co_await std::move(task);
    } catch (const std::exception &e) {
        failure = exceptionText(e);
        CrashReport::send(failure + u'\n' + CrashReport::currentStackTrace());
    }
    // The loader may have been deleted during the wait, so self is tested before any member is
    // read.
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    if (!failure.isEmpty()) {
        m_error = failure;
        ErrorLog::logToFile(QStringLiteral("Order list: ") + failure);
    } else {
        m_error.clear();
        // An empty page found nothing more: the bills found before stay shown.
        if (m_mode == Mode::replace && !answer.rows.empty())
            m_rows.clear();
        for (auto &row : answer.rows)
            m_rows.push_back(std::move(row));
        m_page = answer.nextPage;
        m_atEnd = answer.last;
    }
    Q_EMIT changed();
}
