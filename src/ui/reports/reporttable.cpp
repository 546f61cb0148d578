#include "reports/reporttable.h"

#include "shell/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>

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
    for (int c = 0; c < headers.size(); ++c)
        horizontalHeader()->setSectionResizeMode(
            c, m_figures.contains(c) ? QHeaderView::ResizeToContents : QHeaderView::Stretch);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) { Q_EMIT rowActivated(row); });
}

void ReportTable::setRows(const QList<QStringList> &rows)
{
    setRowCount(0);
    setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QColor fill = r % 2 == 0 ? Theme::ZEBRALIGHT : Theme::ZEBRADARK;
        for (int c = 0; c < columnCount(); ++c) {
            auto *item = new QTableWidgetItem(c < rows[r].size() ? rows[r][c] : QString());
            item->setBackground(fill);
            item->setToolTip(item->text());
            if (m_figures.contains(c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    }
}

QString ReportTable::textAt(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

QWidget *zebraLine(const QString &label, const QString &value, int position, QWidget *parent)
{
    auto *line = new QFrame(parent);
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
