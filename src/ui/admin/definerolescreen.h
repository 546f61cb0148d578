#pragma once

#include "admin/adminkit.h"

#include "shell/overlaydialog.h"

#include <QLineEdit>
#include <QPointer>

#include <qcoro/qcorotask.h>

class OverlayDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ShopRolesProvider;

/// "/define_role_screen", "Define Role": the shop's roles, a dialog to add one, and for each
/// role its access-tab screen.
class DefineRoleScreen : public AdminPage
{
    Q_OBJECT
public:
    explicit DefineRoleScreen(ShopRolesProvider &provider, QWidget *parent = nullptr);

    QCoro::Task<> getShopRole();
    void showDialogForAddRole();
    /// What "Submit " runs.
    QCoro::Task<> addNewShopRole();
    /// Pushes the access-tab screen of the listed role (nothing when it lacks id, name or
    /// first page).
    void openRole(int position);

    QTableWidget *list() const { return m_list; }
    OverlayDialog *dialog() const { return m_dialog; }

private:
    void redraw();
    /// The list read again after an add whose outcome is not known; a failed read is told.
    QCoro::Task<> reloadRoles();

    ShopRolesProvider &m_provider;
    QTableWidget *m_list = nullptr;
    QPointer<OverlayDialog> m_dialog;
    QPointer<QLineEdit> m_roleName;
    QPointer<QLabel> m_roleError;
    bool m_busy = false;
};

/// Looks up every role whose creation got no answer (kept in the data mode now), before the
/// session that kept them ends: true when none is outstanding any more or the user chose to
/// drop what could not be looked up; false when the user chose to stay.
QCoro::Task<bool> settleRoles(QWidget *context);

/// One role's access tabs, pushed from the role list: every tab with a tick, and
/// "SAVE CHANGES". A load empties the list first; a failed load is shown and offers no save,
/// so the ticks of another role can never be written onto this one.
class AllAccessTabScreen : public AdminPage
{
    Q_OBJECT
public:
    AllAccessTabScreen(ShopRolesProvider &provider, QString roleId, QString roleName, QString firstPage,
                       QWidget *parent = nullptr);

    QCoro::Task<> getAllAccessTab();
    /// What "SAVE CHANGES" runs; true when saved (204).
    QCoro::Task<bool> updateAccessTab();
    /// Ticks or unticks the tab at that position.
    void setTicked(int position, bool ticked);

    QTableWidget *list() const { return m_list; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *failure() const { return m_failure; }

private:
    void redraw();
    QCoro::Task<> saveClicked();

    ShopRolesProvider &m_provider;
    QString m_roleId;
    QString m_firstPage;
    QTableWidget *m_list = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_failure = nullptr;
    bool m_loaded = false;
    bool m_busy = false;
};
