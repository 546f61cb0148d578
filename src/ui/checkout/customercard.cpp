/*
 * Lets the cashier settle whose bill the cart is: by mobile number, by a search on number or name,
 * or without a number. Typing writes to the counter and starts a search; the counter's change
 * signal brings the result back through refresh(), which redraws the card from the counter's
 * flags. Verify, a picked row and the skip button all end in Checkout::hitServerForCheckout. The
 * two text controllers outlive the card and are shared between cards, so whatever ends a sale has
 * to empty them. The longer actions are coroutines, during which the card or the counter may be
 * destroyed.
 */
#include "checkout/customercard.h"

#include "cartstore/database.h"
#include "checkout/checkoutstep.h"
#include "checkout/counterbill.h"
#include "checkout/paymentcard.h"
#include "checkout/pendingbillcheck.h"
#include "checkout/usercheckoutview.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"
#include "counter/counterextensions.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/myprogressdialog.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace {

// A customer with name "A" and mobile "9000000000" reads "A , 9000000000"; without a name only a
// blank and the mobile remain, and a missing mobile leaves that part empty.
QString rowText(const Users &user)
{
    // The local search answers "null" for a customer stored without a name.
    const bool named = user.name && *user.name != QLatin1String("null");
    const QString prefix = named ? *user.name + QStringLiteral(" ,") : QString();
    return prefix + u' ' + user.mobile.value_or(QString());
}

QToolButton *roundButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: white; font-size: 20px;"
                                         " border-radius: 4px; padding: 4px 12px; }")
                              .arg(Theme::BUTTON_COLOR.name()));
    return button;
}
}

// Created on first use and never deleted, so the reference stays valid for the whole run, also
// while no card exists. The text therefore survives the card: a new card finds what the last one
// left unless it was cleared.
TextController &CustomerCard::mobileEditingController()
{
    static auto *controller = new TextController;
    return *controller;
}

TextController &CustomerCard::userNameEditingController()
{
    static auto *controller = new TextController;
    return *controller;
}

