#include "../counter/counterfixture.h"

#include "admin/adminaccess.h"
#include "admin/definerolescreen.h"
#include "admin/loyalitysetupscreen.h"
#include "admin/paymentmodescreen.h"
#include "admin/settingpagescreen.h"
#include "admin/shopexpansesscreen.h"
#include "admin/shoprolesprovider.h"
#include "admin/staffaddandinfoscreen.h"
#include "admin/staffpassword.h"
#include "counter/scankeyfilter.h"
#include "common/apppaths.h"
#include "dialogtaps.h"
#include "localstandin.h"
#include "lostanswer.h"
#include "records/admin.h"
#include "shell/heldnote.h"
#include "shell/keptnotes.h"
#include "shell/navigator.h"
#include "shell/notelookup.h"
#include "shell/overlaydialog.h"
#include "shell/writeguard.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "standinstore.h"
#include "timedkeys.h"
#include "shell/windowfit.h"
#include "shell/zandrelapp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {
/// Administration screens in a root view of their own, over a local shop file (the owner's
/// login) unless a test signs in as an employee against the stand-in.
class AdminScreenTest : public CounterTest
{
protected:
    AdminScreenTest()
    {
        app.resize(WindowFit::smallestClient);
        app.show();
        ShopExpansesScreen::selectedDateForDialog.reset();
        ShopExpansesScreen::todayDateForDialogString.reset();
        LoyalitySetUpScreen::readOnly = false;
    }

    template<class Screen>
    Screen *open(const char *route)
    {
        auto *screen = qobject_cast<Screen *>(app.navigator().pushNamed(QString::fromLatin1(route)));
        settle();
        return screen;
    }

    static void settle()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }

    QString snack() const
    {
        SnackBar *bar = SnackBar::current(app.window());
        return bar ? bar->text() : QString();
    }

    static QStringList column(QTableWidget *table, int column)
    {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
        return texts;
    }

    template<class T>
    static T *in(QWidget *dialog, const char *name)
    {
        T *child = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    static void type(QLineEdit *field, const QString &text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }

    /// Signs in as an employee of the stand-in's demo shop (server mode).
    void signInEmployee(const QString &role, std::vector<const char *> tabs)
    {
        LoginResponse session = ShopSession::restore();
        session.shopId = QStringLiteral("501");
        session.staffId = QStringLiteral("12");
        session.staff_roleId = role;
        session.access_tabs.clear();
        for (const char *t : tabs)
            session.access_tabs.push_back(AccessTabs{QString::fromLatin1(t)});
        ShopSession::store(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    }

    /// The texts of the dialog on top; empty when none is open.
    QStringList dialogTexts() const
    {
        QStringList texts;
        if (OverlayDialog *dialog = OverlayDialog::top(app.window())) {
            for (QLabel *label : dialog->findChildren<QLabel *>())
                texts << label->text();
        }
        return texts;
    }

    /// Closes every dialog left open over the screens (told outcomes), and answers what they said.
    QString closeDialogs()
    {
        settle();
        QStringList told;
        while (OverlayDialog::top(app.window())) {
            told << dialogTexts();
            OverlayDialog::closeTop(app.window(), 0);
            settle();
        }
        return told.join(u'|');
    }

    ZandrelApp app{ZandrelApp::FirstRoute::Skip};
};
}

