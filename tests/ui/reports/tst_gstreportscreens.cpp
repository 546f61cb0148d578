/*
 * Drives the sales report screen and the GSTR export screen against the fixture's shop file, then
 * checks both what they show and what they write to disk. Screens are put into one small window,
 * their loads and exports run through the fixture's runTask, and the resulting path goes to a
 * Python script whose JSON output becomes rows to compare. Dialogs and snack bars are looked up
 * from that same window, so a test closes a dialog before it relies on which one is on top. The
 * local mode preference and the sales screen's choices are shared between screens, so they are set
 * again for each test before a screen is made.
 */
#include "../../core/gstreports/gstfixture.h"

#include "common/preferences.h"
#include "reports/gstrreportscreen.h"
#include "reports/salesreportprovider.h"
#include "reports/salesreportscreen.h"
#include "reports/zebratable.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/theme.h"
#include "stylesheetwatch.h"
#include "shell/windowfit.h"

#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {
using Rows = QList<QStringList>;

// What the owner's returns cover, said on the screen, in the dialog and in each workbook.
const QString ownersWords = QStringLiteral(
    "These returns are made from this PC's shop file: they cover the bills made here at the Owner's login "
    "only, not the bills made at employees' logins, which are on the shop's server (an employee's login "
    "shows their sales, without this PC's, in the Sales Report).");

// Reads a file the program wrote with a real reader: Python's csv module or openpyxl.
nlohmann::json readBack(const QString &script, const QString &path)
{
    // The path travels as a separate argument, so sys.argv[1] holds it whole even with the spaces
    // in names such as "2024-06 GSTR1Report.xlsx". A timeout of 60 seconds or a non-zero exit,
    // which includes a failed assert in the script, records a test failure with Python's error
    // text.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        // An empty return here is JSON null. csvRows then loops over nothing and gives no rows,
        // and workbook() tests for null before it looks up a key.
        return {};
    }
    return nlohmann::json::parse(python.readAllStandardOutput().toStdString());
}

// Gives the file's rows as text, header first. The script opens the file with newline='' so that
// Python leaves the line ends as written; otherwise "\r\n" would turn into "\n" and the check on
// the end of the file could never fire.
Rows csvRows(const QString &path)
{
    const nlohmann::json rows = readBack(QStringLiteral(R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    data = f.read()
assert not data.endswith('\r\n'), 'line end after the last row'
print(json.dumps(list(csv.reader(data.splitlines(True)))))
)"),
                                         path);
    Rows out;
    for (const auto &row : rows) {
        QStringList cells;
        for (const auto &cell : row)
            cells << QString::fromStdString(cell.get<std::string>());
        out << cells;
    }
    return out;
}

// Sheet names in order, the sheet that opens, every sheet's cells (all must be text), and the
// comments of its document properties.
struct Workbook
{
    // Kept apart from the cells because the map sorts by sheet name, while the tests compare the
    // order of the sheets in the file.
    QStringList sheets;
    QString active;
    QString about;
    std::map<QString, Rows> cells;
    // Starts true and is cleared by one cell holding something other than text, such as a number.
    // An empty cell does not clear it; it is read as an empty string.
    bool allText = true;
};

// Loads the file with openpyxl and copies the script's JSON into a Workbook. Cell values are
// turned into strings on the way, so a number would look like text in the rows; allText is what
// tells the two apart.
Workbook workbook(const QString &path)
{
    const nlohmann::json book = readBack(QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {'sheets': wb.sheetnames, 'active': wb.active.title, 'cells': {}, 'allText': True,
       'about': wb.properties.description or ''}
for ws in wb.worksheets:
    rows = []
    for row in ws.iter_rows():
        cells = []
        for c in row:
            if c.value is not None and not isinstance(c.value, str):
                out['allText'] = False
            cells.append('' if c.value is None else str(c.value))
        rows.append(cells)
    out['cells'][ws.title] = rows
print(json.dumps(out))
)"),
                                         path);
    Workbook w;
    // The lookups below need a JSON object that has these keys. After a failed read there is none,
    // so a default Workbook goes back, with the failure already recorded by readBack.
    if (book.is_null())
        return w;
    for (const auto &s : book["sheets"])
        w.sheets << QString::fromStdString(s.get<std::string>());
    w.active = QString::fromStdString(book["active"].get<std::string>());
    w.about = QString::fromStdString(book["about"].get<std::string>());
    w.allText = book["allText"].get<bool>();
    for (const auto &[name, rows] : book["cells"].items()) {
        Rows &out = w.cells[QString::fromStdString(name)];
        for (const auto &row : rows) {
            QStringList cells;
            for (const auto &cell : row)
                cells << QString::fromStdString(cell.get<std::string>());
            out << cells;
        }
    }
    return w;
}

