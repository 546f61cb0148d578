/*
 * Shows the customer and the purchase figures above the bill summary. Both classes here listen to
 * the counter's changed signal: UserInfoView::refresh rewrites the texts from the current checkout
 * reply, while UserCheckoutView::refresh only decides whether that block is visible. The labels
 * hold no state beyond their text. The search button does not touch them either: it clears the
 * verified flag through Checkout::changeBill, and the view follows the counter.
 */
#include "checkout/usercheckoutview.h"

#include "checkout/pendingbillcheck.h"

#include "checkout/billingdetailview.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/moneyformat.h"
#include "counter/billingpageprovider.h"
#include "shell/customerupdate.h"
#include "shell/elidedlabel.h"
#include "shell/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace {
// Positions in m_values and in the constructor's titles, and so the order the two summary getters
// hand out. The two visit dates must stay last, since word wrap starts at firstVisit.
enum Value { total, average, visits, firstVisit, lastVisit };

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #616161; font-size: 12px;"));
    return label;
}

// The back end writes a missing visit date as the text "null".
QString visitDate(const std::optional<QString> &date)
{
    // No date, an empty one and the text "null" all give "-"; other text is shown as it came.
    return !date || date->isEmpty() || *date == u"null" ? QStringLiteral("-") : *date;
}
}

UserInfoView::UserInfoView(BillingPageProvider &counter, QWidget *parent)
    : QWidget(parent), m_counter(counter)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("\u263A"), this));
    m_name = new ElidedLabel(QString(), this);
    m_name->setObjectName(QStringLiteral("customerName"));
    m_name->setStyleSheet(QStringLiteral("font-weight: bold;"));
    row->addWidget(m_name, 1);
    m_edit = new QToolButton(this);
    m_edit->setObjectName(QStringLiteral("editCustomer"));
    m_edit->setText(QStringLiteral("\u270E"));
    m_edit->setToolTip(tr("Edit name and address"));
    m_search = new QToolButton(this);
    m_search->setObjectName(QStringLiteral("searchCustomer"));
    m_search->setText(QStringLiteral("\u2315"));
    m_search->setToolTip(tr("Another customer"));
    row->addWidget(m_edit);
    row->addWidget(m_search);
    column->addLayout(row);

    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("purchaseSummary"));
    card->setStyleSheet(QStringLiteral("#purchaseSummary { background: %1; border-radius: 4px; }")
                            .arg(Theme::ZEBRALIGHT.name()));
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    const QString titles[] = {QStringLiteral("Total"), QStringLiteral("Average"), QStringLiteral("Visit"),
                              QStringLiteral("First Visit"), QStringLiteral("Last Visit")};
    // Each entry takes two grid rows, the heading above its value. Entries 0 to 2 fill columns 0
    // to 2 of rows 0 and 1; entry 3 goes to rows 2 and 3 in column 0, and entry 4 beside it across
    // columns 1 and 2.
    for (int i = 0; i < 5; ++i) {
        const int top = i < 3 ? 0 : 2;
        const int col = i < 3 ? i : i - 3;
        // The last visit takes the two right-hand columns: a date and time is the widest value.
        const int span = i == lastVisit ? 2 : 1;
        grid->addWidget(heading(titles[i], card), top, col, 1, span);
        m_values[i] = new QLabel(card);
        // Amounts and counts keep their whole text; a visit breaks between date and time
        // rather than widening the card.
        m_values[i]->setWordWrap(i >= firstVisit);
        grid->addWidget(m_values[i], top + 1, col, 1, span);
    }
    for (int col = 0; col < 3; ++col)
        grid->setColumnStretch(col, 1);
    column->addWidget(card);

    Comman::guardCustomerEditButton(m_edit);
    connect(m_edit, &QToolButton::clicked, this,
            [this] { Async::startGuarded(Comman::updateCusomerNameAddress(this)); });
    // Searching for another customer leaves the bill unverified: a bill whose save got no answer
    // is asked about first.
    connect(m_search, &QToolButton::clicked, this, [this] {
        Checkout::changeBill(this, m_counter, Checkout::BillChange::customer, [this] { m_counter.setVerified(false); });
    });
    // Connected after the labels are built, because refresh writes to them. The direct call that
    // follows fills them from the state the counter already has.
    connect(&m_counter, &StateHolder::changed, this, &UserInfoView::refresh);
    refresh();
}

QStringList UserInfoView::summaryTexts() const
{
    QStringList texts;
    for (QLabel *value : m_values)
        texts << value->text();
    return texts;
}

// The labels stay owned by the card; the pointers are good only as long as this view lives.
QList<QLabel *> UserInfoView::summaryLabels() const
{
    return {std::begin(m_values), std::end(m_values)};
}

void UserInfoView::refresh()
{
    const auto &reply = m_counter.checkoutResponse();
    // A customer just created ("null") and one stored without a name (empty) alike.
    const QString name = reply ? shownCustomerText(reply->customer_name) : QString();
    m_name->setText(name.isEmpty() ? QStringLiteral("Unknown") : name);
    // Points into the counter's reply, so it is used within this call and not kept. It is null
    // without a reply and also for a reply without purchase figures; both show zeros and dashes.
    const UserShopingInfo *info = reply && reply->user_shoping_info ? &*reply->user_shoping_info : nullptr;
    if (info) {
        // Sums and averages of many bills, to the paisa.
        m_values[total]->setText(Theme::INR_SYM + MoneyFormat::amountText(info->total_prices));
        m_values[average]->setText(Theme::INR_SYM + MoneyFormat::amountText(info->avg_purchased_price));
        // The reply's total is the count shown under Visit, without a currency sign. The Total
        // label above takes total_prices instead.
        m_values[visits]->setText(Comman::numberText(info->total));
    } else {
        m_values[total]->setText(Theme::INR_SYM + QStringLiteral("0"));
        m_values[average]->setText(Theme::INR_SYM + QStringLiteral("0"));
        m_values[visits]->setText(QStringLiteral("0"));
    }
    m_values[firstVisit]->setText(visitDate(info ? info->min_date : std::nullopt));
    m_values[lastVisit]->setText(visitDate(info ? info->max_date : std::nullopt));
}

UserCheckoutView::UserCheckoutView(BillingPageProvider &counter, int cartNo, QWidget *parent)
    : QWidget(parent), m_counter(counter)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_info = new UserInfoView(counter, this);
    column->addWidget(m_info);
    m_detail = new BillingDetailView(counter, cartNo, this);
    column->addWidget(m_detail);
    // UserInfoView follows the counter by its own connection, so this one has only the visibility
    // to settle.
    connect(&m_counter, &StateHolder::changed, this, &UserCheckoutView::refresh);
    refresh();
}

void UserCheckoutView::refresh()
{
    // A hidden block takes no room in the layout, so the bill summary moves up to the top.
    m_info->setVisible(m_counter.isVerified() && !m_counter.isSkipNumber());
}
