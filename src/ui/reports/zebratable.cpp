/*
 * Draws report rows as a plain, read-only striped grid and builds the separate header row that
 * stands above it. Both divide their width equally, the table by stretched sections and the header
 * by equal stretch factors, so titles stand over their columns when there are as many titles as
 * columns.
 */
#include "reports/zebratable.h"

#include "shell/theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>

ZebraTable::ZebraTable(int columns, QWidget *parent) : QTableWidget(0, columns, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(30);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setTextElideMode(Qt::ElideRight);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ZebraTable::setRows(const QList<QStringList> &rows)
{
    clearContents();
    // Rows must exist before setItem can fill them, so the count is set ahead of the loop.
    setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QColor background = r % 2 == 0 ? Theme::ZEBRALIGHT : Theme::ZEBRADARK;
        for (int c = 0; c < columnCount(); ++c) {
            // The column count decides: with 3 columns, a row of 2 texts gets an empty third cell
            // and a row of 5 shows its first 3.
            auto *item = new QTableWidgetItem(c < rows.at(r).size() ? rows.at(r).at(c) : QString());
            item->setBackground(background);
            item->setTextAlignment(Qt::AlignCenter);
            item->setToolTip(item->text());
            setItem(r, c, item);
        }
    }
}

QStringList ZebraTable::rowTexts(int row) const
{
    QStringList texts;
    for (int c = 0; c < columnCount(); ++c)
        texts.append(item(row, c) ? item(row, c)->text() : QString());
    return texts;
}

QColor ZebraTable::rowColor(int row) const
{
    // A row outside the table, or an empty table, gives an invalid QColor.
    return item(row, 0) ? item(row, 0)->background().color() : QColor();
}

QWidget *reportHeaderRow(const QStringList &titles, QWidget *parent)
{
    auto *row = new QFrame(parent);
    row->setObjectName(QStringLiteral("reportHeader"));
    row->setStyleSheet(QStringLiteral("#reportHeader { background: #37474F; }"
                                      "#reportHeader QLabel { color: white; font-weight: 600; }"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(0);
    for (const QString &title : titles) {
        auto *label = new QLabel(title, row);
        label->setAlignment(Qt::AlignCenter);
        // Lets a label shrink below the width of its text; otherwise a long title would widen its
        // share and push the titles out of line with the columns.
        label->setMinimumWidth(1);
        layout->addWidget(label, 1);
    }
    return row;
}
