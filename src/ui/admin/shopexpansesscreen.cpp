/*
 * Lists a month's expenses, adds, edits and deletes them, and shows the change log of one. Server
 * answers go into the shared ShopExpansesProvider, whose change signal makes the screens fill
 * their tables again; row buttons hand a row position back into that same list. save() and
 * deleteExpense() both end in send(), which for a new expense keeps a note before the call goes
 * out. If the answer is lost, that note is matched against lists read later, so the expense is not
 * booked twice unawares. m_busy holds back a second write while one is running.
 */
#include "admin/shopexpansesscreen.h"

#include "admin/admindata.h"
#include "admin/shopexpansesprovider.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/moneyformat.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/datepicker.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"
#include "shell/monthpickerdialog.h"
#include "shell/navigator.h"
#include "shell/notelookup.h"
#include "shell/overlaydialog.h"
#include "shell/writeguard.h"

#include <QComboBox>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace {
// Stands first in each list below and means that nothing was chosen: choice() falls back to it,
// and save() refuses a type, payment mode or flag that still shows it.
const QString none = QStringLiteral("None");
// These texts are shown to the user and also sent as they stand, since save() takes the current
// text. Respell one and an expense stored under the old spelling opens as "None" in an edit.
const QStringList expenseTypes{none,
                               QStringLiteral("Rent"),
                               QStringLiteral("Salaries"),
                               QStringLiteral("Electricity Bill"),
                               QStringLiteral("Food"),
                               QStringLiteral("Drinks"),
                               QStringLiteral("Repair"),
                               QStringLiteral("Internet Bill"),
                               QStringLiteral("Fuel Bill"),
                               QStringLiteral("Social Work"),
                               QStringLiteral("Miscellaneous")};
const QStringList paymentModes{none, QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("Online")};
const QStringList flags{none, QStringLiteral("Credit"), QStringLiteral("Debit")};

// The month is static, so it does not belong to one screen object. The first call sets it to
// today's full date, while pickMonth() stores the 1st of a month; list requests use only its year
// and month.
QDate monthOnShow()
{
    if (!ShopExpansesScreen::selectedDateForDialog)
        ShopExpansesScreen::selectedDateForDialog = QDate::currentDate();
    return *ShopExpansesScreen::selectedDateForDialog;
}

// An amount as the lists show it: Indian grouping with two decimals; a text that is no
// number is shown as it came.
QString amountText(const std::optional<QString> &amount)
{
    // A missing amount is treated as empty text. As an example, "150000" is shown as 1,50,000.00.
    const QString text = amount.value_or(QString());
    const std::optional<double> value = Comman::tryParseDouble(text);
    return value ? MoneyFormat::indian(*value) : text;
}

QComboBox *choice(const QStringList &items, const QString &current, const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    // indexOf() gives -1 for a text that is not in the list, and max() lifts that to 0, the "None"
    // entry. An expense stored with an unlisted type therefore has to get a listed one before an
    // edit of it can be saved.
    box->setCurrentIndex(std::max(0, int(items.indexOf(current))));
    return box;
}

// A new expense as the user entered it: every value the form sends of its own (the session's
// shop and staff, and the insert's fixed flags, are the same for every expense of a session).
struct Entry
{
    // The order matters: entryOf(), save() and send() fill this by position, and since all seven
    // are strings, a swapped pair would still compile and would spoil the keys and comparisons.
    QString dateEntered, expenseType, amount, comments, paidTo, paymentMode, flag;
};

// The names a note holds the values under, in the order of Entry and of the array in
// enteredValue(). expenseKey() and isNoteOf() walk names and values with one index, and send()
// writes its note with these same names, so a change has to be made in all of these places.
const char *const enteredFields[] = {"dateEntered", "expenseType", "amount", "comments", "paidTo", "paymentMode",
                                     "flag"};
// Position of "amount" in enteredFields, counted from 0. If the name moves, this has to move too,
// or amounts would be compared as plain text.
constexpr int amountField = 2;

QString enteredValue(const Entry &e, int field)
{
    // Pointers, so that reading one value copies one string rather than seven. The index is not
    // checked here: it has to be 0 to 6, which the loops over enteredFields keep to.
    const QString *values[] = {&e.dateEntered, &e.expenseType, &e.amount, &e.comments,
                               &e.paidTo,      &e.paymentMode, &e.flag};
    return *values[field];
}

// An amount compares as the sum it stands for: "50" and "50.00" are the same fifty rupees.
QString sameValue(int field, const QString &value)
{
    // Two decimals are the finest difference that counts: "50" and "50.001" both become "50.00".
    // An amount that cannot be parsed is compared as the text it is, like the other fields.
    if (field == amountField) {
        if (const std::optional<double> n = Comman::tryParseDouble(value))
            return QString::number(*n, 'f', 2);
    }
    return value;
}

