/*
 * Shows the shop's customers or its open credit entries in one of two stacked tables, sends
 * payment reminders, and searches customers by mobile or name. The loads do not write to the
 * tables: they store each reply in a provider, whose changed signal runs rebuild(), and that fills
 * the tables. A clicked row number is used as an index into the provider's reply, so rows must
 * keep the reply's order. The combo choices and the shop name are static and outlast the screens.
 * ShopFileReport decides whether the current login may load and see the lists.
 */
#include "reports/creditorsreportscreen.h"

#include "backend/reportnetwork.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "common/errors.h"
#include "counter/usersearchprovider.h"
#include "localdb/databasehelper.h"
#include "records/session.h"
#include "reports/alluserreportprovider.h"
#include "reports/creditorsreportprovider.h"
#include "reports/reporttable.h"
#include "reports/shopfilereport.h"
#include "shell/appbar.h"
#include "shell/dialogcard.h"
#include "shell/icons.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/writeguard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The first four texts are combo entries and also the values of the stored choices, which are
// compared with them to pick a table or a search field.
const QString all = QStringLiteral("All");
const QString creditorReport = QStringLiteral("Creditor Report");
const QString byMobile = QStringLiteral("Search By Mobile");
const QString byName = QStringLiteral("Search By Name");
const QString reportTitle = QStringLiteral("Creditors Report");

// The credit list shows a missing value as the word null, where the customer list leaves a blank.
QString text(const std::optional<QString> &value)
{
    return value.value_or(QStringLiteral("null"));
}

// The customer list shows a missing value as a blank.
QString blankForNull(const std::optional<QString> &value)
{
    // The word "null" arriving as text counts as missing too, so both cases end as an empty
    // string.
    return !value || *value == u"null" ? QString() : *value;
}
}

// Returns a reference to the one stored choice, so callers also assign through it. It lasts for
// the run: a screen opened again starts with the entry picked last.
QString &CreditorsReportScreen::dropDownChoice()
{
    static QString choice = all;
    return choice;
}

// Both loads set this from the restored session, and the reminder text reads it; it is empty until
// the first load.
QString &CreditorsReportScreen::shopName()
{
    static QString name;
    return name;
}

CreditorsReportScreen::CreditorsReportScreen(AllUserReportProvider &allUsers,
                                             CreditorsReportProvider &creditors, QWidget *parent)
    : QWidget(parent), m_all(allUsers), m_creditors(creditors)
{
    setObjectName(QStringLiteral("CreditorsReportScreen"));
    auto *bar = new AppBar(reportTitle, [this] { Navigator::of(this).pop(); }, this);

    auto *filter = new QHBoxLayout;
    filter->setContentsMargins(12, 6, 12, 6);
    m_choice = new QComboBox(this);
    m_choice->addItems({all, creditorReport});
    m_choice->setCurrentText(dropDownChoice());
    // textActivated comes only from the user, so the setCurrentText() above starts no load. It
    // also comes when the current entry is picked again, which loads the list anew.
    connect(m_choice, &QComboBox::textActivated, this,
            [this](const QString &choice) { Async::startGuarded(choose(choice)); });
    filter->addWidget(m_choice);
    filter->addStretch(1);
    auto *search = new QToolButton(this);
    search->setObjectName(QStringLiteral("searchButton"));
    search->setText(QStringLiteral("Search"));
    connect(search, &QToolButton::clicked, this,
            [this] { Navigator::of(this).pushNamed(QStringLiteral("/creditors_search_screen")); });
    filter->addWidget(search);

    m_allTable = new ReportTable({QStringLiteral("Name"), QStringLiteral("Mobile NO."), QStringLiteral("Address")},
                                 {1}, this);
    m_creditTable = new ReportTable({QStringLiteral("Customer Name"), QStringLiteral("Mobile NO."),
                                     QStringLiteral("Address"), QStringLiteral("Order Id"),
                                     QStringLiteral("Amount"), QStringLiteral("Credit Flag"),
                                     QStringLiteral("Emp Name"), QStringLiteral("Time"), QString()},
                                    {1, 3, 4, 5, 7, 8}, this);
    connect(m_allTable, &QTableWidget::cellClicked, this, [this](int row, int) {
        const auto users = m_all.allUserReportResponse().users_detail.value_or(std::vector<AllUserReport::Records>{});
        // The row is checked against the reply as it is now: with 3 users, rows 0 to 2 open a
        // customer and anything else is ignored.
        if (row >= 0 && size_t(row) < users.size())
            openCustomer(QVariant::fromValue(users[size_t(row)]));
    });
    connect(m_creditTable, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // value_or() returns a copy, so the reference taken below stays valid through the handler
        // even if the provider's reply is replaced.
        const auto records = m_creditors.creditorsReportResponse().records.value_or(
            std::vector<CreditorsReport::Records>{});
        if (row < 0 || size_t(row) >= records.size())
            return;
        const CreditorsReport::Records &r = records[size_t(row)];
        // Column 8 is the last one, without a header, and holds the envelope sign: a click there
        // opens the reminder, a click on another column opens the customer.
        if (column == 8) {
            // Only the flag "P" gives "Extra Paid"; other values, a missing flag included, give
            // "Remaining".
            const QString label = r.creditFlag == u"P" ? QStringLiteral("Extra Paid") : QStringLiteral("Remaining");
            Async::startGuarded(showDialogForSendMessage(label, text(r.creditAmount), text(r.CustMobile)));
        } else {
            openCustomer(QVariant::fromValue(r));
        }
    });
    m_lists = new QStackedWidget(this);
    m_lists->addWidget(m_allTable);
    m_lists->addWidget(m_creditTable);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    if (QLabel *notice = ShopFileReport::notice(reportTitle, this))
        layout->addWidget(notice);
    layout->addLayout(filter);
    layout->addWidget(m_lists, 1);

    // Connected before the load below, because its answer reaches the tables only through these
    // signals. The rebuild() in between shows what the providers still hold from earlier, so the
    // screen need not wait for the answer.
    connect(&m_all, &StateHolder::changed, this, &CreditorsReportScreen::rebuild);
    connect(&m_creditors, &StateHolder::changed, this, &CreditorsReportScreen::rebuild);
    rebuild();
    if (ShopFileReport::readable())
        Async::startGuarded(callNetworkAllUser());
}