TEST_F(AdminScreenTest, StaffAreCreatedWithTheirRoleAndTheirPasswordNeverShows)
{
    shopFile().execute("INSERT INTO roles (roleId, shopId, role_name) VALUES (5, 12, 'Cashier')");
    auto *screen = open<StaffAddAndInfoScreen>("/create_staff_screen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->list()->rowCount(), 0);

    screen->showDialogForAddAndEditStaff(std::nullopt);
    QWidget *dialog = screen->dialog();
    ASSERT_NE(dialog, nullptr);
    type(in<QLineEdit>(dialog, "staffMobile"), QStringLiteral("987654321"));
    type(in<QLineEdit>(dialog, "staffPassword"), QStringLiteral("123"));
    runTask(screen->save());
    EXPECT_EQ(in<QLabel>(dialog, "nameError")->text(), QStringLiteral("Please Enter Staff Name"));
    EXPECT_EQ(in<QLabel>(dialog, "mobileError")->text(), QStringLiteral("Mobile Number should be of 10 digits"));
    EXPECT_EQ(in<QLabel>(dialog, "passwordError")->text(), QStringLiteral("Password should be of at least 4 digit"));

    // Letters and a hyphen cannot be typed into the number fields or the name.
    type(in<QLineEdit>(dialog, "staffName"), QStringLiteral("Asha-"));
    type(in<QLineEdit>(dialog, "staffMobile"), QStringLiteral("98765432109"));
    type(in<QLineEdit>(dialog, "staffPassword"), QStringLiteral("43a21"));
    EXPECT_EQ(in<QLineEdit>(dialog, "staffName")->text(), QStringLiteral("Asha"));
    EXPECT_EQ(in<QLineEdit>(dialog, "staffMobile")->text(), QStringLiteral("9876543210"));
    EXPECT_EQ(in<QLineEdit>(dialog, "staffPassword")->text(), QStringLiteral("4321"));
    EXPECT_EQ(in<QComboBox>(dialog, "staffRole")->currentText(), QStringLiteral("Undefined"));
    runTask(screen->save());
    EXPECT_EQ(snack(), QStringLiteral("Please Select Role"));
    EXPECT_TRUE(screen->dialog());

    in<QComboBox>(dialog, "staffRole")->setCurrentText(QStringLiteral("Cashier"));
    runTask(screen->save());
    EXPECT_EQ(snack(), QStringLiteral("Staff Inserted Successfully"));
    settle();
    EXPECT_FALSE(screen->dialog());
    const QString stored = shopFile().scalar("SELECT password FROM multiLogin WHERE mobile = 9876543210").toString();
    EXPECT_TRUE(StaffPassword::matches(QStringLiteral("4321"), stored));

    // The same mobile again is refused and the dialog stays.
    screen->showDialogForAddAndEditStaff(std::nullopt);
    dialog = screen->dialog();
    type(in<QLineEdit>(dialog, "staffName"), QStringLiteral("Other"));
    type(in<QLineEdit>(dialog, "staffMobile"), QStringLiteral("9876543210"));
    type(in<QLineEdit>(dialog, "staffPassword"), QStringLiteral("1111"));
    in<QComboBox>(dialog, "staffRole")->setCurrentText(QStringLiteral("Cashier"));
    runTask(screen->save());
    EXPECT_EQ(snack(), QStringLiteral("Mobile number already exists"));
    EXPECT_TRUE(screen->dialog());
    in<QToolButton>(dialog, "closeDialog")->click();
    settle();

    app.navigator().pop();
    screen = open<StaffAddAndInfoScreen>("/create_staff_screen");
    ASSERT_EQ(screen->list()->rowCount(), 1);
    EXPECT_EQ(column(screen->list(), 0), QStringList{"Asha"});
    EXPECT_EQ(column(screen->list(), 2), QStringList{"Cashier"});
    EXPECT_EQ(column(screen->list(), 3), QStringList{"Y"});

    // The edit opens with an empty password; UPDATE with it empty keeps the stored one.
    screen->showDialogForAddAndEditStaff(0);
    dialog = screen->dialog();
    EXPECT_EQ(in<QLineEdit>(dialog, "staffPassword")->text(), QString());
    in<QCheckBox>(dialog, "staffActive")->setChecked(false);
    runTask(screen->save());
    EXPECT_EQ(snack(), QStringLiteral("Staff Details Updated Successfully"));
    EXPECT_EQ(column(screen->list(), 3), QStringList{"N"});
    EXPECT_EQ(shopFile().scalar("SELECT password FROM multiLogin WHERE mobile = 9876543210").toString(), stored);
    settle();

    screen->showDialogForAddAndEditStaff(0);
    runTask(screen->deleteStaff());
    EXPECT_EQ(snack(), QStringLiteral("Staff Deleted Successfully"));
    EXPECT_EQ(column(screen->list(), 3), QStringList{"D"});
    settle();
    app.navigator().pop();
    screen = open<StaffAddAndInfoScreen>("/create_staff_screen");
    EXPECT_EQ(screen->list()->rowCount(), 0);
}

TEST_F(AdminScreenTest, ARolesTicksAreSavedAsItsAccessTabs)
{
    auto *roles = open<DefineRoleScreen>("/define_role_screen");
    ASSERT_NE(roles, nullptr);
    roles->showDialogForAddRole();
    runTask(roles->addNewShopRole());
    EXPECT_EQ(in<QLabel>(roles->dialog(), "roleError")->text(), QStringLiteral("Please Enter Role Name"));
    type(in<QLineEdit>(roles->dialog(), "roleName"), QStringLiteral("Billing. Desk"));
    EXPECT_EQ(in<QLineEdit>(roles->dialog(), "roleName")->text(), QStringLiteral("Billing Desk"));
    runTask(roles->addNewShopRole());
    EXPECT_EQ(snack(), QStringLiteral("Role is added successfully"));
    settle();
    app.navigator().pop();
    roles = open<DefineRoleScreen>("/define_role_screen");
    ASSERT_EQ(column(roles->list(), 0), QStringList{"Billing Desk"});

    roles->openRole(0);
    settle();
    auto *tabs = qobject_cast<AllAccessTabScreen *>(app.navigator().top());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->list()->rowCount(), 16);
    const QStringList names = column(tabs->list(), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(qobject_cast<QCheckBox *>(tabs->list()->cellWidget(i, 1))->isChecked());
    qobject_cast<QCheckBox *>(tabs->list()->cellWidget(int(names.indexOf("Transaction")), 1))->setChecked(true);
    qobject_cast<QCheckBox *>(tabs->list()->cellWidget(int(names.indexOf("Report")), 1))->setChecked(true);
    EXPECT_TRUE(runTask(tabs->updateAccessTab()));
    QStringList granted;
    for (const DbRow &row : shopFile().select("SELECT access_tabId FROM accessible_tab ORDER BY 1"))
        granted << row.text(u"access_tabId");
    EXPECT_EQ(granted, (QStringList{"2", "11"}));
    EXPECT_EQ(shopFile().scalar("SELECT first_page FROM roles").toString(), QStringLiteral("Order"));
}

TEST_F(AdminScreenTest, AFailedTabLoadOffersNothingToSave)
{
    LocalStandin standin;
    signInEmployee(QStringLiteral("3"), {});
    auto &holder = app.registry().get<ShopRolesProvider>();
    AllAccessTabResponse earlier;
    earlier.records = std::vector{AllAccessTab::Records{QStringLiteral("Report"), QStringLiteral("11"),
                                                        QStringLiteral("Report"), QStringLiteral("1")}};
    holder.setTabs(earlier);
    standin->forceReply(QStringLiteral("/api/shop/getRoleTabs"), 500, "{}");
    auto *tabs = new AllAccessTabScreen(holder, QStringLiteral("2"), QStringLiteral("Cashier"), QStringLiteral("Order"));
    app.navigator().push(tabs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->failure()->isVisible(); }));
    EXPECT_EQ(tabs->list()->rowCount(), 0);
    EXPECT_FALSE(tabs->saveButton()->isEnabled());
    EXPECT_FALSE(runTask(tabs->updateAccessTab()));
    for (const auto &call : standin->received())
        EXPECT_NE(call.path, QStringLiteral("/api/shop/updateRoleTab"));
}

TEST_F(AdminScreenTest, AnEmployeeWithoutTheFullMenuIsRefused)
{
    LocalStandin standin;
    signInEmployee(QStringLiteral("2"), {"11", "2"});
    for (const char *route : {"/create_staff_screen", "/define_role_screen", "/payment_mode_screen",
                              "/settingpage_screen", "/shop_expenses_screen", "/shop_loyality_screen"}) {
        QWidget *screen = app.navigator().pushNamed(QString::fromLatin1(route));
        settle();
        auto *refusal = screen->findChild<QLabel *>(QStringLiteral("refusal"));
        ASSERT_NE(refusal, nullptr) << route;
        EXPECT_EQ(refusal->text(), QStringLiteral("You have no access to this page."));
        app.navigator().pop();
    }
    EXPECT_TRUE(standin->received().empty());

    // Tab "10" opens the payment modes, and only them.
    signInEmployee(QStringLiteral("2"), {"10"});
    auto *modes = open<PaymentModeScreen>("/payment_mode_screen");
    ASSERT_TRUE(QTest::qWaitFor([&] { return modes->list() && modes->list()->rowCount() == 7; }));
    EXPECT_FALSE(AdminAccess::mayOpen(QStringLiteral("/create_staff_screen")));
}

