/*
 * Drives the spreadsheet import of products from file bytes to stored rows. Python builds real
 * workbooks with openpyxl, ProductSheetImport::read turns their bytes into either a sheet of
 * products or a problem text naming the cell, and the database fixture's helper then stores the
 * sheet so its rows can be compared. The tests share one title row, one category list and one
 * fixed minute, which makes the start of generated barcodes predictable. Running them needs
 * /usr/bin/python3 with openpyxl, and two of the tests also start the sqlite3 client.
 */
#include "../localdb/localdbfixture.h"

#include "catalogue/productsheetimport.h"
#include "common/generatedbarcode.h"
#include "common/gstrates.h"
#include "exports/producttemplate.h"
#include "exports/xlsxreader.h"

#include <QProcess>
#include <QTemporaryDir>

#include <array>

#include <nlohmann/json.hpp>

namespace {
// Runs openpyxl (Debian's python3-openpyxl) once for all `bodies`, each filling a new
// workbook `wb` (first sheet `ws`, named "Sheet1"), and answers the saved files' bytes.
QList<QByteArray> openpyxlWorkbooks(const QStringList &bodies)
{
    // The folder and its workbooks go away when this function returns, so callers get the bytes,
    // not paths.
    QTemporaryDir dir;
    QString script = QStringLiteral("import openpyxl, datetime, sys\n"
                                    "from openpyxl.utils.datetime import CALENDAR_MAC_1904\n");
    for (int i = 0; i < bodies.size(); ++i) {
        // The number is put only into the save line, because .arg binds tighter than +. A body may
        // therefore hold its own %1 without it being replaced here.
        script += QStringLiteral("wb = openpyxl.Workbook()\nws = wb.active\nws.title = 'Sheet1'\n") + bodies.at(i)
                  + QStringLiteral("\nwb.save(sys.argv[1] + '/book%1.xlsx')\n").arg(i);
    }
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, dir.path()});
    QList<QByteArray> books;
    // One faulty body ends the script, and then no book at all is answered, not even those saved
    // before it. Callers compare the list's size with that of the bodies before they index it.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        // ADD_FAILURE is used because an ASSERT macro returns nothing and so cannot stand in a
        // function that answers a list.
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return books;
    }
    for (int i = 0; i < bodies.size(); ++i) {
        // Files are numbered by position, so book i of the answer belongs to body i. The tests
        // rely on this to pair books with expected texts.
        QFile file(dir.filePath(QStringLiteral("book%1.xlsx").arg(i)));
        file.open(QIODevice::ReadOnly);
        books.append(file.readAll());
    }
    return books;
}

// Empty bytes mean that python failed, which is by then already recorded as a test failure.
QByteArray openpyxlWorkbook(const QString &body)
{
    const QList<QByteArray> books = openpyxlWorkbooks({body});
    return books.isEmpty() ? QByteArray() : books.front();
}

// Lower case and outer spaces are mixed in on purpose: titles must be accepted in any case and
// trimmed. The eleven titles fill row 1, columns A to K, so the first row a test appends is row 2.
const QString header = QStringLiteral(
    "ws.append([' product name ', 'barcode', 'Category ', 'quantity', 'purchase price', 'mrp', 'sale price',"
    " 'measure unit', 'gst percent', 'hsn', 'expiry date'])\n");

std::vector<ShopCategory::Records> categories()
{
    std::vector<ShopCategory::Records> list;
    // Dairy is the ordinary category. Miscellaneous, id 9, is where a cell reading NULL ends up,
    // and Broken has id 0, which the import treats as no category at all.
    for (const auto &[id, name] : {std::pair{"3", "Dairy"}, std::pair{"9", "Miscellaneous"}, std::pair{"0", "Broken"}}) {
        ShopCategory::Records c;
        c.categoryId = QString::fromLatin1(id);
        c.Name = Json::Value(nlohmann::ordered_json(name));
        list.push_back(c);
    }
    return list;
}

// Fixed so that codes can be written out in the tests: shop 12 on 2026-03-05 at 14:07 gives the
// prefix 122603051407, and the drawn number follows it.
const QDateTime minute(QDate(2026, 3, 5), QTime(14, 7));

// Reads with shop 12 and the shared categories and minute. No draw function is passed, so a test
// using this cannot know which free number a row gets unless `taken` leaves it no choice.
ProductSheetImport::Result import(const QByteArray &bytes, const QSet<QString> &taken = {})
{
    return ProductSheetImport::read(bytes, QStringLiteral("12"), categories(), minute, taken);
}
}