// New expenses whose save got no answer are kept by everything the user entered for them: only
// the same expense entered again is the same one. A ₹50 to another payee, or paid another way, is
// an expense of its own and is never taken for the kept one.
QString expenseKey(const Entry &e)
{
    // A JSON array keeps the borders between the values: "ab" followed by "c" differs from "a"
    // followed by "bc", which simple joining would lose. The order is that of enteredFields, and
    // an amount typed as "50" enters the key as "50.00".
    QJsonArray values;
    for (int i = 0; i < int(std::size(enteredFields)); ++i)
        values.append(sameValue(i, enteredValue(e, i)));
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

Entry entryOf(const ShopExpenses::Records &r)
{
    // A field the server left out becomes an empty string. It then equals an empty value in a
    // note, but not the "NA" that save() puts in for a blank payee or comment.
    return {r.dateEntered.value_or(QString()), r.expenseType.value_or(QString()), r.amount.value_or(QString()),
            r.comments.value_or(QString()),    r.paidTo.value_or(QString()),      r.paymentMode.value_or(QString()),
            r.flag.value_or(QString())};
}

QString describeExpense(const QJsonObject &note)
{
    // "NA" is what save() sends for a payee left blank, so it is left out of the sentence just as
    // an empty one is. With a payee the text reads like "the expense Rent of ₹5,000.00 to Landlord
    // dated ...".
    const QString paidTo = note.value(u"paidTo").toString();
    return QStringLiteral("the expense ") + note.value(u"expenseType").toString() + QStringLiteral(" of \u20B9")
           + amountText(note.value(u"amount").toString())
           + (paidTo.isEmpty() || paidTo == u"NA" ? QString() : QStringLiteral(" to ") + paidTo)
           + QStringLiteral(" dated ") + note.value(u"dateEntered").toString();
}

// Ids come as text and are compared as numbers, because as text "9" would sort after "10". A
// missing, empty or non-numeric id gives no value: isNoteOf() then refuses the row, and send()
// counts it as 0.
std::optional<long long> idOf(const std::optional<QString> &id)
{
    bool ok = false;
    const long long n = id.value_or(QString()).toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

// The listed expense is the kept note's: entered as it was sent and not changed since, and added
// after every expense the screen listed when it was sent (an older expense with the same values
// is another one). Each value the note holds is compared; a note kept by an older version holds
// fewer of them.
bool isNoteOf(const QJsonObject &note, const ShopExpenses::Records &r)
{
    // With "after" at 41, expense 41 is refused and 42 goes on to the comparison. A note without
    // "after" reads as 0, so the id then rules out no expense numbered 1 or higher.
    const std::optional<long long> id = idOf(r.expenseId);
    if (r.isUpdated.value_or(QString()) == u"Y" || !id || *id <= note.value(u"after").toString().toLongLong())
        return false;
    const Entry listed = entryOf(r);
    for (int i = 0; i < int(std::size(enteredFields)); ++i) {
        const QString field = QString::fromLatin1(enteredFields[i]);
        // Both sides pass through sameValue() because the note holds the amount as it was typed
        // and the list holds it as the server returns it: "50" still matches "50.00".
        if (note.contains(field) && sameValue(i, note.value(field).toString()) != sameValue(i, enteredValue(listed, i)))
            return false;
    }
    return true;
}

// The saved expense a note is about, in one of the months it can be listed under (a list holds
// the expenses added in its month, by the clock of whoever stores it).
QCoro::Task<QJsonObject> findExpense(QWidget *context, QJsonObject note)
{
    // The months are read one after another until a match turns up. A failed load is not caught
    // here but goes on to the caller, so a month that could not be read is not reported as one
    // without the expense.
    for (const QJsonValue &month : note.value(u"months").toArray()) {
        ShopExpenses::Info info;
        info.month = month.toString();
        info.shopId = ShopSession::restore().shopId;
        auto load = AdminData::getShopExpenses(context, std::move(info));
        const ShopExpensesResponse list = co_await std::move(load);
        for (const ShopExpenses::Records &r : list.records.value_or(std::vector<ShopExpenses::Records>{})) {
            // isNoteOf() refuses a row without a numeric id, so after a match expenseId is known
            // to be set and can be read without another check.
            if (isNoteOf(note, r))
                co_return QJsonObject{{QStringLiteral("expenseId"), *r.expenseId}};
        }
    }
    // An empty object stands for "not found". The matcher in showList() answers in the same way.
    co_return QJsonObject{};
}

// Two expenses of the same day, head, amount and remark may both be genuine.
const NoteLookup::Kind expenseNotes{&KeptWrite::expense(), QStringLiteral("key"), describeExpense, findExpense};

QString staffIdOfSession()
{
    // With no staff id in the session, or an empty one, the write goes out under "1", so empId is
    // never sent empty.
    const LoginResponse session = ShopSession::restore();
    return session.staffId && !session.staffId->isEmpty() ? *session.staffId : QStringLiteral("1");
}
}

ShopExpansesScreen::ShopExpansesScreen(ShopExpansesProvider &provider, QWidget *parent)
    : AdminPage(QStringLiteral("Shop Expenses"), QStringLiteral("/shop_expenses_screen"), parent),
      m_provider(provider)
{
    // If allowed() is false, the constructor stops before it creates the table, connects to the
    // provider or asks the server for anything.
    if (!allowed())
        return;
    // No position means a new expense. The edit buttons in redraw() open the same dialog with
    // their row number.
    appBar()->addAction(QStringLiteral("+"), [this] { showDialogForAddAndEditShopExpanses(std::nullopt); });
    auto *monthRow = new QHBoxLayout;
    monthRow->addWidget(new QLabel(QStringLiteral("Month"), this));
    m_month = new QPushButton(this);
    m_month->setObjectName(QStringLiteral("month"));
    m_month->setFlat(true);
    connect(m_month, &QPushButton::clicked, this, [this] { Async::startGuarded(openMonthPicker()); });
    monthRow->addWidget(m_month);
    monthRow->addStretch();
    body()->addLayout(monthRow);
    m_list = AdminKit::table({QStringLiteral("Regd. By"), QStringLiteral("Date"), QStringLiteral("Expense Type"),
                              QStringLiteral("Paid To"), QStringLiteral("Type"), QStringLiteral("Amount (\u20B9)"),
                              QString()},
                             this);
    // Column 6 has no heading and holds the row buttons, so its width follows them rather than a
    // text.
    m_list->horizontalHeader()->setSectionResizeMode(6, QHeaderView::ResizeToContents);
    body()->addWidget(m_list, 1);
    connect(&m_provider, &StateHolder::changed, this, &ShopExpansesScreen::redraw);
    m_month->setText(monthText() + QStringLiteral("  \u25BE"));
    // Draws what the provider already holds while the month's list is being fetched. The fetched
    // list reaches the table through the connection made above, not through a call from
    // getShopExpenses().
    redraw();
    Async::startGuarded(getShopExpenses(monthOnShow()));
}

QString ShopExpansesScreen::monthText() const
{
    // The English locale keeps the month's short name the same on a computer set to another
    // language. This text is for display only; requests write the month as digits, in the form
    // yyyy-MM.
    return QLocale(QLocale::English).toString(monthOnShow(), QStringLiteral("yyyy-MMM"));
}

QCoro::Task<> ShopExpansesScreen::getShopExpenses(QDate month)
{
    ShopExpenses::Info info;
    info.month = month.toString(QStringLiteral("yyyy-MM"));
    info.shopId = ShopSession::restore().shopId;
    // The screen can be closed while the request runs. The pointer then turns null, and neither
    // the list nor the error message touches the deleted screen.
    QPointer<ShopExpansesScreen> self(this);
    try {
        auto load = AdminData::getShopExpenses(this, std::move(info));
        ShopExpensesResponse expenses = co_await std::move(load);
        if (self)
            showList(std::move(expenses));
    } catch (...) {
        if (self)
            Comman::showSnackBar(this, AdminKit::failureText(std::current_exception()));
    }
}

QCoro::Task<> ShopExpansesScreen::openMonthPicker()
{
    // The range moves with the current year: during 2025 it runs from May 2024 to September 2026.
    const int year = QDate::currentDate().year();
    QPointer<ShopExpansesScreen> self(this);
    auto picker = showMonthPicker(this, QDate(year - 1, 5, 1), monthOnShow(), QDate(year + 1, 9, 1));
    const std::optional<QDate> picked = co_await std::move(picker);
    // Nothing picked leaves the heading, the stored month and the list as they are.
    if (!self || !picked)
        co_return;
    auto pick = pickMonth(*picked);
    co_await std::move(pick);
}

QCoro::Task<> ShopExpansesScreen::pickMonth(QDate month)
{
    // Stored before the heading is written and the list requested, because monthText() reads it,
    // and so do the reloads that follow a save.
    selectedDateForDialog = QDate(month.year(), month.month(), 1);
    m_month->setText(monthText() + QStringLiteral("  \u25BE"));
    auto load = getShopExpenses(*selectedDateForDialog);
    co_await std::move(load);
}

void ShopExpansesScreen::showList(ShopExpensesResponse list)
{
    // A copy, taken before the list is moved into the provider: the matcher below still needs the
    // rows after that move.
    const std::vector<ShopExpenses::Records> rows = list.records.value_or(std::vector<ShopExpenses::Records>{});
    m_provider.setExpenses(std::move(list));
    // A kept expense listed now was saved: its note is kept as found, so that the same values
    // entered again ask whether it is a second one rather than book it untold.
    const QStringList saved = NoteLookup::settleShown(expenseNotes, [&rows](const QJsonObject &note) {
        // Each kept note is tried against the fresh rows. A match hands back the saved expense's
        // id, and an empty object says that this list does not show it.
        const auto listed = std::find_if(rows.begin(), rows.end(),
                                         [&note](const ShopExpenses::Records &r) { return isNoteOf(note, r); });
        return listed == rows.end() ? QJsonObject{}
                                    : QJsonObject{{QStringLiteral("expenseId"), listed->expenseId.value_or(QString())}};
    });
    // Read after a save whose answer was lost, the list is told in that save's own dialog.
    if (!saved.isEmpty() && !m_tellingLost)
        Comman::showSnackBar(this, QStringLiteral("The earlier Save that got no answer was saved: ")
                                       + saved.join(QStringLiteral("; ")) + QStringLiteral(" is listed below."));
}

void ShopExpansesScreen::redraw()
{
    const auto rows = m_provider.expenses().records.value_or(std::vector<ShopExpenses::Records>{});
    m_list->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const ShopExpenses::Records &r = rows[size_t(i)];
        AdminKit::setCell(m_list, i, 0, r.name.value_or(QString()));
        AdminKit::setCell(m_list, i, 1, r.dateEntered.value_or(QString()));
        AdminKit::setCell(m_list, i, 2, r.expenseType.value_or(QString()));
        AdminKit::setCell(m_list, i, 3, r.paidTo.value_or(QString()));
        AdminKit::setCell(m_list, i, 4, r.flag.value_or(QString()));
        AdminKit::setCell(m_list, i, 5, amountText(r.amount), true);
        // The row number is captured when the buttons are made and belongs to the list drawn then.
        // setExpenses() notifies after it stores a new list, which brings new buttons, and the
        // handlers check the position against the current list before they use it.
        auto *actions = new QWidget(m_list);
        auto *row = new QHBoxLayout(actions);
        row->setContentsMargins(2, 0, 2, 0);
        // The row number is part of the object name, so the first row has "delete0", "edit0" and
        // "log0".
        auto button = [&](const QString &glyph, const QString &name) {
            auto *b = new QToolButton(actions);
            b->setText(glyph);
            b->setObjectName(name + QString::number(i));
            row->addWidget(b);
            return b;
        };
        // An expense that is not active, or whose state is missing, can be neither changed nor
        // deleted here, but its log can still be opened.
        if (r.IsActive == u"Y") {
            connect(button(QStringLiteral("\u2716"), QStringLiteral("delete")), &QToolButton::clicked, this,
                    [this, i] {
                        // The lambda captures nothing and gets the screen and the row as
                        // parameters. A coroutine copies its parameters into its own frame, while
                        // captures live in the lambda object, a temporary here that is gone once
                        // the handler returns, although the coroutine may still be waiting.
                        Async::startGuarded([](QPointer<ShopExpansesScreen> s, int p) -> QCoro::Task<> {
                            if (!s)
                                co_return;
                            auto del = s->deleteExpense(p);
                            co_await std::move(del);
                        }(QPointer<ShopExpansesScreen>(this), i));
                    });
            connect(button(QStringLiteral("\u270E"), QStringLiteral("edit")), &QToolButton::clicked, this,
                    [this, i] { showDialogForAddAndEditShopExpanses(i); });
        }
        connect(button(QStringLiteral("\u2630"), QStringLiteral("log")), &QToolButton::clicked, this,
                [this, i] { openLog(i); });
        // The table takes ownership of the widget and deletes the one that was in the cell before,
        // so repeated redraws do not pile up buttons.
        m_list->setCellWidget(i, 6, actions);
    }
}