TEST_F(AdminScreenTest, RoleThreeStaffWorkOnTheBackEnd)
{
    LocalStandin standin;
    signInEmployee(QStringLiteral("3"), {"2", "10", "11"});
    auto *screen = open<StaffAddAndInfoScreen>("/create_staff_screen");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->list()->rowCount() == 1; }));
    EXPECT_EQ(column(screen->list(), 0), QStringList{"Ravi Counter"});
    EXPECT_EQ(column(screen->list(), 2), QStringList{"Manager"});

    // A server save of the payment modes leaves the stored session as it was.
    const QByteArray before = Preferences::instance().getString(PrefKey::shopInfo, QString()).toUtf8();
    auto *modes = open<PaymentModeScreen>("/payment_mode_screen");
    ASSERT_TRUE(QTest::qWaitFor([&] { return modes->list()->rowCount() == 7; }));
    modes->setTicked(0, false);
    EXPECT_TRUE(runTask(modes->updatePaymentmode()));
    EXPECT_EQ(snack(), QStringLiteral("PaymentMode Updated Successfully"));
    EXPECT_EQ(Preferences::instance().getString(PrefKey::shopInfo, QString()).toUtf8(), before);
}

TEST_F(AdminScreenTest, SettingsShowWhatTheCounterDoesAndCountTables)
{
    Preferences::instance().setString(QStringLiteral("printgst"), QStringLiteral("N"));
    Preferences::instance().setString(PrefKey::tableCount, QStringLiteral("6"));
    auto *page = open<SettingPageScreen>("/settingpage_screen");
    ASSERT_NE(page, nullptr);
    for (const char *label : {"Credit Model ", "Skip User Number", "Show customer's name while billing",
                              "Product added at the time of billing", "Edit MRP and SP while billing"})
        EXPECT_TRUE(page->switchFor(QString::fromLatin1(label))->isChecked()) << label;
    EXPECT_FALSE(page->switchFor(QStringLiteral("Print GST on Receipt"))->isChecked());
    page->switchFor(QStringLiteral("Skip User Number"))->setChecked(false);
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("skipnumber"), QString()), QStringLiteral("N"));

    BillingPageProvider &counter = app.registry().get<BillingPageProvider>();
    counter.setnooftable(QStringLiteral("6"));
    for (int i = 0; i < 3; ++i)
        page->moreTables();
    EXPECT_EQ(page->tableCountText(), QStringLiteral("9"));
    EXPECT_EQ(Preferences::instance().getString(PrefKey::tableCount, QString()), QStringLiteral("9"));
    counter.setnooftable(QStringLiteral("27"));
    page->moreTables();
    EXPECT_EQ(counter.nooftable(), QStringLiteral("27"));
    counter.setnooftable(QStringLiteral("1"));
    page->fewerTables();
    EXPECT_EQ(counter.nooftable(), QStringLiteral("1"));
    EXPECT_EQ(Preferences::instance().getString(PrefKey::tableCount, QString()), QStringLiteral("9"));
}

// An amount typed on a number pad, Enter, the field selected again and the right amount typed,
// all within a second: the second amount is the person's, never taken for a scan.
TEST_F(AdminScreenTest, AnExpenseAmountRetypedQuicklyOnANumberPadIsSavedAsTyped)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    auto *screen = open<ShopExpansesScreen>("/shop_expenses_screen");
    ASSERT_NE(screen, nullptr);
    screen->showDialogForAddAndEditShopExpanses(std::nullopt);
    QWidget *dialog = screen->dialog();
    auto *amount = in<QLineEdit>(dialog, "amount");
    amount->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), amount);
    for (const auto pace : {68ms, 30ms}) {
        SCOPED_TRACE(pace.count());
        TimedKeys::press(nullptr, Qt::Key_A, 2s, Qt::ControlModifier);
        TimedKeys::typeOn(nullptr, QStringLiteral("25"), pace);
        TimedKeys::press(nullptr, Qt::Key_A, 200ms, Qt::ControlModifier);
        TimedKeys::typeOn(nullptr, QStringLiteral("0.250"), pace);
        ASSERT_EQ(screen->dialog(), dialog);
        EXPECT_EQ(amount->text(), QStringLiteral("0.250"));
        EXPECT_FALSE(snack().contains(QStringLiteral("barcode"))) << snack().toStdString();
    }
    in<QComboBox>(dialog, "expenseType")->setCurrentText(QStringLiteral("Rent"));
    in<QComboBox>(dialog, "paymentMode")->setCurrentText(QStringLiteral("Cash"));
    in<QComboBox>(dialog, "flag")->setCurrentText(QStringLiteral("Debit"));
    EXPECT_TRUE(runTask(screen->save()));
    settle();
    EXPECT_EQ(shopFile().scalar("SELECT amount FROM expenses").toDouble(), 0.25);
}