// Takes the texts the table displays, which can differ from the exported ones: a total shown as
// "-112.00" is "-112.0" in the comma-separated file.
Rows tableRows(ZebraTable *table)
{
    Rows rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << table->rowTexts(r);
    return rows;
}

// Gives each test a window, a provider and the local mode as a starting point. GoogleTest makes a
// new fixture object for each test, so the constructor undoes what an earlier test left in the
// preference and in the static choices.
class ReportScreenTest : public GstReportTest
{
protected:
    ReportScreenTest()
    {
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
        // The choices are static and outlive a screen, so a rouge filter or grouping picked in one
        // test would otherwise change the figures expected in the next.
        SalesReportScreen::choices = {};
        // At the smallest client size, a text that fits here has been tried in the tightest
        // window, which the check on the notice's height depends on.
        window.resize(WindowFit::smallestClient);
        window.show();
    }

    template<class Screen>
    Screen *show(Screen *screen)
    {
        // The window becomes the screen's owner and deletes it if a test does not. setParent()
        // hides a widget, so show() has to come after it, and with no layout in the window the
        // size is set by hand.
        screen->setParent(&window);
        screen->resize(window.size());
        screen->show();
        return screen;
    }

    // Lets the screen's own loads (started by events) finish.
    static void settle()
    {
        // Runs the event loop for about 400 ms (20 times 20 ms). It waits for a fixed time and not
        // for a signal, so a test that calls it gets no word of whether a load has ended.
        for (int i = 0; i < 20; ++i)
            QTest::qWait(20);
    }

    // Every style sheet of the screens shown parses.
    void TearDown() override
    {
        // Lets events still pending run first, so that styling done late is covered by the check
        // as well.
        QTest::qWait(20);
        EXPECT_EQ(StyleSheetWatch::faults(), QStringList());
    }

    // Declared ahead of the window, so it is constructed before it and destroyed after it.
    StyleSheetWatch styles;
    QWidget window;
    SalesReportProvider provider;
};
}