TEST(ProductSheetImport, GeneratedBarcodesSkipCodesInUse)
{
    const QString prefix = GeneratedBarcode::prefix(QStringLiteral("12"), minute);
    // Prefix 122603051407 and the draw 7 are simply joined, without padding the 7 to two digits.
    EXPECT_EQ(GeneratedBarcode::pick(prefix, {}, [] { return 7; }), "1226030514077");
    int draws = 0;
    // The first draw, 7, is in use, so a second draw is made and its 8 is taken.
    EXPECT_EQ(GeneratedBarcode::pick(prefix, {QStringLiteral("1226030514077")}, [&] { return draws++ == 0 ? 7 : 8; }),
              "1226030514078");

    // Once 0 to 99 are taken, codes go on upward from the last one made, skipping codes in use.
    QSet<QString> taken;
    // Leaves 42 as the one free number below 100, which is also what the fixed draw below answers.
    for (int n = 0; n < 100; ++n)
        if (n != 42)
            taken.insert(prefix + QString::number(n));
    taken.insert(prefix + "100");
    taken.insert(prefix + "102");
    // The draw answers 42 for ever. After the first code it can give nothing new, so the sequence
    // has to stop drawing once all numbers below 100 are used, or it would not end.
    GeneratedBarcode::Sequence codes(prefix, taken, [] { return 42; });
    QStringList made;
    for (int i = 0; i < 4; ++i)
        made.append(codes.next());
    // 42 comes from the draw. Then 100 is taken, 101 is free, 102 is taken, and 103 and 104
    // follow. The sequence must also remember its own codes, as nothing adds them to `taken` here.
    EXPECT_EQ(made, QStringList({prefix + "42", prefix + "101", prefix + "103", prefix + "104"}));
}

TEST(ProductSheetImport, ReasonsNameSheetRowAndColumn)
{
    struct Case
    {
        const char *name;
        const char *rows; // python appended after the header
        const char *problem;
    };
    // A case spoils one thing, and the cells checked before it are good, so the reason can come
    // from nowhere else. In the first case three good rows fill rows 2 to 4 and the bad unit is in
    // row 5. Equal MRP and sale price (3 and 3) pass, while a sale price equal to the purchase
    // price (30 and 30) does not. In the short row both J and K are missing, yet K is named,
    // because an empty hsn is allowed.
    const Case cases[] = {
        {"unit Kg in row 5",
         "for i in range(3): ws.append(['Milk', '', 'Dairy', 1, 20, 30, 28, 'unit', 5, '', '2026-03-31'])\n"
         "ws.append(['Curd', '', 'Dairy', 1, 20, 30, 28, 'Kg', 5, '', '2026-03-31'])",
         "Sheet1, row 5, column H: unknown measure unit"},
        {"blank-only name", "ws.append(['   ', '1', 'Dairy', 1, 2, 3, 3, 'U', 5, '', 'x'])",
         "Sheet1, row 2, column A: empty"},
        {"unknown category", "ws.append(['Tea', '1', 'Tea', 1, 2, 3, 3, 'U', 5, '', 'x'])",
         "Sheet1, row 2, column C: no such category"},
        {"category with id 0", "ws.append(['Tea', '1', 'Broken', 1, 2, 3, 3, 'U', 5, '', 'x'])",
         "Sheet1, row 2, column C: no such category"},
        {"quantity not a number", "ws.append(['Tea', '1', 'null', 'two', 2, 3, 3, 'U', 5, '', 'x'])",
         "Sheet1, row 2, column D: not a number"},
        {"gst not whole", "ws.append(['Tea', '1', 'Dairy', 1, 2, 3, 3, 'U', '5.5', '', 'x'])",
         "Sheet1, row 2, column I: not a whole number"},
        {"gst with a sign", "ws.append(['Tea', '1', 'Dairy', 1, 2, 3, 3, 'U', '5%', '', 'x'])",
         "Sheet1, row 2, column I: not a whole number"},
        {"sale price above the MRP, as the product forms refuse it",
         "ws.append(['Tea', '1', 'Dairy', 1, 2, 3, 3, 'U', 5, '', 'x'])\n"
         "ws.append(['Desi Ghee 500ml', '', 'Dairy', 50, 250, 300, 320, 'U', 5, '', 'x'])",
         "Sheet1, row 3, column G: Mrp should be greater than Selling Price"},
        {"sale price not above the purchase price", "ws.append(['Tea', '1', 'Dairy', 1, 30, 30, 30, 'U', 5, '', 'x'])",
         "Sheet1, row 2, column G: Selling Price should be greater than Purchase Price"},
        {"row shorter than eleven cells", "ws.append(['Tea', '1', 'Dairy', 1, 2, 3, 3, 'U', 5])",
         "Sheet1, row 2, column K: empty"},
        {"blank row between products",
         "ws.append(['Tea', '1', 'Dairy', 1, 2, 3, 3, 'U', 5, '', 'x'])\nws.append([])\n"
         "ws.append(['Tea', '1', 'Dairy', 1, 2, 3, 3, 'U', 5, '', 'x'])",
         "Sheet1, row 3, column A: empty"},
    };
    QStringList bodies;
    for (const Case &c : cases)
        bodies.append(header + QString::fromLatin1(c.rows));
    // These two bodies go without the shared header because the title row itself is wrong. Here A
    // to D match and the double space inside the fifth title does not: only outer spaces are
    // forgiven.
    bodies.append(QStringLiteral("ws.append(['PRODUCT NAME', 'BARCODE', 'CATEGORY', 'QUANTITY', 'PURCHASE  PRICE'])"));
    // The right title one row too low. Row 1 is empty then, and the import must complain about it
    // instead of looking further down for titles.
    bodies.append(QStringLiteral("ws['A2'] = 'PRODUCT NAME'"));
    const QList<QByteArray> books = openpyxlWorkbooks(bodies);
    ASSERT_EQ(books.size(), bodies.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The cases come first in `bodies`, so their index is also the book's index. The two title
        // bodies are reached from the end of the list.
        const auto result = import(books.at(qsizetype(i)));
        EXPECT_EQ(result.problem, cases[i].problem) << cases[i].name;
        EXPECT_FALSE(result.sheet) << cases[i].name;
    }
    EXPECT_EQ(import(books.at(books.size() - 2)).problem, "Sheet1, row 1, column E: should be PURCHASE PRICE");
    EXPECT_EQ(import(books.back()).problem, "Sheet1, row 1, column A: should be PRODUCT NAME");
    // Starts with the signature of a zip entry but holds no archive, so a look at the first bytes
    // is not enough to accept a file. The plain CSV text below lacks even that.
    EXPECT_EQ(import("PK\x03\x04 not really a zip").problem, "not a readable workbook");
    EXPECT_EQ(import(QByteArray("name,barcode\n")).problem, "not a readable workbook");
}