TEST_F(AdminScreenTest, ExpensesAreCheckedListedInRupeesAndLogged)
{
    auto *screen = open<ShopExpansesScreen>("/shop_expenses_screen");
    ASSERT_NE(screen, nullptr);
    screen->showDialogForAddAndEditShopExpanses(std::nullopt);
    QWidget *dialog = screen->dialog();
    // Amounts beyond the doubles would be stored as no sum at all.
    for (const char *amount : {"", "0", "-5", "12a", "1e309", "Infinity", "-Infinity", "NaN"}) {
        type(in<QLineEdit>(dialog, "amount"), QString::fromLatin1(amount));
        EXPECT_FALSE(runTask(screen->save()));
        EXPECT_EQ(snack(), QStringLiteral("Amount Should be greater than zero ")) << amount;
    }
    type(in<QLineEdit>(dialog, "amount"), QStringLiteral("1234567.5"));
    EXPECT_FALSE(runTask(screen->save()));
    EXPECT_EQ(snack(), QStringLiteral("Please Select Expenses Type"));
    in<QComboBox>(dialog, "expenseType")->setCurrentText(QStringLiteral("Rent"));
    in<QComboBox>(dialog, "paymentMode")->setCurrentText(QStringLiteral("Cash"));
    EXPECT_FALSE(runTask(screen->save()));
    EXPECT_EQ(snack(), QStringLiteral("Please Select type"));
    in<QComboBox>(dialog, "flag")->setCurrentText(QStringLiteral("Debit"));
    EXPECT_TRUE(runTask(screen->save()));
    settle();
    EXPECT_FALSE(screen->dialog());
    ASSERT_EQ(screen->list()->rowCount(), 1);
    EXPECT_EQ(screen->list()->item(0, 5)->text(), QStringLiteral("12,34,567.50"));
    EXPECT_EQ(screen->list()->item(0, 3)->text(), QStringLiteral("NA"));
    EXPECT_EQ(shopFile().scalar("SELECT comments FROM expenses").toString(), QStringLiteral("NA"));

    // An edit keeps the expense's own date; the deletion sends the expense's own values.
    shopFile().execute("UPDATE expenses SET dateEntered = '2026-01-05'");
    runTask(screen->getShopExpenses(QDate::currentDate()));
    screen->showDialogForAddAndEditShopExpanses(0);
    type(in<QLineEdit>(screen->dialog(), "amount"), QStringLiteral("100"));
    EXPECT_TRUE(runTask(screen->save()));
    settle();
    EXPECT_EQ(shopFile().scalar("SELECT dateEntered FROM expenses").toString(), QStringLiteral("2026-01-05"));
    EXPECT_TRUE(runTask(screen->deleteExpense(0)));
    EXPECT_EQ(shopFile().scalar("SELECT IsActive || amount || expenseType FROM expenses").toString(),
              QStringLiteral("N100.0Rent"));
    QWidget *actions = screen->list()->cellWidget(0, 6);
    EXPECT_EQ(actions->findChild<QToolButton *>(QStringLiteral("delete0")), nullptr);
    EXPECT_EQ(actions->findChild<QToolButton *>(QStringLiteral("edit0")), nullptr);
    ASSERT_NE(actions->findChild<QToolButton *>(QStringLiteral("log0")), nullptr);

    screen->openLog(0);
    auto *log = qobject_cast<ShowShopExpensesLogScreen *>(app.navigator().top());
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->list()->rowCount() == 3; }));
    EXPECT_EQ(column(log->list(), 7), (QStringList{"Inserted", "Updated", "Deleted"}));
    EXPECT_EQ(column(log->list(), 6), (QStringList{"12,34,567.50", "100.00", "100.00"}));
}

// The back end refuses the expense: the cashier reads its own reason, and what was typed stays.
TEST_F(AdminScreenTest, ARefusedExpenseShowsTheBackEndsOwnWords)
{
    LocalStandin standin;
    signInEmployee(QStringLiteral("3"), {});
    standin->forceReply(QStringLiteral("/api/Expenses/insertExpenses"), 409,
                        R"({"message": "The books of this month are closed"})");
    auto *screen = open<ShopExpansesScreen>("/shop_expenses_screen");
    ASSERT_NE(screen, nullptr);
    screen->showDialogForAddAndEditShopExpanses(std::nullopt);
    QWidget *dialog = screen->dialog();
    type(in<QLineEdit>(dialog, "amount"), QStringLiteral("252"));
    in<QComboBox>(dialog, "expenseType")->setCurrentText(QStringLiteral("Rent"));
    in<QComboBox>(dialog, "paymentMode")->setCurrentText(QStringLiteral("Cash"));
    in<QComboBox>(dialog, "flag")->setCurrentText(QStringLiteral("Debit"));
    EXPECT_FALSE(runTask(screen->save()));
    settle();
    EXPECT_TRUE(snack().contains(QStringLiteral("The books of this month are closed"))) << snack().toStdString();
    ASSERT_EQ(screen->dialog(), dialog);
    EXPECT_EQ(in<QLineEdit>(dialog, "amount")->text(), QStringLiteral("252"));
}

TEST_F(AdminScreenTest, LoyaltyIsSetUpBehindTheOwnersPassword)
{
    LocalStandin standin;
    signInEmployee(QStringLiteral("3"), {});
    for (const char *key : {"Min_Point_To_Redeem", "Min_Amt_To_Redeem_LP", "Reward_Amount_Key", "Reward_Point_Value",
                            "Redeem_Point_Key", "Redeem_Amount_Value"})
        LoyalitySetUpScreen::field(QString::fromLatin1(key)).clear();
    auto *screen = open<LoyalitySetUpScreen>("/shop_loyality_screen");
    ASSERT_NE(screen, nullptr);
    screen->enableSwitch()->setChecked(true);
    EXPECT_EQ(snack(), QStringLiteral("Eligible Point to Redeem should not be empty"));
    EXPECT_FALSE(screen->enableSwitch()->isChecked());

    const std::pair<const char *, const char *> values[] = {
        {"Min_Point_To_Redeem", "50"}, {"Min_Amt_To_Redeem_LP", "200"}, {"Reward_Amount_Key", "100"},
        {"Reward_Point_Value", "2"},   {"Redeem_Point_Key", "10"},      {"Redeem_Amount_Value", "1"}};
    for (const auto &[key, value] : values)
        type(screen->findChild<QLineEdit *>(QString::fromLatin1(key)), QString::fromLatin1(value));
    EXPECT_EQ(screen->rewardSentence()->text(),
              QStringLiteral("For every '\u20B9 100' consumer will receive '2' point(S)"));
    EXPECT_EQ(screen->redeemSentence()->text(), QStringLiteral("For every '10' point(S) consumer can avail '\u20B9 1'"));

    screen->enableSwitch()->setChecked(true);
    ASSERT_NE(screen->dialog(), nullptr);
    type(screen->passwordField(), QStringLiteral("wrong-one"));
    runTask(screen->submitPassword());
    EXPECT_EQ(snack(), QStringLiteral("Password not accepted"));
    EXPECT_TRUE(screen->dialog());
    for (const auto &call : standin->received())
        EXPECT_NE(call.path, QStringLiteral("/api/Loyalty/setUployalty"));

    type(screen->passwordField(), QStringLiteral("owner123"));
    runTask(screen->submitPassword());
    settle();
    EXPECT_FALSE(screen->dialog());
    EXPECT_TRUE(screen->infoHeading()->isVisible());
    EXPECT_FALSE(screen->enableSwitch()->isVisible());
    const auto stored = standin->store().db().query("SELECT IsActive, Reward_Amount_Key FROM loyalty");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at(QStringLiteral("IsActive")), QStringLiteral("Y"));
    for (const auto &call : standin->received())
        EXPECT_FALSE(call.path == u"/api/Loyalty/setUployalty" && call.body.contains("owner123"));
}

