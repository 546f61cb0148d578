/*
 * Shows the shop's staff in a table and creates, changes or deletes one account through a single
 * overlay dialog. The constructor starts getShopStaff(), which stores the answer in the
 * ShopStaffProvider; the provider's change signal runs redraw(), so the table only mirrors the
 * holder. The dialog opens on a row position, and save() and deleteStaff() use that position to
 * find the row again. m_busy keeps a second request from starting while one is waiting. When an
 * update or delete is accepted, the row in the holder is changed and the listeners are notified,
 * without loading the list again.
 */
#include "admin/staffaddandinfoscreen.h"

#include "admin/adminaccess.h"
#include "admin/admindata.h"
#include "admin/shopstaffprovider.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"
#include "shell/overlaydialog.h"
#include "shell/writeguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {
// The role entry that stands for no choice. The dialog adds it after the real roles and validate()
// refuses it, so this text is not sent as a role.
const QString undefinedRole = QStringLiteral("Undefined");

// Gives the rows inside the response itself, not a copy, creating the missing levels first, so a
// holder that was never loaded yields an empty list instead of an access to an empty optional.
// Writing through the reference notifies nobody: the caller has to call notifyListeners().
std::vector<ShopStaff::Records> &staffRows(ShopStaffResponse &response)
{
    if (!response.allStaff)
        response.allStaff.emplace();
    if (!response.allStaff->records)
        response.allStaff->records.emplace();
    return *response.allStaff->records;
}

// Starts hidden, so that the label takes no room in the dialog's grid until showError() gives it a
// text.
QLabel *errorLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px;"));
    label->hide();
    return label;
}

// An empty text hides the label again; validate() relies on this to clear a message left from an
// earlier press.
void showError(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}
}

StaffAddAndInfoScreen::StaffAddAndInfoScreen(ShopStaffProvider &provider, QWidget *parent)
    : AdminPage(QStringLiteral("All Employee"), QStringLiteral("/create_staff_screen"), parent),
      m_provider(provider)
{
    // Without access the page stays without table, signal connection and load, so m_list remains
    // null.
    if (!allowed())
        return;
    appBar()->addAction(QStringLiteral("+"), [this] { showDialogForAddAndEditStaff(std::nullopt); });
    m_list = AdminKit::table({QStringLiteral("Name"), QStringLiteral("Mobile No."), QStringLiteral("Role"),
                              QStringLiteral("IsActive"), QStringLiteral("Action")},
                             this);
    body()->addWidget(m_list);
    // Connected before the load starts, so that the setStaff() at its end reaches redraw(). The
    // direct call below fills the table meanwhile with whatever the holder already has.
    connect(&m_provider, &StateHolder::changed, this, &StaffAddAndInfoScreen::redraw);
    redraw();
    Async::startGuarded(getShopStaff());
}

QCoro::Task<> StaffAddAndInfoScreen::getShopStaff()
{
    ShopStaff::Info info;
    info.isOwner = QStringLiteral("Y");
    info.shopId = ShopSession::restore().shopId;
    // The screen may be closed while the request is waiting. m_provider is reached through this
    // object, so the pointer has to be checked after the wait and before the member is used.
    QPointer<StaffAddAndInfoScreen> self(this);
    auto load = AdminData::getShopStaff(this, std::move(info));
    ShopStaffResponse response = co_await std::move(load);
    if (self)
        m_provider.setStaff(std::move(response));
}

