#pragma once

#include "shell/elidedlabel.h"

#include <QWidget>

class BillingPageProvider;
class BillingDetailView;
class QLabel;
class QToolButton;

/// The verified customer: a row with the reply's customer name ("Unknown" without a reply),
/// an edit button (name and address dialog) and a search button (back to entering a
/// customer), and the purchase summary card: total, average and visits, first and last
/// visit. Follows every change of the counter state.
class UserInfoView : public QWidget
{
    Q_OBJECT
public:
    explicit UserInfoView(BillingPageProvider &counter, QWidget *parent = nullptr);

    /// The name elides where the card is narrow; text() is the whole name.
    ElidedLabel *customerName() const { return m_name; }
    QToolButton *editButton() const { return m_edit; }
    QToolButton *searchButton() const { return m_search; }
    /// The summary values in the order Total, Average, Visit, First Visit, Last Visit.
    QStringList summaryTexts() const;
    /// The labels of those values, in the same order.
    QList<QLabel *> summaryLabels() const;

private:
    void refresh();

    BillingPageProvider &m_counter;
    ElidedLabel *m_name;
    QToolButton *m_edit;
    QToolButton *m_search;
    QLabel *m_values[5];
};

/// The lower part of the customer card while no customer list is shown: the customer and
/// purchase summary (while verified with a customer, not skipped) above the bill summary.
class UserCheckoutView : public QWidget
{
    Q_OBJECT
public:
    UserCheckoutView(BillingPageProvider &counter, int cartNo, QWidget *parent = nullptr);

    UserInfoView *userInfo() const { return m_info; }
    BillingDetailView *billingDetail() const { return m_detail; }

private:
    void refresh();

    BillingPageProvider &m_counter;
    UserInfoView *m_info;
    BillingDetailView *m_detail;
};
