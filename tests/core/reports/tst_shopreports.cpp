// The local settlement, invoice, product-wise, performance, purchase, creditors and customer
// reports over bills saved through the checkout, in India time.
#include "reportshop.h"

#include "common/comman.h"
#include "exports/csvwriter.h"
#include "json/codec.h"
#include "localdb/reportqueries.h"
#include "records/salesreport.h"
#include "records/shopreports.h"
#include "reports/shopreportfigures.h"

#include <QFile>

#include <array>
#include <bit>
#include <functional>
#include <cstdint>
#include <random>

namespace {

// Builds the request for shop 12. Without an end date the field stays unset and the report covers
// the start day alone. With one, both days count, so 15 to 16 January takes in the bills of the
// 16th too.
SettlementReportModel::Info period(const char *start, const char *end = nullptr)
{
    SettlementReportModel::Info info;
    info.shopId = QStringLiteral("12");
    info.startDate = QString::fromLatin1(start);
    if (end)
        info.endDate = QString::fromLatin1(end);
    return info;
}

std::string s(const std::optional<QString> &text)
{
    return text ? text->toStdString() : std::string("<none>");
}

// Starts each test with four saved bills. B1 is the owner's sale to Asha on 15 January, 220 with
// 250 paid. B2 is Ravi's sale to Binu the same day, 140 with 120 paid. B3 is a return of one tea
// on the 16th, and B4 is Binu's next purchase on 1 February. The expected figures below are worked
// out from these, so a change to the story changes them as well.
class ShopReports : public ReportShop
{
protected:
    void SetUp() override
    {
        // The bills are placed on days by local time, so another zone would move some of them to a
        // different date. The skip returns from SetUp before anything is saved, and the test body
        // does not run.
        if (!inIndia())
            GTEST_SKIP() << "needs TZ=IST-5:30";
        saveStory();
    }
};

} // namespace

TEST_F(ShopReports, SettlementOfOneDayCountsMeasuredLinesExtrasAndCreditWithTheirSigns)
{
    // Only a start date is given, so this is the one-day form of the report.
    const SettlementReportResponse day = runTask(helper().getSettlementReport(period("2027-01-15")));
    EXPECT_EQ(day.no_of_billing, "2");
    EXPECT_EQ(day.total_price_by_shop, "395.00");
    // Three packs of tea at 110 make 330, and 500 g of rice at 60 a kilogram adds 30. The measured
    // line has to be scaled from grams, or the rice alone would count as 30000.
    EXPECT_EQ(day.total_selling_price_by_shop, "360.00");
    // Credit still owed counts as plus and extra money kept counts as minus: Ravi's 20 less the
    // owner's 30 gives -10.
    EXPECT_EQ(day.total_due_sum, "-10.00");
    // The collection is the selling price less the due, 360 + 10 = 370, which is also the 250 and
    // 120 actually taken.
    EXPECT_EQ(day.total_collaction_price_by_shop, "370.00");
    // Each of the three teas earns 20 and the rice earns 7.5 (30 less a cost of 22.5).
    EXPECT_EQ(day.total_profit_by_shop, "67.50");

    ASSERT_EQ(day.order_detail->size(), 2u);
    const auto &ravi = day.order_detail->at(0);
    EXPECT_EQ(s(ravi.employee_name), "Ravi");
    EXPECT_EQ(ravi.cash, "120.0"); // Cash 100 and UPI 20 land on one field
    EXPECT_EQ(ravi.card, "0.0");   // the untouched split field
    EXPECT_EQ(ravi.collection, "120.0");
    EXPECT_EQ(ravi.due_sum, "20.0");
    EXPECT_EQ(ravi.total_selling_prices, "140.0");
    // The owner's own bill appears as a staff line of its own, under the name Admin.
    const auto &admin = day.order_detail->at(1);
    EXPECT_EQ(s(admin.employee_name), "Admin");
    EXPECT_EQ(admin.employee_mobile, "0000000000");
    EXPECT_EQ(admin.cash, "250.0");
    EXPECT_EQ(admin.collection, "250.0");
    EXPECT_EQ(admin.due_sum, "-30.0");
}

