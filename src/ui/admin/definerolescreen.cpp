/*
 * Runs the admin pages for a shop's roles: a list with a dialog to add a role, and a page where
 * one role's access tabs are ticked and saved. Both pages share one ShopRolesProvider: loads put
 * the server's answer into it, and its changed signal redraws the table. Adding a role looks up an
 * earlier unanswered add of that name, keeps a note, sends the request and then records the
 * outcome, in that order, so that a lost answer need not lead to a second role. A page may be
 * closed during a wait, so its coroutines test a QPointer before using members again.
 */
#include "admin/definerolescreen.h"

#include "admin/admindata.h"
#include "admin/shoprolesprovider.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/notelookup.h"
#include "shell/overlaydialog.h"
#include "shell/zandrelapp.h"
#include "shell/writeguard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {
// Words a note by its role name alone: a note whose name is Cashier becomes: the role "Cashier".
QString describeRole(const QJsonObject &note)
{
    return QStringLiteral("the role \"") + note.value(u"name").toString() + u'"';
}

// The role a note is about: of its name, and added after every role the screen listed when it
// was sent (a shop may give two roles one name).
QCoro::Task<QJsonObject> findRole(QWidget *context, QJsonObject note)
{
    // Trimmed here and on the listed side below, so stray spaces around a name do not hide a
    // match.
    const QString name = note.value(u"name").toString().trimmed();
    // A note whose "after" is absent or not a number gives 0, which leaves every role with a
    // positive id a candidate.
    const long long after = note.value(u"after").toString().toLongLong();
    ShopAllRole::Info info;
    info.isOwner = QStringLiteral("Y");
    info.shopId = ShopSession::restore().shopId;
    auto load = AdminData::getShopRoles(context, std::move(info));
    const ShopAllRoleResponse roles = co_await std::move(load);
    for (const ShopAllRole::Records &r : roles.records.value_or(std::vector<ShopAllRole::Records>{})) {
        bool numeric = false;
        const long long id = r.roleId.value_or(QString()).toLongLong(&numeric);
        // Both id and name must fit. With after = 12 and the name Cashier, role 12 called
        // "cashier" is passed over as older, while role 15 called "CASHIER " is taken. An id that
        // is not a number cannot be ordered against the note, so that role is skipped.
        if (numeric && id > after && r.role_name.value_or(QString()).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            co_return QJsonObject{{QStringLiteral("roleId"), *r.roleId}};
    }
    // The empty object means the list was read and no role fits. A failed read throws out of the
    // wait above instead, so the two cases stay apart.
    co_return QJsonObject{};
}

// Ties together what a role note needs: where it is kept, the key holding its name, its wording
// and its lookup. The keys "name" and "after" written in addNewShopRole must stay the ones
// describeRole and findRole read.
const NoteLookup::Kind roleNotes{&KeptWrite::role(), QStringLiteral("name"), describeRole, findRole};
}

// Uses the same roleNotes as addNewShopRole, so it works on the very notes that adding a role
// leaves behind.
QCoro::Task<bool> settleRoles(QWidget *context)
{
    return NoteLookup::settleAll(context, roleNotes);
}

DefineRoleScreen::DefineRoleScreen(ShopRolesProvider &provider, QWidget *parent)
    : AdminPage(QStringLiteral("Define Role"), QStringLiteral("/define_role_screen"), parent), m_provider(provider)
{
    // A refused page stops here with m_list still null. The changed signal is not connected
    // either, so redraw cannot run without its table.
    if (!allowed())
        return;
    appBar()->addAction(QStringLiteral("+"), [this] { showDialogForAddRole(); });
    m_list = AdminKit::table({QStringLiteral("Role"), QStringLiteral("Action")}, this);
    body()->addWidget(m_list);
    connect(&m_provider, &StateHolder::changed, this, &DefineRoleScreen::redraw);
    // Shows what the provider already holds while the fresh list is still on its way.
    redraw();
    Async::startGuarded(getShopRole());
}