TEST(ProductSheetImport, FiguresBeyondTheDoublesOrBelowZeroRefuseTheFile)
{
    // The four columns of figures: quantity, purchase price, MRP and sale price. With five texts
    // for each this makes 20 workbooks, built in one python run.
    const char *columns[] = {"D", "E", "F", "G"};
    const struct {
        const char *text;
        // 1e309 is above the largest double, about 1.8e308, and would become infinity. Infinity
        // and NaN are words a number parser may accept, and stored figures of that kind would
        // spoil later sums and comparisons.
        const char *reason;
    } texts[] = {{"1e309", "not a number"}, {"Infinity", "not a number"}, {"-Infinity", "not a number"},
                 {"NaN", "not a number"}, {"-1", "below zero"}};
    QStringList bodies;
    QStringList expected;
    for (const char *column : columns) {
        for (const auto &t : texts) {
            // The row is good until one cell is overwritten. The figures are python strings, so
            // they reach the import as text cells. With -1 in F the sale price 3 is also above the
            // MRP, yet F is named: the sign is checked before the prices are compared.
            bodies.append(header
                          + QStringLiteral("ws.append(['Tea', '1', 'Dairy', '1', '2', '3', '3', 'U', 5, '', 'x'])\n"
                                           "ws['%1%2'] = '%3'")
                                .arg(QLatin1String(column), QStringLiteral("2"), QLatin1String(t.text)));
            expected.append(QStringLiteral("Sheet1, row 2, column %1: %2").arg(QLatin1String(column), QLatin1String(t.reason)));
        }
    }
    const QList<QByteArray> books = openpyxlWorkbooks(bodies);
    ASSERT_EQ(books.size(), bodies.size());
    for (qsizetype i = 0; i < books.size(); ++i) {
        const auto result = import(books.at(i));
        EXPECT_EQ(result.problem, expected.at(i)) << bodies.at(i).toStdString();
        EXPECT_FALSE(result.sheet);
    }
}