// June in the local mode, grouped by GST, by HSN and by category: the tables, the footer of
// the grouping on display and each export read back as comma-separated values.
TEST_F(ReportScreenTest, SalesReportTablesFootersAndExports)
{
    // The day only selects the month: the 14th, 1st and 3rd of June are used in these tests and
    // give the same total of 616.00.
    auto *screen = show(new SalesReportScreen(provider, QDate(2024, 6, 14)));
    runTask(screen->load());
    EXPECT_EQ(screen->monthText(), "2024-Jun");
    EXPECT_TRUE(screen->showsGstTables());
    // The columns are rate, quantity, MRP, selling price, GST and grand total. The tax lies inside
    // the price: 400 × 5 / 105 = 19.05, so the grand total stays 400. The quantity 2501.0 adds
    // 2500 of HSN 1006 and 1 of HSN 0902 without converting units, and the 12% row is negative.
    EXPECT_EQ(tableRows(screen->inclusiveTable()),
              (Rows{{"5", "2501.0", "445.0", "400.0", "19.05", "400.0"},
                    {"12", "-1.0", "-120.0", "-112.0", "-12.00", "-112.0"},
                    {"28", "1.0", "140.0", "128.0", "28.00", "128.0"}}));
    // Here the tax comes on top of the price: 5% of 200 is 10, which gives 210. The rate is
    // written "5.0" and not "5", which keeps this row distinct from the inclusive one when both
    // land in one export.
    EXPECT_EQ(tableRows(screen->exclusiveTable()), (Rows{{"5.0", "1.0", "200.0", "200.0", "10.00", "210.0"}}));
    EXPECT_EQ(screen->inclusiveTable()->rowColor(0), Theme::ZEBRALIGHT);
    EXPECT_EQ(screen->inclusiveTable()->rowColor(1), Theme::ZEBRADARK);
    // 400 - 112 + 128 + 200 = 616. The tax-exclusive sale counts with its selling price of 200 and
    // not with its 210, which would make 626. The same 616.00 is expected for the HSN grouping,
    // whose rows add up to it.
    EXPECT_EQ(screen->footerText(), QStringLiteral("Grand Total (\u20B9) : 616.00"));
    const QString gstFile = runTask(screen->exportReport());
    EXPECT_EQ(gstFile, home.documents() + QStringLiteral("/2024-Jun SalesReportByGst.csv"));
    // The export uses another column order than the tables, with MRP and GST ahead of quantity,
    // and puts the exclusive row after the inclusive ones under a single header.
    EXPECT_EQ(csvRows(gstFile),
              (Rows{{"GST %", "Total MRP", "GST Amount", "Total Quantity", "Total SP", "Grand Total"},
                    {"5", "445.0", "19.05", "2501.0", "400.0", "400.0"},
                    {"12", "-120.0", "-12.00", "-1.0", "-112.0", "-112.0"},
                    {"28", "140.0", "28.00", "1.0", "128.0", "128.0"},
                    {"5.0", "200.0", "10.00", "1.0", "200.0", "210.0"}}));

    runTask(screen->pickGrouping(QStringLiteral("HSN")));
    EXPECT_FALSE(screen->showsGstTables());
    EXPECT_EQ(tableRows(screen->groupedTable()),
              (Rows{{"0405", "-1.0", "-112.00"}, {"0406", "1.0", "200.00"}, {"0902", "1.0", "100.00"},
                    {"1006", "2500.0", "300.00"}, {"2202", "1.0", "128.00"}}));
    EXPECT_EQ(screen->footerText(), QStringLiteral("Grand Total (\u20B9) : 616.00"));
    EXPECT_EQ(csvRows(runTask(screen->exportReport())),
              (Rows{{"HSN", "Total Quantity", "Grand Total"}, {"0405", "-1.0", "-112.0"}, {"0406", "1.0", "200.0"},
                    {"0902", "1.0", "100.0"}, {"1006", "2500.0", "300.0"}, {"2202", "1.0", "128.0"}}));

    runTask(screen->pickGrouping(QStringLiteral("Category")));
    // Dairy joins HSN 0405 and 0406: -1 + 1 gives a quantity of 0.0 and -112 + 200 gives 88.00. A
    // group whose quantity cancels out is still listed.
    EXPECT_EQ(tableRows(screen->groupedTable()),
              (Rows{{"Beverages", "1.0", "128.00"}, {"Dairy", "0.0", "88.00"}, {"Grocery", "2501.0", "400.00"}}));
    const QString categoryFile = runTask(screen->exportReport());
    EXPECT_TRUE(categoryFile.endsWith(QStringLiteral("/2024-Jun SalesReportByCategory.csv")));
    EXPECT_EQ(csvRows(categoryFile).at(2), (QStringList{"Dairy", "0.0", "88.0"}));
}

