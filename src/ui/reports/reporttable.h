#pragma once

#include <QStringList>
#include <QTableWidget>

#include <functional>

/// The report screens' table: a dark header row, then rows alternating the light and dark
/// zebra colours (the first row light). Text columns share the width left and elide, but never
/// get narrower than their heading; figure columns (money, quantities, dates) take the width
/// of their content and never elide. What does not fit scrolls sideways.
class ReportTable : public QTableWidget
{
    Q_OBJECT
public:
    /// `figureColumns`: the columns that must never elide (right-aligned unless also in
    /// `leftFigures`).
    ReportTable(const QStringList &headers, QList<int> figureColumns, QWidget *parent = nullptr);

    /// Replaces the rows; each row holds one text per column.
    void setRows(const QList<QStringList> &rows);
    /// The text shown in a cell, for tests.
    QString textAt(int row, int column) const;

Q_SIGNALS:
    void rowActivated(int row);

protected:
    bool viewportEvent(QEvent *event) override;

private:
    void fitTextColumns();

    QList<int> m_figures;
};

/// A row of label-value lines on alternating zebra colours, as the settlement's figures.
QWidget *zebraLine(const QString &label, const QString &value, int position, QWidget *parent = nullptr);