// A gateway's 504 in place of the answer: the scheme may be stored and active. The screen says
// so and where to look, and keeps the box ticked and off rather than reading "not saved".
TEST_F(AdminScreenTest, ALostLoyaltyAnswerSaysItMayBeSavedAndKeepsTheBoxTicked)
{
    LocalStandin standin;
    signInEmployee(QStringLiteral("3"), {});
    for (const char *key : {"Min_Point_To_Redeem", "Min_Amt_To_Redeem_LP", "Reward_Amount_Key", "Reward_Point_Value",
                            "Redeem_Point_Key", "Redeem_Amount_Value"})
        LoyalitySetUpScreen::field(QString::fromLatin1(key)).setText(QStringLiteral("5"));
    standin->forceReply(QStringLiteral("/api/Loyalty/setUployalty"), 504, "<html>Gateway Timeout</html>");
    auto *screen = open<LoyalitySetUpScreen>("/shop_loyality_screen");
    screen->enableSwitch()->setChecked(true);
    type(screen->passwordField(), QStringLiteral("owner123"));
    runTask(screen->submitPassword());
    settle();
    QStringList texts;
    if (OverlayDialog *dialog = OverlayDialog::top(app.window())) {
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
    }
    EXPECT_TRUE(texts.contains(WriteOutcome::text(QStringLiteral("the loyalty scheme was saved"),
                                                  QStringLiteral("Open Loyalty again to see the scheme the server "
                                                                 "holds before setting it up again."))))
        << texts.join(u'|').toStdString();
    EXPECT_FALSE(snack().contains(QStringLiteral("not saved")));
    EXPECT_TRUE(screen->enableSwitch()->isChecked());
    EXPECT_FALSE(screen->enableSwitch()->isEnabled());
}

TEST_F(AdminScreenTest, ThePasswordDialogAlwaysOpensEmpty)
{
    LocalStandin standin;
    signInEmployee(QStringLiteral("3"), {});
    const std::pair<const char *, const char *> values[] = {
        {"Min_Point_To_Redeem", "5"}, {"Min_Amt_To_Redeem_LP", "5"}, {"Reward_Amount_Key", "5"},
        {"Reward_Point_Value", "5"},  {"Redeem_Point_Key", "5"},     {"Redeem_Amount_Value", "5"}};
    for (const auto &[key, value] : values)
        LoyalitySetUpScreen::field(QString::fromLatin1(key)).setText(QString::fromLatin1(value));
    auto *screen = open<LoyalitySetUpScreen>("/shop_loyality_screen");
    screen->enableSwitch()->setChecked(true);
    type(screen->passwordField(), QStringLiteral("secret"));
    screen->dialog()->findChild<QPushButton *>(QStringLiteral("CANCEL"))->click();
    settle();
    EXPECT_FALSE(screen->enableSwitch()->isChecked());
    screen->enableSwitch()->setChecked(true);
    ASSERT_NE(screen->passwordField(), nullptr);
    EXPECT_EQ(screen->passwordField()->text(), QString());
}

namespace {
/// A save whose request went out and whose answer was lost: carried out or not.
struct LostSave
{
    const char *name;
    bool booked;
};

void PrintTo(const LostSave &c, std::ostream *os)
{
    *os << c.name;
}

class LostAdminFront : public AdminScreenTest
{
protected:
    /// An employee of the stand-in's demo shop, through a front that can lose an answer.
    void goServer()
    {
        signInEmployee(QStringLiteral("3"), {});
        lost.serveAsBackEnd();
    }

    /// Enters the rent of 252 (paid to `paidTo`, when given) in a new expense and saves it.
    QCoro::Task<bool> enterRent(ShopExpansesScreen *screen, const QString &paidTo = {})
    {
        screen->showDialogForAddAndEditShopExpanses(std::nullopt);
        QWidget *dialog = screen->dialog();
        type(in<QLineEdit>(dialog, "amount"), QStringLiteral("252"));
        type(in<QLineEdit>(dialog, "paidTo"), paidTo);
        type(in<QLineEdit>(dialog, "comments"), QStringLiteral("December"));
        in<QComboBox>(dialog, "expenseType")->setCurrentText(QStringLiteral("Rent"));
        in<QComboBox>(dialog, "paymentMode")->setCurrentText(QStringLiteral("Cash"));
        in<QComboBox>(dialog, "flag")->setCurrentText(QStringLiteral("Debit"));
        return screen->save();
    }

    /// From now on, the question whether an expense found saved is booked a second time is
    /// answered `choice` as soon as it shows.
    void answerSavedAlreadyWith(const QString &choice)
    {
        QObject::connect(&answerer, &QTimer::timeout, [this, choice] {
            if (dialogTexts().contains(KeptWrite::Words::savedTitle))
                DialogTaps::tap(app.window(), choice);
        });
        answerer.start(20);
    }

    int rowsOf(const char *sql)
    {
        return standin->store().db().query(sql)[0].at(QStringLiteral("n"))->toInt();
    }

    /// The screen shows last month from here on: a list read shows none of the expenses added
    /// now, which only a look-up finds.
    static void showLastMonth()
    {
        const QDate lastMonth = QDate::currentDate().addMonths(-1);
        ShopExpansesScreen::selectedDateForDialog = QDate(lastMonth.year(), lastMonth.month(), 1);
    }

    int rentsTo(const QString &paidTo)
    {
        return standin->store()
            .db()
            .query("SELECT COUNT(*) AS n FROM expense WHERE shopId = '501' AND CAST(amount AS REAL) = 252 AND paidTo = ?",
                   {paidTo})[0]
            .at(QStringLiteral("n"))
            ->toInt();
    }

    LocalStandin standin;
    LostAnswerFront lost{standin};
    QTimer answerer;
};

class LostAdminSave : public LostAdminFront, public ::testing::WithParamInterface<LostSave>
{
protected:
    /// A write not carried out is known missing only once the back end would no longer carry it out.
    void pastTheLandingUnlessBooked()
    {
        if (!GetParam().booked)
            LostAnswerFront::pastTheLanding();
    }
};
}