void ShopExpansesScreen::openLog(int position)
{
    const auto &rows = m_provider.expenses().records;
    // The position comes from a button and is checked again, since the list may be absent or
    // shorter by now. The log screen is given the expense's id, so it does not depend on the row
    // afterwards.
    if (!rows || position < 0 || position >= int(rows->size()))
        return;
    Navigator::of(this).push(
        new ShowShopExpensesLogScreen(m_provider, (*rows)[size_t(position)].expenseId.value_or(QString())));
}

void ShopExpansesScreen::showDialogForAddAndEditShopExpanses(std::optional<int> position)
{
    // One dialog at a time: the input fields are members that save() reads, and a second form
    // would replace them under the first.
    if (m_dialog)
        return;
    // Stays empty for a new expense, and the fields below then start blank or at "None". A
    // position outside the list opens no dialog.
    std::optional<ShopExpenses::Records> expense;
    if (position) {
        const auto &rows = m_provider.expenses().records;
        if (!rows || *position < 0 || *position >= int(rows->size()))
            return;
        expense = (*rows)[size_t(*position)];
    }
    // save() tells an edit from a new expense by this, so it is set on each opening, also to "no
    // position".
    m_position = position;
    // Filled once, from the stored month: that is today's date if no month was picked before,
    // otherwise the 1st of the picked month.
    if (!todayDateForDialogString)
        todayDateForDialogString = monthOnShow().toString(QStringLiteral("yyyy-MM-dd"));
    // An edit keeps the expense's own day unless another one is picked.
    m_dialogDate = expense ? expense->dateEntered.value_or(*todayDateForDialogString) : *todayDateForDialogString;

    m_dialog = new OverlayDialog(this);
    m_dialog->setDismissible(false);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("expenseDialog"));
    card->setStyleSheet(QStringLiteral("#expenseDialog { background: white; border-radius: 4px; }"));
    card->setMinimumWidth(640);
    auto *column = new QVBoxLayout(card);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Add Expenses"), card);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    auto *close = new QToolButton(card);
    close->setText(QStringLiteral("\u2715"));
    close->setObjectName(QStringLiteral("closeDialog"));
    // The dialog closes with 0 here and after a lost answer, and with 1 once the expense is known
    // to be saved.
    connect(close, &QToolButton::clicked, this, [this] { m_dialog->close(0); });
    titleRow->addWidget(title, 1);
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    auto *grid = new QGridLayout;
    grid->addWidget(AdminKit::fieldLabel(QStringLiteral("Expense Type"), true, card), 0, 0);
    grid->addWidget(AdminKit::fieldLabel(QStringLiteral("Amount"), true, card), 0, 1);
    grid->addWidget(AdminKit::fieldLabel(QStringLiteral("Payment Mode"), true, card), 0, 2);
    m_type = choice(expenseTypes, expense ? expense->expenseType.value_or(none) : none, "expenseType", card);
    // A figure field with no filter of its own: any text is checked at the save, and a grouped
    // amount ("1,250") is taken as the figure it is.
    m_amount = new EditTextWithValue({}, expense ? expense->amount.value_or(QString()) : QString(), QStringLiteral(""), 6,
                                     nullptr, QList<InputFilter>{}, false, card);
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setAccessibleName(QStringLiteral("Amount"));
    m_paymentMode = choice(paymentModes, expense ? expense->paymentMode.value_or(none) : none, "paymentMode", card);
    grid->addWidget(m_type, 1, 0);
    grid->addWidget(m_amount, 1, 1);
    grid->addWidget(m_paymentMode, 1, 2);
    grid->addWidget(AdminKit::fieldLabel(QStringLiteral("Flag"), true, card), 2, 0);
    grid->addWidget(AdminKit::fieldLabel(QStringLiteral("Date"), true, card), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Paid To"), card), 2, 2);
    m_flag = choice(flags, expense ? expense->flag.value_or(none) : none, "flag", card);
    // Whether this is an edit is copied into the callback, because the local expense no longer
    // exists when the user picks a day.
    auto *date = new DatePicker(nullptr, [this, editing = expense.has_value()](const QDate &day) {
        m_dialogDate = day.toString(QStringLiteral("yyyy-MM-dd"));
        // Only the day picked for a new expense is remembered, and it is offered for the next new
        // one. Correcting the date of an old expense does not change that.
        if (!editing)
            todayDateForDialogString = m_dialogDate;
    }, m_dialogDate, card);
    date->setObjectName(QStringLiteral("date"));
    m_paidTo = new QLineEdit(expense ? expense->paidTo.value_or(QString()) : QString(), card);
    m_paidTo->setObjectName(QStringLiteral("paidTo"));
    m_paidTo->setAccessibleName(QStringLiteral("Paid To"));
    grid->addWidget(m_flag, 3, 0);
    grid->addWidget(date, 3, 1);
    grid->addWidget(m_paidTo, 3, 2);
    column->addLayout(grid);
    column->addWidget(new QLabel(QStringLiteral("Comments"), card));
    m_comments = new QLineEdit(expense ? expense->comments.value_or(QString()) : QString(), card);
    m_comments->setObjectName(QStringLiteral("comments"));
    m_comments->setAccessibleName(QStringLiteral("Comments"));
    column->addWidget(m_comments);
    auto *saveButton = new QPushButton(QStringLiteral("Save  "), card);
    // The two trailing spaces belong to the object name as well, so a search by name has to
    // include them.
    saveButton->setObjectName(QStringLiteral("Save  "));
    connect(saveButton, &QPushButton::clicked, this, [this] {
        // As with the delete button, the screen is passed as a parameter, so that it lives in the
        // coroutine's frame and not in the short-lived lambda.
        Async::startGuarded([](QPointer<ShopExpansesScreen> s) -> QCoro::Task<> {
            if (!s)
                co_return;
            auto run = s->save();
            co_await std::move(run);
        }(QPointer<ShopExpansesScreen>(this)));
    });
    column->addWidget(saveButton, 0, Qt::AlignRight);
    m_dialog->setContent(card);
    m_dialog->open();
}