// With the session's roge "Y" the rouge choice filters; the footer follows the grouping shown.
TEST_F(ReportScreenTest, RougeChoiceAndMonthPick)
{
    auto *screen = show(new SalesReportScreen(provider, QDate(2024, 6, 1)));
    runTask(screen->load());
    runTask(screen->pickRouge(QStringLiteral("1")));
    EXPECT_EQ(tableRows(screen->inclusiveTable()), (Rows{{"28", "1.0", "140.0", "128.0", "28.00", "128.0"}}));
    EXPECT_EQ(screen->footerText(), QStringLiteral("Grand Total (\u20B9) : 128.00"));
    // The month changes while the rouge choice is still "1", so July has no inclusive rows here;
    // its 100.00 is expected after the choice goes back to "All".
    runTask(screen->pickMonth(QDate(2024, 7, 1)));
    EXPECT_EQ(screen->monthText(), "2024-Jul");
    EXPECT_EQ(tableRows(screen->inclusiveTable()).size(), 0);
    runTask(screen->pickRouge(QStringLiteral("All")));
    EXPECT_EQ(screen->footerText(), QStringLiteral("Grand Total (\u20B9) : 100.00"));
    // Choices outlive the screen; the month starts again from the route's date.
    delete screen;
    auto *again = show(new SalesReportScreen(provider, QDate(2024, 6, 3)));
    EXPECT_EQ(again->monthText(), "2024-Jun");
    EXPECT_EQ(SalesReportScreen::choices.rouge, "All");
    // This screen gets no load() call from the test. The footer below can only come from the load
    // the screen starts itself, so the test has to wait before reading it.
    settle();
    EXPECT_EQ(again->footerText(), QStringLiteral("Grand Total (\u20B9) : 616.00"));
}

TEST_F(ReportScreenTest, GstrButtons)
{
    auto *screen = show(new GstrReportScreen(QDate(2024, 6, 5)));
    QStringList texts;
    for (QPushButton *button : screen->buttons()) {
        texts << button->text();
        EXPECT_EQ(button->size(), QSize(420, 40));
    }
    // The order matters beyond this test, because the others pick an action by position: 0 to 2
    // are GSTR-1 (whole, with rouge, without rouge), 3 to 5 are GSTR-3B in the same order, and 6
    // is the composition summary. The spaces around each label are part of the compared text.
    EXPECT_EQ(texts, (QStringList{" EXPORT GSTR1 ", " EXPORT GSTR1 WITH ROUGE ", " EXPORT GSTR1 WITHOUT ROUGE ",
                                  " EXPORT GSTR3B ", " EXPORT GSTR3B WITH ROUGE ",
                                  " EXPORT GSTR3B WITHOUT ROUGE ", " EXPORT GSTR SCHEME COMPOSITION "}));
    EXPECT_EQ(screen->monthText(), "2024-06");
}

