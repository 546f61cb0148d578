#pragma once

#include "admin/adminkit.h"

#include <qcoro/qcorotask.h>

class PaymentModeProvider;
class QPushButton;
class QTableWidget;

/// "/payment_mode_screen", "PaymentMode": every payment mode with a tick for those the shop
/// accepts, saved by "UPDATE CHANGES". Opens for the full menu and for access tab "10".
class PaymentModeScreen : public AdminPage
{
    Q_OBJECT
public:
    explicit PaymentModeScreen(PaymentModeProvider &provider, QWidget *parent = nullptr);

    QCoro::Task<> getShopPaymentMode();
    /// What "UPDATE CHANGES" runs; true when saved.
    QCoro::Task<bool> updatePaymentmode();
    void setTicked(int position, bool ticked);

    QTableWidget *list() const { return m_list; }
    QPushButton *saveButton() const { return m_save; }

private:
    void redraw();
    QCoro::Task<> saveClicked();

    PaymentModeProvider &m_provider;
    QTableWidget *m_list = nullptr;
    QPushButton *m_save = nullptr;
    bool m_busy = false;
};