QCoro::Task<bool> ShopExpansesScreen::save()
{
    // A second click while the first save is looking up or sending ends here, so it does not
    // become a second expense.
    if (!m_dialog || m_busy)
        co_return false;
    const QString amount = m_amount->text().trimmed();
    // A finite amount only: "Infinity" or "1e309" would be stored as no sum at all.
    const std::optional<double> value = Comman::tryParseAmount(amount);
    QString refusal;
    // Written as !(value > 0) so that anything that is not greater than zero is refused, NaN
    // included, which a test for value <= 0 would miss. The checks stop at the first failure, so
    // one message is shown at a time.
    if (!value || !(*value > 0))
        refusal = QStringLiteral("Amount Should be greater than zero ");
    else if (m_type->currentText() == none)
        refusal = QStringLiteral("Please Select Expenses Type");
    else if (m_paymentMode->currentText() == none)
        refusal = QStringLiteral("Please Select PaymentMode");
    else if (m_flag->currentText() == none)
        refusal = QStringLiteral("Please Select type");
    if (!refusal.isEmpty()) {
        Comman::showSnackBar(this, refusal);
        co_return false;
    }
    // A copy of the record, because a list arriving during the waits below replaces the provider's
    // rows.
    std::optional<ShopExpenses::Records> edited;
    if (m_position)
        edited = (*m_provider.expenses().records)[size_t(*m_position)];
    // A blank payee becomes "NA" in a new expense, while in an edit it keeps the stored payee. The
    // comment below follows the same rule.
    const QString paidTo = m_paidTo->text().isEmpty()
                               ? (edited ? edited->paidTo.value_or(QString()) : QStringLiteral("NA"))
                               : m_paidTo->text();
    const QString comments = m_comments->text().isEmpty()
                                 ? (edited ? edited->comments.value_or(QString()) : QStringLiteral("NA"))
                                 : m_comments->text();
    // The remaining inputs are read before the first wait. While the lookup runs the dialog can be
    // closed, and its fields must not be needed after that.
    const QString expenseType = m_type->currentText();
    const QString paymentMode = m_paymentMode->currentText();
    const QString flag = m_flag->currentText();
    const QString dateEntered = m_dialogDate;
    QPointer<ShopExpansesScreen> self(this);
    // Only a new expense needs the lookup: an edit names its record by id, so sending it twice
    // changes the same record twice and adds none.
    if (!edited) {
        // The same expense entered again after a save that got no answer is looked up first.
        m_busy = true;
        auto lookUp = NoteLookup::beforeSending(
            this, expenseNotes,
            expenseKey({dateEntered, expenseType, amount, comments, paidTo, paymentMode, flag}));
        const NoteLookup::Answer before = co_await std::move(lookUp);
        if (!self)
            co_return false;
        // Released because send() sets it again by itself. On the way to send() there is no
        // further wait, so no other write can slip in between.
        m_busy = false;
        // If the dialog was closed during the lookup, nothing is sent, even when the lookup would
        // have let the expense through.
        if (before.verdict == NoteLookup::Verdict::stop || !m_dialog)
            co_return false;
        // The earlier save did reach the server, so this counts as success: the dialog closes with
        // 1, the list is read again to show the expense, and the caller gets true.
        if (before.verdict == NoteLookup::Verdict::saved) {
            if (m_dialog)
                m_dialog->close(1);
            Async::startGuarded(Comman::showAlertDialog(
                {}, this,
                QStringLiteral("This expense was already saved by the earlier Save that got no answer. It was "
                               "not sent again."),
                QStringLiteral("Expense saved")));
            auto reload = getShopExpenses(monthOnShow());
            co_await std::move(reload);
            co_return true;
        }
    }
    auto sending = send(edited, amount, paidTo, comments, QStringLiteral("Y"), expenseType, paymentMode, flag,
                        dateEntered);
    const bool saved = co_await std::move(sending);
    // After a refusal the dialog stays open with the values entered, ready for another try. After
    // a lost answer send() has already closed it and returns false.
    if (saved && self && m_dialog)
        m_dialog->close(1);
    co_return saved;
}

