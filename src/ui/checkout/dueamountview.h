#pragma once

#include <QWidget>

class BillingPageProvider;
class QLabel;

/// "Due Amount:" and, in red, the rupee sign, two blanks and the counter's due amount.
class DueAmountView : public QWidget
{
    Q_OBJECT
public:
    explicit DueAmountView(QWidget *parent = nullptr);
    void redraw(const BillingPageProvider &counter);

    QString amountText() const;

private:
    QLabel *m_amount;
};