// Runs once at construction, after a new choice and on each change of either provider. Both tables
// are filled, whichever is in front, so that their rows match the replies the click handlers
// index. A reply without a list gives an empty table.
void CreditorsReportScreen::rebuild()
{
    m_lists->setCurrentWidget(dropDownChoice() == creditorReport ? m_creditTable : m_allTable);
    // Lists kept from an owner's session of this run are not this login's to show.
    if (!ShopFileReport::readable()) {
        m_allTable->setRows({});
        m_creditTable->setRows({});
        return;
    }
    QList<QStringList> users;
    for (const auto &u : m_all.allUserReportResponse().users_detail.value_or(std::vector<AllUserReport::Records>{}))
        users.append({blankForNull(u.name), blankForNull(u.mobile), blankForNull(u.address)});
    m_allTable->setRows(users);
    // Nine cells for each entry, in the order of the headers; the ninth, the envelope, is column 8
    // in the click handler.
    QList<QStringList> credits;
    for (const auto &r : m_creditors.creditorsReportResponse().records.value_or(std::vector<CreditorsReport::Records>{}))
        credits.append({text(r.CustName), text(r.CustMobile), text(r.CustAddress), text(r.orderId),
                        text(r.creditAmount), text(r.creditFlag), text(r.EmployeeName), text(r.time),
                        QStringLiteral("\u2709")});
    m_creditTable->setRows(credits);
}

// The type inside the variant depends on the table clicked: AllUserReport::Records or
// CreditorsReport::Records. The search screen opens the same route with a Users value, so the
// route has to cope with three types.
void CreditorsReportScreen::openCustomer(const QVariant &record)
{
    Navigator::of(this).pushNamed(QStringLiteral("/user_report_screen"), record);
}

// Stores the choice and shows the list kept for it at once, then loads that list anew unless the
// report is refused. The text is taken by value because the coroutine goes on after the signal
// that brought it has returned.
QCoro::Task<> CreditorsReportScreen::choose(QString choice)
{
    dropDownChoice() = choice;
    rebuild();
    if (ShopFileReport::refuse(this, reportTitle))
        co_return;
    if (choice == creditorReport) {
        auto load = callNetwork();
        co_await std::move(load);
    } else {
        auto load = callNetworkAllUser();
        co_await std::move(load);
    }
}

QCoro::Task<> CreditorsReportScreen::callNetworkAllUser()
{
    // The holder belongs to the root view, which may be gone when the answer comes.
    QPointer<AllUserReportProvider> holder = &m_all;
    const LoginResponse session = ShopSession::restore();
    shopName() = session.name;
    auto query = Databasehelper::instance().getalluserdetails(session.shopId);
    // From here on only locals are used and no member of the screen, which matters when the screen
    // is closed while the query runs.
    const AllUserReportResponse reply = co_await std::move(query);
    // Thrown before the holder is touched, so an empty answer leaves the earlier customer list in
    // place. callNetwork() differs: it stores an empty list.
    if (!reply.users_detail || reply.users_detail->empty())
        throw PosError(QStringLiteral("Failed to load album"));
    if (holder)
        holder->setAllUserReportResponse(reply);
}