QCoro::Task<bool> ShopExpansesScreen::deleteExpense(int position)
{
    // Deleting goes through the update call with IsActive "N" and leaves the other entered values
    // as listed. The row is copied before the call, since this reference points into a list that a
    // later answer can replace.
    const auto &rows = m_provider.expenses().records;
    if (m_busy || !rows || position < 0 || position >= int(rows->size()))
        co_return false;
    // A deletion carries the expense's own values, whatever a dialog last showed.
    const ShopExpenses::Records expense = (*rows)[size_t(position)];
    auto sending = send(expense, expense.amount.value_or(QString()), expense.paidTo.value_or(QString()),
                        expense.comments.value_or(QString()), QStringLiteral("N"),
                        expense.expenseType.value_or(QString()), expense.paymentMode.value_or(QString()),
                        expense.flag.value_or(QString()), expense.dateEntered.value_or(QString()));
    co_return co_await std::move(sending);
}

// Inserts when edited is empty and otherwise updates the record with edited's id; isActive matters
// only for the update. The parameters are taken by value because they are read after the coroutine
// has waited, when a caller's own strings may be gone. True means that the server's answer arrived
// without an error.
QCoro::Task<bool> ShopExpansesScreen::send(std::optional<ShopExpenses::Records> edited, QString amount,
                                           QString paidTo, QString comments, QString isActive,
                                           QString expenseType, QString paymentMode, QString flag,
                                           QString dateEntered)
{
    QPointer<ShopExpansesScreen> self(this);
    const LoginResponse session = ShopSession::restore();
    // Built from the same seven values as the key save() looks up, so the same expense entered
    // again finds this note.
    const QString key = expenseKey({dateEntered, expenseType, amount, comments, paidTo, paymentMode, flag});
    // Every expense listed now was added before this one.
    long long listedBefore = 0;
    // Listed ids 12 and 40 give 40, so only an expense numbered 41 or higher can later be taken
    // for this one. An empty list gives 0.
    for (const ShopExpenses::Records &r : m_provider.expenses().records.value_or(std::vector<ShopExpenses::Records>{}))
        listedBefore = std::max(listedBefore, idOf(r.expenseId).value_or(0));
    QJsonArray months;
    // Both clocks are used because local time and UTC can lie in different months. For an expense
    // dated in March and saved in India at 02:00 on 1 May, when it is still 30 April in UTC, the
    // list becomes May, March, April. A month already in it is not added again.
    for (const QDateTime &now : {QDateTime::currentDateTime(), QDateTime::currentDateTimeUtc()}) {
        for (const QString &month : {now.toString(QStringLiteral("yyyy-MM")), dateEntered.left(7)}) {
            if (!months.contains(month))
                months.append(month);
        }
    }
    // A new expense is kept before it goes out: a kill or a closed window while it waits leaves
    // the note, and the same expense entered again is looked up before it is sent.
    if (!edited)
        NoteLookup::keep(expenseNotes, QJsonObject{{QStringLiteral("key"), key},
                                                   {QStringLiteral("dateEntered"), dateEntered},
                                                   {QStringLiteral("expenseType"), expenseType},
                                                   {QStringLiteral("amount"), amount},
                                                   {QStringLiteral("comments"), comments},
                                                   {QStringLiteral("paidTo"), paidTo},
                                                   {QStringLiteral("paymentMode"), paymentMode},
                                                   {QStringLiteral("flag"), flag},
                                                   {QStringLiteral("after"), QString::number(listedBefore)},
                                                   {QStringLiteral("months"), months}});
    // Set before the request goes out, and cleared on each path below on which the screen still
    // exists.
    m_busy = true;
    ShopExpensesResponse answer;
    // The exception is stored and dealt with after the try block, because C++ does not allow
    // co_await inside a catch handler and the handling below has to wait for a reload.
    std::exception_ptr error;
    try {
        if (!edited) {
            InsertShopExpenses::Info info;
            info.IsActive = QStringLiteral("Y");
            info.amount = amount;
            info.comments = comments;
            info.dateEntered = dateEntered;
            info.empId = staffIdOfSession();
            info.expenseType = expenseType;
            info.flag = flag;
            // "N" marks an expense as unchanged since it was entered. An update sends "Y", and
            // isNoteOf() then no longer takes that record for a kept note's.
            info.isUpdated = QStringLiteral("N");
            info.paidTo = paidTo;
            info.paymentMode = paymentMode;
            info.shopId = session.shopId;
            auto call = AdminData::insertShopExpense(this, std::move(info));
            answer = co_await std::move(call);
        } else {
            UpdateShopExpenses::Info info;
            info.IsActive = isActive;
            info.amount = amount;
            info.comments = comments;
            info.dateEntered = dateEntered;
            info.empId = staffIdOfSession();
            // The id decides which record is changed; the insert has none to send.
            info.expenseId = edited->expenseId;
            info.expenseType = expenseType;
            info.flag = flag;
            info.isUpdated = QStringLiteral("Y");
            info.paidTo = paidTo;
            info.paymentMode = paymentMode;
            info.shopId = session.shopId;
            auto call = AdminData::updateShopExpense(this, std::move(info));
            answer = co_await std::move(call);
        }
    } catch (...) {
        error = std::current_exception();
    }
    // Done before any check of the screen, since the note has to learn how the call ended even if
    // the window was closed meanwhile. A null error reports success.
    if (!edited)
        NoteLookup::sent(expenseNotes, key, error);
    // This branch is for a new expense that may or may not have been saved. An error that is a
    // definite refusal goes on to the next block.
    if (error && !edited && WriteOutcome::isUnknown(error)) {
        if (!self)
            co_return false;
        m_busy = false;
        ErrorLog::logToFile(QStringLiteral("Expense save: ") + exceptionText(error));
        if (m_dialog)
            m_dialog->close(0);
        // The list is read before anything is told, so that what the user reads is what it
        // showed: a rent told lost while the list already shows it would be entered again.
        m_tellingLost = true;
        auto reload = getShopExpenses(monthOnShow());
        co_await std::move(reload);
        if (!self)
            co_return false;
        // getShopExpenses() catches a failed load itself, so this line is also reached when the
        // list could not be read, and showList() can give its own message again.
        m_tellingLost = false;
        // The reload ran showList(), which compares the kept notes with the rows it received. If
        // this expense was among them, its note now counts as found.
        if (NoteLookup::foundSaved(expenseNotes, key)) {
            Async::startGuarded(Comman::showAlertDialog(
                {}, this,
                QStringLiteral("The server's answer did not arrive, but the list read again shows the expense saved: "
                               "it is listed below. Entering the same expense again asks first whether it is a "
                               "second one."),
                QStringLiteral("Expense saved")));
        } else {
            WriteOutcome::tell(this, QStringLiteral("the expense was booked"),
                               QStringLiteral("Look for it in the list below, read again now. Until it is listed, "
                                              "saving the same expense again first looks it up, so it is not booked "
                                              "twice."));
        }
        // False even if the list shows the expense, because the save's own answer never came. The
        // user has been told by one of the two dialogs above.
        co_return false;
    }
    if (error) {
        if (!self)
            co_return false;
        m_busy = false;
        // A change sent again does no harm.
        if (WriteOutcome::tellIfUnknown(error, this, nullptr, QStringLiteral("the expense was changed"),
                                        QStringLiteral("The list below is read again from the server."),
                                        QStringLiteral("Expense save: "))) {
            // The list shows what the server holds now, the expense too if it was booked.
            auto reload = getShopExpenses(monthOnShow());
            // Reached when it is not known whether an update or a deletion took effect; the fresh
            // list settles that for the user.
            co_await std::move(reload);
            co_return false;
        }
        // A definite refusal: an open dialog keeps its values so that they can be corrected, and
        // the list is not read again.
        Comman::showSnackBar(this, AdminKit::failureText(error));
        co_return false;
    }
    // The expense is saved whether or not the screen is still there, so the result is true and
    // only the drawing is skipped.
    if (!self)
        co_return true;
    m_busy = false;
    // A save answers the current month's list; the screen keeps to the month under its heading.
    if (answer.month == monthOnShow().toString(QStringLiteral("yyyy-MM"))) {
        showList(std::move(answer));
        co_return true;
    }
    // The answer's list is for another month or names none, so it is dropped and the month on show
    // is fetched instead.
    auto reload = getShopExpenses(monthOnShow());
    co_await std::move(reload);
    co_return true;
}