TEST(ProductSheetImport, CellTextsOfTypesAndDateSystems)
{
    // Nine cells of different types in row 1, then a second sheet whose single cell lies away from
    // the corner.
    const QByteArray bytes = openpyxlWorkbook(QStringLiteral(
        "ws.append([12, 12.5, 3.0, True, datetime.datetime(2026, 3, 31), datetime.datetime(2026, 3, 31, 10, 30),"
        " datetime.time(10, 30), '=1+1', '  x  '])\n"
        "ws2 = wb.create_sheet('Second')\nws2['C3'] = 'far'"));
    const Xlsx::Workbook book = Xlsx::read(bytes);
    ASSERT_EQ(book.sheets.size(), 2u);
    QStringList texts;
    for (int column = 0; column < 9; ++column) {
        // A column without a cell answers null, which gets its own mark so that it cannot be
        // confused with a cell of empty text.
        const Xlsx::Cell *cell = book.sheets[0].rows.at(0).at(column);
        texts.append(cell ? Xlsx::cellText(*cell, book.date1904) : QStringLiteral("<none>"));
    }
    // 3.0 loses its fraction, and a date at midnight still carries a time. The formula gives empty
    // text because openpyxl saves formulas without a computed result. Outer spaces stay, so
    // trimming is up to whoever uses the text.
    EXPECT_EQ(texts, QStringList({"12", "12.5", "3", "true", "2026-03-31T00:00:00.000Z", "2026-03-31T10:30:00.000Z",
                                  "10:30:00", "", "  x  "}));
    EXPECT_EQ(book.sheets[1].name, "Second");
    // Only the cell the sheet holds is kept; the rows above it are blank rows of the walk.
    EXPECT_EQ(book.sheets[1].lastRow, 3);
    ASSERT_EQ(book.sheets[1].rows.size(), 1u);
    // The index in `rows` is not the row number: element 0 is row 3 here. Code that reports a row
    // to the user has to take `number`. Columns, in contrast, are looked up by position from 0, so
    // C is 2.
    EXPECT_EQ(book.sheets[1].rows[0].number, 3);
    EXPECT_EQ(book.sheets[1].rows[0].at(1), nullptr);
    ASSERT_NE(book.sheets[1].rows[0].at(2), nullptr);
    EXPECT_EQ(Xlsx::cellText(*book.sheets[1].rows[0].at(2), false), "far");

    // Workbooks with the 1904 date system count days from a start 1462 days later. Without the
    // flag the same cell would read as 2022-03-30.
    const Xlsx::Workbook mac = Xlsx::read(openpyxlWorkbook(
        QStringLiteral("wb.epoch = CALENDAR_MAC_1904\nws['A1'] = datetime.datetime(2026, 3, 31)")));
    EXPECT_TRUE(mac.date1904);
    EXPECT_EQ(Xlsx::cellText(*mac.sheets[0].rows[0].at(0), mac.date1904), "2026-03-31T00:00:00.000Z");
}

// A suite of its own, since googletest does not allow TEST and TEST_F under one suite name.
class ProductImportStoreTest : public LocalDbTest
{
};