// Fills the whole table anew from the holder. A response without a staff list counts as no rows,
// and a missing field shows as an empty cell. Rows marked "D" by deleteStaff() are not filtered
// out; they stay with that mark in the IsActive column.
void StaffAddAndInfoScreen::redraw()
{
    const ShopStaffResponse &response = m_provider.staff();
    const auto rows = response.allStaff && response.allStaff->records ? *response.allStaff->records
                                                                      : std::vector<ShopStaff::Records>{};
    m_list->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const ShopStaff::Records &r = rows[size_t(i)];
        AdminKit::setCell(m_list, i, 0, r.name.value_or(QString()));
        AdminKit::setCell(m_list, i, 1, r.mobile.value_or(QString()));
        AdminKit::setCell(m_list, i, 2, r.role_name.value_or(QString()));
        AdminKit::setCell(m_list, i, 3, r.active.value_or(QString()));
        auto *edit = new QToolButton(m_list);
        edit->setText(QStringLiteral("\u270E"));
        edit->setObjectName(QStringLiteral("edit%1").arg(i));
        // The button remembers the row number, not the staff id. That holds because each change of
        // the holder rebuilds the buttons together with the rows, so button i belongs to record i.
        connect(edit, &QToolButton::clicked, this, [this, i] { showDialogForAddAndEditStaff(i); });
        m_list->setCellWidget(i, 4, edit);
    }
}

// Compares names exactly, and a role without a name matches none. A matching role that has no id
// also gives "", which validate() treats like a role that does not exist.
QString StaffAddAndInfoScreen::getRoleId(const QString &roleName) const
{
    const ShopStaffResponse &response = m_provider.staff();
    if (response.roles && response.roles->records) {
        for (const StaffRoles::Records &role : *response.roles->records) {
            if (role.role_name == roleName)
                return role.roleId.value_or(QString());
        }
    }
    return QString();
}

