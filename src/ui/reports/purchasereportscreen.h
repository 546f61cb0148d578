#pragma once

#include <QDate>
#include <QWidget>

#include <qcoro/qcorotask.h>

class PurchaseReportDetailsProvider;
class PurchaseReportProvider;
class QComboBox;
class QLabel;
class ReportTable;
struct PurchaseReportResponse;
struct PurchaseDetail;

/// "/purchase_report_screen": one month's goods received less returned, by GST rate, category
/// or HSN code, with the grand total. Opens on the month of `openedAt`; keeps the grouping.
class PurchaseReportScreen : public QWidget
{
    Q_OBJECT
public:
    PurchaseReportScreen(PurchaseReportProvider &provider, const QDateTime &openedAt,
                         QWidget *parent = nullptr);

    static QDate &selectedDate();
    /// "GST", "Category" or "HSN".
    static QString &dropDownChoice();
    /// "gst", "categoryId" or "hsnNo" for the choice.
    static QString groupingKey(const QString &choice);

    QCoro::Task<PurchaseReportResponse> callNetwork();
    QCoro::Task<> pickMonth();

    ReportTable *table() const { return m_table; }
    QString grandTotalText() const;

private:
    void rebuild();

    PurchaseReportProvider &m_provider;
    QComboBox *m_choice = nullptr;
    QLabel *m_month = nullptr;
    QLabel *m_total = nullptr;
    ReportTable *m_table = nullptr;
    double m_grandTotal = 0;
};

/// "/purchase_report_detail_screen": the month by supplier and GST rate, exported as
/// "<documents>/yyyy-MMM PurchaseReport.csv". Opens on the month of `openedAt`.
class PurchaseReportDetailScreen : public QWidget
{
    Q_OBJECT
public:
    PurchaseReportDetailScreen(PurchaseReportDetailsProvider &provider, const QDateTime &openedAt,
                               QWidget *parent = nullptr);

    static QDate &selectedDate();

    QCoro::Task<PurchaseDetail> callNetwork();
    QCoro::Task<> pickMonth();
    /// Answers the written path, or an empty text.
    QString exportReport();

    ReportTable *table() const { return m_table; }

private:
    void rebuild();

    PurchaseReportDetailsProvider &m_provider;
    QLabel *m_month = nullptr;
    ReportTable *m_table = nullptr;
};
