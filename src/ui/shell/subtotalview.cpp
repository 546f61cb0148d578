/*
 * Subscribes a label to a live query over one cart, so the figure follows the store without the
 * owner asking again.
 */
#include "subtotalview.h"

#include "cartstore/database.h"
#include "common/comman.h"
#include "common/moneyformat.h"
#include "shell/figurelabel.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>

SubTotalView::SubTotalView(Database &store, qint64 cartNo, std::function<void(double)> onTotal,
                           QWidget *parent)
    : QWidget(parent), m_onTotal(std::move(onTotal)), m_label(new FigureLabel(QString(), this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(Theme::verifiedDetailStyle.font());
    m_label->setStyleSheet(Theme::verifiedDetailStyle.styleSheet());
    // Gives the label its text before the first result can arrive.
    showNoTotal();
    // A store that cannot be read fails the query's run, which leaves the empty form.
    m_total = store.watchCartTotal(cartNo);
    // A failed run changes the label only; a total already handed to the owner is not withdrawn.
    m_total->subscribe(
        this, [this](double total) { showTotal(total); }, [this](std::exception_ptr) { showNoTotal(); });
}

SubTotalView::~SubTotalView() = default;

QString SubTotalView::text() const
{
    return m_label->text();
}

void SubTotalView::showTotal(double total)
{
    // The callback may be empty, and calling an empty std::function throws.
    if (m_onTotal)
        m_onTotal(total);
    // To the paisa: the cart's lines are added in binary.
    m_label->setText(Theme::INR_SYM + u' ' + MoneyFormat::amountText(total));
}

void SubTotalView::showNoTotal()
{
    m_label->setText(Theme::INR_SYM + QStringLiteral("  0"));
}
