/*
 * Draws the striped table of the report screens and the matching single label-value line. A caller
 * names the figure columns once; setRows then fills the cells and fitTextColumns divides the width
 * that the figures leave among the text columns. The same fitting runs again at each resize of the
 * viewport, since the text columns have no stretch mode of their own.
 */
#include "reports/reporttable.h"

#include "shell/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>

ReportTable::ReportTable(const QStringList &headers, QList<int> figureColumns, QWidget *parent)
    : QTableWidget(0, int(headers.size()), parent), m_figures(std::move(figureColumns))
{
    setHorizontalHeaderLabels(headers);
    verticalHeader()->setVisible(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: #37474F; color: white; font-weight: 600; padding: 6px; "
        "border: none; }"));
    horizontalHeader()->setMinimumSectionSize(40);
    // Text columns are sized here rather than stretched: a stretched column shrinks to the
    // header's minimum when the figures fill the width, and its heading is cut on both sides.
    for (int c = 0; c < headers.size(); ++c)
        horizontalHeader()->setSectionResizeMode(
            c, m_figures.contains(c) ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
    // Clicks still arrive although selection is off; the column is dropped because listeners get
    // only the row.
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) { Q_EMIT rowActivated(row); });
}

void ReportTable::setRows(const QList<QStringList> &rows)
{
    // Going through zero rows deletes the old items, which the table owns, before new ones are
    // made.
    setRowCount(0);
    setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QColor fill = r % 2 == 0 ? Theme::ZEBRALIGHT : Theme::ZEBRADARK;
        for (int c = 0; c < columnCount(); ++c) {
            // A row shorter than the headings is padded with empty cells, and surplus texts are
            // ignored.
            auto *item = new QTableWidgetItem(c < rows[r].size() ? rows[r][c] : QString());
            item->setBackground(fill);
            // An elided text can still be read in full by hovering.
            item->setToolTip(item->text());
            if (m_figures.contains(c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    }
    // Must follow the filling, because the figure columns' widths are measured from their cells.
    fitTextColumns();
}

bool ReportTable::viewportEvent(QEvent *event)
{
    // The viewport already has its new width when this event arrives.
    if (event->type() == QEvent::Resize)
        fitTextColumns();
    return QTableWidget::viewportEvent(event);
}

void ReportTable::fitTextColumns()
{
    QHeaderView *header = horizontalHeader();
    QList<int> text;
    int used = 0;
    for (int c = 0; c < columnCount(); ++c) {
        // A figure column counts with the wider of its heading and its content, in line with
        // ResizeToContents.
        if (m_figures.contains(c))
            used += std::max(header->sectionSizeHint(c), sizeHintForColumn(c));
        else
            text << c;
    }
    if (text.isEmpty())
        return;
    // In a viewport 800 wide with figures taking 220, two text columns get (800 - 220) / 2 = 290
    // each. If the figures need more than the viewport, the share is 0 and the heading's width
    // below takes over, so the table scrolls sideways.
    const int share = std::max(0, viewport()->width() - used) / int(text.size());
    for (const int c : std::as_const(text))
        setColumnWidth(c, std::max(header->sectionSizeHint(c), share));
}

QString ReportTable::textAt(int row, int column) const
{
    // item gives null for a cell outside the table or never filled, and that reads as empty text.
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

QWidget *zebraLine(const QString &label, const QString &value, int position, QWidget *parent)
{
    auto *line = new QFrame(parent);
    // Without this a plain frame would not paint its palette's window colour, and the stripe would
    // not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, position % 2 == 0 ? Theme::ZEBRALIGHT : Theme::ZEBRADARK);
    line->setPalette(palette);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(12, 6, 12, 6);
    auto *name = new QLabel(label, line);
    auto *figure = new QLabel(value, line);
    figure->setObjectName(QStringLiteral("figure"));
    figure->setStyleSheet(QStringLiteral("font-weight: 600;"));
    row->addWidget(name, 1);
    row->addWidget(figure);
    return line;
}
