/*
 * Shows one customer's bills in a table read from the shop file. The constructor takes the
 * customer from the opening argument, lays out the bar, notice, customer label and table, and
 * fills the table from what the provider already holds. Where the shop file is readable it then
 * starts callNetwork, which puts the reply into the provider, and the provider's change signal
 * brings the rows up to date through rebuild. The name and mobile live in static strings, so they
 * outlast the screen.
 */
#include "reports/userreportscreen.h"

#include "backend/shopsession.h"
#include "common/async.h"
#include "localdb/databasehelper.h"
#include "records/session.h"
#include "reports/creditorsreportscreen.h"
#include "reports/reporttable.h"
#include "reports/shopfilereport.h"
#include "reports/shopreportfigures.h"
#include "reports/userreportprovider.h"
#include "shell/appbar.h"
#include "shell/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

QString &UserReportScreen::customerName()
{
    static QString name;
    return name;
}

QString &UserReportScreen::customerMobile()
{
    static QString mobile;
    return mobile;
}

UserReportScreen::UserReportScreen(UserReportProvider &provider, const QVariant &argument, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("UserReportScreen"));
    // The exact type stored in the variant picks the branch; an argument of another type changes
    // neither string, so the customer of the previous opening stays.
    if (argument.metaType() == QMetaType::fromType<Users>()) {
        const Users u = argument.value<Users>();
        customerName() = u.name.value_or(QString());
        customerMobile() = u.mobile.value_or(QString());
    } else if (argument.metaType() == QMetaType::fromType<CreditorsReport::Records>()) {
        const auto r = argument.value<CreditorsReport::Records>();
        customerName() = r.CustName.value_or(QString());
        customerMobile() = r.CustMobile.value_or(QString());
    } else if (argument.metaType() == QMetaType::fromType<AllUserReport::Records>()) {
        const auto r = argument.value<AllUserReport::Records>();
        // Only this branch needs a mobile: without one, name and mobile both keep their previous
        // values, so a new name is never paired with an old number.
        if (r.mobile) {
            customerName() = r.name.value_or(QString());
            customerMobile() = *r.mobile;
        }
    }

    auto *bar = new AppBar(QStringLiteral("User Report"), [this] { Navigator::of(this).pop(); }, this);
    auto *who = new QLabel(customerName() + u'\n' + customerMobile(), this);
    who->setObjectName(QStringLiteral("customer"));
    who->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_table = new ReportTable({QStringLiteral("Date"), QStringLiteral("Order Id"), QStringLiteral("Total (₹)"),
                               QStringLiteral("Discount (₹)"), QStringLiteral("Paid (₹)"),
                               QStringLiteral("Old Balance (₹)"), QStringLiteral("Remaining (₹)")},
                              {0, 2, 3, 4, 5, 6}, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    if (QLabel *notice = ShopFileReport::notice(QStringLiteral("User Report"), this))
        layout->addWidget(notice);
    layout->addWidget(who);
    layout->addWidget(m_table, 1);

    connect(&m_provider, &StateHolder::changed, this, &UserReportScreen::rebuild);
    // Needed besides the connection, because the provider may hold a reply already and sends no
    // signal for it.
    rebuild();
    if (ShopFileReport::readable())
        Async::startGuarded(callNetwork(customerMobile()));
}

void UserReportScreen::rebuild()
{
    QList<QStringList> rows;
    // A history kept from an owner's session of this run is not this login's to show.
    const std::vector<UserReportModel::History> history = ShopFileReport::readable()
        ? m_provider.userReportResponse().history.value_or(std::vector<UserReportModel::History>{})
        : std::vector<UserReportModel::History>{};
    for (const auto &h : history) {
        // An entry without an order has no figures to show and gets no row, so the table can be
        // shorter than the history.
        if (!h.order)
            continue;
        const UserReportModel::Order &o = *h.order;
        // Paid, old balance and remaining are worked out from the whole order; the other four
        // cells are its own texts, with the word "null" for a missing one.
        const ShopReportFigures::UserReportColumns columns = ShopReportFigures::userReportColumns(o);
        rows.append({o.time.value_or(QStringLiteral("null")), o.orderId.value_or(QStringLiteral("null")),
                     o.subtotal.value_or(QStringLiteral("null")), o.instantDiscount.value_or(QStringLiteral("null")),
                     columns.paid, columns.oldBalance, columns.remaining});
    }
    m_table->setRows(rows);
}

QCoro::Task<> UserReportScreen::callNetwork(QString mobile)
{
    // The holder belongs to the root view, which may be gone when the answer comes.
    QPointer<UserReportProvider> holder = &m_provider;
    // The mobile comes in by value, so a screen opened meanwhile for another customer cannot
    // change it. After the wait only the coroutine's own locals are used, not members of the
    // screen.
    auto query = Databasehelper::instance().customerNotes(mobile, ShopSession::restore().shopId);
    const UserReportResponse reply = co_await std::move(query);
    if (holder)
        holder->setUserReportResponse(reply);
}
