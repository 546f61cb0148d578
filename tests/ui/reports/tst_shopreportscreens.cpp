// The settlement, product-wise sales, invoice export and creditors screens over the shop of
// bills saved through the checkout.
#include "../../core/reports/reportshop.h"

#include "reports/creditorsreportprovider.h"
#include "reports/creditorsreportscreen.h"
#include "reports/invoicereportscreen.h"
#include "reports/productperformancereportprovider.h"
#include "reports/productperformancescreen.h"
#include "reports/productwisesalesscreen.h"
#include "reports/purchasereportscreen.h"
#include "reports/reporttable.h"
#include "reports/settlementreportprovider.h"
#include "reports/settlementreportscreen.h"
#include "reports/userreportscreen.h"
#include "shell/datepicker.h"
#include "shell/dialogcard.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/windowfit.h"
#include "shell/zandrelapp.h"
#include "scriptedserver.h"
#include "stylesheetwatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QThread>

#include <map>

namespace {

// The server mode's words of each report made from the owner's shop file alone.
const std::map<QString, QString> elsewhere{
    {QStringLiteral("Invoice Report"),
     QStringLiteral("Invoice Report on the owner's PC (signed in as Owner) is made from that PC's shop file: it "
                    "covers the bills made there only, not the bills made at employees' logins like this one, "
                    "which are on the shop's server. The bills made at these logins, without the owner's PC's, "
                    "are in the Order History.")},
    {QStringLiteral("Product Performance Report"),
     QStringLiteral("Product Performance Report on the owner's PC (signed in as Owner) is made from that PC's shop "
                    "file: it covers the bills and goods received there only, not those of employees' logins like "
                    "this one, which are on the shop's server. The sales made at these logins, without the owner's "
                    "PC's, are in the Sales Report, their goods received in the Purchase Report.")},
    {QStringLiteral("Creditors Report"),
     QStringLiteral("Creditors Report on the owner's PC (signed in as Owner) is made from that PC's shop file: it "
                    "covers the customers and credits of the bills made there only, not those of bills made at "
                    "employees' logins like this one, which are on the shop's server. A customer's open credit "
                    "from these logins, not from the owner's PC, shows on their next bill here, once verified.")},
    {QStringLiteral("User Report"),
     QStringLiteral("User Report on the owner's PC (signed in as Owner) is made from that PC's shop file: it covers "
                    "the customer's bills and credits made there only, not those made at employees' logins like "
                    "this one, which are on the shop's server. The customer's bills made at these logins, without "
                    "the owner's PC's, are in the Order History, by mobile number.")},
    {QStringLiteral("Product Wise Sales Report"),
     QStringLiteral("Product Wise Sales Report on the owner's PC (signed in as Owner) is made from that PC's shop "
                    "file: it covers the bills made there only, not the bills made at employees' logins like this "
                    "one, which are on the shop's server. The sales made at these logins, without the owner's PC's, "
                    "are in the Sales Report, by GST and by category.")},
};

// Polls the condition up to 300 times, 10 ms apart, so it gives up after about three seconds plus
// the time spent in event handlers. Events are processed between polls because the screens' loads
// finish on this thread's event loop. The condition is evaluated once more for the result, so it
// must be repeatable and free of side effects. A timeout only returns false; the caller has to
// assert it.
template<class Condition>
bool waitUntil(Condition condition)
{
    for (int i = 0; i < 300 && !condition(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return condition();
}

// Runs the real application over the bills that the base fixture saves, and opens screens by route
// name as the user would. The screens keep their chosen date and grouping in static members, which
// outlive a screen and a test, so a test that depends on such a choice sets it itself.
class ReportScreens : public ReportShop
{
protected:
    void SetUp() override
    {
        // A skip here leaves the test body out, but TearDown still runs, so its check has to hold
        // for an application that was never shown.
        if (!inIndia())
            GTEST_SKIP() << "needs TZ=IST-5:30";
        // The bills are saved before a screen is opened, since a screen starts loading when it is
        // pushed.
        saveStory();
        app.resize(WindowFit::smallestClient);
        app.show();
    }

    // Every style sheet of the screens shown parses.
    void TearDown() override
    {
        // Pending events are handled first, so that widgets still waiting to be polished or
        // painted have their style sheets parsed before the faults are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(StyleSheetWatch::faults(), QStringList());
    }

    /// Opens the purchase report, and once its first load is in shows `month` by `grouping`;
    /// null where it did not open or load.
    PurchaseReportScreen *purchaseReport(const QDate &month, const QString &grouping)
    {
        auto *report = qobject_cast<PurchaseReportScreen *>(
            app.navigator().pushNamed(QStringLiteral("/purchase_report_screen")));
        // A total ending in ".00" is the sign that the first load is in. Changing the month
        // earlier would leave two loads under way, and the table could show either of them.
        if (!report || !waitUntil([&] { return report->grandTotalText().endsWith(QStringLiteral(".00")); }))
            return nullptr;
        PurchaseReportScreen::selectedDate() = month;
        PurchaseReportScreen::dropDownChoice() = grouping;
        // Runs the load to its end, so the caller can read the table without waiting again.
        runTask(report->callNetwork());
        return report;
    }

    /// Opens the purchase detail of `month`.
    PurchaseReportDetailScreen *purchaseDetail(const QDate &month)
    {
        auto *detail = qobject_cast<PurchaseReportDetailScreen *>(
            app.navigator().pushNamed(QStringLiteral("/purchase_report_detail_screen")));
        if (!detail)
            return nullptr;
        // The month is set after the screen has opened, and the load is then run to its end, so
        // the rows a test reads belong to this month and not to the one the screen opened with.
        PurchaseReportDetailScreen::selectedDate() = month;
        runTask(detail->callNetwork());
        return detail;
    }

    // Declared before the application, so it is already watching while the application is built
    // and is destroyed after it.
    StyleSheetWatch styles;
    ZandrelApp app{ZandrelApp::FirstRoute::Skip};
};

} // namespace

TEST_F(ReportScreens, SettlementShowsTheDaysFiguresAndOneRowPerEmployee)
{
    // Both choices are static and are set before the push, so the screen's first load already asks
    // for this day.
    PosSettlementReportScreen::selectStartDate() = QDate(2027, 1, 15);
    PosSettlementReportScreen::dropDownChoice() = QStringLiteral("Particular Date");
    QWidget *screen = app.navigator().pushNamed(QStringLiteral("/settlement_report_screen"));
    auto *tab = screen->findChild<PosSettlementReportScreen *>();
    ASSERT_TRUE(tab);
    ASSERT_TRUE(waitUntil([&] { return tab->table()->rowCount() == 2; }));
    EXPECT_EQ(tab->figureText(0), QStringLiteral("2"));
    EXPECT_EQ(tab->figureText(4), QStringLiteral("370.00"));
    EXPECT_EQ(tab->table()->textAt(0, 0), QStringLiteral("Ravi"));
    EXPECT_EQ(tab->table()->textAt(0, 1), QStringLiteral("120.0")); // cash as it came
    // Column 13 is signed: one employee ends the day at 20.00 and the other at -30.00, so both
    // signs of the format are covered.
    EXPECT_EQ(tab->table()->textAt(0, 13), QStringLiteral("20.00"));
    EXPECT_EQ(tab->table()->textAt(1, 13), QStringLiteral("-30.00"));
    EXPECT_EQ(tab->table()->textAt(1, 2), QStringLiteral(".00")); // "##,##,###.00" forces no digit

    // A reopened screen shows the previous reply at once.
    app.navigator().pop();
    // The row count is read straight after the push, with no events processed in between. The two
    // rows can therefore only come from the kept reply, not from a new load.
    screen = app.navigator().pushNamed(QStringLiteral("/settlement_report_screen"));
    EXPECT_EQ(screen->findChild<PosSettlementReportScreen *>()->table()->rowCount(), 2);
}

TEST_F(ReportScreens, ProductWiseSalesListsAndExportsTheDay)
{
    EmployeeProductWiseSalesReportScreen::selectDate() = QDate(2027, 1, 15);
    auto *screen = qobject_cast<EmployeeProductWiseSalesReportScreen *>(
        app.navigator().pushNamed(QStringLiteral("/employee_product_wise_sales_report_screen")));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->table()->rowCount() == 2; }));
    EXPECT_EQ(screen->table()->textAt(0, 2), QStringLiteral("110.00"));
    // The file is named after the selected day, and its three lines are the heading and the two
    // rows the table shows.
    const QString path = screen->exportReport();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/2027-01-15 ProductWiseSalesReport.csv")));
    EXPECT_EQ(readCsv(path).size(), 3u);
    // The export returns its path before the dialog is necessarily up, so the dialog is waited for
    // rather than looked up at once.
    ASSERT_TRUE(waitUntil([&] { return OverlayDialog::top(screen) != nullptr; }));
    auto *card = OverlayDialog::top(screen)->findChild<DialogCard *>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("Exoprt Successfully"));
}

