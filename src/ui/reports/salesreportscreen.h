#pragma once

#include "exports/csvwriter.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class SalesReportProvider;
class ZebraTable;

/// The choices of the sales report, kept for the whole run (a reopened screen shows them).
struct SalesReportChoices
{
    QDate selectedDate;
    QString grouping = QStringLiteral("GST");     ///< "GST", "Category", "HSN"
    QString groupingKey = QStringLiteral("GST");  ///< "GST", "categoryId", "hsnNo"
    QString rouge = QStringLiteral("All");        ///< "All", "1", "0"
    QString rougeValue = QStringLiteral("All");   ///< "All", "Y", "N"
};

/// "/sales_report_screen": a month's sales by GST rate, HSN code or category in either data
/// mode, with the rouge filter, the grand total of the grouping on display and its
/// comma-separated export into the documents folder.
class SalesReportScreen : public QWidget
{
    Q_OBJECT
public:
    static inline SalesReportChoices choices;

    /// `month`: the day the report's month starts from (the route passes today). Opening
    /// loads the grouping on display.
    SalesReportScreen(SalesReportProvider &provider, QDate month, QWidget *parent = nullptr);

    /// Picks a grouping ("GST", "Category", "HSN") as the drop-down does and loads it.
    QCoro::Task<> pickGrouping(QString grouping);
    /// Picks a rouge choice ("All", "1", "0") and loads the grouping again.
    QCoro::Task<> pickRouge(QString rouge);
    /// Replaces the month and loads the grouping shown.
    QCoro::Task<> pickMonth(QDate month);
    /// Loads the grouping of the current key.
    QCoro::Task<> load();
    /// Writes the grouping shown to its file; answers the path, or an empty text after a
    /// failure (told in a snack bar).
    QCoro::Task<QString> exportReport();

    /// The file and rows the export of the grouping shown writes.
    QString exportPath() const;
    QList<CsvWriter::Row> exportRows() const;

    ZebraTable *inclusiveTable() const { return m_inclusive; }
    ZebraTable *exclusiveTable() const { return m_exclusive; }
    ZebraTable *groupedTable() const { return m_grouped; }
    QString footerText() const;
    QString monthText() const;
    bool showsGstTables() const;

private:
    QCoro::Task<> openMonthPicker();
    void refresh();
    static QString keyOf(const QString &grouping);
    static QString rougeValueOf(const QString &rouge);

    SalesReportProvider &m_provider;
    QComboBox *m_groupingBox;
    QComboBox *m_rougeBox;
    QPushButton *m_month;
    QStackedWidget *m_tables;
    ZebraTable *m_inclusive;
    ZebraTable *m_exclusive;
    ZebraTable *m_grouped;
    QLabel *m_footer;
    int m_gstLoads = 0;
    int m_groupedLoads = 0;
};