// Fetches the roles and hands them to the provider; the table follows through the changed signal.
// Failures are not caught here: the constructor leaves them to startGuarded, and reloadRoles
// catches them itself.
QCoro::Task<> DefineRoleScreen::getShopRole()
{
    ShopAllRole::Info info;
    info.isOwner = QStringLiteral("Y");
    info.shopId = ShopSession::restore().shopId;
    QPointer<DefineRoleScreen> self(this);
    auto load = AdminData::getShopRoles(this, std::move(info));
    ShopAllRoleResponse roles = co_await std::move(load);
    // The provider is reached through a member of this page, so the answer is dropped if the page
    // went away during the wait.
    if (self)
        m_provider.setRoles(std::move(roles));
}

// Ends normally even when the read fails, so addNewShopRole can wait for it as its last step
// without handling a second error.
QCoro::Task<> DefineRoleScreen::reloadRoles()
{
    QPointer<DefineRoleScreen> self(this);
    try {
        auto load = getShopRole();
        co_await std::move(load);
    } catch (...) {
        if (self)
            Comman::showSnackBar(this, AdminKit::failureText(std::current_exception()));
    }
}

// Rebuilds every row from the provider, with fresh buttons numbered by their present position. A
// response without records gives an empty table.
void DefineRoleScreen::redraw()
{
    const auto roles = m_provider.roles().records.value_or(std::vector<ShopAllRole::Records>{});
    m_list->setRowCount(int(roles.size()));
    for (int i = 0; i < int(roles.size()); ++i) {
        AdminKit::setCell(m_list, i, 0, roles[size_t(i)].role_name.value_or(QString()));
        auto *edit = new QToolButton(m_list);
        edit->setText(QStringLiteral("\u270E"));
        edit->setObjectName(QStringLiteral("edit%1").arg(i));
        // The button remembers a position, not a role: openRole looks up the record at the time of
        // the click and checks the range again.
        connect(edit, &QToolButton::clicked, this, [this, i] { openRole(i); });
        m_list->setCellWidget(i, 1, edit);
    }
}

void DefineRoleScreen::openRole(int position)
{
    const auto &roles = m_provider.roles().records;
    if (!roles || position < 0 || position >= int(roles->size()))
        return;
    const ShopAllRole::Records &role = (*roles)[size_t(position)];
    if (!role.roleId || !role.role_name || !role.first_page)
        return;
    // The new screen takes its strings by value, so it keeps its role even if the provider's list
    // is replaced later.
    Navigator::of(this).push(new AllAccessTabScreen(m_provider, *role.roleId, *role.role_name, *role.first_page));
}

void DefineRoleScreen::showDialogForAddRole()
{
    // One dialog at a time. The guarded pointer turns null by itself once the dialog object is
    // destroyed, which lets the next "+" open a new one.
    if (m_dialog)
        return;
    m_dialog = new OverlayDialog(this);
    m_dialog->setDismissible(false);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("roleDialog"));
    card->setStyleSheet(QStringLiteral("#roleDialog { background: white; border-radius: 4px; }"));
    card->setMinimumWidth(420);
    auto *column = new QVBoxLayout(card);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("New Role"), card);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    auto *close = new QToolButton(card);
    close->setText(QStringLiteral("\u2715"));
    close->setObjectName(QStringLiteral("closeDialog"));
    connect(close, &QToolButton::clicked, this, [this] { m_dialog->close(0); });
    titleRow->addWidget(title, 1);
    titleRow->addWidget(close);
    column->addLayout(titleRow);
    column->addWidget(AdminKit::fieldLabel(QStringLiteral("Role Name"), true, card));
    // The filters act while typing: at most 60 characters, and only unaccented letters, digits and
    // spaces. addNewShopRole relies on this and itself checks only for an empty name.
    m_roleName = new EditTextWithValue({}, QString(), QStringLiteral("Role Name"), 4, nullptr,
                                       QList<InputFilter>{InputFilters::lengthLimit(60),
                                                          InputFilters::allow(QStringLiteral("[a-zA-Z0-9 ]"))},
                                       true, card);
    m_roleName->setObjectName(QStringLiteral("roleName"));
    column->addWidget(m_roleName);
    // Stays hidden until addNewShopRole finds the name empty; the next submit with a name hides it
    // again.
    m_roleError = new QLabel(card);
    m_roleError->setObjectName(QStringLiteral("roleError"));
    m_roleError->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px;"));
    m_roleError->hide();
    column->addWidget(m_roleError);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("CANCEL "), card);
    // The object names carry the same trailing space as the captions, so a lookup by name must
    // include it.
    cancel->setObjectName(QStringLiteral("CANCEL "));
    auto *submit = new QPushButton(QStringLiteral("Submit "), card);
    submit->setObjectName(QStringLiteral("Submit "));
    connect(cancel, &QPushButton::clicked, this, [this] { m_dialog->close(0); });
    connect(submit, &QPushButton::clicked, this, [this] { Async::startGuarded(addNewShopRole()); });
    buttons->addWidget(cancel);
    buttons->addWidget(submit);
    column->addLayout(buttons);
    m_dialog->setContent(card);
    m_dialog->open();
}