TEST_F(ShopReports, SettlementOfARangeTakesLocalDaysAndNetsAReturn)
{
    // B3 was made at 00:30 on 16 Jan (18:00 UTC on the 15th): it belongs to the 16th only.
    const auto fifteenth = runTask(helper().getSettlementReport(period("2027-01-15")));
    EXPECT_EQ(fifteenth.no_of_billing, "2");
    const auto sixteenth = runTask(helper().getSettlementReport(period("2027-01-16")));
    EXPECT_EQ(sixteenth.no_of_billing, "1");
    ASSERT_EQ(sixteenth.order_detail->size(), 1u);
    // The signs turn round for a return: money handed back lowers the cash of the staff member who
    // took the goods in.
    EXPECT_EQ(sixteenth.order_detail->at(0).cash, "-120.0");
    EXPECT_EQ(sixteenth.order_detail->at(0).card, "10.0"); // "-10" of a return, not "--10"

    const auto both = runTask(helper().getSettlementReport(period("2027-01-15", "2027-01-16")));
    EXPECT_EQ(both.no_of_billing, "3");
    // The return nets to -110, cash -120 and card 10, which brings the 370 of the 15th down to
    // 260.
    EXPECT_EQ(both.total_collaction_price_by_shop, "260.00");
    const auto &ravi = both.order_detail->at(0);
    EXPECT_EQ(s(ravi.employee_name), "Ravi");
    // Ravi's line now adds two bills, 120 and -120. A line summed from several bills shows two
    // decimals, while a line for one bill keeps the shorter form, as in "120.0" above.
    EXPECT_EQ(ravi.cash, "0.00");
    EXPECT_EQ(ravi.card, "10.00");

    // The owner's two bills combined: extras kept 30 and credit cleared 20 both lower the due.
    const auto month = runTask(helper().getSettlementReport(period("2027-01-15", "2027-02-01")));
    EXPECT_EQ(month.no_of_billing, "4");
    // With B4 in the range the owner has the newest bill and his line comes first; in the shorter
    // ranges Ravi's did.
    const auto &admin = month.order_detail->at(0);
    EXPECT_EQ(s(admin.employee_name), "Admin");
    EXPECT_EQ(admin.due_sum, "-50.00");
    // B1 brought in 250 and B4 brought in 120.
    EXPECT_EQ(admin.collection, "370.00");

    // A range that ends before it starts is not an error. It gives a zero count, an empty list and
    // totals still written with two decimals.
    const auto none = runTask(helper().getSettlementReport(period("2027-01-16", "2027-01-15")));
    EXPECT_EQ(none.no_of_billing, "0");
    EXPECT_TRUE(none.order_detail->empty());
    EXPECT_EQ(none.total_price_by_shop, "0.00");
}

TEST_F(ShopReports, SettlementReadsBillsWithoutGstSplitAndOddAmountTexts)
{
    // A bill stored with GST display off has no split; a card saves "-" for an untouched field.
    file()->execute("UPDATE orders SET raw = json_remove(raw, '$.gstDetail'), "
                    "update_raw = json_set(update_raw, '$.\"pay-modes\".Card', '-') WHERE ordersId = ?",
                    {b1});
    // B1 was paid in cash, so neither the missing tax split nor the "-" may change the day's
    // collection from 370.
    const auto day = runTask(helper().getSettlementReport(period("2027-01-15")));
    EXPECT_EQ(day.total_collaction_price_by_shop, "370.00");
    // The owner's line is second on this day, and the "-" in its card field reads as zero.
    EXPECT_EQ(day.order_detail->at(1).card, "0.0");

    // A pay mode that holds a word is different from an untouched one. The report must fail,
    // because counting it as zero would show a wrong total.
    file()->execute("UPDATE orders SET update_raw = json_set(update_raw, '$.\"pay-modes\".Card', 'ten') "
                    "WHERE ordersId = ?", {b1});
    EXPECT_THROW(runTask(helper().getSettlementReport(period("2027-01-15"))), DbError);
}

// The settlement picks its figures out of the stored texts without reading them whole; any
// form of the same stored bill gives the same figures, and a bad figure still fails it.
TEST_F(ShopReports, SettlementFiguresDoNotDependOnHowTheStoredTextIsWritten)
{
    // Both days: Ravi's line adds up two bills, Admin's stands for one.
    const auto figures = [this] {
        const auto days = runTask(helper().getSettlementReport(period("2027-01-15", "2027-01-16")));
        // Comparing the whole reply as text covers the staff lines as well as the totals, so a
        // difference in a field without its own check still shows.
        return Json::toText(days).toStdString();
    };
    // Taken before the first edit, this is the reference for each form below.
    const std::string plain = figures();
    // Makes sure the reference holds real figures, 360 sold less 110 returned. Otherwise two
    // equally empty reports would count as a match.
    ASSERT_NE(plain.find(R"("total_selling_price_by_shop":"250.00")"), std::string::npos) << plain;
    const struct
    {
        // The column is the one that holds the text, and SQLite's replace changes each occurrence
        // of the from text in it. The to text must mean the same to a JSON reader. Where a key is
        // repeated the last value counts, so the wrong value is put in front of the real one.
        const char *what, *column, *from, *to;
    } forms[] = {
        {"blanks around every member", "raw", ",\"", ", \""},
        {"blanks after every colon", "update_raw", "\":", "\" : "},
        {"an escaped figure", "raw", "\"selling_price\":\"60.0\"", R"("selling_price":"6\u0030.0")"},
        {"an exponent", "raw", "\"quantity\":500.0", "\"quantity\":5e2"},
        {"an escaped pay mode", "update_raw", "\"UPI\"", R"("U\u0050I")"},
        {"a staff id as a number", "update_raw", "\"empId\":\"2\"", "\"empId\":2"},
        {"a credit as a number text", "update_raw", "\"credit_value\":20.0,", "\"credit_value\":\"20.0\","},
        {"a repeated state", "update_raw", "\"state\":", "\"state\":\"returned\",\"state\":"},
        {"a repeated line figure", "raw", "\"selling_price\":\"60.0\"", "\"selling_price\":\"1\",\"selling_price\":\"60.0\""},
        {"a nested value among a line's keys", "raw", "\"isMeasurable\":\"Y\"", "\"isMeasurable\":\"Y\",\"x\":[{\"y\":null}]"},
    };
    for (const auto &form : forms) {
        // A column name cannot be bound as a parameter, so it is joined into the statement, while
        // the texts and the bill number are bound.
        const std::string sql = std::string("UPDATE orders SET ") + form.column + " = replace(" + form.column
                                + ", ?, ?) WHERE ordersId = ?";
        // Kept for two uses: to prove that the edit changed something, and to put the bill back
        // afterwards.
        const QString before = file()->scalar(std::string("SELECT ") + form.column + " FROM orders WHERE ordersId = ?",
                                              {b2}).toString();
        file()->execute(sql, {QString::fromUtf8(form.from), QString::fromUtf8(form.to), b2});
        // A from text that is not found would leave the bill as it was, and the form would pass
        // without being tested.
        ASSERT_NE(file()->scalar(std::string("SELECT ") + form.column + " FROM orders WHERE ordersId = ?", {b2}).toString(),
                  before) << form.what;
        EXPECT_EQ(figures(), plain) << form.what;
        // Each form is tried on the original text. Left in place, the blanks around the colons
        // would stop the later search for "empId":"2" from finding anything.
        file()->execute(std::string("UPDATE orders SET ") + form.column + " = ? WHERE ordersId = ?", {before, b2});
    }

    // The last edit needs no restoring, as nothing reads the bill after this check. B2 belongs to
    // the 15th, the day asked for.
    file()->execute("UPDATE orders SET raw = replace(raw, '\"selling_price\":\"60.0\"', '\"selling_price\":\"sixty\"') "
                    "WHERE ordersId = ?", {b2});
    EXPECT_THROW(runTask(helper().getSettlementReport(period("2027-01-15"))), DbError);
}