// The counter is held by reference and must outlive the card. The cart number is fixed here, so
// the session's mobile and a cancel apply to this cart even if another one is opened meanwhile.
CustomerCard::CustomerCard(BillingPageProvider &counter, int cartNo, QWidget *parent)
    : QWidget(parent), m_counter(counter), m_cartNo(cartNo)
{
    setObjectName(QStringLiteral("customerCard"));
    auto *column = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("User Number"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    header->addWidget(title);
    header->addStretch();
    m_skip = new QPushButton(QStringLiteral("SKIP NUMBER"), this);
    m_skip->setObjectName(QStringLiteral("skipNumber"));
    header->addWidget(m_skip);
    column->addLayout(header);

    m_mobileRow = new QWidget(this);
    auto *mobileRow = new QHBoxLayout(m_mobileRow);
    mobileRow->setContentsMargins(0, 0, 0, 0);
    mobileRow->addWidget(new QLabel(QStringLiteral("\u260E"), m_mobileRow));
    // Digits only, at most 10: the kind's own filters. Another customer is another bill: while
    // the cart keeps a bill whose save got no answer, the number waits for that bill.
    m_mobile = new EditTextWithValue(
        [this](const QString &text) { onUserNumberChangeListener(text); }, m_counter.userMobile(),
        QStringLiteral("Search by mobile"), 5, &mobileEditingController(),
        EditTextWithValue::defaultFilters(5)
            << Checkout::heldBillFilter(m_counter, Checkout::BillChange::customer, this),
        false, m_mobileRow);
    m_mobile->setObjectName(QStringLiteral("mobile"));
    mobileRow->addWidget(m_mobile, 1);
    m_verify = new QPushButton(QStringLiteral("Verify"), m_mobileRow);
    m_verify->setObjectName(QStringLiteral("verify"));
    m_verify->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; padding: 6px 12px; }")
                                .arg(Theme::VERIFY_COLOR.name()));
    mobileRow->addWidget(m_verify);
    column->addWidget(m_mobileRow);

    m_or = new QLabel(QStringLiteral("OR"), this);
    m_or->setAlignment(Qt::AlignCenter);
    column->addWidget(m_or);
    m_nameRow = new QWidget(this);
    auto *nameRow = new QHBoxLayout(m_nameRow);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->addWidget(new QLabel(QStringLiteral("\u263A"), m_nameRow));
    // Letters, digits, point and blank, at most 10: the kind's own filters.
    const TextController &name = userNameEditingController();
    // The start text is the shared controller's own, so a name typed before the card was rebuilt
    // is kept.
    m_name = new EditTextWithValue(
        [this](const QString &text) { onUserNameChangeListener(text); }, name.text(),
        QStringLiteral("Search by Name"), 4, &userNameEditingController(),
        EditTextWithValue::defaultFilters(4)
            << Checkout::heldBillFilter(m_counter, Checkout::BillChange::customer, this),
        false, m_nameRow);
    m_name->setObjectName(QStringLiteral("userName"));
    nameRow->addWidget(m_name, 1);
    column->addWidget(m_nameRow);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("customerList"));
    m_list->setFixedHeight(400);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: rgba(0, 0, 0, 160); color: white; }"
                                         "QListWidget::item { padding: 8px; }"));
    column->addWidget(m_list);
    m_checkoutView = new UserCheckoutView(m_counter, m_cartNo, this);
    column->addWidget(m_checkoutView);
    // The rows keep to the top whichever of list and summary is shown.
    column->addStretch(1);

    auto *bottom = new QHBoxLayout;
    m_cancel = roundButton(QStringLiteral("cancelBill"), QStringLiteral("\u2715"), this);
    m_cancel->setToolTip(tr("Cancel bill"));
    m_add = roundButton(QStringLiteral("addProduct"), QStringLiteral("+"), this);
    m_add->setToolTip(tr("Add product"));
    bottom->addWidget(m_cancel);
    bottom->addStretch();
    bottom->addWidget(m_add);
    column->addLayout(bottom);

    connect(m_verify, &QPushButton::clicked, this, [this] { Async::startGuarded(verify()); });
    connect(m_skip, &QPushButton::clicked, this, [this] { Async::startGuarded(skipNumberPressed()); });
    connect(m_cancel, &QToolButton::clicked, this, [this] { Async::startGuarded(cancelBill()); });
    connect(m_add, &QToolButton::clicked, this, [this] {
        // The hook may be unset; the button then does nothing.
        if (CounterExtensions::addProduct)
            CounterExtensions::addProduct(this, m_counter, QString());
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        // The row is an index into m_shownUsers, which showUsers() fills in the same order as the
        // list. The bounds test keeps a row without a customer from reading past the end.
        if (row >= 0 && size_t(row) < m_shownUsers.size())
            Async::startGuarded(pickCustomer(m_shownUsers[size_t(row)]));
    });
    // The setters used below do not touch the widgets themselves; the redraw hangs on this signal.
    // The call after it draws the first state, for which no signal has come.
    connect(&m_counter, &StateHolder::changed, this, &CustomerCard::refresh);
    refresh();
}

void CustomerCard::refresh()
{
    const bool skipped = m_counter.isSkipNumber();
    const bool verified = m_counter.isVerified();
    // A shop setting of "N" removes the button altogether. Otherwise it also stays while the
    // number is skipped, whatever the visibility flag says, since it is then the way back to
    // entering a number.
    m_skip->setVisible(BillingPosScreen::skipNumber != u"N" && (m_counter.isSkipVisible() || skipped));
    m_skip->setText(skipped ? QStringLiteral("ENTER NUMBER") : QStringLiteral("SKIP NUMBER"));

    // A mobile row placed anew shows the counter's customer mobile.
    if (!skipped && !m_mobilePlaced)
        mobileEditingController().setText(m_counter.userMobile());
    // Remembers whether the row was showing, so that the counter's mobile is loaded only on the
    // change from skipped to not skipped. Loading it at each refresh would write over the field
    // while the cashier types.
    m_mobilePlaced = !skipped;
    m_mobileRow->setVisible(!skipped);
    m_verify->setText(verified ? QStringLiteral("Verified") : QStringLiteral("Verify"));
    m_or->setVisible(!skipped && !verified);
    m_nameRow->setVisible(!skipped && !verified);

    const bool listShown = m_counter.showUserList();
    if (listShown)
        showUsers();
    // The list and the checkout summary take turns in the same place: exactly one of them is set
    // visible.
    m_list->setVisible(listShown);
    m_checkoutView->setVisible(!listShown);

    const auto &session = m_counter.shopDetail();
    // Without a session the button shows; only an explicit "N" hides it.
    m_add->setVisible(!session || session->ProductAddedWhileBilling != u"N");
}