// The three workbooks of June read back with openpyxl: sheets in order, the first one open,
// every cell text, the fixture's figures.
TEST_F(ReportScreenTest, GstrWorkbooks)
{
    auto *screen = show(new GstrReportScreen(QDate(2024, 6, 5)));
    const auto &actions = GstrReportScreen::actions();
    const QString gstr1 = runTask(screen->runExport(actions.at(0)));
    EXPECT_EQ(gstr1, home.documents() + QStringLiteral("/2024-06 GSTR1Report.xlsx"));
    OverlayDialog *dialog = OverlayDialog::top(&window);
    ASSERT_NE(dialog, nullptr);
    QStringList dialogTexts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        dialogTexts << label->text();
    EXPECT_TRUE(dialogTexts.contains(QStringLiteral("Export Successfully")));
    const QString wholeMonth = QStringLiteral("GSTR-1 of 2024-06: every sale of the month.");
    // The dialog shows the path, what the return covers and the owner's words, separated by blank
    // lines. The file's properties hold the last two joined by a single space, and no path.
    EXPECT_TRUE(dialogTexts.contains(gstr1 + QStringLiteral("\n\n") + wholeMonth + QStringLiteral("\n\n") + ownersWords))
        << dialogTexts.join(u'|').toStdString();
    dialog->close(0);

    const Workbook one = workbook(gstr1);
    EXPECT_EQ(one.about, wholeMonth + u' ' + ownersWords);
    EXPECT_EQ(one.sheets, (QStringList{"B2cs", "Hsn", "Final Doc Report"}));
    EXPECT_EQ(one.active, "B2cs");
    EXPECT_TRUE(one.allText);
    const QString pune = QStringLiteral("Pune, Maharashtra");
    // Taxable value plus tax makes the total: 380.95 + 19.05 = 400 and 200 + 10 = 210. The cess of
    // 12.0 in the 28% row is reported in its own column and is not added to the 128.0.
    EXPECT_EQ(one.cells.at("B2cs"),
              (Rows{{"Type", "Place of Supply", "Rate", "Taxable Value", "Tax", "Cess Amount", "Total",
                     "E-Commerce GSTIN"},
                    {"OE", pune, "5", "380.95", "19.05", "0.0", "400.0", ""},
                    {"OE", pune, "12", "-100.00", "-12.00", "0.0", "-112.0", ""},
                    {"OE", pune, "28", "100.00", "28.00", "12.0", "128.0", ""},
                    {"OE", pune, "5.0", "200.00", "10.00", "0.0", "210.0", ""}}));
    const Rows &hsn = one.cells.at("Hsn");
    // A header, five HSN codes and a closing total row.
    ASSERT_EQ(hsn.size(), 7);
    EXPECT_EQ(hsn.at(0), (QStringList{"HSN", "Description", "UQC", "Total Quantity", "Total Value", "Taxable Value",
                                      "Integrated Tax Amount", "Central Tax Amount", "State/UT Tax Amount",
                                      "Cess Amount"}));
    // 300 / 1.05 = 285.71, and the remaining 14.29 is split evenly into central and state tax,
    // 7.14 each.
    EXPECT_EQ(hsn.at(4), (QStringList{"1006", "Basmati Rice Loose", "GM", "2500.0", "300.0", "285.71", "0", "7.14",
                                      "7.14", "0.00"}));
    // The total value is 626.00 because the exclusive sale counts here with its tax, unlike the
    // sales report's 616.00. The tax of 19.05 - 12 + 28 + 10 = 45.05 is halved to 22.525 and
    // written as 22.52.
    EXPECT_EQ(hsn.at(6), (QStringList{"NA", "NA", "NA", "2502.0", "626.00", "580.95", "0", "22.52", "22.52",
                                      "12.00"}));
    // The range follows the numbers' value. Compared as text, "2024061001" would sort before
    // "202406999" and the two ends would change places.
    EXPECT_EQ(one.cells.at("Final Doc Report"),
              (Rows{{"Nature of Document", "Sr. No. From", "Sr. No. To", "Total Number", "Cancelled"},
                    {"Invoices for outward Supply", "202406999", "2024061001", "3", "0"}}));

    const Workbook threeB = workbook(runTask(screen->runExport(actions.at(3))));
    EXPECT_EQ(threeB.sheets, QStringList{"Gstr3B"});
    EXPECT_EQ(threeB.about, QStringLiteral("GSTR-3B of 2024-06: every sale of the month. ") + ownersWords);
    EXPECT_TRUE(threeB.allText);
    EXPECT_EQ(threeB.cells.at("Gstr3B").at(0).at(6), "Al other ITC");
    EXPECT_EQ(threeB.cells.at("Gstr3B").at(1),
              (QStringList{"580.95", "22.52", "22.52", "0.0", "0", "0", "465.0", "14.9", "14.9"}));

    const QString compositionFile = runTask(screen->runExport(actions.at(6)));
    EXPECT_TRUE(compositionFile.endsWith(QStringLiteral("/2024-06 GSTComposition.xlsx")));
    EXPECT_EQ(workbook(compositionFile).about,
              QStringLiteral("GST composition summary of 2024-06: every sale of the month. ") + ownersWords);
    // The 6.10 matches a 1% tax contained in the total, 616 × 1 / 101, where 1% on top would be
    // 6.16. Each half is 3.05.
    EXPECT_EQ(workbook(compositionFile).cells.at("GSTComposition"),
              (Rows{{"Total Amount", "Total Tax", "CGST Amount", "SGST Amount"},
                    {"616.00", "6.10", "3.05", "3.05"}}));
}