QCoro::Task<bool> settleExpenses(QWidget *context)
{
    // expenseNotes is local to this file, so this function is how other code gets kept expenses
    // settled without opening the expense screen.
    return NoteLookup::settleAll(context, expenseNotes);
}

ShowShopExpensesLogScreen::ShowShopExpensesLogScreen(ShopExpansesProvider &provider, QString expenseId,
                                                     QWidget *parent)
    : AdminPage(QStringLiteral("Expenses Log"), QStringLiteral("/shop_expenses_screen"), parent),
      m_provider(provider), m_expenseId(std::move(expenseId))
{
    if (!allowed())
        return;
    m_list = AdminKit::table({QStringLiteral("Regd. By"), QStringLiteral("Date"), QStringLiteral("Expense Type"),
                              QStringLiteral("Paid To"), QStringLiteral("Type"), QStringLiteral("Payment Mode"),
                              QStringLiteral("Amount (\u20B9)"), QStringLiteral("Action"), QStringLiteral("Comment")},
                             this);
    body()->addWidget(m_list, 1);
    // The provider is shared with the expense list, and its signal does not say which of the two
    // changed. A new list therefore also redraws this table, from the same log as before.
    connect(&m_provider, &StateHolder::changed, this, &ShowShopExpensesLogScreen::redraw);
    redraw();
    Async::startGuarded(getShopExpensesLog());
}