// A staff member's combined line adds each bill to its sums as shown with two decimals; the
// settlement computes what such a text reads back as without writing it.
TEST(SettlementSums, ShownValueIsWhatTheTwoDecimalTextReadsBackAs)
{
    // This is the slow way and the reference: write the number with two decimals, then read that
    // text back.
    const auto viaText = [](double x) { return Comman::parseDouble(Comman::formatDouble(x)); };
    const auto same = [&](double x) {
        // Compares bits, not values, because 0.0 and -0.0 are equal to == but would be shown
        // differently. Small negative inputs such as -0.005 and -1e-9 are where that sign can
        // matter.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ReportQueries::shownValue(x)), std::bit_cast<std::uint64_t>(viaText(x)))
            << Comman::numberText(x).toStdString();
    };
    // Halves as written and as stored (2.675 is stored just below), signs, tiny values, the
    // edge of the quick way and beyond it.
    for (const double x : {0.005, 0.015, 1.005, 2.675, 1.115, 0.125, -0.005, -2.675, -0.125, 1e-9, -1e-9,
                           0.1 + 0.2, 123.45499999999, 1234567.895, 891168.0, 9999999999999.995, 1e13,
                           -1e13, 123456789012345.675, 1e20, 1e22})
        same(x);
    // The seed is fixed, so a failing value comes up again on the next run.
    std::mt19937_64 random(19);
    for (int i = 0; i < 100000; ++i) {
        // Gives whole thousandths from -1000000000000 to 999999999999. Divided by 1000 they are
        // amounts of up to a billion with three decimals, and about one in ten ends in a 5, where
        // rounding to two decimals is hardest.
        const auto whole = static_cast<std::int64_t>(random() % 2000000000000ull) - 1000000000000;
        const double thousandths = static_cast<double>(whole) / 1000.0;
        same(thousandths);
        // The nearest double on the side of zero lies just under a written half such as 2.675, so
        // a shortcut that rounds too eagerly shows up here.
        same(std::nextafter(thousandths, 0.0));
        same(std::bit_cast<double>((random() & 0x3fffffffffffffffull) | 0x3000000000000000ull)); // 1e-77 .. 1e77
    }
}