// Quantities added in binary (0.1 + 0.2 + 0.125) are written to the gram: the HSN file and
// GSTR-1's HSN sheet read back with the real readers.
TEST_F(ReportScreenTest, SummedQuantitiesReadBackToTheGram)
{
    // Clears the fixture's own bills, so that the sums below come from the three stored here
    // alone.
    file()->execute("DELETE FROM orders");
    storeBill("Q1", "Q1", "purchased", "2024-06-05 05:30:00", {{1, 0.1, 100, 120}, {0, 0.1, 200, 200}});
    storeBill("Q2", "Q2", "purchased", "2024-06-06 05:30:00", {{1, 0.2, 100, 120}, {0, 0.2, 200, 200}});
    storeBill("Q3", "Q3", "purchased", "2024-06-07 05:30:00", {{1, 0.125, 100, 120}});

    auto *sales = show(new SalesReportScreen(provider, QDate(2024, 6, 14)));
    runTask(sales->load());
    runTask(sales->pickGrouping(QStringLiteral("HSN")));
    // Product 1 sums to 0.1 + 0.2 + 0.125 = 0.425 and, at 100 each, 42.5. Product 0 sums to 0.1 +
    // 0.2, which in binary is 0.30000000000000004 and must be written as 0.3.
    EXPECT_EQ(csvRows(runTask(sales->exportReport())),
              (Rows{{"HSN", "Total Quantity", "Grand Total"}, {"0406", "0.3", "60.0"}, {"0902", "0.425", "42.5"}}));

    auto *gstr = show(new GstrReportScreen(QDate(2024, 6, 5)));
    const Workbook one = workbook(runTask(gstr->runExport(GstrReportScreen::actions().at(0))));
    OverlayDialog::top(&window)->close(0);
    const Rows &hsn = one.cells.at("Hsn");
    ASSERT_EQ(hsn.size(), 4);
    EXPECT_EQ((QStringList{hsn[1][3], hsn[2][3], hsn[3][3]}), (QStringList{"0.3", "0.425", "0.725"}));
}

// A query that fails writes nothing: the earlier workbook stays as it was and no dialog opens.
TEST_F(ReportScreenTest, FailedExportKeepsTheEarlierFile)
{
    auto *screen = show(new GstrReportScreen(QDate(2024, 6, 5)));
    const QString path = runTask(screen->runExport(GstrReportScreen::actions().at(3)));
    OverlayDialog::top(&window)->close(0);
    // Gives the closed dialog time to go, since the test later takes an empty window as proof that
    // the failed export opened none.
    QTest::qWait(50);
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();

    // Spoils the stored JSON of one June bill, so the second export fails while reading its data.
    // It would have used the same file name as the first.
    file()->execute("UPDATE orders SET raw = 'not json' WHERE ordersId = 'B2'");
    EXPECT_EQ(runTask(screen->runExport(GstrReportScreen::actions().at(3))), QString());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), before);
    EXPECT_EQ(OverlayDialog::top(&window), nullptr);
    // Hidden files are listed too, and the filter matches ".xlsx" anywhere in a name, so a partly
    // written file left beside the real one would raise the count above 1.
    EXPECT_EQ(QDir(home.documents()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".xlsx")).size(), 1);
}

// In the server mode the shop file here is not the shop's, so no return is made from it, not
// even over the bills it holds: each button writes nothing, and the words neither promise the
// employees' bills on the owner's PC nor leave out where they are. The owner's screen says what
// its returns lack.
TEST_F(ReportScreenTest, ServerModeExportsSayWhereEachLoginsSalesAre)
{
    // Set before the screen is made, over the "Y" from the fixture's constructor.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    auto *screen = show(new GstrReportScreen(QDate(2024, 6, 5)));
    const QString word = QStringLiteral(
        "GSTR Report on the owner's PC (signed in as Owner) is made from that PC's shop file: it covers the bills "
        "made there only, not the bills made at employees' logins like this one, which are on the shop's server. "
        "The sales made at these logins, without the owner's PC's, are in the Sales Report, by GST.");
    auto *notice = screen->findChild<QLabel *>(QStringLiteral("shopFileNotice"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), word);
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("shopFileCover")), nullptr);
    for (const GstrReportScreen::Action &action : GstrReportScreen::actions()) {
        EXPECT_EQ(runTask(screen->runExport(action)), QString()) << action.text.toStdString();
        ASSERT_TRUE(SnackBar::current(&window));
        EXPECT_EQ(SnackBar::current(&window)->text(), word);
        EXPECT_EQ(OverlayDialog::top(&window), nullptr);
    }
    EXPECT_EQ(QDir(home.documents()).entryList(QDir::Files).filter(QStringLiteral(".xlsx")), QStringList());
    // The words fit the smallest window: wrapped, never cut.
    settle();
    EXPECT_TRUE(notice->wordWrap());
    // Compares the height the wrapped text needs at its present width with the height it was
    // given. It holds only after settle(), once the layout has placed the label.
    EXPECT_LE(notice->heightForWidth(notice->width()), notice->height());

    // The owner's login still exports, and says what its returns cover instead.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
    // The first screen is still a child of the window, so the labels are looked up under the new
    // screen and not under the window.
    auto *owners = show(new GstrReportScreen(QDate(2024, 6, 5)));
    EXPECT_EQ(owners->findChild<QLabel *>(QStringLiteral("shopFileNotice")), nullptr);
    auto *cover = owners->findChild<QLabel *>(QStringLiteral("shopFileCover"));
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->text(), ownersWords);
    EXPECT_FALSE(runTask(owners->runExport(GstrReportScreen::actions().at(0))).isEmpty());
}