QCoro::Task<> CreditorsReportScreen::callNetwork()
{
    // The holder belongs to the root view, which may be gone when the answer comes.
    QPointer<CreditorsReportProvider> holder = &m_creditors;
    const LoginResponse session = ShopSession::restore();
    shopName() = session.name;
    auto query = Databasehelper::instance().getcreditorreport(session.shopId);
    CreditorsReportResponse reply = co_await std::move(query);
    // A customer who has settled must leave the list, also when nobody is left on it.
    if (!reply.records)
        reply.records.emplace();
    if (holder)
        holder->setCreditorsReportResponse(reply);
}

// Builds the reminder dialog and stays suspended until it is closed; the strings are taken by
// value because they must last beyond the click that started it.
QCoro::Task<> CreditorsReportScreen::showDialogForSendMessage(QString label, QString amount, QString mobile)
{
    auto *dialog = new OverlayDialog(this);
    dialog->setDismissible(false);
    auto *card = new DialogCard;
    card->setMinimumSize(300, 150);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Reminder Message"), body);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    titleRow->addWidget(title, 1);
    auto *close = new QToolButton(body);
    close->setObjectName(QStringLiteral("closeReminder"));
    close->setText(QStringLiteral("\u2715"));
    titleRow->addWidget(close);
    column->addLayout(titleRow);
    // With amount "250", label "Remaining" and shop name "Corner Shop" this reads "Please settle ₹
    // 250 Remaining at Corner Shop".
    auto *message = new QLabel(QStringLiteral("Please settle ₹ ") + amount + u' ' + label
                                   + QStringLiteral(" at ") + shopName(),
                               body);
    message->setObjectName(QStringLiteral("reminderText"));
    message->setWordWrap(true);
    column->addWidget(message);
    auto *send = new QPushButton(QStringLiteral("SEND "), body);
    send->setObjectName(QStringLiteral("sendReminder"));
    column->addWidget(send, 0, Qt::AlignHCenter);
    card->setBody(body);
    // One reminder per press, and none while one is on its way; the guard lives as long as
    // the dialog.
    auto *guard = new WriteGuard({send});
    connect(dialog, &QObject::destroyed, [guard] { delete guard; });
    // The cross closes with 0 and a sent reminder with 1; the wait below does not use the result.
    connect(close, &QToolButton::clicked, dialog, [dialog] { dialog->close(0); });
    connect(send, &QPushButton::clicked, this,
            [this, mobile, guard] { Async::startGuarded(sendRemainder(mobile, guard)); });
    dialog->setContent(card);
    dialog->open();
    co_await dialog->waitClosed();
}

QCoro::Task<> CreditorsReportScreen::sendRemainder(QString mobile, WriteGuard *guard)
{
    // The guard may be null: then nothing blocks the call and no pass is taken. A press while the
    // guard is blocked ends here without a message.
    if (guard && guard->blocked())
        co_return;
    std::optional<WriteGuard::Pass> pass = guard ? guard->begin() : std::optional<WriteGuard::Pass>();
    // Taken before the wait, since afterwards it is the only way to tell whether the screen still
    // exists.
    QPointer<CreditorsReportScreen> self(this);
    RemainderMessageRequest request;
    request.info.mobile = mobile;
    request.info.shopId = ShopSession::restore().shopId;
    int status = 0;
    try {
        auto call = CreditorsReportNetwork::sendRemainderMessage(std::move(request), this);
        status = co_await std::move(call);
    } catch (...) {
        // A reminder that got no reply may have reached the customer: SEND stays off until
        // the dialog is closed, so that a second press does not send it twice.
        if (!WriteOutcome::tellIfUnknown(std::current_exception(), self, pass ? &*pass : nullptr,
                                         QStringLiteral("the reminder was sent"),
                                         QStringLiteral("Ask the customer whether it came before sending it again; SEND "
                                                        "stays off until this dialog is closed."),
                                         QStringLiteral("Payment reminder: ")))
            throw;
        // Reached only when the outcome is unknown and has been handled; other failures were
        // thrown on to the caller above.
        co_return;
    }
    // Only status 200 closes the dialog; after another status it stays open.
    if (status == 200 && self) {
        if (OverlayDialog *dialog = OverlayDialog::top(this))
            dialog->close(1);
    }
}