TEST_F(ProductImportStoreTest, AWorkbookIsStoredWithUnitsCodesAndGeneratedBarcodes)
{
    // None, blanks and an empty string all stand for a missing barcode, and three spellings of the
    // kilogram unit are used. K2 gets a display format to show that the stored expiry follows the
    // date and not its look. The second sheet has no title row, and its row 1 is read as a
    // product.
    const QByteArray bytes = openpyxlWorkbook(
        header
        + QStringLiteral(
            "ws.append(['Milk', None, 'Dairy', 2, 20, 30, 28, 'kilo gram', 5, None, datetime.datetime(2026, 3, 31)])\n"
            "ws['K2'].number_format = 'dd-mm-yyyy'\n"
            "ws.append(['Curd', '   ', 'NULL', '3', '20', '30', '28', ' k ', '0', '  ', datetime.datetime(2026, 3, 31)])\n"
            "ws2 = wb.create_sheet('More')\n"
            "ws2.append(['Paneer', '', 'Dairy', 1.5, 100, 120, 110, 'KILOGRAM', 12, '', datetime.datetime(2026, 3, 31)])"));
    const QString prefix = GeneratedBarcode::prefix(QStringLiteral("12"), minute);
    QSet<QString> taken;
    // Takes 98 numbers and leaves 40 and 41 for three rows without a code, so the third must go
    // past 99.
    for (int n = 0; n < 100; ++n)
        if (n != 40 && n != 41)
            taken.insert(prefix + QString::number(n));
    const auto result = import(bytes, taken);
    ASSERT_TRUE(result.sheet) << result.problem.toStdString();
    ASSERT_EQ(result.sheet->products.size(), 3u);
    // Two numbers free below 100, then the first free from 100.
    QSet<QString> codes;
    // Compared as a set because the draw decides which row gets 40 and which 41. Three different
    // members also prove that no code was given twice.
    for (const auto &line : result.sheet->products)
        codes.insert(*line.barcode);
    EXPECT_EQ(codes, QSet<QString>({prefix + "40", prefix + "41", prefix + "100"}));
    // Curd's category cell reads NULL and becomes Miscellaneous. Its blank hsn becomes the text 0,
    // not an empty string.
    EXPECT_EQ(result.sheet->products[1].categoryId, "9");
    EXPECT_EQ(result.sheet->products[1].hsnNo, "0");

    EXPECT_EQ(runTask(helper().AllProduct(*result.sheet)), "success");
    const DbRows rows = file()->select("SELECT * FROM product ORDER BY productCatelogId");
    ASSERT_EQ(rows.size(), 3u);
    // The three rows must end up alike although their cells were written differently: one unit
    // code, one form of hsn and one form of expiry date.
    for (const DbRow &row : rows) {
        EXPECT_EQ(row.text(u"isAdded"), "Z");
        EXPECT_EQ(row.text(u"MeasureUnit"), "K");
        EXPECT_EQ(row.text(u"hsn"), "0");
        EXPECT_EQ(row.text(u"expiry_date"), "2026-03-31T00:00:00.000Z");
        EXPECT_TRUE(row.text(u"barcode").startsWith(prefix));
    }
}

TEST_F(ProductImportStoreTest, TheTemplateHoldsTheTitlesAndImportsAsNothing)
{
    const QString path = ProductTemplate::path();
    // An empty answer means the file was written; anything else would be shown by the failed
    // comparison.
    ASSERT_EQ(ProductTemplate::write(path), "");
    QProcess python;
    // Python prints the values of row 1 joined by bars, then the last row in use. Reading with
    // openpyxl keeps this check independent of the project's own reader.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import openpyxl, sys\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "print('|'.join(str(c.value) for c in ws[1]), ws.max_row)"),
                  path});
    ASSERT_TRUE(python.waitForFinished(30000));
    // The final 1 says that nothing lies below the titles. A sample row in the template would be
    // imported as a product by a shop that forgot to delete it.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              ProductSheetImport::titles().join(u'|') + QStringLiteral(" 1"));

    QFile book(path);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    const auto result = import(book.readAll());
    // Titles without products are a valid sheet with an empty list, not a problem, and storing
    // that list succeeds without adding a row.
    ASSERT_TRUE(result.sheet);
    EXPECT_TRUE(result.sheet->products.empty());
    EXPECT_EQ(runTask(helper().AllProduct(*result.sheet)), "success");
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM product").toInt(), 0);
}