void StaffAddAndInfoScreen::showDialogForAddAndEditStaff(std::optional<int> position)
{
    // One dialog at a time: the field pointers, m_position and m_stafId describe a single open
    // dialog and would be overwritten by a second one.
    if (m_dialog)
        return;
    std::optional<ShopStaff::Records> record;
    if (position) {
        const auto &rows = staffRows(m_provider.staff());
        // With 3 rows the positions 0 to 2 are accepted; -1 or 3 opens nothing. The check comes
        // before any member is changed.
        if (*position < 0 || *position >= int(rows.size()))
            return;
        // A copy, so filling the fields does not depend on the holder's list. From here on an
        // empty record means a new account, and the title, buttons and start values follow from
        // it.
        record = rows[size_t(*position)];
    }
    m_position = position;
    // The "1" of a new account is only a filler: save() does not send m_stafId when creating, and
    // deleteStaff() stops when there is no position.
    m_stafId = record ? record->stafId.value_or(QString()) : QStringLiteral("1");

    m_dialog = new OverlayDialog(this);
    m_dialog->setDismissible(false);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("staffDialog"));
    card->setStyleSheet(QStringLiteral("#staffDialog { background: white; border-radius: 4px; }"));
    card->setMinimumWidth(560);
    auto *column = new QVBoxLayout(card);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(record ? QStringLiteral("Update Employee") : QStringLiteral("New Employee"), card);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    auto *close = new QToolButton(card);
    close->setText(QStringLiteral("\u2715"));
    close->setObjectName(QStringLiteral("closeDialog"));
    connect(close, &QToolButton::clicked, this, [this] { closeDialog(); });
    titleRow->addWidget(title, 1);
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    auto *grid = new QGridLayout;
    grid->addWidget(AdminKit::fieldLabel(QStringLiteral("Name"), true, card), 0, 0, 1, 2);
    // Names are limited to 60 characters out of unaccented Latin letters, digits, dot and space.
    m_name = new EditTextWithValue({}, record ? record->name.value_or(QString()) : QString(),
                                   QStringLiteral("Name"), 4, nullptr,
                                   QList<InputFilter>{InputFilters::lengthLimit(60),
                                                      InputFilters::allow(QStringLiteral("[a-zA-Z0-9. ]"))},
                                   false, card);
    m_name->setObjectName(QStringLiteral("staffName"));
    grid->addWidget(m_name, 1, 0, 1, 2);
    m_nameError = errorLabel("nameError", card);
    grid->addWidget(m_nameError, 2, 0, 1, 2);
    grid->addWidget(AdminKit::fieldLabel(QStringLiteral("Mobile Number"), true, card), 3, 0);
    grid->addWidget(AdminKit::fieldLabel(QStringLiteral("Password"), true, card), 3, 1);
    m_mobile = new EditTextWithValue({}, record ? record->mobile.value_or(QString()) : QString(),
                                     QStringLiteral("Mobile Number"), 5, nullptr, std::nullopt, false, card);
    m_mobile->setObjectName(QStringLiteral("staffMobile"));
    // Never filled from the record: the stored password is not shown, not even masked.
    m_password = new EditTextWithValue({}, QString(), QStringLiteral("Password"), 5, nullptr, std::nullopt,
                                       false, card);
    m_password->setObjectName(QStringLiteral("staffPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_mobile, 4, 0);
    grid->addWidget(m_password, 4, 1);
    m_mobileError = errorLabel("mobileError", card);
    m_passwordError = errorLabel("passwordError", card);
    grid->addWidget(m_mobileError, 5, 0);
    grid->addWidget(m_passwordError, 5, 1);
    m_active = new QCheckBox(QStringLiteral("Staff Active"), card);
    m_active->setObjectName(QStringLiteral("staffActive"));
    // A new account starts ticked. An existing one is ticked only for "Y", so "N", "D" and a
    // missing value all show as unticked.
    m_active->setChecked(!record || record->active == u"Y");
    grid->addWidget(m_active, 6, 0);
    auto *roleRow = new QHBoxLayout;
    roleRow->addWidget(new QLabel(QStringLiteral("Role :"), card));
    m_role = new QComboBox(card);
    m_role->setObjectName(QStringLiteral("staffRole"));
    const ShopStaffResponse &response = m_provider.staff();
    if (response.roles && response.roles->records) {
        for (const StaffRoles::Records &role : *response.roles->records)
            m_role->addItem(role.role_name.value_or(QString()));
    }
    // Added after the loaded roles, so the box has an entry even when no roles have arrived.
    m_role->addItem(undefinedRole);
    const QString chosen = record ? record->role_name.value_or(undefinedRole) : undefinedRole;
    // findText() gives -1 when the record's role is no longer in the list. The box then shows no
    // selection, and validate() asks for a role before anything is saved.
    m_role->setCurrentIndex(m_role->findText(chosen));
    roleRow->addWidget(m_role, 1);
    grid->addLayout(roleRow, 6, 1);
    column->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString first = record ? QStringLiteral("DELETE ") : QStringLiteral("CANCEL ");
    const QString second = record ? QStringLiteral("UPDATE ") : QStringLiteral("CREATE ");
    auto *firstButton = new QPushButton(first, card);
    firstButton->setObjectName(first);
    auto *secondButton = new QPushButton(second, card);
    secondButton->setObjectName(second);
    // The first button has two meanings: for a listed account it deletes, for a new one it only
    // closes the dialog.
    if (record)
        connect(firstButton, &QPushButton::clicked, this, [this] { Async::startGuarded(deleteStaff()); });
    else
        connect(firstButton, &QPushButton::clicked, this, [this] { closeDialog(); });
    connect(secondButton, &QPushButton::clicked, this, [this] { Async::startGuarded(save()); });
    buttons->addWidget(firstButton);
    buttons->addWidget(secondButton);
    column->addLayout(buttons);
    m_dialog->setContent(card);
    m_dialog->open();
}

// Empties the password field before closing, so the typed password does not linger in the widget.
// Both pointers are checked because the dialog and its fields may already be gone.
void StaffAddAndInfoScreen::closeDialog()
{
    if (m_password)
        m_password->clear();
    if (m_dialog)
        m_dialog->close(0);
}

// Checks the three text fields together, so that one press shows all their messages, and sets each
// label even when its field is fine, which removes old messages. The role is looked at only once
// the fields pass, and is reported in a snack bar because it has no label of its own.
bool StaffAddAndInfoScreen::validate(bool creating)
{
    const QString name = m_name->text();
    const QString mobile = m_mobile->text();
    const QString password = m_password->text();
    QString nameError, mobileError, passwordError;
    if (name.isEmpty())
        nameError = QStringLiteral("Please Enter Staff Name");
    if (mobile.isEmpty())
        mobileError = QStringLiteral("Please Enter Mobile Number");
    else if (mobile.size() < 10)
        mobileError = QStringLiteral("Mobile Number should be of 10 digits");
    // An empty password is an error only for a new account; on an update it means no change. A
    // typed one needs 4 characters in both cases: "abc" is refused, "abcd" passes.
    if (password.isEmpty() && creating)
        passwordError = QStringLiteral("Please Enter Password");
    else if (!password.isEmpty() && password.size() < 4)
        passwordError = QStringLiteral("Password should be of at least 4 digit");
    showError(m_nameError, nameError);
    showError(m_mobileError, mobileError);
    showError(m_passwordError, passwordError);
    if (!nameError.isEmpty() || !mobileError.isEmpty() || !passwordError.isEmpty())
        return false;
    // A role name that matches no role is as good as none: no empty role id is ever sent.
    const QString role = m_role->currentText();
    if (role == undefinedRole || m_role->currentIndex() < 0 || getRoleId(role).isEmpty()) {
        Comman::showSnackBar(this, QStringLiteral("Please Select Role"));
        return false;
    }
    return true;
}

// Sends either an insert or an update, depending on whether the dialog was opened with a position.
// The input is read before the wait, and after it nothing of this object is touched until self has
// been checked.
QCoro::Task<> StaffAddAndInfoScreen::save()
{
    if (!m_dialog || m_busy)
        co_return;
    const bool creating = !m_position.has_value();
    if (!validate(creating))
        co_return;
    QPointer<StaffAddAndInfoScreen> self(this);
    const QString shopId = ShopSession::restore().shopId;
    const QString roleName = m_role->currentText();
    const QString roleId = getRoleId(roleName);
    // Set only after validation, so a refused input leaves the buttons working. Each way out below
    // that still has the screen must set it back to false, or later presses would do nothing.
    m_busy = true;
    try {
        if (creating) {
            InsertNewStaff::Info info;
            info.active = QStringLiteral("Y");
            info.admin_flag = QStringLiteral("0");
            info.mobile = m_mobile->text();
            info.name = m_name->text();
            info.password = m_password->text();
            info.role = roleId;
            info.shopId = shopId;
            auto call = AdminData::insertNewStaff(this, std::move(info));
            const InsertNewStaffResponse response = co_await std::move(call);
            if (!self)
                co_return;
            m_busy = false;
            // The call itself succeeded but nothing was added. The dialog stays open with its
            // values, so the number can be corrected.
            if (!response.response) {
                Comman::showSnackBar(this, QStringLiteral("Mobile number already exists"));
                co_return;
            }
            closeDialog();
            Comman::showSnackBar(this, QStringLiteral("Staff Inserted Successfully"));
            co_return;
        }
        ShopStaff::Records &record = staffRows(m_provider.staff())[size_t(*m_position)];
        QString password = m_password->text();
        // Server mode: the back end wants a password on every change; an empty field sends
        // the one the list gave (held in memory only). Locally an empty one keeps the stored.
        if (password.isEmpty() && !AdminAccess::isOwnerLogin())
            password = record.password.value_or(QString());
        UpdateStaffInfo::Info info;
        info.active = m_active->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        info.admin_flag = QStringLiteral("0");
        info.mobile = m_mobile->text();
        info.name = m_name->text();
        info.password = password;
        info.role = roleId;
        info.roleName = roleName;
        info.shopId = shopId;
        info.stafId = m_stafId;
        // Kept because the call takes info over by move. The row is later updated from this copy,
        // so it shows what was sent even if the fields were edited during the wait.
        const UpdateStaffInfo::Info sent = info;
        auto call = AdminData::updateStaff(this, std::move(info));
        const int status = co_await std::move(call);
        if (!self)
            co_return;
        m_busy = false;
        // Only 204 counts as saved; after any other status the row and the dialog stay as they
        // are.
        if (status != 204)
            co_return;
        // Looked up anew instead of using the reference taken before the wait: a reload in between
        // replaces the vector and would leave that reference dangling.
        ShopStaff::Records &row = staffRows(m_provider.staff())[size_t(*m_position)];
        row.role_name = roleName;
        row.role = roleId;
        row.name = sent.name;
        row.mobile = sent.mobile;
        // Keeps the in-memory password in step, since the next update with an empty field sends it
        // again. For an owner login it is not put into the list.
        if (!AdminAccess::isOwnerLogin())
            row.password = sent.password;
        row.active = sent.active;
        // The row was written directly and not through setStaff(), so the table would keep showing
        // the old values without this call.
        m_provider.notifyListeners();
        closeDialog();
        Comman::showSnackBar(this, QStringLiteral("Staff Details Updated Successfully"));
    } catch (...) {
        if (!self)
            co_return;
        m_busy = false;
        // Without a reply in time a new member may have been added: the dialog closes, so
        // that the same press cannot add them twice. A change sent again does no harm.
        if (WriteOutcome::tellIfUnknown(std::current_exception(), this, nullptr,
                                        creating ? QStringLiteral("the staff member was added")
                                                 : QStringLiteral("the staff details were saved"),
                                        creating ? QStringLiteral("Open Staff again and look for them in the list "
                                                                  "before adding them again.")
                                                 : QStringLiteral("Open Staff again to see the details the server "
                                                                  "holds."),
                                        QStringLiteral("Staff save: "))) {
            if (creating)
                closeDialog();
            co_return;
        }
        // Reached when the failure is not one of unknown outcome. The dialog stays open with what
        // was typed, and as m_busy is already cleared the user can press again.
        Comman::showSnackBar(this, AdminKit::failureText(std::current_exception()));
    }
}

// Works only on a listed account and follows the same pattern as save(): busy mark, wait, check of
// self, then the change in the holder.
QCoro::Task<> StaffAddAndInfoScreen::deleteStaff()
{
    if (!m_dialog || m_busy || !m_position)
        co_return;
    QPointer<StaffAddAndInfoScreen> self(this);
    DeleteStaff::Info info;
    info.active = QStringLiteral("D");
    info.mobile = staffRows(m_provider.staff())[size_t(*m_position)].mobile;
    info.shopId = ShopSession::restore().shopId;
    info.stafId = m_stafId;
    m_busy = true;
    try {
        auto call = AdminData::deleteStaff(this, std::move(info));
        const int status = co_await std::move(call);
        if (!self)
            co_return;
        m_busy = false;
        if (status != 204)
            co_return;
        // The record is marked and not removed, so the positions of the other rows, which the edit
        // buttons hold, do not shift.
        staffRows(m_provider.staff())[size_t(*m_position)].active = QStringLiteral("D");
        m_provider.notifyListeners();
        closeDialog();
        Comman::showSnackBar(this, QStringLiteral("Staff Deleted Successfully"));
    } catch (...) {
        if (!self)
            co_return;
        m_busy = false;
        if (WriteOutcome::tellIfUnknown(std::current_exception(), this, nullptr,
                                        QStringLiteral("the staff member was deleted"),
                                        QStringLiteral("Open Staff again to see the list the server holds."),
                                        QStringLiteral("Staff delete: ")))
            co_return;
        Comman::showSnackBar(this, AdminKit::failureText(std::current_exception()));
    }
}
