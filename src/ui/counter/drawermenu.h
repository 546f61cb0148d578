#pragma once

#include <QFrame>
#include <QString>

#include <vector>

struct LoginResponse;
class QVBoxLayout;

/// One row of the cart chooser's drawer: a heading (no icon, no route) or an entry opening a
/// screen by its route name.
struct DrawerEntry
{
    QString title;
    QString icon;
    QString route;

    bool isHeading() const { return route.isEmpty(); }
    bool operator==(const DrawerEntry &) const = default;
};

namespace DrawerMenu {
/// The full menu, in its order: 29 rows under the headings "Inventory Management",
/// "Products", "Reports" and "Accounts".
std::vector<DrawerEntry> getListItemsForAdmin();
/// The entries of the session's access tabs, tab by tab in the session's order ("2" order
/// history, "4" uploads and product info, "10" payment modes, "11" reports, "13" GRN,
/// "14" GRN history and distributors; other tabs add nothing, a repeated tab adds again).
std::vector<DrawerEntry> getListItemsForStaff(const LoginResponse &session);
/// Which menus the drawer shows: the full menu for the owner's login and for staff of role
/// "3" (AdminAccess); the access-tab menu whenever there are access tabs. An employee
/// without access tabs sees "Logout" alone.
bool showsFullMenu(const LoginResponse &session);
bool showsStaffMenu(const LoginResponse &session);
}

/// The cart chooser's side drawer: the shop's name and address, the menus the session
/// allows, and "Logout". An entry pushes its route over the chooser and leaves the drawer open.
class DrawerView : public QFrame
{
    Q_OBJECT
public:
    explicit DrawerView(QWidget *parent = nullptr);

    /// Draws the drawer for the session (nothing but "Logout" before one is known).
    void setSession(const LoginResponse *session);
    /// The titles of the rows shown, headings included, "Logout" last.
    QStringList rowTitles() const;
    /// Taps the row with that title (the first one when several share it).
    void tap(const QString &title);

private:
    void addRow(const DrawerEntry &entry);

    QVBoxLayout *m_rows;
};