TEST_F(ReportScreens, InvoiceExportIsTheOwnersOnly)
{
    InvoiceReportScreen::selectDate() = QDate(2027, 1, 15);
    auto *screen = qobject_cast<InvoiceReportScreen *>(
        app.navigator().pushNamed(QStringLiteral("/invoice_report_screen")));
    ASSERT_TRUE(screen);
    // The day is 15 January 2027, but the name holds only the year and month.
    const QString expected = AppPaths::documentsDir() + QStringLiteral("/2027-01 InvoiceReport.csv");

    // The server mode is tried first, while no export exists yet. After the owner's export below,
    // the check that the file is absent would prove nothing.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    EXPECT_TRUE(runTask(screen->exportReport()).isEmpty());
    EXPECT_FALSE(QFile::exists(expected));
    ASSERT_TRUE(SnackBar::current(screen->window()));
    EXPECT_EQ(SnackBar::current(screen->window())->text(), elsewhere.at(QStringLiteral("Invoice Report")));

    // The owner's file says, beside its path, which bills it holds and where the others are.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
    EXPECT_EQ(runTask(screen->exportReport()), expected);
    EXPECT_EQ(readCsv(expected).size(), 4u);
    ASSERT_TRUE(waitUntil([&] { return OverlayDialog::top(screen) != nullptr; }));
    QStringList dialogTexts;
    // The dialog holds several labels, and one of them must match the whole text, path included.
    // The others are printed if none does.
    for (QLabel *label : OverlayDialog::top(screen)->findChildren<QLabel *>())
        dialogTexts << label->text();
    EXPECT_TRUE(dialogTexts.contains(
        expected
        + QStringLiteral("\n\nThis export is made from this PC's shop file: it covers the bills made here at the "
                         "Owner's login only, not the bills made at employees' logins, which are on the shop's "
                         "server (an employee's login lists them, without this PC's, in the Order History).")))
        << dialogTexts.join(u'|').toStdString();
}

