#pragma once

#include <QDate>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QVBoxLayout;
class ReportTable;
class SettlementReportProvider;
struct SettlementReportResponse;

/// "/settlement_report_screen": the frame with the title, a back arrow and the one tab "POS".
class SettlementReportScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SettlementReportScreen(SettlementReportProvider &provider, QWidget *parent = nullptr);
};

/// The "POS" tab: the day or range, the shop's six figures and one row per employee. The days
/// and the choice outlive the screen for the run; every opening loads the report for them.
class PosSettlementReportScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PosSettlementReportScreen(SettlementReportProvider &provider, QWidget *parent = nullptr);

    static QDate &selectStartDate();
    static QDate &selectEndtDate();
    /// "Particular Date" or "Range Date".
    static QString &dropDownChoice();

    /// Loads the report for the days and the choice, stores the reply in the holder and
    /// answers it. Failures reach the caller; the holder then keeps its reply.
    QCoro::Task<SettlementReportResponse> callNetworkForSettlement();
    /// Opens the day picker for "selectStartDate" or "selectEndDate"; a picked day reloads.
    QCoro::Task<> _selectDate(QString which);

    ReportTable *table() const { return m_table; }
    QString figureText(int line) const;

private:
    void rebuild();
    void showFilter();

    SettlementReportProvider &m_provider;
    QComboBox *m_choice = nullptr;
    QLabel *m_start = nullptr;
    QLabel *m_endLabel = nullptr;
    QLabel *m_end = nullptr;
    QVBoxLayout *m_figures = nullptr;
    ReportTable *m_table = nullptr;
};