TEST_F(ShopReports, InvoiceReportFileHoldsTheMonthsBillsNewestFirst)
{
    InvoiceReportRequest request;
    request.info.month = QStringLiteral("2027-01");
    const InvoiceReportResponse january = runTask(helper().getinvoicereport(request));
    // Only the year and month of the date reach the file name; the 20th leaves no trace in it.
    const QString path = ShopReportFigures::invoiceFile(home.path(), QDate(2027, 1, 20));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/2027-01 InvoiceReport.csv")));
    // The writer returns a text that is empty when the file was written, so on failure its message
    // appears in the test output.
    ASSERT_EQ(CsvWriter::write(path, ShopReportFigures::invoiceRows(january)), QString());

    const auto rows = readCsv(path);
    // A header and one row for each of the three January bills. B2 has two products and still
    // takes a single row.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].size(), 21u);
    EXPECT_EQ(rows[0][13], "GSt");
    // The return was made last, so it comes first, and its date and time are the local ones
    // although in UTC it fell on the 15th.
    EXPECT_EQ(rows[1][2], b3.toStdString());
    EXPECT_EQ(rows[1][18], "1"); // the return
    EXPECT_EQ(rows[1][19], "2027-01-16");
    EXPECT_EQ(rows[1][20], "00:30:00");
    EXPECT_EQ(rows[3][2], b1.toStdString());
    EXPECT_EQ(rows[2][4], "Rice \"Sona\", loose");

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    // Four pieces for four rows show that there is no line break after the last row, since a
    // closing one would add an empty fifth piece.
    ASSERT_EQ(lines.size(), 4);
    // Checks the raw bytes. A name with quotes or a comma is put in quotes and its own quotes are
    // doubled, and the \r belongs to the \r\n line ending left by the split. The row names the
    // rice, 500 g at 60 making 30, while 140 is the whole bill including the tea.
    EXPECT_EQ(lines[2].toStdString(),
              "AB12,Demo Store," + b2.toStdString()
                  + ",202701003,\"Rice \"\"Sona\"\", loose\",8900000000102,500.0,60.0,30.0,45.0,140.0,140.0,"
                    "None,0.0,1006,0.0,,,0,2027-01-15,18:00:00\r");

    request.info.month = QStringLiteral("2027-02");
    // B4 of 1 February is the only bill of the month, which shows that the January file did not
    // miss it.
    const auto february = runTask(helper().getinvoicereport(request));
    ASSERT_EQ(february.invoiceWiseArray->size(), 1u);
    EXPECT_EQ(s(february.invoiceWiseArray->at(0).orderId), b4.toStdString());
    EXPECT_EQ(s(february.invoiceWiseArray->at(0).Category), "Beverages");
    // Tea at 110 less this discount of 10, plus Binu's old credit of 20, is the 120 paid for B4.
    EXPECT_EQ(*february.invoiceWiseArray->at(0).InstantDiscount, 10.0);
}

// Category 3 stands twice; when the back end renamed it between two logins, every report
// names it as the lookup of one id does: by the copy stored first.
TEST_F(ShopReports, ACategoryStoredTwiceHasOneNameInEveryReport)
{
    // Renames the copy with the highest rowid, the one stored later, so the first copy still says
    // Beverages.
    file()->execute("UPDATE category SET Name = 'Soft Drinks' WHERE rowid = "
                    "(SELECT MAX(rowid) FROM category WHERE categoryId = '3')");
    // Fixes what the single lookup answers before the reports are compared with it. If this fails
    // the rest would prove nothing.
    ASSERT_EQ(runTask(helper().getCategoryNameById(QStringLiteral("3"))), "Beverages");

    // Each entry runs one report and returns the category names it shows, so that the same two
    // checks can be applied to reports of different shape.
    const std::pair<const char *, std::function<std::vector<std::string>()>> reports[] = {
        {"purchase report",
         [&] {
             // Grouped by categoryId, the report puts the category's name in the id field of its
             // rows.
             PurchaseReportRequest::Info info;
             info.invoiceDate = QStringLiteral("2027-01");
             info.type = QStringLiteral("categoryId");
             const auto reply = runTask(helper().getPurchaseReport(info));
             std::vector<std::string> names;
             for (const auto &r : *reply.order_detail->records)
                 names.push_back(s(r.id));
             return names;
         }},
        {"sales by category",
         [&] {
             SalesReportModel::Info info;
             info.shopId = QStringLiteral("12");
             info.month = QStringLiteral("2027-01");
             const auto reply = runTask(helper().getSalesbyCategory(info));
             std::vector<std::string> names;
             for (const auto &r : *reply.order_detail->productWiseArray)
                 names.push_back(s(r.catergory));
             return names;
         }},
        {"invoice export",
         [&] {
             InvoiceReportRequest request;
             // February is enough here, as its one bill, B4, is for tea from the Beverages
             // category.
             request.info.month = QStringLiteral("2027-02");
             const QString path = ShopReportFigures::invoiceFile(home.path(), QDate(2027, 2, 1));
             EXPECT_EQ(CsvWriter::write(path, ShopReportFigures::invoiceRows(
                                                  runTask(helper().getinvoicereport(request)))),
                       QString());
             std::vector<std::string> names;
             for (const auto &row : readCsv(path))
                 names.push_back(row.at(12));
             // Column 12 of the first row is a heading, not a category.
             names.erase(names.begin()); // the header
             return names;
         }},
    };
    for (const auto &[what, names] : reports) {
        SCOPED_TRACE(what);
        const std::vector<std::string> found = names();
        // Two checks are needed. The first also fails on an empty report, and the second catches
        // one that splits the category into a row for each name.
        EXPECT_NE(std::find(found.begin(), found.end(), "Beverages"), found.end()) << testing::PrintToString(found);
        EXPECT_EQ(std::find(found.begin(), found.end(), "Soft Drinks"), found.end()) << testing::PrintToString(found);
    }
}