// A row without a barcode gets a new code at each import, so it is known by its name: sent
// again, it is the product it made before, at any price (the price not applied is named); in
// one sheet it is the product of a row of the same name with a code of its own.
TEST_F(ProductImportStoreTest, ARowWithoutABarcodeSentAgainIsTheProductItMadeBefore)
{
    // The Kaju row without a code stands before the one with 8901, so names have to be matched
    // against the whole sheet and not just the rows already handled.
    const QByteArray bytes = openpyxlWorkbook(
        header
        + QStringLiteral("ws.append(['Kaju', None, 'Dairy', 5, 900, 1200, 1140, 'kilogram', 5, None, '31-03-2027'])\n"
                         "ws.append(['Kaju', '8901', 'Dairy', 5, 900, 1200, 1140, 'kilogram', 5, None, '31-03-2027'])\n"
                         "ws.append(['Badam', None, 'Dairy', 2, 700, 900, 850, 'kilogram', 5, None, '31-03-2027'])"));
    const auto first = import(bytes);
    ASSERT_TRUE(first.sheet) << first.problem.toStdString();
    const auto made = runTask(helper().importProducts(*first.sheet));
    ASSERT_EQ(made.result, "success");
    // The first Kaju row is passed by in favour of 8901. Badam has no namesake and is stored under
    // its generated code.
    EXPECT_EQ(made.passedBy, QStringList({QStringLiteral("Kaju (8901)")}));

    // The same file a minute later, with a row of another price added.
    const QByteArray grown = openpyxlWorkbook(
        header
        + QStringLiteral("ws.append(['Kaju', None, 'Dairy', 5, 900, 1200, 1140, 'kilogram', 5, None, '31-03-2027'])\n"
                         "ws.append(['Kaju', '8901', 'Dairy', 5, 900, 1200, 1140, 'kilogram', 5, None, '31-03-2027'])\n"
                         "ws.append(['Badam', None, 'Dairy', 2, 700, 900, 850, 'kilogram', 5, None, '31-03-2027'])\n"
                         "ws.append(['Badam', None, 'Dairy', 1, 700, 950, 900, 'kilogram', 5, None, '31-03-2027'])"));
    // A minute later the prefix ends in 1408, so no generated code can equal one from the first
    // import. Badam can be recognised by name alone.
    const auto again = ProductSheetImport::read(grown, QStringLiteral("12"), categories(), minute.addSecs(60), {});
    ASSERT_TRUE(again.sheet) << again.problem.toStdString();
    const auto outcome = runTask(helper().importProducts(*again.sheet));
    EXPECT_EQ(outcome.result, "success");
    // `products` still has all three rows after reading, so Badam is at index 2. Rows are joined
    // while storing, not while reading.
    const QString badam = QStringLiteral("Badam (") + *first.sheet->products[2].barcode + u')';
    // One entry for each of the four rows, in sheet order. The first Badam row has the stored
    // figures and is just named. The last differs in MRP, sale price and stock, while its purchase
    // price of 700 is the same and goes unmentioned.
    EXPECT_EQ(outcome.passedBy,
              QStringList({QStringLiteral("Kaju (8901)"), QStringLiteral("Kaju (8901)"), badam,
                           badam + QStringLiteral(": its new MRP 950, sale price 900 and stock 1 were not applied")}));
    const DbRows rows = file()->select("SELECT productName, quantity, sellingPrice FROM product ORDER BY productCatelogId");
    // Still two products, with stock and price as first stored: the second import neither adds
    // quantities up (5, not 10) nor changes a price.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text(u"productName"), "Kaju");
    EXPECT_EQ(rows[0].text(u"quantity"), "5.0");
    EXPECT_EQ(rows[1].text(u"productName"), "Badam");
    EXPECT_EQ(rows[1].text(u"sellingPrice"), "850.0");
}

// Rows without a code whose names the shop sells under codes of any kind (a maker's EAN, one
// the counter made), in any letter case and spacing: passed by and named, the figures they
// would have changed named as not applied; a new name twice in one sheet is one product.
TEST_F(ProductImportStoreTest, RowsWithoutACodeOfNamesTheShopSellsArePassedByAndNamed)
{
    SqliteConnection &db = *file();
    // Puts two products straight into the shop file, one under a maker's code and one under a code
    // the import would not generate.
    db.insert("INSERT INTO product (shopId, productName, barcode, price, sellingPrice, purchaseprice, quantity, "
              "gstPercent, hsn, MeasureUnit, categoryId, expiry_date) VALUES "
              "('12', 'Paneer 200g', '8901234500017', 90, 85, 70, 12, 5, '0406', 'U', 3, '31-03-2027'), "
              "('12', 'Loose Sugar', 'LooseSugarS12E3', 50, 46, 40, 99.25, 0, '1701', 'K', 3, '31-03-2027')");
    // The paneer row has the stored figures, while the sugar row differs in sale price (47 against
    // 46) and stock (50 against 99.25). KajuPack and Kaju Pack are one name once spaces are
    // dropped. Badam without a code yields to the coded badam after it.
    const QByteArray bytes = openpyxlWorkbook(
        header
        + QStringLiteral(
            "ws.append(['paneer  200G', None, 'Dairy', 12, 70, 90, 85, 'unit', 5, '0406', '31-03-2027'])\n"
            "ws.append(['Loose Sugar', '', 'Dairy', 50, 40, 50, 47, 'kilogram', 0, '1701', '31-03-2027'])\n"
            "ws.append(['Kaju Pack', None, 'Dairy', 5, 900, 1200, 1140, 'kilogram', 5, None, '31-03-2027'])\n"
            "ws.append(['KajuPack', None, 'Dairy', 5, 900, 1200, 1140, 'kilogram', 5, None, '31-03-2027'])\n"
            "ws.append(['Badam', None, 'Dairy', 2, 700, 900, 850, 'kilogram', 5, None, '31-03-2027'])\n"
            "ws.append(['badam', '8902', 'Dairy', 2, 700, 900, 850, 'kilogram', 5, None, '31-03-2027'])"));
    const auto read = import(bytes);
    ASSERT_TRUE(read.sheet) << read.problem.toStdString();
    const auto outcome = runTask(helper().importProducts(*read.sheet));
    ASSERT_EQ(outcome.result, "success");
    // The draw is not fixed here, so the code made for Kaju Pack is read back to build the
    // expected texts.
    const QString kaju = *read.sheet->products[2].barcode;
    // Entries use the name as typed in the sheet with the code of the product that was kept.
    // KajuPack is therefore shown with Kaju Pack's code and not with the one made for its own row.
    EXPECT_EQ(outcome.passedBy,
              QStringList({QStringLiteral("paneer  200G (8901234500017)"),
                           QStringLiteral("Loose Sugar (LooseSugarS12E3): its new sale price 47 and stock 50 were "
                                          "not applied"),
                           QStringLiteral("KajuPack (") + kaju + u')', QStringLiteral("Badam (8902)")}));

    QProcess client;
    // A separate process has its own connection and sees only committed data, so this also proves
    // that the import finished its transaction.
    client.start(QStringLiteral("sqlite3"),
                 {QStringLiteral("-separator"), QStringLiteral("|"), dbPath(),
                  QStringLiteral("SELECT productName, barcode, quantity, sellingPrice FROM product "
                                 "ORDER BY productCatelogId")});
    ASSERT_TRUE(client.waitForFinished(30000));
    ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    // The shop's two products keep their names, stock and prices. Of the joined rows the kept one
    // gives the spelling, hence the lower-case badam.
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()),
              QStringLiteral("Paneer 200g|8901234500017|12.0|85.0\n"
                             "Loose Sugar|LooseSugarS12E3|99.25|46.0\n"
                             "Kaju Pack|%1|5.0|1140.0\n"
                             "badam|8902|2.0|850.0\n")
                  .arg(kaju));
}

