#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class UpdateChecker;

/// "/update_screen": the button "Check for Update" and the status line of the check.
class UpdateActivityScreen : public QWidget
{
    Q_OBJECT
public:
    explicit UpdateActivityScreen(QWidget *parent = nullptr);

    UpdateChecker &checker() const { return *m_checker; }
    QString statusText() const;
    QPushButton *checkButton() const { return m_check; }

private:
    UpdateChecker *m_checker;
    QPushButton *m_check;
    QLabel *m_status;
};
