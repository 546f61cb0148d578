#pragma once

#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class ReportTable;
class UserReportProvider;

/// "/user_report_screen": one customer's purchased bills, what each asked, what was paid and
/// what it left, from the shop file in both data modes. The argument is the tapped record of
/// the creditors report or the customer search; the bills load once per opening.
class UserReportScreen : public QWidget
{
    Q_OBJECT
public:
    UserReportScreen(UserReportProvider &provider, const QVariant &argument, QWidget *parent = nullptr);

    /// The customer shown, kept for the run (another argument keeps the previous customer).
    static QString &customerName();
    static QString &customerMobile();

    QCoro::Task<> callNetwork(QString mobile);

    ReportTable *table() const { return m_table; }

private:
    void rebuild();

    UserReportProvider &m_provider;
    ReportTable *m_table = nullptr;
};