TEST_F(ReportScreens, ASettledCustomerLeavesTheCreditList)
{
    CreditorsReportScreen::dropDownChoice() = QStringLiteral("All");
    auto *screen = qobject_cast<CreditorsReportScreen *>(
        app.navigator().pushNamed(QStringLiteral("/creditors_report_detail_screen")));
    ASSERT_TRUE(screen);
    // The full list has three customers and the credit list one, so the counts below also show
    // that the two tables are filled separately.
    ASSERT_TRUE(waitUntil([&] { return screen->allTable()->rowCount() == 3; }));
    runTask(screen->choose(QStringLiteral("Creditor Report")));
    ASSERT_EQ(screen->creditTable()->rowCount(), 1);
    EXPECT_EQ(screen->creditTable()->textAt(0, 0), QStringLiteral("Asha"));
    EXPECT_EQ(screen->creditTable()->textAt(0, 4), QStringLiteral("30.0"));
    EXPECT_EQ(screen->creditTable()->textAt(0, 5), QStringLiteral("P"));

    // A later bill for the same mobile number, paid with 80 in cash, has to clear the 30.0 that
    // Asha still owes.
    save({QStringLiteral("1"), QStringLiteral("9800000001"), {{tea, 1}}, 1,
          {{QStringLiteral("Cash"), QStringLiteral("80")}}, QString(), 0, 0, at(1, 20, 12)});
    // The list is chosen again so that it is read after the bill was saved; the row count of 0 is
    // about this fresh load, not the table filled earlier.
    runTask(screen->choose(QStringLiteral("Creditor Report")));
    EXPECT_EQ(screen->creditTable()->rowCount(), 0);
}