// A line's selling price times its quantity and the bill's sums are money: written to the
// paisa, as they read on the bill. A session record without a shop code still exports its bills.
TEST_F(ShopReports, InvoiceExportWritesMoneyToThePaisaAndNeedsNoShopCode)
{
    // The price is chosen for its binary form: 33.3 times 3 gives 99.89999999999999 in doubles.
    const qint64 soap = file()->insert(
        "INSERT INTO product (shopId, productName, barcode, price, sellingPrice, purchaseprice, gstPercent, "
        "hsn, categoryId, quantity) VALUES ('12', 'Soap', '8900000000104', 35, 33.3, 25, 18, '3401', 4, 20)");
    const QString b5 = save({QStringLiteral("1"), QStringLiteral("11111111"), {{soap, 3}}, 1,
                             {{QStringLiteral("Cash"), QStringLiteral("99.9")}}, QString(), 0, 0, at(3, 2, 11)});
    // The bill is already saved at this point; only the export sees a session without the code.
    session.shopCode.reset();
    ShopSession::store(session);

    InvoiceReportRequest request;
    request.info.month = QStringLiteral("2027-03");
    const InvoiceReportResponse march = runTask(helper().getinvoicereport(request));
    const QString path = ShopReportFigures::invoiceFile(home.path(), QDate(2027, 3, 2));
    ASSERT_EQ(CsvWriter::write(path, ShopReportFigures::invoiceRows(march)), QString());
    const auto rows = readCsv(path);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "StoreNCIN");
    EXPECT_EQ(rows[0][8], "Total Selling Price");
    // The shop id takes the place of the missing code, where the other export has AB12.
    EXPECT_EQ(rows[1][0], "12");
    EXPECT_EQ(rows[1][2], b5.toStdString());
    EXPECT_EQ(rows[1][6], "3.0");
    // Without rounding to the paisa this cell would read 99.89999999999999.
    EXPECT_EQ(rows[1][8], "99.9");
    EXPECT_EQ(rows[1][10], "99.9"); // Total
    EXPECT_EQ(rows[1][11], "99.9"); // SubTotal, stored as the checkout added it
}

TEST_F(ShopReports, ProductWiseSalesOfADayNetsReturnsAndWritesTheFile)
{
    const auto day = runTask(helper().productwisesales(QStringLiteral("2027-01-15")));
    const QString path = ShopReportFigures::productWiseFile(home.path(), QDate(2027, 1, 15));
    ASSERT_EQ(CsvWriter::write(path, ShopReportFigures::productWiseRows(day)), QString());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The teas of B1 and B2 are added to 3.0, and the return of the 16th stays out. SP is the
    // price of one unit, not the sum for the quantity, so the rice reads 60.0 beside 500.0 grams.
    EXPECT_EQ(written.readAll().toStdString(),
              "Product Name,Quantity,SP\r\nTea 250g,3.0,110.0\r\n\"Rice \"\"Sona\"\", loose\",500.0,60.0");
    EXPECT_EQ(readCsv(path).at(2).at(0), "Rice \"Sona\", loose");

    // An empty date sets no limit, so the return of the 16th and the tea of 1 February are counted
    // too.
    const auto range = runTask(helper().productwisesales(QString()));
    ASSERT_EQ(range.Product_detail->size(), 2u);
    EXPECT_EQ(range.Product_detail->at(0).quantity, "3.0"); // 2 + 1 - 1 + 1
    // A day without sales gives a list that is there but empty, so it can be read without a check
    // for a missing one.
    const auto quiet = runTask(helper().productwisesales(QStringLiteral("2027-01-17")));
    EXPECT_TRUE(quiet.Product_detail->empty());
}

// A product's quantities are summed to the gram: 0.1 + 0.2 + 0.125 reads 0.425, not the
// binary sum 0.42500000000000004.
TEST_F(ShopReports, ProductWiseSalesSumQuantitiesToTheGram)
{
    const qint64 dal = file()->insert(
        "INSERT INTO product (shopId, productName, barcode, price, sellingPrice, purchaseprice, gstPercent, "
        "hsn, categoryId, quantity) VALUES ('12', 'Dal', '8900000000105', 100, 90, 70, 0, '0713', 4, 20)");
    // Three separate bills on one day, each paid exactly (0.125 at 90 is 11.25), so no credit gets
    // into the figures.
    for (double quantity : {0.1, 0.2, 0.125})
        save({QStringLiteral("1"), QStringLiteral("11111111"), {{dal, quantity}}, 1,
              {{QStringLiteral("Cash"), Comman::numberText(90 * quantity)}}, QString(), 0, 0, at(2, 5, 11)});
    const auto day = runTask(helper().productwisesales(QStringLiteral("2027-02-05")));
    // The three bills must fall together into one row for the product.
    ASSERT_EQ(day.Product_detail->size(), 1u);
    EXPECT_EQ(day.Product_detail->at(0).quantity, "0.425");
}

