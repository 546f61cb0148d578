/*
 * Lists the payment modes with a tick box each and saves the shop's choice. The provider's list is
 * the one working copy: loading replaces it and redraws the table, a tick edits it in place, and
 * saving sends a copy of it whole. Table rows and list positions must match, because a box knows
 * its mode just by its row.
 */
#include "admin/paymentmodescreen.h"

#include "admin/admindata.h"
#include "admin/paymentmodeprovider.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "shell/commandialogs.h"
#include "shell/writeguard.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

PaymentModeScreen::PaymentModeScreen(PaymentModeProvider &provider, QWidget *parent)
    : AdminPage(QStringLiteral("PaymentMode"), QStringLiteral("/payment_mode_screen"), parent), m_provider(provider)
{
    // Without access the table and the button are never created, and nothing is loaded.
    if (!allowed())
        return;
    m_list = AdminKit::table({QString(), QStringLiteral("Payment Mode")}, this);
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    body()->addWidget(m_list, 1);
    m_save = new QPushButton(QStringLiteral("UPDATE CHANGES"), this);
    m_save->setObjectName(QStringLiteral("UPDATE CHANGES"));
    connect(m_save, &QPushButton::clicked, this, [this] { Async::startGuarded(saveClicked()); });
    body()->addWidget(m_save);
    // Connected before the load starts, so its answer is drawn through setModes. The redraw below
    // shows what an earlier load left in the provider.
    connect(&m_provider, &StateHolder::changed, this, &PaymentModeScreen::redraw);
    redraw();
    Async::startGuarded(getShopPaymentMode());
}

// Replaces the provider's list, and with it any ticks not yet saved. If the screen closed during
// the wait, the answer is dropped.
QCoro::Task<> PaymentModeScreen::getShopPaymentMode()
{
    PaymentMode::Info info;
    info.shopId = ShopSession::restore().shopId;
    QPointer<PaymentModeScreen> self(this);
    auto load = AdminData::getPaymentModes(this, std::move(info));
    PaymentModeResponse modes = co_await std::move(load);
    if (self)
        m_provider.setModes(std::move(modes));
}

// Builds the rows anew from the provider; an absent list gives an empty table. A mode counts as
// ticked just when its Flag is "1".
void PaymentModeScreen::redraw()
{
    const auto modes = m_provider.modes().records.value_or(std::vector<PaymentMode::Records>{});
    m_list->setRowCount(int(modes.size()));
    for (int i = 0; i < int(modes.size()); ++i) {
        auto *tick = new QCheckBox(m_list);
        tick->setObjectName(QStringLiteral("tick%1").arg(i));
        tick->setChecked(modes[size_t(i)].Flag == u"1");
        // Connected after setChecked, so filling the table is not taken for a user's tick. The
        // captured row stays right because each redraw puts new boxes into the cells.
        connect(tick, &QCheckBox::toggled, this, [this, i](bool on) { setTicked(i, on); });
        m_list->setCellWidget(i, 0, tick);
        AdminKit::setCell(m_list, i, 1, modes[size_t(i)].paymentMode.value_or(QString()));
    }
}

// Changes the provider's list without notifying. A notification would run redraw and replace the
// very box whose signal is being handled. Positions outside the list are ignored.
void PaymentModeScreen::setTicked(int position, bool ticked)
{
    auto &modes = m_provider.modes().records;
    if (!modes || position < 0 || position >= int(modes->size()))
        return;
    (*modes)[size_t(position)].Flag = ticked ? QStringLiteral("1") : QStringLiteral("0");
    // When the call did not come from the box itself, the box is brought in line, with its signals
    // blocked so that it does not call back here.
    if (auto *tick = qobject_cast<QCheckBox *>(m_list->cellWidget(position, 0)); tick && tick->isChecked() != ticked) {
        const QSignalBlocker block(tick);
        tick->setChecked(ticked);
    }
}

QCoro::Task<> PaymentModeScreen::saveClicked()
{
    auto save = updatePaymentmode();
    co_await std::move(save);
}

// Sends the modes and tells the outcome on the screen. The request takes its own copy of the list,
// so ticks changed while it runs are not part of it. A call during a running save answers false
// without sending.
QCoro::Task<bool> PaymentModeScreen::updatePaymentmode()
{
    if (m_busy)
        co_return false;
    UpdatePaymentMode::Info info;
    info.records = m_provider.modes().records.value_or(std::vector<PaymentMode::Records>{});
    info.shopId = ShopSession::restore().shopId;
    QPointer<PaymentModeScreen> self(this);
    m_busy = true;
    int status = 0;
    QString failure;
    // Kept because std::current_exception() is null once the handler has ended, and the outcome is
    // told further down, after the check that the screen still exists.
    std::exception_ptr error;
    try {
        auto call = AdminData::updatePaymentModes(this, std::move(info));
        status = co_await std::move(call);
    } catch (...) {
        failure = AdminKit::failureText(std::current_exception());
        error = std::current_exception();
    }
    if (!self)
        co_return false;
    m_busy = false;
    // Sending the same modes again does no harm: the button stays live.
    if (WriteOutcome::tellIfUnknown(error, this, nullptr, QStringLiteral("the payment modes were saved"),
                                    QStringLiteral("Open Payment Mode again to see the modes the server holds."),
                                    QStringLiteral("Payment modes: ")))
        co_return false;
    // 204 is HTTP's "No Content". After an exception status is still 0, so this branch is not
    // taken.
    if (status == 204) {
        Comman::showSnackBar(this, QStringLiteral("PaymentMode Updated Successfully"));
        co_return true;
    }
    if (!failure.isEmpty())
        Comman::showSnackBar(this, failure);
    co_return false;
}
