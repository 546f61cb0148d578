#pragma once

#include "records/orders.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

/// The paging of a list of past bills, without widgets: one load at a time, an answer of an
/// earlier search dropped, a failed page asked again at the next request, the failure kept
/// for the screen to show.
class OrderListLoader : public QObject
{
    Q_OBJECT
public:
    /// What one request found and the page the next request asks for.
    struct Page
    {
        std::vector<OrderHistoryModel::History> rows;
        int nextPage = 1;
        /// This page ends the results: nothing is asked after it until the next restart.
        bool last = false;
    };
    using Loader = std::function<QCoro::Task<Page>(int page)>;
    /// `append`: each page goes below the rows shown (the history list); `replace`: each
    /// answer with rows replaces them (the order search), and an empty one leaves them shown.
    enum class Mode { append, replace };

    OrderListLoader(Mode mode, Loader loader, QObject *parent = nullptr);

    const std::vector<OrderHistoryModel::History> &rows() const { return m_rows; }
    /// The page the next request asks for.
    int page() const { return m_page; }
    bool isLoading() const { return m_loading; }
    /// Whether the last answered page ended the results.
    bool atEnd() const { return m_atEnd; }
    /// The reason the last request failed; empty after a good one.
    const QString &error() const { return m_error; }

    /// Asks for the next page unless a request is running or the results have ended.
    void loadMore();
    /// Starts over at page 1 with no rows, dropping the answer of a running request, and asks
    /// for page 1.
    void restart();

Q_SIGNALS:
    /// After each answer, failure and start of a request.
    void changed();

private:
    QCoro::Task<> run(int generation, int page);

    Mode m_mode;
    Loader m_loader;
    std::vector<OrderHistoryModel::History> m_rows;
    int m_page = 1;
    int m_generation = 0;
    bool m_loading = false;
    bool m_atEnd = false;
    QString m_error;
};