TEST_F(ReportScreens, PurchaseReportAndDetailShowTheMonthAndExportIt)
{
    // Grouped by category, January gives two rows. Beverages has 720.00 of the 920.00 grand total,
    // which leaves 200.00 for the other row.
    auto *report = purchaseReport(QDate(2027, 1, 1), QStringLiteral("Category"));
    ASSERT_TRUE(report);
    ASSERT_EQ(report->table()->rowCount(), 2);
    EXPECT_EQ(report->table()->textAt(0, 0), QStringLiteral("Beverages"));
    EXPECT_EQ(report->table()->textAt(0, 2), QStringLiteral("720.00"));
    EXPECT_EQ(report->grandTotalText(), QStringLiteral("Grand Total (₹) : 920.00"));

    auto *detail = purchaseDetail(QDate(2027, 1, 1));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->table()->rowCount(), 2);
    const QString path = detail->exportReport();
    // Here the month is written as a short name, unlike the invoice export, which uses its number.
    EXPECT_TRUE(path.endsWith(QStringLiteral("/2027-Jan PurchaseReport.csv")));
    const auto rows = readCsv(path);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Fresh Traders", "5", "8.0", "720.0"}));
}

TEST_F(ReportScreens, PurchaseReportShowsLooseQuantitiesToTheGramFromTheShopFileAndTheBackEnd)
{
    // 8.2 kg and 0.1 kg of loose rice at 33.30, which SQLite sums to 8.299999999999999.
    receiveLooseRiceInMarch();
    auto *report = purchaseReport(QDate(2027, 3, 1), QStringLiteral("GST"));
    ASSERT_TRUE(report);
    ASSERT_EQ(report->table()->rowCount(), 1);
    // The sum 8.299999999999999 has to appear as 8.3, and 8.3 × 33.30 gives the 276.39 of the next
    // column. Printing the raw sum would fail here.
    EXPECT_EQ(report->table()->textAt(0, 1), QStringLiteral("8.3"));
    EXPECT_EQ(report->table()->textAt(0, 2), QStringLiteral("276.39"));
    auto *detail = purchaseDetail(QDate(2027, 3, 1));
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->table()->rowCount(), 1);
    EXPECT_EQ(detail->table()->textAt(0, 2), QStringLiteral("8.3"));
    const auto rows = readCsv(detail->exportReport());
    ASSERT_EQ(rows.size(), 2u);
    // The export is checked apart from the table, because a quantity rounded only for display
    // would still reach the file with all its digits.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Fresh Traders", "5", "8.3", "276.39"}));

    // A back end that sums the same way: the screens still show the quantity to the gram.
    ScriptedServer server;
    // The two screens stay open and are loaded again from the server. Its answers are scripted
    // before either load starts, and the month is still March because the static dates were not
    // touched.
    server.serveAsBackEnd();
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    // The quantity and total arrive as strings within the record, while the grand total is a JSON
    // number, so both ways of reading a figure are put through the rounding.
    server.answer("/api/shop/getPurchageReport", 200,
                  R"({"order_detail":{"records":[{"id":"5","QTY":"8.299999999999999","Total":"276.38999999999993"}]},)"
                  R"("total_price":276.38999999999993,"invoiceDate":"2027-03"})");
    server.answer("/api/report/purchaseReportDetail", 200,
                  R"({"purchase_detail":{"records":[{"Month":"03","distributorId":"1","DistributorName":"Fresh Traders",)"
                  R"("id":"5","QTY":"8.299999999999999","Total":"276.38999999999993"}]},"invoiceDate":"2027-03"})");
    runTask(report->callNetwork());
    ASSERT_EQ(report->table()->rowCount(), 1);
    EXPECT_EQ(report->table()->textAt(0, 1), QStringLiteral("8.3"));
    // The reply's 276.38999999999993 is rounded to two decimals; cutting it off would show 276.38.
    EXPECT_EQ(report->grandTotalText(), QStringLiteral("Grand Total (₹) : 276.39"));
    runTask(detail->callNetwork());
    ASSERT_EQ(detail->table()->rowCount(), 1);
    EXPECT_EQ(detail->table()->textAt(0, 2), QStringLiteral("8.3"));
    const auto served = readCsv(detail->exportReport());
    ASSERT_EQ(served.size(), 2u);
    EXPECT_EQ(served[1], (std::vector<std::string>{"Fresh Traders", "5", "8.3", "276.39"}));
}