// The return cart's bill took the month's last number, 202612010: GSTR-1's documents row, read
// back from each variant's workbook, runs to it and counts it.
TEST_F(ReportScreenTest, AMonthEndingWithAReturnDeclaresItsLastNumber)
{
    storeDayEndingWithAReturn();
    auto *screen = show(new GstrReportScreen(QDate(2026, 12, 15)));
    // The three GSTR-1 variants. Their file names differ after the common "2026-12 GSTR1Report",
    // hence the check on the start of the path only.
    for (int action : {0, 1, 2}) {
        const QString path = runTask(screen->runExport(GstrReportScreen::actions().at(action)));
        ASSERT_TRUE(path.startsWith(home.documents() + QStringLiteral("/2026-12 GSTR1Report"))) << path.toStdString();
        if (OverlayDialog *dialog = OverlayDialog::top(&window))
            dialog->close(0);
        // 202612002 to 202612010 is 10 - 2 + 1 = 9 invoices. Leaving out the last bill would give
        // 202612009 and 8.
        EXPECT_EQ(workbook(path).cells.at("Final Doc Report"),
                  (Rows{{"Nature of Document", "Sr. No. From", "Sr. No. To", "Total Number", "Cancelled"},
                        {"Invoices for outward Supply", "202612002", "202612010", "9", "0"}}))
            << action;
    }
}