// Rebuilds the list only when the customers differ. The counter signals many unrelated changes,
// and clearing the list for each would lose its selection and scroll position. m_shownUsers is
// updated together with the rows, as a click looks the customer up there.
void CustomerCard::showUsers()
{
    if (m_counter.userList() == m_shownUsers)
        return;
    m_shownUsers = m_counter.userList();
    m_list->clear();
    for (const Users &user : m_shownUsers)
        m_list->addItem(rowText(user));
}

// A verification belongs to the number it was made for, so an edit of either field drops it.
void CustomerCard::callFromListener(const QString &text)
{
    m_counter.setUserMobile(text);
    m_counter.setVerified(false);
}

// Searches from 3 to 9 characters. "98" empties the results, "987" searches, and a tenth digit
// empties them again, as the number is then complete and ready for Verify.
void CustomerCard::onUserNumberChangeListener(const QString &text)
{
    callFromListener(text);
    if (text.size() >= 3 && text.size() <= 9)
        Async::startGuarded(m_counter.searchUser(this, text, QString()));
    else
        m_counter.setUsers({});
}

// Name and number are alternative searches, so typing a name empties the mobile in both the field
// and the counter. Verify then refuses until a row is picked or a number typed. Unlike the number,
// a name has no upper length here: ten characters still search.
void CustomerCard::onUserNameChangeListener(const QString &text)
{
    mobileEditingController().clear();
    callFromListener(QString());
    if (text.size() < 3)
        m_counter.setUsers({});
    else
        Async::startGuarded(m_counter.searchUser(this, QString(), text));
}

// Works on the counter's mobile, which the field's listener keeps up to date, and not on the
// field's text. An empty or wrongly sized number ends here with a message, before any request.
QCoro::Task<> CustomerCard::verify()
{
    const QString mobile = m_counter.userMobile();
    if (mobile.isEmpty()) {
        Comman::showSnackBar(this, QStringLiteral("Number filed should not Empty"));
        co_return;
    }
    if (mobile.trimmed().size() != 10) {
        Comman::showSnackBar(this, QStringLiteral("Number should be equal to 10 digit"));
        co_return;
    }
    // PendingBillSettled means that an earlier bill of the cart was dealt with and the cashier
    // told, so it ends quietly. Other failures pass on to the caller.
    try {
        auto step = Checkout::hitServerForCheckout(this, mobile, m_counter);
        co_await std::move(step);
    } catch (const Checkout::PendingBillSettled &) {
    }
}

// The customer is taken by value: while this waits, a refresh may replace m_shownUsers, and a
// reference into it would dangle.
QCoro::Task<> CustomerCard::pickCustomer(Users customer)
{
    const QString mobile = customer.mobile.value_or(QString());
    // Picking the customer the bill already has changes nothing about it, so the question is asked
    // only for a different mobile.
    if (mobile != m_counter.userMobile()) {
        QPointer<CustomerCard> self(this);
        auto asking = Checkout::mayChangeBill(this, m_counter, Checkout::BillChange::customer);
        const bool mayGoOn = co_await std::move(asking);
        if (!mayGoOn || !self)
            co_return;
    }
    // The number goes to the counter, to the cart's entry in the user session and to the field
    // before the checkout step, so all three agree whatever that step's outcome.
    m_counter.setShowUserList(false);
    m_counter.setUserMobile(mobile);
    m_counter.setUserMobileInUserSession(mobile, m_cartNo);
    mobileEditingController().setText(mobile);
    try {
        auto step = Checkout::hitServerForCheckout(this, mobile, m_counter);
        co_await std::move(step);
    } catch (const Checkout::PendingBillSettled &) {
    }
}