// The rent's save got no answer, and no list read has shown it since (the screen shows last
// month). The same rent entered again is looked up first: booked once either way; known then, a
// third rent is a rent of its own.
TEST_P(LostAdminSave, AnExpenseEnteredAgainIsBookedOnce)
{
    goServer();
    // Found saved by its look-up, the same rent is not booked a second time.
    answerSavedAlreadyWith(KeptWrite::Words::notAgainChoice);
    showLastMonth();
    auto *screen = open<ShopExpansesScreen>("/shop_expenses_screen");
    ASSERT_NE(screen, nullptr);
    const auto enterRent = [&] { return runTask(this->enterRent(screen)); };
    const QByteArray insertPath = "/api/Expenses/insertExpenses";
    lost.loseTheNextAnswer(insertPath, GetParam().booked);
    EXPECT_FALSE(enterRent());
    EXPECT_TRUE(closeDialogs().contains(QStringLiteral("No reply from the server")));
    EXPECT_FALSE(screen->dialog());
    pastTheLandingUnlessBooked();

    EXPECT_TRUE(enterRent());
    const QString told = closeDialogs();
    EXPECT_EQ(told.contains(QStringLiteral("already saved")), GetParam().booked) << told.toStdString();
    EXPECT_EQ(rowsOf("SELECT COUNT(*) AS n FROM expense WHERE shopId = '501' AND amount = '252'"), 1);
    EXPECT_EQ(lost.front.requestsTo(insertPath).size(), GetParam().booked ? 1 : 2);

    EXPECT_TRUE(enterRent());
    EXPECT_EQ(rowsOf("SELECT COUNT(*) AS n FROM expense WHERE shopId = '501' AND amount = '252'"), 2);
}

// The rent to "Tea stall" got no answer; the same rent to "Courier boy" (or paid by card) is
// another expense: sent at once, never taken for the kept one, which is still looked up when it
// is entered again.
TEST_P(LostAdminSave, AnExpenseDifferingOnlyInPayeeOrModeIsSentAtOnce)
{
    goServer();
    // Found saved by its look-up, the same rent is not booked a second time.
    answerSavedAlreadyWith(KeptWrite::Words::notAgainChoice);
    showLastMonth();
    auto *screen = open<ShopExpansesScreen>("/shop_expenses_screen");
    ASSERT_NE(screen, nullptr);
    const QByteArray insertPath = "/api/Expenses/insertExpenses";
    lost.loseTheNextAnswer(insertPath, GetParam().booked);
    EXPECT_FALSE(runTask(enterRent(screen, QStringLiteral("Tea stall"))));
    closeDialogs();

    EXPECT_TRUE(runTask(enterRent(screen, QStringLiteral("Courier boy"))));
    QString told = closeDialogs();
    EXPECT_FALSE(told.contains(QStringLiteral("already saved"))) << told.toStdString();
    EXPECT_EQ(rentsTo(QStringLiteral("Courier boy")), 1);

    // Paid by card, it is another expense too.
    screen->showDialogForAddAndEditShopExpanses(std::nullopt);
    type(in<QLineEdit>(screen->dialog(), "amount"), QStringLiteral("252.00"));
    type(in<QLineEdit>(screen->dialog(), "paidTo"), QStringLiteral("Tea stall"));
    type(in<QLineEdit>(screen->dialog(), "comments"), QStringLiteral("December"));
    in<QComboBox>(screen->dialog(), "expenseType")->setCurrentText(QStringLiteral("Rent"));
    in<QComboBox>(screen->dialog(), "paymentMode")->setCurrentText(QStringLiteral("Card"));
    in<QComboBox>(screen->dialog(), "flag")->setCurrentText(QStringLiteral("Debit"));
    EXPECT_TRUE(runTask(screen->save()));
    told = closeDialogs();
    EXPECT_FALSE(told.contains(QStringLiteral("already saved"))) << told.toStdString();
    EXPECT_EQ(rentsTo(QStringLiteral("Tea stall")), GetParam().booked ? 2 : 1);

    // The tea stall's rent in cash again is the kept one: looked up, booked once.
    pastTheLandingUnlessBooked();
    EXPECT_TRUE(runTask(enterRent(screen, QStringLiteral("Tea stall"))));
    told = closeDialogs();
    EXPECT_EQ(told.contains(QStringLiteral("already saved")), GetParam().booked) << told.toStdString();
    EXPECT_EQ(rowsOf("SELECT COUNT(*) AS n FROM expense WHERE shopId = '501' AND amount = '252' "
                     "AND paidTo = 'Tea stall' AND paymentMode = 'Cash'"),
              1);
    EXPECT_EQ(lost.front.requestsTo(insertPath).size(), GetParam().booked ? 3 : 4);
    EXPECT_TRUE(KeptNotes::outstanding().empty());
}