// A code stands for one product whatever its shape. A code the import made for an empty cell,
// typed into a later sheet under another name, is the product stored with it; so is a code
// repeated in one sheet; and a code made for an empty cell is none of the codes the sheet's
// cells hold.
TEST_F(ProductImportStoreTest, ACodeTheImportMadeIsOneProductWhenASheetCarriesIt)
{
    const QString prefix = GeneratedBarcode::prefix(QStringLiteral("12"), minute);
    // The second book types the code of the first import under another name, twice, and uses one
    // new code for two Jeera names. %1 becomes the prefix with 7 and %2 the prefix with 88.
    const QList<QByteArray> books = openpyxlWorkbooks(
        {header + QStringLiteral("ws.append(['Sona Masoori 5kg', None, 'Dairy', 10, 300, 400, 380, 'unit', 5, '1006', "
                                 "'31-03-2027'])"),
         header
             + QStringLiteral(
                 "ws.append(['Sona Masoori Rice 5kg', '%1', 'Dairy', 6, 300, 400, 380, 'unit', 5, '1006', '31-03-2027'])\n"
                 "ws.append(['Sona Masoori Rice 5kg', '%1', 'Dairy', 6, 300, 400, 380, 'unit', 5, '1006', '31-03-2027'])\n"
                 "ws.append(['Ajwain 100g', None, 'Dairy', 4, 20, 30, 28, 'unit', 5, '0909', '31-03-2027'])\n"
                 "ws.append(['Jeera 100g', '%2', 'Dairy', 3, 40, 55, 50, 'unit', 5, '0909', '31-03-2027'])\n"
                 "ws.append(['Jeera Pouch 100g', '%2', 'Dairy', 3, 40, 55, 50, 'unit', 5, '0909', '31-03-2027'])")
                 .arg(prefix + u'7', prefix + QStringLiteral("88"))});
    ASSERT_EQ(books.size(), 2);
    // The fixed draw 7 gives the rice the very code that the second book carries.
    const auto first = ProductSheetImport::read(books[0], QStringLiteral("12"), categories(), minute, {}, [] { return 7; });
    ASSERT_TRUE(first.sheet) << first.problem.toStdString();
    ASSERT_EQ(first.sheet->products[0].barcode, prefix + u'7');
    ASSERT_EQ(runTask(helper().importProducts(*first.sheet)).result, "success");

    // The catalogue's codes of the minute are taken; the draws that hit the sheet's own codes
    // are drawn again.
    int draw = 0;
    // 7 is taken and 88 is typed two columns of data further on, in rows below the Ajwain row. The
    // codes of the whole sheet must thus be known before an empty cell is filled, and 5 is the
    // first draw left. The modulo keeps further draws inside the array.
    const auto second = ProductSheetImport::read(books[1], QStringLiteral("12"), categories(), minute,
                                                 {prefix + u'7'}, [&] { return std::array{7, 88, 5}[draw++ % 3]; });
    ASSERT_TRUE(second.sheet) << second.problem.toStdString();
    EXPECT_EQ(second.sheet->products[2].barcode, prefix + u'5');
    const auto outcome = runTask(helper().importProducts(*second.sheet));
    ASSERT_EQ(outcome.result, "success");
    // The code decides, so the stored name is given next to the typed one. Stock 6 differs from
    // the stored 10 and is named as not applied.
    const QString sona = QStringLiteral("Sona Masoori Rice 5kg (%1, stored as Sona Masoori 5kg): its new stock 6 was not "
                                        "applied")
                             .arg(prefix + u'7');
    // Both rice rows refer to the product of the first import. The second Jeera row has the
    // figures of the first, so only its differing name is told.
    EXPECT_EQ(outcome.passedBy,
              QStringList({sona, sona,
                           QStringLiteral("Jeera Pouch 100g (%1, stored as Jeera 100g)").arg(prefix + QStringLiteral("88"))}));

    QProcess client;
    client.start(QStringLiteral("sqlite3"),
                 {QStringLiteral("-separator"), QStringLiteral("|"), dbPath(),
                  QStringLiteral("SELECT productName, barcode, quantity FROM product ORDER BY productCatelogId")});
    ASSERT_TRUE(client.waitForFinished(30000));
    ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    // The rice keeps its old name and stock 10, and the new products follow in sheet order.
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()),
              QStringLiteral("Sona Masoori 5kg|%1|10.0\nAjwain 100g|%2|4.0\nJeera 100g|%3|3.0\n")
                  .arg(prefix + u'7', prefix + u'5', prefix + QStringLiteral("88")));
}

