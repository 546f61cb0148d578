#pragma once

#include <QDate>
#include <QWidget>

#include <qcoro/qcorotask.h>

class ProductPerformanceReportProvider;
class QLabel;
class QLineEdit;
class ReportTable;

/// "/product_performance_report_screen": every sale, return and stock entry of one barcode in
/// a range of days, with four totals. Only the owner's local data has the report. Each opening
/// starts on today with an empty field; closing empties the holder.
class ProductPerformanceReportScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ProductPerformanceReportScreen(ProductPerformanceReportProvider &provider,
                                            QWidget *parent = nullptr);
    ~ProductPerformanceReportScreen() override;

    /// "Show Detail".
    QCoro::Task<> showDetail();
    QCoro::Task<> pickDate(bool end);

    QLineEdit *barcodeField() const { return m_barcode; }
    ReportTable *table() const { return m_table; }
    QString totalText(int index) const;
    QDate startDate() const { return m_startDate; }
    QDate endDate() const { return m_endDate; }

private:
    void rebuild();

    ProductPerformanceReportProvider &m_provider;
    QDate m_startDate;
    QDate m_endDate;
    QLineEdit *m_barcode = nullptr;
    QLabel *m_start = nullptr;
    QLabel *m_end = nullptr;
    QList<QLabel *> m_totals;
    ReportTable *m_table = nullptr;
};