// Every button writes a file of its own, named for what it holds: a rouge variant never takes
// the place of the whole return. The dialog and the file's properties name the variant, and a
// variant of GSTR-1 says that its documents row counts every invoice of the month. A second
// export of the same return replaces its own file only, and says so.
TEST_F(ReportScreenTest, EachExportVariantIsAFileOfItsOwn)
{
    auto *screen = show(new GstrReportScreen(QDate(2024, 6, 5)));
    // Runs one action, hands back the file's path and, if asked, stores the dialog label that
    // begins with that path. It closes the dialog before returning, so the next call finds its
    // own. It uses EXPECT_NE with a plain return because ASSERT_NE returns no value and cannot be
    // used in a function that returns a string.
    auto exportOf = [&](int action, QString *said = nullptr) {
        const QString path = runTask(screen->runExport(GstrReportScreen::actions().at(action)));
        OverlayDialog *dialog = OverlayDialog::top(&window);
        EXPECT_NE(dialog, nullptr) << action;
        if (!dialog)
            return path;
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (said && label->text().startsWith(path))
                *said = label->text();
        }
        dialog->close(0);
        QTest::qWait(20);
        return path;
    };
    QStringList names;
    // Sized up front, so each call can be given the address of its own slot; a list that grew in
    // the loop could move its elements.
    QStringList said(7);
    for (int action = 0; action < 7; ++action)
        names << QFileInfo(exportOf(action, &said[action])).fileName();
    EXPECT_EQ(names, (QStringList{"2024-06 GSTR1Report.xlsx", "2024-06 GSTR1Report WITH ROUGE.xlsx",
                                  "2024-06 GSTR1Report WITHOUT ROUGE.xlsx", "2024-06 GSTR3BReport.xlsx",
                                  "2024-06 GSTR3BReport WITH ROUGE.xlsx", "2024-06 GSTR3BReport WITHOUT ROUGE.xlsx",
                                  "2024-06 GSTComposition.xlsx"}));
    const QString dir = home.documents() + u'/';
    EXPECT_EQ(QDir(home.documents()).entryList(QDir::Files).filter(QStringLiteral(".xlsx")).size(), 7);

    const QString withRouge = QStringLiteral(
        "GSTR-1 WITH ROUGE of 2024-06: only the sales of products marked Rouge, not the whole return. Its Final "
        "Doc Report counts every invoice of the month, Rouge or not.");
    const QString withoutRouge = QStringLiteral(
        "GSTR-1 WITHOUT ROUGE of 2024-06: only the sales of products not marked Rouge, not the whole return. Its "
        "Final Doc Report counts every invoice of the month, Rouge or not.");
    EXPECT_EQ(said[1], dir + names[1] + QStringLiteral("\n\n") + withRouge + QStringLiteral("\n\n") + ownersWords);
    EXPECT_TRUE(said[2].contains(withoutRouge)) << said[2].toStdString();
    EXPECT_TRUE(said[4].contains(QStringLiteral("GSTR-3B WITH ROUGE of 2024-06: only the sales of products "
                                                "marked Rouge, not the whole return.")))
        << said[4].toStdString();

    // Each file, read back, holds its own lines; the documents row is the month's in all three.
    auto rates = [](const Workbook &book) {
        // Skips the header row and collects the Rate column, which is enough to tell which sales a
        // file holds.
        QStringList out;
        for (const QStringList &row : book.cells.at("B2cs").mid(1))
            out << row.at(2);
        return out;
    };
    const Workbook all = workbook(dir + names[0]);
    const Workbook flagged = workbook(dir + names[1]);
    const Workbook unflagged = workbook(dir + names[2]);
    EXPECT_EQ(rates(all), (QStringList{"5", "12", "28", "5.0"}));
    // The 28% sale is the one marked rouge. The two variants split the four rates of the whole
    // return between them, with no rate in both.
    EXPECT_EQ(rates(flagged), QStringList{"28"});
    EXPECT_EQ(rates(unflagged), (QStringList{"5", "12", "5.0"}));
    EXPECT_EQ(flagged.about, withRouge + u' ' + ownersWords);
    EXPECT_EQ(unflagged.about, withoutRouge + u' ' + ownersWords);
    for (const Workbook *book : {&flagged, &unflagged})
        EXPECT_EQ(book->cells.at("Final Doc Report"), all.cells.at("Final Doc Report"));
    EXPECT_EQ(workbook(dir + names[3]).cells.at("Gstr3B").at(1).at(0), "580.95");
    // The taxable value of the 28% sale alone, 128 - 28 = 100, against 580.95 for the whole month.
    EXPECT_EQ(workbook(dir + names[4]).cells.at("Gstr3B").at(1).at(0), "100.0");

    // The whole return again: its own file is replaced, with a word; the variants stay.
    QFile variant(dir + names[1]);
    ASSERT_TRUE(variant.open(QIODevice::ReadOnly));
    // Taken before the repeat export, so that comparing bytes afterwards shows whether writing the
    // whole return touched the variant's file.
    const QByteArray variantBytes = variant.readAll();
    variant.close();
    QString again;
    EXPECT_EQ(exportOf(0, &again), dir + names[0]);
    EXPECT_TRUE(again.contains(QStringLiteral("It replaces this export's earlier file of the month.")))
        << again.toStdString();
    // The first export found no earlier file, so its dialog must not speak of replacing one.
    EXPECT_FALSE(said[0].contains(QStringLiteral("replaces")));
    EXPECT_EQ(rates(workbook(dir + names[0])), rates(all));
    ASSERT_TRUE(variant.open(QIODevice::ReadOnly));
    EXPECT_EQ(variant.readAll(), variantBytes);
}