TEST_F(ReportScreens, ProductPerformanceNamesTheOwnersPcInServerModeAndIsClearedOnClose)
{
    // The provider belongs to the application's registry, not to the screen, so this reference can
    // still be used after the screen is deleted.
    auto &holder = app.registry().get<ProductPerformanceReportProvider>();
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    auto *screen = qobject_cast<ProductPerformanceReportScreen *>(
        app.navigator().pushNamed(QStringLiteral("/product_performance_report_screen")));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->startDate(), QDate::currentDate());
    screen->barcodeField()->setText(QStringLiteral("8900000000101"));
    runTask(screen->showDetail());
    EXPECT_EQ(screen->table()->rowCount(), 0);
    // No zeros that would read as a product that did not move: the totals stay blank.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(screen->totalText(i), QString());
    ASSERT_TRUE(SnackBar::current(screen->window()));
    EXPECT_EQ(SnackBar::current(screen->window())->text(), elsewhere.at(QStringLiteral("Product Performance Report")));
    EXPECT_TRUE(screen->findChild<QLabel *>(QStringLiteral("shopFileNotice")));

    // A response with one row is put straight into the provider, and the open table follows it
    // without a load. This gives the closing check something to clear, since the lookup above left
    // no rows.
    ProductPerformanceReportResponse held;
    held.orderWiseArray.emplace(1);
    holder.setProductPerformanceReportResponse(held);
    EXPECT_EQ(screen->table()->rowCount(), 1);
    app.navigator().pop();
    // The navigator deletes a popped screen from the event loop, which the test does not
    // return to; deleting it now drops that pending deletion.
    delete screen;
    // The list itself must be gone, not merely empty, so the next screen to open cannot pick up
    // the row held above.
    EXPECT_FALSE(holder.productPerformanceReportResponse().orderWiseArray);
}

TEST_F(ReportScreens, TheReportsDayPickerSpans2015To2050AndOpensOnToday)
{
    QWidget *screen = app.navigator().pushNamed(QStringLiteral("/invoice_report_screen"));
    // The task is kept and not run to its end here: it finishes only when a day is confirmed, so
    // the dialog has to be operated first and the result collected at the end.
    auto pick = pickReportDay(screen);
    ASSERT_TRUE(waitUntil([&] { return OverlayDialog::top(screen) != nullptr; }));
    auto *calendar = OverlayDialog::top(screen)->findChild<QCalendarWidget *>();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->minimumDate(), QDate(2015, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2050, 1, 1));
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    // A day other than the preselected one is chosen, so the result shows that the picker returns
    // the choice and not its default.
    calendar->setSelectedDate(QDate(2027, 1, 15));
    // The button is found by its caption, since the dialog contains other buttons too, among them
    // those of the calendar.
    for (QPushButton *button : OverlayDialog::top(screen)->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("OK"))
            button->click();
    }
    EXPECT_EQ(runTask(std::move(pick)), QDate(2027, 1, 15));
}

