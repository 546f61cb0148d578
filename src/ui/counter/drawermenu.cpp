/*
 * Builds the side drawer's rows from a login session and opens a screen when a row is clicked. Two
 * functions turn fixed tables into DrawerEntry values, and two more decide which of these lists
 * setSession draws. setSession empties one shared column and fills it again from the top: header,
 * menu rows, logout, stretch. rowTitles and tap read the rows back by object name, so the name
 * given to a row widget must stay equal to its title.
 */
#include "drawermenu.h"

#include "admin/adminaccess.h"
#include "common/async.h"
#include "records/session.h"
#include "shell/helper.h"
#include "shell/navigator.h"
#include "shell/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString upload = QStringLiteral("\u21E7");
const QString pencil = QStringLiteral("\u270E");
const QString history = QStringLiteral("\u27F2");
const QString list = QStringLiteral("\u2630");
const QString info = QStringLiteral("\u2139");
const QString reorder = QStringLiteral("\u21C5");
const QString chart = QStringLiteral("\u2585");
const QString settings = QStringLiteral("\u2699");
const QString payment = QStringLiteral("\u20B9");
const QString person = QStringLiteral("\u263A");
const QString role = QStringLiteral("\u2691");
const QString star = QStringLiteral("\u2605");

// An empty route is what marks a heading: isHeading tests it, and addRow then draws a label
// instead of a button.
DrawerEntry heading(const char *title)
{
    return {QLatin1String(title), QString(), QString()};
}

// The route must not be empty, or the row turns into a heading that opens nothing. Title and route
// are read as Latin-1; the icons come as QString because their symbols lie outside that range.
DrawerEntry entry(const char *title, const QString &icon, const char *route)
{
    return {QLatin1String(title), icon, QLatin1String(route)};
}

// Serves as button text and as object name, so rowTitles reports and tap finds the logout row
// under the same word.
const QString logoutTitle = QStringLiteral("Logout");
}

std::vector<DrawerEntry> DrawerMenu::getListItemsForAdmin()
{
    return {
        heading("Inventory Management"),
        entry("UploadProduct", upload, "/uploadproduct_screen"),
        entry("All Upload Product", upload, "/all_product_upload_screen"),
        entry("Create GRN", pencil, "/grn_pos_screen"),
        entry("Create Category", upload, "/create_category"),
        entry("Create PRN", pencil, "/prn_pos_screen"),
        entry("GRN History", history, "/grn_history_screen"),
        entry("Distributor List", list, "/all_distributor_screen"),
        heading("Products"),
        entry("Product Info", info, "/product_info_screen"),
        entry("Favorite Products", reorder, "/favorite_product_screen"),
        entry("Damage Products", reorder, "/damage_products_screen"),
        heading("Reports"),
        entry("Order History", history, "/order_history_screen"),
        entry("Settlement Report", chart, "/settlement_report_screen"),
        entry("Sales Report", chart, "/sales_report_screen"),
        entry("Gstr Report", chart, "/gstr_report_screen"),
        entry("Purchase Report", chart, "/purchase_report_screen"),
        entry("Product Wise Sales Report", chart, "/employee_product_wise_sales_report_screen"),
        entry("Creditors Report", chart, "/creditors_report_detail_screen"),
        entry("Invoice Report", chart, "/invoice_report_screen"),
        entry("Product Performance Report", chart, "/product_performance_report_screen"),
        heading("Accounts"),
        entry("Settings", settings, "/settingpage_screen"),
        entry("Create Staff", person, "/create_staff_screen"),
        entry("Define Role", role, "/define_role_screen"),
        entry("PaymentMode", payment, "/payment_mode_screen"),
        entry("Loyality", star, "/shop_loyality_screen"),
        entry("Shop Expense", pencil, "/shop_expenses_screen"),
        entry("Export/Import", chart, "/exportimport_screen"),
        entry("Check for Update", chart, "/update_screen"),
    };
}

std::vector<DrawerEntry> DrawerMenu::getListItemsForStaff(const LoginResponse &session)
{
    std::vector<DrawerEntry> rows;
    for (const AccessTabs &tab : session.access_tabs) {
        // A tab without an id becomes an empty string, which equals none of the ids below and so
        // adds no row. Ids are compared as text: "02" would not match "2".
        const QString id = tab.tabId.value_or(QString());
        if (id == u"2") {
            rows.push_back(entry("Order History", history, "/order_history_screen"));
        } else if (id == u"4") {
            rows.push_back(entry("UploadProduct", upload, "/uploadproduct_screen"));
            rows.push_back(entry("All Upload Product", upload, "/all_product_upload_screen"));
            rows.push_back(entry("Product Info", info, "/product_info_screen"));
        } else if (id == u"10") {
            rows.push_back(entry("PaymentMode", payment, "/payment_mode_screen"));
        } else if (id == u"11") {
            rows.push_back(heading("Report"));
            rows.push_back(entry("Settlement Report", chart, "/settlement_report_screen"));
            rows.push_back(entry("Sales Report", chart, "/sales_report_screen"));
            rows.push_back(entry("Purchase Report", chart, "/purchase_report_screen"));
        } else if (id == u"13") {
            rows.push_back(entry("Create GRN", pencil, "/grn_pos_screen"));
        } else if (id == u"14") {
            rows.push_back(entry("GRN History", history, "/grn_history_screen"));
            rows.push_back(entry("Distributor List", list, "/all_distributor_screen"));
        }
    }
    return rows;
}