TEST_F(ShopReports, ProductPerformanceListsSalesReturnsAndStockEntries)
{
    ProductPerformanceReportRequest request;
    request.info.barcode = QStringLiteral("8900000000101");
    request.info.startDate = QStringLiteral("2027-01-10");
    request.info.endDate = QStringLiteral("2027-01-16");
    const auto reply = runTask(helper().getProductPerformanceReport(request));
    // Both end days count: the return of the 16th comes first, then the two sales of the 15th,
    // then the stock entry of the 10th.
    ASSERT_EQ(reply.orderWiseArray->size(), 4u);
    const auto &ret = reply.orderWiseArray->at(0);
    EXPECT_EQ(s(ret.transectionType), "Return Invoice No.");
    EXPECT_EQ(ret.quantity.toText(), "-1.0");
    // A return carries its quantity and profit as negative figures, so the totals below can simply
    // add the rows.
    EXPECT_EQ(ret.Profit.toText(), "-20");
    EXPECT_EQ(s(reply.orderWiseArray->at(2).transectionType), "Invoice No.");
    // This row is B1, two teas at a profit of 20 each.
    EXPECT_EQ(reply.orderWiseArray->at(2).Profit.toText(), "40");
    const auto &entry = reply.orderWiseArray->at(3);
    EXPECT_EQ(s(entry.transectionType), "GRN No.");
    EXPECT_EQ(entry.Profit.toText(), "0");
    EXPECT_EQ(s(entry.Date), "2027-01-10");

    const auto totals = ShopReportFigures::performanceTotals(reply);
    EXPECT_DOUBLE_EQ(totals.stockSold, 2);      // 2 + 1 sold, 1 brought back
    EXPECT_DOUBLE_EQ(totals.stockBought, 10);   // the return is not stock bought
    // Ten packs received at a purchase price of 90.
    EXPECT_DOUBLE_EQ(totals.spentOnStock, 900);
    // Sales of 40 and 20 less the 20 lost again on the return; the stock entry adds nothing.
    EXPECT_DOUBLE_EQ(totals.profit, 40);

    // Rice: the profit of 500 g is counted on the checkout's amount, not per gram.
    request.info.barcode = QStringLiteral("8900000000102");
    const auto rice = runTask(helper().getProductPerformanceReport(request));
    ASSERT_EQ(rice.orderWiseArray->size(), 1u);
    EXPECT_EQ(rice.orderWiseArray->at(0).Profit.toText(), "8"); // 30 - 22.5 = 7.5, halves away from zero
}

// The totals are shown as the shop counts: money to the paisa and quantities to the gram, not
// the binary noise of adding decimal figures. Stock entries carry texts, sale lines numbers.
TEST(ProductPerformanceTotals, AreToThePaisaAndTheGram)
{
    struct Case
    {
        const char *what;
        const char *entries;
        // Spent on Stock, Total Stock Bought, Profit Earned, Total Stock Sell: exactly the
        // doubles read from these decimals, which print as written.
        std::array<double, 4> totals;
    };
    // The expected values are 3 x 33.30 = 99.9, then 45.50 x 0.3 = 13.65 for 0.3 kg bought, then
    // 0.1 + 0.2 - 0.1 = 0.2 kg sold with a profit of 2 + 4 - 2 = 4.
    const Case cases[] = {
        {"3 x 33.30 of stock", R"([{"transectionType":"GRN No.","PP":"33.30","quantity":"3","Profit":"0"}])",
         {99.9, 3, 0, 0}},
        {"loose stock of 0.1 and 0.2 kg",
         R"([{"transectionType":"GRN No.","PP":"45.50","quantity":"0.1","Profit":"0"},
             {"transectionType":"GRN No.","PP":"45.50","quantity":"0.2","Profit":"0"}])",
         {13.65, 0.3, 0, 0}},
        {"loose sales of 0.1 and 0.2 kg, 0.1 kg brought back",
         R"([{"transectionType":"Invoice No.","PP":70,"quantity":0.1,"Profit":2},
             {"transectionType":"Invoice No.","PP":70,"quantity":0.2,"Profit":4},
             {"transectionType":"Return Invoice No.","PP":70,"quantity":-0.1,"Profit":-2}])",
         {0, 0, 4, 0.2}},
    };
    for (const Case &c : cases) {
        // The rows go through the same JSON reader as a reply, so number and text fields both take
        // their usual way into the record.
        const auto reply = Json::read<ProductPerformanceReportResponse>(
            nlohmann::ordered_json{{"orderWiseArray", nlohmann::ordered_json::parse(c.entries)}});
        const auto totals = ShopReportFigures::performanceTotals(reply);
        // The order must match the one described at Case::totals, because the loop compares by
        // position.
        const std::array<double, 4> figures{totals.spentOnStock, totals.stockBought, totals.profit,
                                            totals.stockSold};
        // Seventeen significant digits tell any two different doubles apart, so a sum of
        // 0.30000000000000004 does not pass for 0.3.
        for (size_t i = 0; i < figures.size(); ++i)
            EXPECT_EQ(QString::number(figures[i], 'g', 17).toStdString(),
                      QString::number(c.totals[i], 'g', 17).toStdString())
                << c.what << ", total " << i;
    }
}