// Goes through three stages: look up an earlier unanswered add of this name, keep a note and send,
// then settle the note and tell the result. m_busy is set during the first two waits, so a second
// click on Submit meanwhile does nothing.
QCoro::Task<> DefineRoleScreen::addNewShopRole()
{
    if (!m_dialog || m_busy)
        co_return;
    const QString name = m_roleName->text();
    if (name.isEmpty()) {
        m_roleError->setText(QStringLiteral("Please Enter Role Name"));
        m_roleError->show();
        co_return;
    }
    m_roleError->hide();
    QPointer<DefineRoleScreen> self(this);
    m_busy = true;
    // The same name submitted again after an add that got no answer is looked up first.
    auto lookUp = NoteLookup::beforeSending(this, roleNotes, name);
    const NoteLookup::Answer before = co_await std::move(lookUp);
    if (!self)
        co_return;
    // No wait lies between here and the point where m_busy is set again for sending, so no other
    // submit can slip in between.
    m_busy = false;
    // Nothing is sent when the lookup says stop, or when the user closed the dialog while it ran.
    if (before.verdict == NoteLookup::Verdict::stop || !m_dialog)
        co_return;
    if (before.verdict == NoteLookup::Verdict::saved) {
        if (m_dialog)
            m_dialog->close(0);
        // Started but not waited for, so the list is read again while the message is still up.
        Async::startGuarded(Comman::showAlertDialog(
            {}, this,
            QStringLiteral("The role \"") + name
                + QStringLiteral("\" was already added by the earlier Submit that got no answer. It was not sent again."),
            QStringLiteral("Role added")));
        auto reload = reloadRoles();
        co_await std::move(reload);
        co_return;
    }
    AddNewRole::Info info;
    info.shopId = ShopSession::restore().shopId;
    info.role_name = name;
    // Every role listed now was added before this one.
    long long listedBefore = 0;
    // Finds the highest listed id. With ids 3, 12 and 7 the note gets 12, so findRole later
    // accepts a role of this name only from 13 up. Missing or non-numeric ids count as 0, and so
    // does an empty list.
    for (const ShopAllRole::Records &r : m_provider.roles().records.value_or(std::vector<ShopAllRole::Records>{}))
        listedBefore = std::max(listedBefore, r.roleId.value_or(QString()).toLongLong());
    // Kept before it goes out: a kill or a closed window while it waits leaves the note.
    NoteLookup::keep(roleNotes, QJsonObject{{QStringLiteral("name"), name},
                                            {QStringLiteral("after"), QString::number(listedBefore)}});
    m_busy = true;
    // The error is carried out of the handler because C++ allows no co_await inside a catch block,
    // and the reload below has to wait.
    std::exception_ptr error;
    try {
        auto call = AdminData::addNewRole(this, std::move(info));
        co_await std::move(call);
    } catch (...) {
        error = std::current_exception();
    }
    // Comes before the check on self: the note must learn the outcome even if the page was closed
    // meanwhile, and nothing here needs the page.
    NoteLookup::sent(roleNotes, name, error);
    if (error) {
        if (!self)
            co_return;
        m_busy = false;
        // Without a reply in time the role may have been added: its dialog closes, the list is
        // read again, and the same name submitted again is looked up before it is sent.
        if (WriteOutcome::tellIfUnknown(error, this, nullptr, QStringLiteral("the role was added"),
                                        QStringLiteral("The list below is read again: look for it there. Adding "
                                                       "the same role again first looks it up, so it is not added "
                                                       "twice."),
                                        QStringLiteral("Role add: "))) {
            if (m_dialog)
                m_dialog->close(0);
            auto reload = reloadRoles();
            co_await std::move(reload);
            co_return;
        }
        // The request failed with a known outcome. The dialog stays open with the name in it, so
        // the user can change it or submit again.
        Comman::showSnackBar(this, AdminKit::failureText(error));
        co_return;
    }
    if (!self)
        co_return;
    m_busy = false;
    if (m_dialog)
        m_dialog->close(0);
    Comman::showSnackBar(this, QStringLiteral("Role is added successfully"));
}