// ---- customer search ----

QString &CreditorsReportSeachScreen::dropDownChoice()
{
    // Separate from the report's own choice, and likewise kept for the run; the first search goes
    // by mobile.
    static QString choice = byMobile;
    return choice;
}

CreditorsReportSeachScreen::CreditorsReportSeachScreen(UserSearchProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("CreditorsReportSeachScreen"));
    auto *top = new QFrame(this);
    top->setStyleSheet(QStringLiteral("background: #C0CA33;"));
    auto *row = new QHBoxLayout(top);
    auto *back = new QToolButton(top);
    back->setText(QStringLiteral("\u2190"));
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &QToolButton::clicked, this, [this] { Navigator::of(this).pop(); });
    row->addWidget(back);
    auto *choice = new QComboBox(top);
    choice->addItems({byMobile, byName});
    choice->setCurrentText(dropDownChoice());
    choice->setStyleSheet(QStringLiteral("background: white;"));
    // Only stores the choice: text already in the field is not searched again until it is edited.
    connect(choice, &QComboBox::textActivated, this, [](const QString &text) { dropDownChoice() = text; });
    row->addWidget(choice);
    m_field = new QLineEdit(top);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setStyleSheet(QStringLiteral("background: white;"));
    connect(m_field, &QLineEdit::textChanged, this, &CreditorsReportSeachScreen::textChangeProductSearchListener);
    row->addWidget(m_field, 1);

    m_table = new ReportTable({QStringLiteral("Mobile No."), QStringLiteral("Customer Name")}, {0}, this);
    connect(m_table, &QTableWidget::cellClicked, this, [this](int r, int) {
        // Without a reply the list is empty, so the bounds check below turns the click away.
        const auto users = m_provider.customerSearchResponse()
                               ? m_provider.customerSearchResponse()->users.value_or(std::vector<Users>{})
                               : std::vector<Users>{};
        if (r >= 0 && size_t(r) < users.size())
            Navigator::of(this).pushNamed(QStringLiteral("/user_report_screen"),
                                          QVariant::fromValue(users[size_t(r)]));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top);
    if (QLabel *notice = ShopFileReport::notice(reportTitle, this))
        layout->addWidget(notice);
    layout->addWidget(m_table, 1);
    connect(&m_provider, &StateHolder::changed, this, &CreditorsReportSeachScreen::rebuild);
    // Shows the matches the provider still holds from an earlier search, before anything is typed.
    rebuild();
}

void CreditorsReportSeachScreen::rebuild()
{
    QList<QStringList> rows;
    const auto &reply = m_provider.customerSearchResponse();
    // Matches kept from an owner's session of this run are not this login's to show.
    if (reply && ShopFileReport::readable()) {
        for (const Users &u : reply->users.value_or(std::vector<Users>{}))
            rows.append({u.mobile.value_or(QStringLiteral("null")), u.name.value_or(QStringLiteral("null"))});
    }
    // Reached in each case, so without a reply, or for a login that may not read the report, the
    // table is emptied.
    m_table->setRows(rows);
}

void CreditorsReportSeachScreen::textChangeProductSearchListener(const QString &text)
{
    // Fewer than three characters ask nothing: "98" is ignored and leaves the earlier matches,
    // "987" searches. The length is tested first, so refuse() is not called for short text.
    if (text.size() < 3 || ShopFileReport::refuse(this, reportTitle))
        return;
    // The field that is not searched goes along empty; getShopUser() tells the two searches apart
    // by that.
    if (dropDownChoice() == byMobile)
        Async::startGuarded(getShopUser(text, QString()));
    else
        Async::startGuarded(getShopUser(QString(), text));
}

// Searches by name when one is given, otherwise by mobile: ("987", "") fills info.mobile, ("",
// "abc") fills info.userName. Only one of the two is set in a request.
QCoro::Task<> CreditorsReportSeachScreen::getShopUser(QString mobile, QString name)
{
    // The holder belongs to the root view, which may be gone when the answer comes.
    QPointer<UserSearchProvider> holder = &m_provider;
    CustomerSearchPkj::Info info;
    info.shopId = ShopSession::restore().shopId;
    if (name.isEmpty())
        info.mobile = mobile;
    else
        info.userName = name;
    auto query = Databasehelper::instance().searchCustomer(std::move(info));
    const CustomerSearchResponse reply = co_await std::move(query);
    // A reply without matches is stored as well, so the table then empties instead of keeping the
    // matches of the text before.
    if (holder)
        holder->setCustomerSearchResponse(reply);
}
