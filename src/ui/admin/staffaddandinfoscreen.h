#pragma once

#include "admin/adminkit.h"

#include "shell/overlaydialog.h"

#include <QLineEdit>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

class OverlayDialog;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class ShopStaffProvider;

/// "/create_staff_screen", "All Employee": the shop's staff accounts with their roles; the
/// dialog creates, changes or deletes one. The password field always opens empty: staff sign
/// in through the back end, and an empty field on "UPDATE " keeps the password.
class StaffAddAndInfoScreen : public AdminPage
{
    Q_OBJECT
public:
    explicit StaffAddAndInfoScreen(ShopStaffProvider &provider, QWidget *parent = nullptr);

    /// Loads the staff and roles into the holder (run when the screen opens).
    QCoro::Task<> getShopStaff();
    /// Opens the dialog for a new account (no position) or for the listed one.
    void showDialogForAddAndEditStaff(std::optional<int> position);
    /// What "CREATE " or "UPDATE " runs; completes when the save has answered.
    QCoro::Task<> save();
    /// What "DELETE " runs.
    QCoro::Task<> deleteStaff();

    QTableWidget *list() const { return m_list; }
    OverlayDialog *dialog() const { return m_dialog; }
    /// The role id of the first role of that name; "" when none.
    QString getRoleId(const QString &roleName) const;

private:
    void redraw();
    bool validate(bool creating);
    void closeDialog();

    ShopStaffProvider &m_provider;
    QTableWidget *m_list = nullptr;
    QPointer<OverlayDialog> m_dialog;
    QPointer<QLineEdit> m_name;
    QPointer<QLineEdit> m_mobile;
    QPointer<QLineEdit> m_password;
    QPointer<QLabel> m_nameError;
    QPointer<QLabel> m_mobileError;
    QPointer<QLabel> m_passwordError;
    QPointer<QCheckBox> m_active;
    QPointer<QComboBox> m_role;
    std::optional<int> m_position;
    QString m_stafId;
    bool m_busy = false;
};