bool DrawerMenu::showsFullMenu(const LoginResponse &session)
{
    return AdminAccess::hasFullMenu(session);
}

// Independent of showsFullMenu: a session for which both answer true gets both lists, one after
// the other, so a title such as "Order History" can appear twice.
bool DrawerMenu::showsStaffMenu(const LoginResponse &session)
{
    return !session.access_tabs.empty();
}

DrawerView::DrawerView(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("drawer"));
    setFixedWidth(300);
    setStyleSheet(QStringLiteral("#drawer { background: white; border-right: 1px solid #CCCCCC; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setSpacing(0);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    // Must come after m_rows is set, because it fills that column. Without a session it leaves an
    // empty shop header and the logout row.
    setSession(nullptr);
}

// The session is read during the call and not kept, so a changed session shows after another call.
void DrawerView::setSession(const LoginResponse *session)
{
    // Empties the column from the front. A taken item belongs to the caller and is deleted at
    // once, but its widget goes through deleteLater, so a row whose click is still being handled
    // stays valid until the event loop gets to it; hide takes it out of sight meanwhile. The
    // stretch has no widget, hence the test.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    auto *header = new QFrame;
    header->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::card.name()));
    auto *headerColumn = new QVBoxLayout(header);
    auto *name = new QLabel(session ? session->name : QString(), header);
    name->setObjectName(QStringLiteral("shopName"));
    name->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 20px;"));
    auto *address = new QLabel(session ? session->address.value_or(QString()) : QString(), header);
    address->setObjectName(QStringLiteral("shopAddress"));
    headerColumn->addWidget(name);
    headerColumn->addWidget(address);
    headerColumn->addWidget(new QLabel(QStringLiteral("12.13.05"), header));
    // The header has to be the first item: rowTitles skips index 0.
    m_rows->addWidget(header);
    if (session) {
        if (DrawerMenu::showsFullMenu(*session)) {
            for (const DrawerEntry &e : DrawerMenu::getListItemsForAdmin())
                addRow(e);
        }
        if (DrawerMenu::showsStaffMenu(*session)) {
            for (const DrawerEntry &e : DrawerMenu::getListItemsForStaff(*session))
                addRow(e);
        }
    }
    // Added outside the session test and after the menus, so the row is there without a session
    // too and closes the list.
    auto *logout = new QPushButton(QStringLiteral("\u238B  ") + logoutTitle);
    logout->setObjectName(logoutTitle);
    logout->setFlat(true);
    logout->setStyleSheet(QStringLiteral("text-align: left; padding: 10px;"));
    connect(logout, &QPushButton::clicked, this,
            [this] { Async::startGuarded(Helper::logouUser(this)); });
    m_rows->addWidget(logout);
    m_rows->addStretch();
}

void DrawerView::addRow(const DrawerEntry &e)
{
    if (e.isHeading()) {
        auto *label = new QLabel(e.title);
        label->setObjectName(e.title);
        label->setStyleSheet(QStringLiteral("font-weight: bold; padding: 10px; color: #555555;"));
        m_rows->addWidget(label);
        return;
    }
    auto *row = new QPushButton(e.icon + QStringLiteral("  ") + e.title);
    row->setObjectName(e.title);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setStyleSheet(QStringLiteral("text-align: left; padding: 10px;"));
    // The route is copied into the handler: `e` refers to a list that is gone once the loop in
    // setSession ends, before a click can come.
    connect(row, &QPushButton::clicked, this,
            [this, route = e.route] { Navigator::of(this).pushNamed(route); });
    m_rows->addWidget(row);
}

QStringList DrawerView::rowTitles() const
{
    QStringList titles;
    // Starts at 1 to leave out the header. The trailing stretch has no widget and is passed over,
    // so a drawer without a session yields just the logout title.
    for (int i = 1; i < m_rows->count(); ++i) {
        QWidget *w = m_rows->itemAt(i)->widget();
        if (w && !w->objectName().isEmpty())
            titles << w->objectName();
    }
    return titles;
}

void DrawerView::tap(const QString &title)
{
    // Searches push buttons alone, so a heading's title finds nothing and an unknown title is
    // ignored; click() runs the same handler as a real tap.
    if (auto *row = findChild<QPushButton *>(title))
        row->click();
}