// Works both ways: a skipped bill goes back to asking for a number, any other is checked out under
// the placeholder mobile.
QCoro::Task<> CustomerCard::skipNumberPressed()
{
    // Copied before the first wait, because the card may be gone when the checkout step returns;
    // from there on only these locals are used.
    QPointer<BillingPageProvider> counter(&m_counter);
    const int cartNo = m_cartNo;
    {
        // The bill without a number, or back to one, is another customer's.
        QPointer<CustomerCard> self(this);
        auto asking = Checkout::mayChangeBill(this, m_counter, Checkout::BillChange::customer);
        const bool mayGoOn = co_await std::move(asking);
        if (!mayGoOn || !self || !counter)
            co_return;
    }
    // Going back needs no request: the bill becomes unverified with a grand total of 0 and has to
    // be verified again under a real number.
    if (m_counter.isSkipNumber()) {
        m_counter.setSkipNumber(false);
        m_counter.setSkipVisiblity(true);
        m_counter.setVerified(false);
        m_counter.setGrandTotal(0);
        co_return;
    }
    // The skip flag is set only after this succeeds, so a failed or settled step leaves the bill
    // as not skipped. Unexpected failures are reported and then thrown on.
    try {
        auto step = Checkout::hitServerForCheckout(this, RegisterRequest::skippedMobile, m_counter);
        co_await std::move(step);
    } catch (const Checkout::PendingBillSettled &) {
        co_return;
    } catch (...) {
        CrashReport::send(exceptionText(std::current_exception()) + u'\n' + CrashReport::currentStackTrace());
        throw;
    }
    if (!counter)
        co_return;
    // The customer's number is removed before the skip flag is set, so that the mobile row starts
    // empty if the cashier later returns to entering a number.
    counter->setUserMobile(QString());
    counter->setUserMobileInUserSession(QString(), cartNo);
    counter->setSkipNumber(true);
}

// Empties the cart and brings the counter back to its start values for the next customer. Nothing
// is deleted unless mayChangeCart agrees and both card and counter still exist.
QCoro::Task<> CustomerCard::cancelBill()
{
    using namespace std::chrono_literals;
    QPointer<BillingPageProvider> counter(&m_counter);
    QPointer<CustomerCard> self(this);
    const int cartNo = m_cartNo;
    // A bill whose save got no answer is looked up first: cancelling is not knowing whether it
    // was booked, and the same goods billed again would be sold twice.
    auto asking = m_counter.mayChangeCart(this, cartNo, true);
    const bool mayGoOn = co_await std::move(asking);
    if (!mayGoOn || !self || !counter)
        co_return;
    QPointer<OverlayDialog> progress = MyProgressDialog::open(this, QStringLiteral("Please wait"), false);
    // The dialog cannot be dismissed, so it must go whatever happens below.
    auto closeProgress = [progress] {
        if (progress)
            progress->close(0);
    };
    try {
        // The stored cart goes first: if that throws, the counter and the shared fields still hold
        // the bill.
        m_counter.cartStore().deleteProductInCart(cartNo);
        m_counter.resetBilling();
        // The sale ends: the next customer's bill starts with none of this one's typing.
        CounterBill::clearSharedFields();
        m_counter.setUserMobile(QString());
        m_counter.setUserMobileInUserSession(QString(), cartNo);
        // Skipped and paid are only passing states here. A refresh in the 300 ms takes the mobile
        // row away; when the flag drops again, the row is placed anew and loads the counter's
        // mobile, emptied just above.
        m_counter.setSkipNumber(true);
        m_counter.setPaymentDone(true);
        co_await QCoro::sleepFor(300ms);
        // The card may have been closed during the pause, so from here only the guarded counter
        // pointer and the dialog's own pointer are used, no member.
        if (counter) {
            counter->setSkipNumber(false);
            counter->setSkipVisiblity(true);
            counter->setVerified(false);
            counter->setGrandTotal(0);
            counter->setRound(QStringLiteral("0"));
            counter->setRoundedOff(false);
            counter->setPaymentDone(false);
        }
    } catch (...) {
        closeProgress();
        throw;
    }
    closeProgress();
}
