#pragma once

#include <QDate>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;

/// "/invoice_report_screen": one month of bills of the shop file exported as
/// "<documents>/yyyy-MM InvoiceReport.csv". Only the owner's local data has the report.
class InvoiceReportScreen : public QWidget
{
    Q_OBJECT
public:
    explicit InvoiceReportScreen(QWidget *parent = nullptr);

    /// The day whose month is exported; today at first use, kept for the run.
    static QDate &selectDate();

    QCoro::Task<> pickDate();
    /// Answers the written file's path, or an empty text when nothing was written.
    QCoro::Task<QString> exportReport();

private:
    QLabel *m_month = nullptr;
};