QCoro::Task<> ShowShopExpensesLogScreen::getShopExpensesLog()
{
    ShopExpensesLog::Info info;
    info.expenseId = m_expenseId;
    info.shopId = ShopSession::restore().shopId;
    // Guards against the page being closed during the request, and m_provider is a member of the
    // page, so it too is reached only after the check.
    QPointer<ShowShopExpensesLogScreen> self(this);
    try {
        auto load = AdminData::getShopExpensesLog(this, std::move(info));
        ShopExpensesLogResponse log = co_await std::move(load);
        if (self)
            m_provider.setLog(std::move(log));
    } catch (...) {
        if (self)
            Comman::showSnackBar(this, AdminKit::failureText(std::current_exception()));
    }
}

void ShowShopExpensesLogScreen::redraw()
{
    // A provider with no log records yet gives an empty table, and a field missing from a record
    // gives an empty cell.
    const auto rows = m_provider.log().records.value_or(std::vector<ShopExpensesLog::Records>{});
    m_list->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const ShopExpensesLog::Records &r = rows[size_t(i)];
        AdminKit::setCell(m_list, i, 0, r.name.value_or(QString()));
        AdminKit::setCell(m_list, i, 1, r.dateEntered.value_or(QString()));
        AdminKit::setCell(m_list, i, 2, r.expenseType.value_or(QString()));
        AdminKit::setCell(m_list, i, 3, r.paidTo.value_or(QString()));
        AdminKit::setCell(m_list, i, 4, r.flag.value_or(QString()));
        AdminKit::setCell(m_list, i, 5, r.paymentMode.value_or(QString()));
        AdminKit::setCell(m_list, i, 6, amountText(r.amount), true);
        AdminKit::setCell(m_list, i, 7, r.Action.value_or(QString()));
        AdminKit::setCell(m_list, i, 8, r.comments.value_or(QString()));
    }
}