// Only builds the page; the tabs arrive later through getAllAccessTab. The role's id and first
// page are kept because the save sends both back.
AllAccessTabScreen::AllAccessTabScreen(ShopRolesProvider &provider, QString roleId, QString roleName,
                                       QString firstPage, QWidget *parent)
    : AdminPage(roleName, QStringLiteral("/define_role_screen"), parent), m_provider(provider),
      m_roleId(std::move(roleId)), m_firstPage(std::move(firstPage))
{
    if (!allowed())
        return;
    m_failure = new QLabel(this);
    m_failure->setObjectName(QStringLiteral("loadFailure"));
    m_failure->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    m_failure->setWordWrap(true);
    m_failure->hide();
    body()->addWidget(m_failure);
    m_list = AdminKit::table({QStringLiteral("Tab"), QString()}, this);
    body()->addWidget(m_list, 1);
    m_save = new QPushButton(QStringLiteral("SAVE CHANGES"), this);
    m_save->setObjectName(QStringLiteral("SAVE CHANGES"));
    // Disabled until getAllAccessTab has loaded this role's tabs, so an early click cannot save.
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, [this] { Async::startGuarded(saveClicked()); });
    body()->addWidget(m_save);
    connect(&m_provider, &StateHolder::changed, this, &AllAccessTabScreen::redraw);
    // Loaded once the screen stands in its window, where the loading overlay goes.
    QTimer::singleShot(0, this, [this] { Async::startGuarded(getAllAccessTab()); });
}

QCoro::Task<> AllAccessTabScreen::getAllAccessTab()
{
    // Nothing of the role opened before may be shown or saved while this one loads.
    m_loaded = false;
    m_save->setEnabled(false);
    m_failure->hide();
    // The provider outlives this page and may still hold another role's tabs; emptying it clears
    // the table too.
    m_provider.setTabs({});
    QPointer<AllAccessTabScreen> self(this);
    LoadingOverlay::show(this, QStringLiteral("Please wait..."));
    AllAccessTab::Info info;
    info.roleId = m_roleId;
    try {
        auto load = AdminData::getAccessTabs(this, std::move(info));
        AllAccessTabResponse tabs = co_await std::move(load);
        // Returns before setTabs, so a late answer for a closed page does not put its role's tabs
        // into the shared provider.
        if (!self)
            co_return;
        LoadingOverlay::dismiss(this);
        m_loaded = true;
        m_provider.setTabs(std::move(tabs));
        m_save->setEnabled(true);
    } catch (...) {
        // m_loaded is still false and the button still disabled on this path, so a failed load
        // leaves nothing to save.
        if (!self)
            co_return;
        LoadingOverlay::dismiss(this);
        m_failure->setText(QStringLiteral("The tabs of this role could not be loaded: ")
                           + AdminKit::failureText(std::current_exception()));
        m_failure->show();
    }
}