TEST_F(ReportScreens, CustomerSearchAndReportShowTheCustomersBills)
{
    auto *search = qobject_cast<CreditorsReportSeachScreen *>(
        app.navigator().pushNamed(QStringLiteral("/creditors_search_screen")));
    ASSERT_TRUE(search);
    search->field()->setText(QStringLiteral("98"));
    // Events are processed before the count, so a search wrongly started by two characters has a
    // chance to show itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(search->table()->rowCount(), 0); // fewer than 3 characters search nothing
    search->field()->setText(QStringLiteral("980"));
    ASSERT_TRUE(waitUntil([&] { return search->table()->rowCount() == 2; }));
    EXPECT_EQ(search->table()->textAt(1, 1), QStringLiteral("Binu"));

    // Calling the signal stands in for a mouse click on row 1, Binu's row. The report must be on
    // top as soon as the call returns, because the navigator is asked without waiting.
    search->table()->cellClicked(1, 0);
    auto *report = qobject_cast<UserReportScreen *>(app.navigator().top());
    ASSERT_TRUE(report);
    // The screen is open before its bills are in, so the rows are waited for. The customer's name
    // and the cells are read only after that.
    ASSERT_TRUE(waitUntil([&] { return report->table()->rowCount() == 2; }));
    EXPECT_EQ(UserReportScreen::customerName(), QStringLiteral("Binu"));
    // B4: asked 120 with B2's 20 of credit cleared; B2: 20 left on credit.
    EXPECT_EQ(report->table()->textAt(0, 4), QStringLiteral("120.00"));
    EXPECT_EQ(report->table()->textAt(0, 5), QStringLiteral("20.00 (Old Balance)"));
    EXPECT_EQ(report->table()->textAt(1, 4), QStringLiteral("120.00"));
    EXPECT_EQ(report->table()->textAt(1, 6), QStringLiteral("20.00 (Credit)"));
}

// Text columns share what the figures leave, but never go below their heading: then the
// table scrolls sideways instead of cutting "Employee Name" on both sides.
TEST(ReportTableLayout, TextColumnsKeepTheirHeadingAndShareTheRest)
{
    QStringList headers{QStringLiteral("Employee Name"), QStringLiteral("Note")};
    QList<int> figures;
    // The index is taken after the heading is appended, so the twelve figure columns are 2 to 13,
    // behind the two text columns 0 and 1.
    for (int c = 0; c < 12; ++c) {
        headers << QStringLiteral("Extra Paid used(₹)");
        figures << int(headers.size()) - 1;
    }
    ReportTable table(headers, figures);
    // The row has three cells for fourteen columns, so the table must also accept a row shorter
    // than its headings.
    table.setRows({QStringList{QStringLiteral("Admin"), QStringLiteral("x"), QStringLiteral("1,20,000.00")}});
    QHeaderView *header = table.horizontalHeader();
    // The widths go from cramped to roomy. Which case applies at each is measured below and not
    // assumed, because it depends on the fonts of the machine.
    for (const int width : {600, 1000, 4000}) {
        table.resize(width, 300);
        table.show();
        // The resize and the show take effect through events; the column widths read before that
        // could be those of the previous size.
        QCoreApplication::processEvents();
        int sum = 0;
        for (int c = 0; c < table.columnCount(); ++c)
            sum += table.columnWidth(c);
        // The size hint is the width the heading needs, and it is the lower limit for the two text
        // columns at every table width.
        for (const int c : {0, 1})
            EXPECT_GE(table.columnWidth(c), header->sectionSizeHint(c)) << width;
        // Two pixels of slack absorb rounding when the width is shared out. With a viewport of
        // 1000, a sum of 998 to 1001 counts as filled, less than 998 is a gap, and from 1002 the
        // scroll bar must be there.
        if (sum < table.viewport()->width() + 2)
            EXPECT_GE(sum, table.viewport()->width() - 2) << width; // no gap at the right
        else
            EXPECT_TRUE(table.horizontalScrollBar()->isVisible()) << width;
    }
}