// The rent's save got no answer, and the list read again at once shows it where it was booked:
// the user is told it saved, in the dialog of that save, and no word promises a look-up. The
// same rent entered after that is asked about: "Don't save" books nothing, "Save another" books a
// second rent knowingly. Not listed, the note stays and the rent entered again is looked up first.
TEST_P(LostAdminSave, AListReadThatShowsTheExpenseTellsItSavedAndAsksBeforeASecond)
{
    goServer();
    auto *screen = open<ShopExpansesScreen>("/shop_expenses_screen");
    ASSERT_NE(screen, nullptr);
    const QByteArray insertPath = "/api/Expenses/insertExpenses";
    lost.loseTheNextAnswer(insertPath, GetParam().booked);
    EXPECT_FALSE(runTask(enterRent(screen)));
    settle();
    EXPECT_EQ(screen->list()->rowCount(), GetParam().booked ? 1 : 0);
    const QString told = closeDialogs();
    EXPECT_EQ(told.contains(QStringLiteral("Expense saved")), GetParam().booked) << told.toStdString();
    EXPECT_EQ(told.contains(QStringLiteral("first looks it up")), !GetParam().booked) << told.toStdString();
    EXPECT_EQ(told.contains(QStringLiteral("not known whether")), !GetParam().booked) << told.toStdString();
    EXPECT_EQ(KeptNotes::outstanding().empty(), GetParam().booked);
    pastTheLandingUnlessBooked();

    const auto rents = [&] { return rowsOf("SELECT COUNT(*) AS n FROM expense WHERE shopId = '501' AND amount = '252'"); };
    if (!GetParam().booked) {
        EXPECT_TRUE(runTask(enterRent(screen)));
        EXPECT_FALSE(closeDialogs().contains(QStringLiteral("already saved")));
        EXPECT_EQ(rents(), 1);
        EXPECT_EQ(lost.front.requestsTo(insertPath).size(), 2);
        EXPECT_TRUE(KeptNotes::outstanding().empty());
        return;
    }
    // Entered again, it is asked about: "Don't save" books nothing; after a second lost save found
    // the same way, "Save another" books one more, as the user chose.
    for (const QString &answer : {KeptWrite::Words::notAgainChoice, KeptWrite::Words::saveAgainChoice}) {
        SCOPED_TRACE(answer.toStdString());
        if (answer == KeptWrite::Words::saveAgainChoice) {
            lost.loseTheNextAnswer(insertPath, true);
            EXPECT_FALSE(runTask(enterRent(screen)));
            EXPECT_TRUE(closeDialogs().contains(QStringLiteral("Expense saved")));
        }
        auto again = enterRent(screen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts().contains(KeptWrite::Words::savedTitle); }, 5000));
        const QString asked = dialogTexts().join(u' ');
        EXPECT_TRUE(asked.contains(QStringLiteral("The expense Rent of \u20B9252.00"))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("saved twice"))) << asked.toStdString();
        DialogTaps::tap(app.window(), answer);
        EXPECT_TRUE(runTask(std::move(again)));
        closeDialogs();
        EXPECT_EQ(rents(), answer == KeptWrite::Words::notAgainChoice ? 1 : 3);
        EXPECT_EQ(lost.front.requestsTo(insertPath).size(), answer == KeptWrite::Words::notAgainChoice ? 1 : 3);
    }
    ASSERT_EQ(screen->list()->rowCount(), 3);
    EXPECT_TRUE(KeptNotes::outstanding().empty());
}

// The rent's save got no answer and is booked after the list was read (the screen shows last
// month): entered again, it is found by its look-up and, as when a list read shows it, the user is
// asked whether this is a second rent: "Don't save" books nothing, "Save another" books it.
TEST_F(LostAdminFront, AnExpenseFoundByItsLookUpAsksBeforeASecond)
{
    goServer();
    showLastMonth();
    auto *screen = open<ShopExpansesScreen>("/shop_expenses_screen");
    ASSERT_NE(screen, nullptr);
    const QByteArray insertPath = "/api/Expenses/insertExpenses";
    const auto rents = [&] { return rowsOf("SELECT COUNT(*) AS n FROM expense WHERE shopId = '501' AND amount = '252'"); };
    for (const QString &answer : {KeptWrite::Words::notAgainChoice, KeptWrite::Words::saveAgainChoice}) {
        SCOPED_TRACE(answer.toStdString());
        const int before = rents();
        lost.loseTheNextAnswer(insertPath, true);
        EXPECT_FALSE(runTask(enterRent(screen)));
        EXPECT_TRUE(closeDialogs().contains(QStringLiteral("No reply from the server")));
        EXPECT_EQ(rents(), before + 1);

        auto again = enterRent(screen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts().contains(KeptWrite::Words::savedTitle); }, 5000))
            << dialogTexts().join(u'|').toStdString();
        const QString asked = dialogTexts().join(u' ');
        EXPECT_TRUE(asked.contains(QStringLiteral("The expense Rent of \u20B9252.00"))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(KeptWrite::Words::saveAgainChoice + QStringLiteral(" sends this one too")))
            << asked.toStdString();
        DialogTaps::tap(app.window(), answer);
        EXPECT_TRUE(runTask(std::move(again)));
        closeDialogs();
        EXPECT_EQ(rents(), before + (answer == KeptWrite::Words::saveAgainChoice ? 2 : 1));
        EXPECT_TRUE(KeptNotes::outstanding().empty());
    }
}

// The rent's Save is cut short while its answer is held: the screen goes and the program with it
// (the preferences read again as a restart finds them on disk). The same rent entered again, on
// a month whose list does not show it, is looked up before it is sent: booked once.
TEST_P(LostAdminSave, AnExpenseSaveCutShortIsLookedUpAfterARestart)
{
    goServer();
    // Found saved by its look-up, the same rent is not booked a second time.
    answerSavedAlreadyWith(KeptWrite::Words::notAgainChoice);
    const QByteArray insertPath = "/api/Expenses/insertExpenses";
    lost.loseTheNextAnswer(insertPath, GetParam().booked);
    auto *screen = open<ShopExpansesScreen>("/shop_expenses_screen");
    ASSERT_NE(screen, nullptr);
    auto cutShort = enterRent(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.front.requestsTo(insertPath).size() == 1; }, 5000));
    // What a kill now leaves on disk.
    QFile file(AppPaths::preferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray leftOnDisk = file.readAll();
    file.close();
    app.navigator().pop();
    settle();
    runTask(std::move(cutShort));
    closeDialogs();
    Preferences::reset();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(leftOnDisk);
    file.close();

    // Opened on last month, its list does not show the rent: only a look-up finds it.
    pastTheLandingUnlessBooked();
    showLastMonth();
    screen = open<ShopExpansesScreen>("/shop_expenses_screen");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(runTask(enterRent(screen)));
    const QString told = closeDialogs();
    EXPECT_EQ(told.contains(QStringLiteral("already saved")), GetParam().booked) << told.toStdString();
    EXPECT_EQ(rowsOf("SELECT COUNT(*) AS n FROM expense WHERE shopId = '501' AND amount = '252'"), 1);
    EXPECT_EQ(lost.front.requestsTo(insertPath).size(), GetParam().booked ? 1 : 2);
    EXPECT_TRUE(KeptNotes::outstanding().empty());
}

