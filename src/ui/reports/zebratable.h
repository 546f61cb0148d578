#pragma once

#include <QList>
#include <QStringList>
#include <QTableWidget>

/// The rows of a report table: no header of its own (the screen puts a dark header row above
/// it), columns sharing the width, rows alternating ZEBRALIGHT (even positions, the first
/// being 0) and ZEBRADARK. A text too long for its column elides (its tooltip shows it
/// whole); report figures fit their shared column from a 1024-pixel window up.
class ZebraTable : public QTableWidget
{
    Q_OBJECT
public:
    ZebraTable(int columns, QWidget *parent = nullptr);

    void setRows(const QList<QStringList> &rows);
    QStringList rowTexts(int row) const;
    /// The background colour of a row.
    QColor rowColor(int row) const;
};

/// The dark header row over a report table, one title per column.
QWidget *reportHeaderRow(const QStringList &titles, QWidget *parent = nullptr);