// In the server mode the shop file here is not the shop's: the creditors lists, their customer
// search, the customer report and the product-wise sales read nothing from it, not even what it
// holds, show nothing kept from the owner's login of this run, write no file and name where
// their data is.
TEST_F(ReportScreens, ShopFileReportsNameTheOwnersPcInServerMode)
{
    // The owner's login of this run filled the creditors' holders.
    CreditorsReportScreen::dropDownChoice() = QStringLiteral("All");
    auto *owners = qobject_cast<CreditorsReportScreen *>(
        app.navigator().pushNamed(QStringLiteral("/creditors_report_detail_screen")));
    ASSERT_TRUE(owners);
    ASSERT_TRUE(waitUntil([&] { return owners->allTable()->rowCount() == 3; }));
    // The notice and the cover are two different labels: the first sends an employee elsewhere,
    // the second tells the owner what the lists contain. The owner's screen must have only the
    // second.
    EXPECT_FALSE(owners->findChild<QLabel *>(QStringLiteral("shopFileNotice")));
    // The owner's lists say which credits they hold.
    auto *cover = owners->findChild<QLabel *>(QStringLiteral("shopFileCover"));
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->text(),
              QStringLiteral("These lists are made from this PC's shop file: they cover the customers and credits of "
                             "the bills made here at the Owner's login only, not those of bills made at employees' "
                             "logins, which are on the shop's server (an employee's login shows such a credit on "
                             "the customer's next bill, once verified)."));
    app.navigator().pop();

    // The mode changes only after the owner's screen has filled the shared holders, so anything
    // left in them could show up in the screens opened from here on.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    // A report title that is not in the map makes at() throw, so a misspelt title fails the test
    // instead of being compared with an empty text.
    auto word = [](const char *report) { return elsewhere.at(QString::fromLatin1(report)); };
    auto noticeOf = [](QWidget *screen) {
        auto *notice = screen->findChild<QLabel *>(QStringLiteral("shopFileNotice"));
        return notice ? notice->text() : QString();
    };
    // With no snack bar the text is empty, so its absence shows as a failed comparison and not as
    // a null access.
    auto snack = [](QWidget *screen) {
        SnackBar *bar = SnackBar::current(screen->window());
        return bar ? bar->text() : QString();
    };

    auto *creditors = qobject_cast<CreditorsReportScreen *>(
        app.navigator().pushNamed(QStringLiteral("/creditors_report_detail_screen")));
    ASSERT_TRUE(creditors);
    EXPECT_EQ(noticeOf(creditors), word("Creditors Report"));
    // Three customers were listed a moment ago in this same run; a count of 0 shows that neither
    // the file nor the kept list was used.
    EXPECT_EQ(creditors->allTable()->rowCount(), 0);
    runTask(creditors->choose(QStringLiteral("Creditor Report")));
    EXPECT_EQ(creditors->creditTable()->rowCount(), 0);
    EXPECT_EQ(snack(creditors), word("Creditors Report"));

    auto *search = qobject_cast<CreditorsReportSeachScreen *>(
        app.navigator().pushNamed(QStringLiteral("/creditors_search_screen")));
    ASSERT_TRUE(search);
    // The same three characters find two customers in the owner's mode, so an empty table here is
    // due to the mode and not to the search text.
    search->field()->setText(QStringLiteral("980"));
    // Nothing is expected to happen, so there is no condition to wait for. Twenty rounds of events
    // give an unwanted load the chance to land before the count.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(search->table()->rowCount(), 0);
    EXPECT_EQ(noticeOf(search), word("Creditors Report"));

    // The customer is passed as the route's argument, because the empty search offers no row to
    // click. Binu has two bills in the shop file, so rows would appear if it were read.
    Users binu;
    binu.mobile = QStringLiteral("9800000002");
    binu.name = QStringLiteral("Binu");
    app.navigator().pushNamed(QStringLiteral("/user_report_screen"), QVariant::fromValue(binu));
    auto *report = qobject_cast<UserReportScreen *>(app.navigator().top());
    ASSERT_TRUE(report);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(report->table()->rowCount(), 0);
    EXPECT_EQ(noticeOf(report), word("User Report"));

    // This day has two rows in the shop file, so the empty table is not simply a day without
    // sales.
    EmployeeProductWiseSalesReportScreen::selectDate() = QDate(2027, 1, 15);
    auto *sales = qobject_cast<EmployeeProductWiseSalesReportScreen *>(
        app.navigator().pushNamed(QStringLiteral("/employee_product_wise_sales_report_screen")));
    ASSERT_TRUE(sales);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(sales->table()->rowCount(), 0);
    EXPECT_EQ(noticeOf(sales), word("Product Wise Sales Report"));
    EXPECT_EQ(sales->exportReport(), QString());
    // The name is the one the owner's export gives for this day. The empty path alone would not
    // show that no file was written.
    EXPECT_FALSE(QFile::exists(AppPaths::documentsDir() + QStringLiteral("/2027-01-15 ProductWiseSalesReport.csv")));
    EXPECT_EQ(snack(sales), word("Product Wise Sales Report"));
}
