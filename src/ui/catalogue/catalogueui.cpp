/*
 * Gives the catalogue's screens their shared parts: access to the feature registry, queued snack
 * bars, a failure path and a table. Messages pass from PlainSnackBars::show to a queue object
 * owned by the window, whose single-shot timer brings up the next one. The registry is a file-wide
 * pointer that has to be set before a screen asks for it. The table computes its column widths
 * again when rows are set and when it is resized.
 */
#include "catalogueui.h"

#include "common/errorlog.h"
#include "common/errors.h"
#include "shell/featureregistry.h"
#include "shell/snackbar.h"

#include <QHeaderView>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace {
// One queue per window: a child object of the window, found by its name.
class SnackQueue : public QObject
{
public:
    explicit SnackQueue(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("catalogueSnackQueue"));
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { next(); });
    }
    static SnackQueue *of(QWidget *context, bool create)
    {
        QWidget *window = context ? context->window() : nullptr;
        if (!window)
            return nullptr;
        // Direct children only, so that the queue of another window nested under this one is not
        // taken for its own.
        auto *queue = window->findChild<SnackQueue *>(QStringLiteral("catalogueSnackQueue"),
                                                      Qt::FindDirectChildrenOnly);
        if (!queue && create)
            queue = new SnackQueue(window);
        return queue;
    }
    void add(const QStringList &messages)
    {
        // A running timer means a message is still having its turn, so the new ones just wait.
        // Three messages added while idle appear at about 0, 4000 and 8000 ms.
        m_pending += messages;
        if (!m_timer.isActive())
            next();
    }
    QStringList pending() const { return m_pending; }

private:
    // With nothing pending the timer is not started again; that idle timer is what lets the next
    // add show its first message at once.
    void next()
    {
        if (m_pending.isEmpty() || !m_window)
            return;
        SnackBar::show(m_window, m_pending.takeFirst());
        m_timer.start(PlainSnackBars::durationMs);
    }
    QPointer<QWidget> m_window;
    QStringList m_pending;
    QTimer m_timer;
};
}

namespace {
QPointer<FeatureRegistry> currentRegistry;
}

FeatureRegistry &catalogueRegistry()
{
    // The QPointer turns null when the registry is destroyed, so a late caller gets the exception
    // and not a dangling reference.
    if (!currentRegistry)
        throw std::logic_error("the catalogue's screens run under the root view");
    return *currentRegistry;
}

void setCatalogueRegistry(FeatureRegistry *registry)
{
    currentRegistry = registry;
}

void PlainSnackBars::show(QWidget *context, const QStringList &messages)
{
    if (messages.isEmpty())
        return;
    if (SnackQueue *queue = SnackQueue::of(context, true))
        queue->add(messages);
}

QStringList PlainSnackBars::pending(QWidget *context)
{
    // Looks without creating, so that asking leaves no queue behind in a window that has shown no
    // message.
    const SnackQueue *queue = SnackQueue::of(context, false);
    return queue ? queue->pending() : QStringList();
}

void reportAndFailCatalogue()
{
    // The original error goes into the report, and callers up the stack see the PosError instead,
    // so cleanup has to come before this call.
    const QString trace = exceptionText(std::current_exception()) + u'\n' + CrashReport::currentStackTrace();
    CrashReport::send(trace);
    throw PosError(QString::fromUtf16(ErrorText::exception));
}

CatalogueTable::CatalogueTable(std::vector<Column> columns, QWidget *parent)
    : QTableWidget(0, int(columns.size()), parent), m_columns(std::move(columns))
{
    QStringList titles;
    for (const Column &c : m_columns)
        titles.append(c.title);
    setHorizontalHeaderLabels(titles);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setTextElideMode(Qt::ElideRight);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void CatalogueTable::setRows(const std::vector<QStringList> &rows)
{
    setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            // A row with fewer texts than columns is filled up with empty ones; texts beyond the
            // last column are ignored.
            const QString text = c < rows[std::size_t(r)].size() ? rows[std::size_t(r)].at(c) : QString();
            auto *item = new QTableWidgetItem(text);
            item->setToolTip(text);
            if (m_columns[std::size_t(c)].money)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    }
    layoutColumns();
}

// The table takes ownership of the widget. The row must exist already, so setRows comes first.
void CatalogueTable::setCell(int row, int column, QWidget *widget)
{
    setCellWidget(row, column, widget);
}

QString CatalogueTable::textAt(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void CatalogueTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    layoutColumns();
}

void CatalogueTable::layoutColumns()
{
    // Without any width there is nothing to share out; resizeEvent comes back here once there is
    // some.
    const int total = viewport()->width();
    if (total <= 0)
        return;
    int weights = 0;
    for (const Column &c : m_columns)
        weights += c.weight;
    const QFontMetrics metrics(font());
    const QFontMetrics headerMetrics(horizontalHeader()->font());
    std::vector<int> widths(m_columns.size());
    int fixed = 0;
    int textWeights = 0;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        // With 600 pixels and weights 3, 1 and 1, the share of a money column of weight 1 is 120.
        // If one needs 90 and the other 150, they get 120 and 150, and the text column takes the
        // remaining 330.
        const int share = total * m_columns[c].weight / std::max(weights, 1);
        if (!m_columns[c].money) {
            textWeights += m_columns[c].weight;
            continue;
        }
        // The title is measured in the header's font and the cells in the table's, as the two can
        // differ.
        int needed = headerMetrics.horizontalAdvance(m_columns[c].title) + 12;
        for (int r = 0; r < rowCount(); ++r)
            needed = std::max(needed, metrics.horizontalAdvance(textAt(r, int(c))) + 12);
        widths[c] = std::max(share, needed);
        fixed += widths[c];
    }
    // Held at zero when the money columns alone fill the table; the text columns then get no
    // width.
    const int rest = std::max(total - fixed, 0);
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (!m_columns[c].money)
            widths[c] = rest * m_columns[c].weight / std::max(textWeights, 1);
        setColumnWidth(int(c), widths[c]);
    }
}