// The sheet takes only the GST rates the product forms offer: any other whole rate refuses
// the file, naming its row, beside rows of every rate offered; and the shop file's batch
// refuses such a rate too.
TEST_F(ProductImportStoreTest, AGstRateNoProductFormOffersRefusesTheSheetNamingItsRow)
{
    QString valid;
    // Each offered rate gives one good row, and .arg fills all three %1, so the rate 5 makes name
    // Rate 5, barcode 895 and GST 5. The barcodes differ, so no row is joined to another.
    for (const QString &rate : GstRates::offered())
        valid += QStringLiteral("ws.append(['Rate %1', '89%1', 'Dairy', 1, 2, 3, 3, 'U', %1, '', 'x'])\n").arg(rate);
    const char *refused[] = {"7", "-5", "100", "17", "2"};
    // Book 0 holds good rows only, which moves the book of refused rate i to index i + 1.
    QStringList bodies{header + valid};
    for (const char *rate : refused)
        bodies.append(header + valid
                      + QStringLiteral("ws.append(['Slip', '8999', 'Dairy', 1, 2, 3, 3, 'U', %1, '', 'x'])\n")
                            .arg(QLatin1String(rate)));
    const QList<QByteArray> books = openpyxlWorkbooks(bodies);
    ASSERT_EQ(books.size(), bodies.size());
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        const auto result = import(books.at(qsizetype(i + 1)));
        EXPECT_FALSE(result.sheet) << refused[i];
        // Six good rows fill rows 2 to 7, so the slip is in row 8. A new rate in
        // GstRates::offered() changes both this row number and the list in the text.
        EXPECT_EQ(result.problem, QStringLiteral("Sheet1, row 8, column I: GST %1 is not one of the rates 0, 3, 5, 12, "
                                                 "18 or 28")
                                      .arg(QLatin1String(refused[i])));
    }

    const auto read = import(books.front());
    ASSERT_TRUE(read.sheet) << read.problem.toStdString();
    // Changes a copy, leaving the sheet as read for the last store. Setting the rate after reading
    // goes around the sheet's check and reaches the one made while storing.
    Allinfo slipped = *read.sheet;
    slipped.products.back().gst = QStringLiteral("-5");
    EXPECT_EQ(runTask(helper().AllProduct(slipped)), "error");
    // The bad rate is in the last of six products, and none of the five before it stays: the batch
    // is stored whole or not at all.
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM product").toInt(), 0);
    EXPECT_EQ(runTask(helper().AllProduct(*read.sheet)), "success");
    EXPECT_EQ(file()->scalar("SELECT group_concat(gstPercent, ',') FROM product").toString(), "0,3,5,12,18,28");
}