TEST_F(ShopReports, PurchaseReportNetsLocalReturnsAndNamesACategoryOnce)
{
    PurchaseReportRequest::Info info;
    info.invoiceDate = QStringLiteral("2027-01");
    // The type picks the grouping, and the id of each row then holds that group's key: a tax rate
    // here, a category name or an HSN code further down.
    info.type = QStringLiteral("gst");
    const auto byGst = runTask(helper().getPurchaseReport(info));
    ASSERT_EQ(byGst.order_detail->records->size(), 2u);
    EXPECT_EQ(s(byGst.order_detail->records->at(0).id), "5");
    // Ten packs came in and two went back to the distributor, which leaves 8 at 90, or 720.
    EXPECT_EQ(s(byGst.order_detail->records->at(0).QTY), "8.0");
    EXPECT_EQ(s(byGst.order_detail->records->at(0).Total), "720.0");
    EXPECT_EQ(s(byGst.order_detail->records->at(1).id), "12");
    EXPECT_EQ(s(byGst.order_detail->records->at(1).Total), "200.0");
    EXPECT_DOUBLE_EQ(byGst.total_price, 920);

    info.type = QStringLiteral("categoryId");
    const auto byCategory = runTask(helper().getPurchaseReport(info));
    ASSERT_EQ(byCategory.order_detail->records->size(), 2u);
    EXPECT_EQ(s(byCategory.order_detail->records->at(0).id), "Beverages");
    // Category 3 is stored twice. A join that matched both copies would double this to 16.0.
    EXPECT_EQ(s(byCategory.order_detail->records->at(0).QTY), "8.0");
    EXPECT_EQ(s(byCategory.order_detail->records->at(0).Total), "720.0");
    EXPECT_EQ(s(byCategory.order_detail->records->at(1).id), "Staples");
    EXPECT_DOUBLE_EQ(byCategory.total_price, 920);

    // A repeated return number counts once, dated by the first return of that number.
    file()->insert("INSERT INTO prn_Transaction (prnTransactionId, shopId, distributorId, stafId, total, "
                   "dueAmount, status, billing_Date) VALUES ('1', 12, 1, '1', '189', '189', 0, '2027-02-03')");
    info.type = QStringLiteral("hsnNo");
    const auto byHsn = runTask(helper().getPurchaseReport(info));
    EXPECT_EQ(s(byHsn.order_detail->records->at(0).id), "0902");
    // Still 8.0 after the second row with return number 1. Counting that return twice would leave
    // 6.0.
    EXPECT_EQ(s(byHsn.order_detail->records->at(0).QTY), "8.0");
    info.invoiceDate = QStringLiteral("2027-02");
    const auto february = runTask(helper().getPurchaseReport(info));
    // The repeated row is dated February but must not bring the return into that month, so nothing
    // is listed.
    EXPECT_TRUE(february.order_detail->records->empty());
    EXPECT_DOUBLE_EQ(february.total_price, 0);

    PurchaseReportDetailsModel::Info detailInfo;
    detailInfo.invoiceDate = QStringLiteral("2027-01");
    // The detail report splits by distributor as well as by tax rate, and the same return is taken
    // off here.
    const auto detail = runTask(helper().getPurchaseDetailReport(detailInfo));
    ASSERT_EQ(detail.purchase_detail->records->size(), 2u);
    const auto &first = detail.purchase_detail->records->at(0);
    EXPECT_EQ(s(first.Month), "01");
    EXPECT_EQ(s(first.DistributorName), "Fresh Traders");
    EXPECT_EQ(s(first.id), "5");
    EXPECT_EQ(s(first.QTY), "8.0");

    // Unlike the invoice file, this name spells the month as a short word, and again the day is
    // not used.
    const QString path = ShopReportFigures::purchaseDetailFile(home.path(), QDate(2027, 1, 1));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/2027-Jan PurchaseReport.csv")));
    ASSERT_EQ(CsvWriter::write(path, ShopReportFigures::purchaseDetailRows(*detail.purchase_detail)), QString());
    const auto rows = readCsv(path);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Distributor Name", "GST", "Quantity", "Total"}));
    // The number of the row is one more than its place in the records, because the header comes
    // first.
    EXPECT_EQ(rows[2], (std::vector<std::string>{"Fresh Traders", "12", "5.0", "200.0"}));
}

// The shop file without the story's bills and purchases.
class PurchaseSums : public ReportShop
{};

// The fixture derives straight from ReportShop, so the zone check and the four bills of
// ShopReports::SetUp do not apply. The loose rice is therefore the one purchase in the month.
TEST_F(PurchaseSums, AreToTheGramAndThePaisaInTheReportAndItsFile)
{
    // Loose goods received as 8.2 kg and 0.1 kg at 33.30: SQLite's sums are 8.299999999999999
    // and 276.38999999999993.
    receiveLooseRiceInMarch();
    PurchaseReportRequest::Info info;
    info.invoiceDate = QStringLiteral("2027-03");
    // The rounding has to hold for each grouping, so the same purchase is read in three ways.
    for (const char *type : {"gst", "hsnNo", "categoryId"}) {
        SCOPED_TRACE(type);
        info.type = QString::fromLatin1(type);
        const auto reply = runTask(helper().getPurchaseReport(info));
        ASSERT_EQ(reply.order_detail->records->size(), 1u);
        EXPECT_EQ(s(reply.order_detail->records->at(0).QTY), "8.3");
        EXPECT_EQ(s(reply.order_detail->records->at(0).Total), "276.39");
        // An exact comparison on purpose: 276.38999999999993 is so close to 276.39 that
        // EXPECT_DOUBLE_EQ, which allows four steps between doubles, would accept it.
        EXPECT_EQ(reply.total_price, 276.39);
    }

    PurchaseReportDetailsModel::Info detailInfo;
    detailInfo.invoiceDate = QStringLiteral("2027-03");
    const auto detail = runTask(helper().getPurchaseDetailReport(detailInfo));
    ASSERT_EQ(detail.purchase_detail->records->size(), 1u);
    EXPECT_EQ(s(detail.purchase_detail->records->at(0).QTY), "8.3");
    EXPECT_EQ(s(detail.purchase_detail->records->at(0).Total), "276.39");
    const QString path = ShopReportFigures::purchaseDetailFile(home.path(), QDate(2027, 3, 1));
    ASSERT_EQ(CsvWriter::write(path, ShopReportFigures::purchaseDetailRows(*detail.purchase_detail)), QString());
    const auto rows = readCsv(path);
    ASSERT_EQ(rows.size(), 2u);
    // This purchase has no distributor name to show, and the file then holds the word null in that
    // cell.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"null", "5", "8.3", "276.39"}));
}

