#pragma once

#include "records/counter.h"
#include "records/shopreports.h"

#include <QMetaType>
#include <QWidget>

#include <qcoro/qcorotask.h>

class AllUserReportProvider;
class CreditorsReportProvider;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class ReportTable;
class UserSearchProvider;
class WriteGuard;

Q_DECLARE_METATYPE(AllUserReport::Records)
Q_DECLARE_METATYPE(CreditorsReport::Records)
Q_DECLARE_METATYPE(Users)

/// "/creditors_report_detail_screen": all the shop's customers, or each customer's latest open
/// credit with a payment reminder, from the shop file in both data modes. A row opens that
/// customer's report; the search button opens the customer search.
class CreditorsReportScreen : public QWidget
{
    Q_OBJECT
public:
    CreditorsReportScreen(AllUserReportProvider &all, CreditorsReportProvider &creditors,
                          QWidget *parent = nullptr);

    /// "All" or "Creditor Report", kept for the run.
    static QString &dropDownChoice();
    /// The shop name of the reminders, copied from the session at each load.
    static QString &shopName();

    /// Loads the customers; an empty list is a failure and the list stays as it was.
    QCoro::Task<> callNetworkAllUser();
    /// Loads the open credit entries; an empty answer empties the list.
    QCoro::Task<> callNetwork();
    /// Stores a choice of the drop-down and loads its list.
    QCoro::Task<> choose(QString choice);

    /// The reminder dialog of a credit row.
    QCoro::Task<> showDialogForSendMessage(QString label, QString amount, QString mobile);
    /// Posts the reminder; closes the dialog on 200, otherwise it stays open. With `guard`
    /// (the dialog's SEND), a press while a reminder is on its way sends nothing; a reminder
    /// without a reply in time is told, and SEND stays off.
    QCoro::Task<> sendRemainder(QString mobile, WriteGuard *guard = nullptr);

    ReportTable *allTable() const { return m_allTable; }
    ReportTable *creditTable() const { return m_creditTable; }
    QComboBox *choiceBox() const { return m_choice; }

private:
    void rebuild();
    void openCustomer(const QVariant &record);

    AllUserReportProvider &m_all;
    CreditorsReportProvider &m_creditors;
    QComboBox *m_choice = nullptr;
    QStackedWidget *m_lists = nullptr;
    ReportTable *m_allTable = nullptr;
    ReportTable *m_creditTable = nullptr;
};

/// "/creditors_search_screen": customers whose mobile (or name) begins with the typed text,
/// from three characters on. The field starts empty over the previous results.
class CreditorsReportSeachScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CreditorsReportSeachScreen(UserSearchProvider &provider, QWidget *parent = nullptr);

    /// "Search By Mobile" or "Search By Name", kept for the run.
    static QString &dropDownChoice();

    void textChangeProductSearchListener(const QString &text);
    QCoro::Task<> getShopUser(QString mobile, QString name);

    QLineEdit *field() const { return m_field; }
    ReportTable *table() const { return m_table; }

private:
    void rebuild();

    UserSearchProvider &m_provider;
    QLineEdit *m_field = nullptr;
    ReportTable *m_table = nullptr;
    int m_sent = 0;
};