// "Packer" was added, or not, and the answer lost: the list is read again, and "Packer" submitted
// again is looked up by its name among the roles added since.
TEST_P(LostAdminSave, ARoleSubmittedAgainIsAddedOnce)
{
    goServer();
    auto *roles = open<DefineRoleScreen>("/define_role_screen");
    ASSERT_NE(roles, nullptr);
    const auto submitPacker = [&] {
        roles->showDialogForAddRole();
        type(in<QLineEdit>(roles->dialog(), "roleName"), QStringLiteral("Packer"));
        runTask(roles->addNewShopRole());
    };
    const QByteArray addPath = "/api/shop/addNewRole";
    lost.loseTheNextAnswer(addPath, GetParam().booked);
    submitPacker();
    EXPECT_TRUE(closeDialogs().contains(QStringLiteral("No reply from the server")));
    EXPECT_EQ(column(roles->list(), 0).contains(QStringLiteral("Packer")), GetParam().booked);
    pastTheLandingUnlessBooked();

    submitPacker();
    closeDialogs();
    EXPECT_EQ(rowsOf("SELECT COUNT(*) AS n FROM role WHERE shopId = '501' AND role_name = 'Packer'"), 1);
    EXPECT_EQ(lost.front.requestsTo(addPath).size(), GetParam().booked ? 1 : 2);
    EXPECT_FALSE(roles->dialog());
}

INSTANTIATE_TEST_SUITE_P(Answers, LostAdminSave,
                         ::testing::Values(LostSave{"Booked", true}, LostSave{"NotBooked", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The rent is still being booked when the program stops waiting for its answer (a slow back
// end, or a gateway answering 502 in its stead). Entered again before it lands, the list does not
// show it yet: the user is told so and, keeping it, sends nothing. Entered again once it landed,
// it is found saved. The back end holds one rent.
TEST_F(LostAdminFront, AnExpenseStillBeingBookedIsNotSentAgain)
{
    goServer();
    // Found saved by its look-up, the same rent is not booked a second time.
    answerSavedAlreadyWith(KeptWrite::Words::notAgainChoice);
    // Long enough for the second entry to come while the first may still land.
    ApiClient::setWriteTimeout(std::chrono::milliseconds(2500));
    showLastMonth();
    auto *screen = open<ShopExpansesScreen>("/shop_expenses_screen");
    ASSERT_NE(screen, nullptr);
    const QByteArray insertPath = "/api/Expenses/insertExpenses";
    lost.landTheNextLate(insertPath);
    EXPECT_FALSE(runTask(enterRent(screen)));
    EXPECT_TRUE(closeDialogs().contains(QStringLiteral("No reply from the server")));

    auto again = enterRent(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts().contains(HeldNote::notFoundYetTitle); }, 5000));
    const QString asked = dialogTexts().join(u' ');
    EXPECT_TRUE(asked.contains(QStringLiteral("the expense Rent of \u20B9252.00"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(KeptWrite::Words::notFoundYetIn(KeptWrite::expense().listedIn))) << asked.toStdString();
    OverlayDialog::closeTop(app.window(), 0); // Keep it
    EXPECT_FALSE(runTask(std::move(again)));
    EXPECT_EQ(lost.front.requestsTo(insertPath).size(), 1);
    EXPECT_FALSE(KeptNotes::outstanding().empty());
    closeDialogs();

    // A logout meanwhile does not take it for missing either: asked, "Stay" keeps it.
    auto settling = settleExpenses(app.window());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts().contains(HeldNote::notFoundYetTitle); }, 5000));
    OverlayDialog::closeTop(app.window(), 0); // Stay
    EXPECT_FALSE(runTask(std::move(settling)));
    EXPECT_FALSE(KeptNotes::outstanding().empty());

    lost.land();
    LostAnswerFront::pastTheLanding();
    EXPECT_TRUE(runTask(enterRent(screen)));
    const QString told = closeDialogs();
    EXPECT_TRUE(told.contains(QStringLiteral("already saved"))) << told.toStdString();
    EXPECT_EQ(rowsOf("SELECT COUNT(*) AS n FROM expense WHERE shopId = '501' AND amount = '252'"), 1);
    EXPECT_EQ(lost.front.requestsTo(insertPath).size(), 1);
    EXPECT_TRUE(KeptNotes::outstanding().empty());
}

// An older "Packer" of the shop is another role: the lost one is looked for among the roles
// added after the list the screen showed; the list unreadable, the user is asked first.
TEST_F(AdminScreenTest, AnOlderRoleOfTheSameNameIsNotTakenForTheLostOne)
{
    LocalStandin standin;
    LostAnswerFront lost{standin};
    signInEmployee(QStringLiteral("3"), {});
    lost.serveAsBackEnd();
    standin->store().db().exec("INSERT INTO role (shopId, role_name) VALUES ('501', 'Packer')");
    auto *roles = open<DefineRoleScreen>("/define_role_screen");
    ASSERT_TRUE(column(roles->list(), 0).contains(QStringLiteral("Packer")));
    const QByteArray addPath = "/api/shop/addNewRole";
    lost.loseTheNextAnswer(addPath, false);
    roles->showDialogForAddRole();
    type(in<QLineEdit>(roles->dialog(), "roleName"), QStringLiteral("Packer"));
    runTask(roles->addNewShopRole());
    closeDialogs();

    // The roles cannot be read: asked, with what was sent; Cancel sends nothing.
    lost.front.answerWith("/api/shop/getAllRoles",
                          [](const ScriptedServer::Request &) { return qMakePair(500, QByteArray("{}")); });
    roles->showDialogForAddRole();
    type(in<QLineEdit>(roles->dialog(), "roleName"), QStringLiteral("Packer"));
    auto submit = roles->addNewShopRole();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts().join(u' ').contains(QStringLiteral("Send it again?")); }));
    EXPECT_TRUE(dialogTexts().join(u' ').contains(QStringLiteral("the role \"Packer\"")));
    // "Send again" says what it risks.
    EXPECT_TRUE(dialogTexts().join(u' ').contains(QStringLiteral("If that earlier save went through, it is then saved "
                                                                 "twice.")));
    OverlayDialog::closeTop(app.window(), 0);
    runTask(std::move(submit));
    EXPECT_EQ(lost.front.requestsTo(addPath).size(), 1);
    EXPECT_TRUE(roles->dialog());

    // Read again once it could no longer be added, it is not there: sent once.
    LostAnswerFront::pastTheLanding();
    lost.front.answerWith("/api/shop/getAllRoles", [&](const ScriptedServer::Request &r) { return lost.relay(r); });
    runTask(roles->addNewShopRole());
    closeDialogs();
    EXPECT_EQ(lost.front.requestsTo(addPath).size(), 2);
    const auto packers = standin->store().db().query(
        "SELECT COUNT(*) AS n FROM role WHERE shopId = '501' AND role_name = 'Packer'");
    EXPECT_EQ(packers[0].at(QStringLiteral("n"))->toInt(), 2);
}