TEST_F(ShopReports, CreditorsListTheLatestOpenEntryOnly)
{
    const auto creditors = runTask(helper().getcreditorreport(QStringLiteral("12")));
    ASSERT_EQ(creditors.records->size(), 1u); // Binu's credit was cleared by B4
    const auto &asha = creditors.records->at(0);
    EXPECT_EQ(s(asha.CustName), "Asha");
    EXPECT_EQ(s(asha.creditFlag), "P");
    // The 30 is what Asha paid too much on B1, so the list holds money kept for a customer as well
    // as money owed.
    EXPECT_EQ(s(asha.creditAmount), "30.0");
    EXPECT_EQ(s(asha.EmployeeName), "Admin");
    EXPECT_EQ(s(asha.ShopName), "Demo Store");

    const auto users = runTask(helper().getalluserdetails(QStringLiteral("12")));
    ASSERT_EQ(users.users_detail->size(), 3u);
    // A customer saved without a name comes back with the text "null", not with an unset field.
    EXPECT_EQ(s(users.users_detail->at(2).name), "null");

    // Asha comes back and pays in full: nothing open is left.
    save({QStringLiteral("1"), QStringLiteral("9800000001"), {{tea, 1}}, 1,
          {{QStringLiteral("Cash"), QStringLiteral("80")}}, QString(), 0, 0, at(1, 20, 12)});
    // Tea at 110 less the 30 kept from B1 leaves the 80 she paid, so her balance is zero and her
    // older entry must not come back.
    EXPECT_TRUE(runTask(helper().getcreditorreport(QStringLiteral("12"))).records->empty());
    // An unknown shop gives no list at all, which differs from the empty list of a shop without
    // open entries.
    EXPECT_FALSE(runTask(helper().getalluserdetails(QStringLiteral("99"))).users_detail);
}

TEST_F(ShopReports, CustomerReportShowsWhatWasAskedPaidAndLeft)
{
    const auto asha = runTask(helper().customerNotes(QStringLiteral("9800000001"), QStringLiteral("12")));
    ASSERT_EQ(asha.history->size(), 1u);
    const auto &b1Order = *asha.history->at(0).order;
    EXPECT_EQ(s(b1Order.orderId), b1.toStdString());
    EXPECT_EQ(s(b1Order.time), "2027-01-15");
    // Turns the stored order into the texts shown on screen; the wording in brackets depends on
    // which way the balance goes.
    auto columns = ShopReportFigures::userReportColumns(b1Order);
    EXPECT_EQ(columns.paid, "250.00");
    // 250 paid for goods of 220.
    EXPECT_EQ(columns.remaining, "30.00 (Extra Paid)");
    EXPECT_EQ(columns.oldBalance, "0");

    const auto binu = runTask(helper().customerNotes(QStringLiteral("9800000002"), QStringLiteral("12")));
    // Newest first, so index 0 is B4 and index 1 is B2. The return is not among them.
    ASSERT_EQ(binu.history->size(), 2u);
    const auto &b4Order = *binu.history->at(0).order;
    EXPECT_EQ(s(b4Order.instantDiscount), "10.0");
    EXPECT_EQ(s(b4Order.pendingUsed), "0"); // the extra used, not the new extra
    columns = ShopReportFigures::userReportColumns(b4Order);
    // 110 for the tea less the discount of 10, plus the 20 left open on B2.
    EXPECT_EQ(columns.paid, "120.00");
    EXPECT_EQ(columns.oldBalance, "20.00 (Old Balance)");
    columns = ShopReportFigures::userReportColumns(*binu.history->at(1).order);
    EXPECT_EQ(columns.paid, "120.00");
    EXPECT_EQ(columns.remaining, "20.00 (Credit)");

    // A number without bills leaves the history unset, so a caller has to test for it before
    // reading.
    EXPECT_FALSE(runTask(helper().customerNotes(QStringLiteral("9999999999"), QStringLiteral("12"))).history);
    const nlohmann::ordered_json written = Json::write(b1Order);
    // Unset fields are written as null and not left out. The at call would throw if the key were
    // absent.
    EXPECT_TRUE(written.at("statusToken").is_null());
    EXPECT_TRUE(written.at("delivery_charge").is_null());
}
