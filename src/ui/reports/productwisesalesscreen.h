#pragma once

#include <QDate>
#include <QWidget>

#include <qcoro/qcorotask.h>

class EmployeeProductSalesReportProvider;
class QLabel;
class ReportTable;

/// "/employee_product_wise_sales_report_screen": each product sold on one day with its net
/// quantity and selling price, from the shop file in both data modes, exported as
/// "<documents>/yyyy-MM-dd ProductWiseSalesReport.csv".
class EmployeeProductWiseSalesReportScreen : public QWidget
{
    Q_OBJECT
public:
    explicit EmployeeProductWiseSalesReportScreen(EmployeeProductSalesReportProvider &provider,
                                                  QWidget *parent = nullptr);

    /// The day shown; today at first use, kept for the run.
    static QDate &selectDate();

    QCoro::Task<> load();
    QCoro::Task<> pickDate();
    /// Answers the written path, or an empty text.
    QString exportReport();

    ReportTable *table() const { return m_table; }

private:
    void rebuild();

    EmployeeProductSalesReportProvider &m_provider;
    QLabel *m_day = nullptr;
    ReportTable *m_table = nullptr;
};