void AllAccessTabScreen::redraw()
{
    const auto tabs = m_provider.tabs().records.value_or(std::vector<AllAccessTab::Records>{});
    m_list->setRowCount(int(tabs.size()));
    for (int i = 0; i < int(tabs.size()); ++i) {
        AdminKit::setCell(m_list, i, 0, tabs[size_t(i)].access_tab_name.value_or(QString()));
        auto *tick = new QCheckBox(m_list);
        tick->setObjectName(QStringLiteral("tick%1").arg(i));
        // Only a Flag of exactly "1" shows a tick; a missing or different value shows none.
        tick->setChecked(tabs[size_t(i)].Flag == u"1");
        // Connected after the initial state is set, so filling the table does not call setTicked.
        connect(tick, &QCheckBox::toggled, this, [this, i](bool on) { setTicked(i, on); });
        m_list->setCellWidget(i, 1, tick);
    }
}

// Serves both a click on a checkbox and a call from code. The tick is written straight into the
// provider's records, which is where updateAccessTab collects them; a position outside the list is
// ignored.
void AllAccessTabScreen::setTicked(int position, bool ticked)
{
    auto &tabs = m_provider.tabs().records;
    if (!tabs || position < 0 || position >= int(tabs->size()))
        return;
    (*tabs)[size_t(position)].Flag = ticked ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *tick = qobject_cast<QCheckBox *>(m_list->cellWidget(position, 1)); tick && tick->isChecked() != ticked) {
        // Without the block, setting the box would emit toggled and lead straight back into
        // setTicked.
        const QSignalBlocker block(tick);
        tick->setChecked(ticked);
    }
}

// Drops the result, since updateAccessTab tells a failure itself.
QCoro::Task<> AllAccessTabScreen::saveClicked()
{
    auto save = updateAccessTab();
    co_await std::move(save);
}

QCoro::Task<bool> AllAccessTabScreen::updateAccessTab()
{
    // Refuses while no tabs of this role are loaded, which would send an empty list, and while an
    // earlier save is still waiting.
    if (!m_loaded || m_busy)
        co_return false;
    UpdateAccessTab::Info info;
    info.roleId = m_roleId;
    info.shopId = ShopSession::restore().shopId;
    // Copies the whole list, ticked and unticked tabs alike. Ticks changed during the wait are not
    // part of this request.
    info.tabList = m_provider.tabs().records.value_or(std::vector<AllAccessTab::Records>{});
    info.url = m_firstPage;
    QPointer<AllAccessTabScreen> self(this);
    m_busy = true;
    // Stays 0 when the call throws, so a failure can never pass the test for 204 below.
    int status = 0;
    QString failure;
    std::exception_ptr error;
    try {
        auto call = AdminData::updateAccessTabs(this, std::move(info));
        status = co_await std::move(call);
    } catch (...) {
        failure = AdminKit::failureText(std::current_exception());
        error = std::current_exception();
    }
    if (!self)
        co_return false;
    m_busy = false;
    // Sending the same tabs again does no harm: the button stays live.
    if (WriteOutcome::tellIfUnknown(error, this, nullptr, QStringLiteral("the access tabs were saved"),
                                    QStringLiteral("Open the role again to see the tabs the server holds."),
                                    QStringLiteral("Access tabs: ")))
        co_return false;
    if (status == 204)
        co_return true;
    // Reached by a known error, whose text is appended after a colon, and by any status other than
    // 204, such as 200, which gives the bare sentence.
    Comman::showSnackBar(this, QStringLiteral("The access tabs were not saved")
                                   + (failure.isEmpty() ? QString() : QStringLiteral(": ") + failure));
    co_return false;
}
