/*
 * Runs the local database helper's catalogue work end to end: importing products, storing
 * categories, booking damaged stock, and keeping payment modes and printer settings. A test builds
 * a valid record with one of the small builders, changes the fields it cares about, sends it
 * through runTask(helper()...), and then reads the tables through file() to see what was really
 * stored. The answer and the rows are checked separately, because some calls report success when
 * nothing matched. Many tests go on from the rows their earlier steps left, so the order of steps
 * within a test matters.
 */
#include "localdbfixture.h"

#include <QDate>

#include <nlohmann/json.hpp>

#include <functional>

namespace {
// Builds a row the import accepts as it stands, so a test that changes one field knows which field
// caused the outcome. The figures are texts here, as in the sheet, and the import has to parse
// them.
SaveGrnModel::Products sheetRow(const QString &name, const QString &barcode, const QString &gst)
{
    SaveGrnModel::Products row;
    row.productName = name;
    row.barcode = barcode;
    row.categoryId = QStringLiteral("3");
    row.quantity = QStringLiteral("12");
    row.purchasePrice = QStringLiteral("20");
    row.mrp = QStringLiteral("30");
    row.sellingPrice = QStringLiteral("28.5");
    row.measureUnit = QStringLiteral("U");
    row.gst = gst;
    row.hsnNo = QStringLiteral("0402");
    row.exp_time = QStringLiteral("2027-01-31");
    row.empId = QStringLiteral("1");
    return row;
}

// The shop defaults to "12", the one most tests work in; another shop is given only to show that
// its rows stay apart.
ShopCategory::Records category(const char *id, const char *name, const char *shop = "12")
{
    ShopCategory::Records record;
    record.categoryId = QString::fromLatin1(id);
    // The name field holds a JSON value rather than a QString, so the text has to be wrapped
    // first.
    record.Name = Json::Value(nlohmann::ordered_json(name));
    record.shopId = QString::fromLatin1(shop);
    return record;
}

Category login(std::vector<ShopCategory::Records> records)
{
    Category categories;
    // The count is taken before the records are moved away, since a moved-from vector no longer
    // has a size to rely on.
    categories.count = static_cast<std::int64_t>(records.size());
    categories.records = std::move(records);
    return categories;
}

// Fills the settings that are later compared as a whole after a round trip through the table. A
// field added here must therefore survive both storing and reading, or that comparison fails.
PrinterSettingModel::Records printerRecord(const QString &footer)
{
    PrinterSettingModel::Records r;
    r.shopId = QStringLiteral("12");
    r.contact1 = QStringLiteral("9876500000");
    r.contact2 = QStringLiteral("NA");
    // The flags are split between "Y" and "N", so a record read back with one value for all of
    // them would not compare equal.
    r.gstno_flag = r.address_flag = r.mrp_flag = r.sp_flag = r.pname_wrap_flag = r.contact_flag =
        r.yousaved_flag = r.policy_flag = r.printGst = r.footerOneOnOff = QStringLiteral("Y");
    r.billTag_flag = r.footerTwoOnOff = r.footerThreeOnOff = r.kot_print = r.composition = QStringLiteral("N");
    r.tnc_content = QStringLiteral("No returns");
    r.thankyou_msg = QStringLiteral("Thanks");
    r.footerOne = footer;
    r.footerTwo = QStringLiteral("two");
    r.footerThree = QStringLiteral("three");
    return r;
}

// Wraps one record in the nested, optional shape a login delivers; tests reach it again through
// printer_detail->records.
PrinterSettingResponse loginPrinter(const QString &footer)
{
    PrinterDetail detail;
    detail.records = std::vector{printerRecord(footer)};
    PrinterSettingResponse response;
    response.printer_detail = detail;
    return response;
}
}

TEST_F(LocalDbTest, AnImportIsStoredWholeOrNotAtAll)
{
    Allinfo sheet;
    sheet.shopId = QStringLiteral("12");
    sheet.products = {sheetRow(QStringLiteral("Milk"), QStringLiteral("1"), QStringLiteral("5")),
                      sheetRow(QStringLiteral("Curd"), QStringLiteral("2"), QStringLiteral("0")),
                      sheetRow(QStringLiteral("Ghee"), QStringLiteral("3"), QStringLiteral("12"))};
    EXPECT_EQ(runTask(helper().AllProduct(sheet)), "success");
    SqliteConnection &db = *file();
    // Imported rows carry the mark 'Z' in isAdded, so this counts the three rows as imported ones,
    // not merely as products.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM product WHERE isAdded = 'Z'").toInt(), 3);
    const DbRow milk = *db.selectFirst("SELECT * FROM product WHERE productName = 'Milk'");
    // The text forms differ by column: the rate "5" comes back unchanged, while the quantity "12"
    // comes back as "12.0".
    EXPECT_EQ(milk.text(u"gstPercent"), "5");
    EXPECT_EQ(milk.text(u"quantity"), "12.0");
    EXPECT_EQ(milk.text(u"sellingPrice"), "28.5");
    EXPECT_EQ(milk.text(u"expiry_date"), "2027-01-31");
    EXPECT_EQ(milk.text(u"hsn"), "0402");
    EXPECT_EQ(milk.text(u"rouge"), "N");

    // Each function breaks one field of an otherwise good row: a rate with a fraction, a price
    // that is not a number, and a missing barcode. Any one of them turns the whole import into
    // "error".
    for (auto spoil : std::vector<std::function<void(SaveGrnModel::Products &)>>{
             [](auto &r) { r.gst = QStringLiteral("5.5"); },
             [](auto &r) { r.mrp = QStringLiteral("thirty"); },
             [](auto &r) { r.barcode.reset(); }}) {
        // A fresh copy for each round keeps one round's broken row out of the next.
        Allinfo bad = sheet;
        bad.products.push_back(sheetRow(QStringLiteral("Paneer"), QStringLiteral("4"), QStringLiteral("5")));
        spoil(bad.products.back());
        EXPECT_EQ(runTask(helper().AllProduct(bad)), "error");
        // The first three rows of the bad sheet are already stored, so the count stays at 3 only
        // if the fourth row, Paneer, was not written.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM product").toInt(), 3);
    }
}

// A code stands for one product: the sheet sent again after a row was added stores the new
// row only and names the rows it passed by, whose products keep their stock (the stock not
// applied is named); a code in another letter case or twice in one sheet is the same code.
TEST_F(LocalDbTest, ASheetSentAgainStoresOnlyTheProductsNotYetStored)
{
    Allinfo sheet;
    sheet.shopId = QStringLiteral("12");
    sheet.products = {sheetRow(QStringLiteral("Sugar Loose"), QStringLiteral("2000000000011"), QStringLiteral("5")),
                      sheetRow(QStringLiteral("Soap"), QStringLiteral("SOAP-1"), QStringLiteral("18"))};
    sheet.products[0].quantity = QStringLiteral("56");
    ASSERT_EQ(runTask(helper().AllProduct(sheet)), "success");

    // The stock differs from the 56 stored above, which is what makes the answer name the new
    // figure 50 as not applied.
    sheet.products[0].quantity = QStringLiteral("50");
    // Only the letter case of the code changes and the quantity stays 12, so this row is passed by
    // without a remark about stock.
    sheet.products[1].barcode = QStringLiteral("soap-1");
    sheet.products.push_back(sheetRow(QStringLiteral("Oil"), QStringLiteral("OIL1"), QStringLiteral("5")));
    // Clashes with the row just before it in the same sheet, not with a stored product; its other
    // name brings "stored as Oil" into the answer.
    sheet.products.push_back(sheetRow(QStringLiteral("Oil 2"), QStringLiteral("oil1"), QStringLiteral("5")));
    // importProducts reports the rows it passed by beside the result, where AllProduct is compared
    // with a bare result text.
    const auto again = runTask(helper().importProducts(sheet));
    EXPECT_EQ(again.result, "success");
    // The rows are named in sheet order and with the code as the sheet spells it, so "soap-1"
    // appears although "SOAP-1" is stored.
    EXPECT_EQ(again.passedBy, QStringList({QStringLiteral("Sugar Loose (2000000000011): its new stock 50 was not applied"),
                                           QStringLiteral("Soap (soap-1)"),
                                           QStringLiteral("Oil 2 (oil1, stored as Oil)")}));
    SqliteConnection &db = *file();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM product").toInt(), 3);
    // group_concat joins the quantities of all rows with this code, so a second row stored by
    // mistake would show up in the text instead of hiding behind the first.
    EXPECT_EQ(db.scalar("SELECT group_concat(quantity) FROM product WHERE barcode = '2000000000011'").toString(), "56.0");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM product WHERE barcode = 'SOAP-1'").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT productName FROM product WHERE barcode = 'OIL1'").toString(), "Oil");
}

// A row of a product taken off sale, by its code or (without a code) by its name, says so: the
// sheet leaves it inactive, and its words would otherwise read as a product on sale.
TEST_F(LocalDbTest, ASheetRowOfAnInactiveProductSaysItIsOffSale)
{
    Allinfo sheet;
    sheet.shopId = QStringLiteral("12");
    sheet.products = {sheetRow(QStringLiteral("Jaggery 1kg"), QStringLiteral("8901000000200"), QStringLiteral("5")),
                      sheetRow(QStringLiteral("Kala Chana"), QStringLiteral("8901000000217"), QStringLiteral("5"))};
    ASSERT_EQ(runTask(helper().AllProduct(sheet)), "success");
    SqliteConnection &db = *file();
    // Both products are taken off sale directly in the table, so the import meets them as inactive
    // rows.
    db.execute("UPDATE product SET IsActive = 'N'");

    // The stored purchase price is 20, so the answer has to name 15 as a change that was not made.
    sheet.products[0].purchasePrice = QStringLiteral("15");
    // The lower case and the doubled space must not keep this name from matching "Kala Chana".
    sheet.products[1].productName = QStringLiteral("kala  chana");
    sheet.products[1].barcode = QStringLiteral("1226030514077");
    // This list runs parallel to the products. The second row's code is marked as made, so the row
    // is matched by its name, and the answer shows the stored code 8901000000217 instead of
    // 1226030514077.
    sheet.codeMade = {false, true};
    const auto again = runTask(helper().importProducts(sheet));
    EXPECT_EQ(again.result, "success");
    // The closing bracket belongs to this shared part, so the expected texts below open a bracket
    // and leave it open.
    const QString offSale = QStringLiteral(", inactive: off sale until made active from Product Info's Inactive tab)");
    EXPECT_EQ(again.passedBy,
              QStringList({QStringLiteral("Jaggery 1kg (8901000000200") + offSale
                               + QStringLiteral(": its new purchase price 15 was not applied"),
                           QStringLiteral("kala  chana (8901000000217") + offSale}));
    // Together the two counts show that the import neither put a product back on sale nor added a
    // row beside it.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM product WHERE IsActive = 'N'").toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM product").toInt(), 2);
}

// A name stands for one product on sale: a row of a code of its own under a name the shop holds
// (on sale or not, in another spelling), or a name an earlier row of the sheet took, is passed
// by, its code said not stored; the product of the name keeps its figures.
TEST_F(LocalDbTest, ASheetRowOfItsOwnCodeUnderAStoredNameIsPassedBy)
{
    Allinfo sheet;
    sheet.shopId = QStringLiteral("12");
    sheet.products = {sheetRow(QStringLiteral("Bath Soap 100g"), QStringLiteral("8901000000057"), QStringLiteral("18")),
                      sheetRow(QStringLiteral("Desi Ghee"), QStringLiteral("GHEE500"), QStringLiteral("12"))};
    ASSERT_EQ(runTask(helper().AllProduct(sheet)), "success");
    SqliteConnection &db = *file();
    // Only Desi Ghee goes off sale, so the next sheet meets one stored name that is on sale and
    // one that is not.
    db.execute("UPDATE product SET IsActive = 'N' WHERE barcode = 'GHEE500'");

    // The names differ from the stored ones by letter case in the first row and by a missing space
    // in the second. The third is new and is stored; the fourth repeats the name the third has
    // just taken.
    sheet.products = {sheetRow(QStringLiteral("bath soap 100G"), QStringLiteral("8901000000064"), QStringLiteral("18")),
                      sheetRow(QStringLiteral("DesiGhee"), QStringLiteral("GHEE1"), QStringLiteral("12")),
                      sheetRow(QStringLiteral("Jaggery"), QStringLiteral("JAG1"), QStringLiteral("5")),
                      sheetRow(QStringLiteral("jaggery"), QStringLiteral("JAG2"), QStringLiteral("5"))};
    const auto again = runTask(helper().importProducts(sheet));
    EXPECT_EQ(again.result, "success");
    // The brackets hold the code of the product that has the name, while the end of each text
    // holds the row's own code, which was dropped.
    EXPECT_EQ(again.passedBy,
              QStringList({QStringLiteral("bath soap 100G (8901000000057); its barcode 8901000000064 was not stored"),
                           QStringLiteral("DesiGhee (GHEE500, inactive: off sale until made active from Product "
                                          "Info's Inactive tab); its barcode GHEE1 was not stored"),
                           QStringLiteral("jaggery (JAG1); its barcode JAG2 was not stored")}));
    // Only JAG1 joined the two codes stored before, so none of the refused codes reached the
    // table.
    EXPECT_EQ(db.scalar("SELECT group_concat(barcode) FROM product ORDER BY productCatelogId").toString(),
              "8901000000057,GHEE500,JAG1");
}

// An imported row is sold as its unit says: by measure (any quantity, priced per unit of the
// measure) for a weight, volume or length, by pieces otherwise.
TEST_F(LocalDbTest, AnImportedRowOfAMeasureIsSoldByMeasureAndPiecesStayPieces)
{
    const struct
    {
        // Serves as the barcode too and as part of the name, so each unit may appear only once in
        // the table; a repeated one would be passed by as the same product.
        const char *unit;
        const char *flag; ///< isMeasurable and openStock alike
        // A product sold by measure is stored with weight 1, the unit its price is for, and one
        // sold by pieces with 0.
        double weight;
    } cases[] = {{"K", "Y", 1}, {"GM", "Y", 1}, {"L", "Y", 1}, {"M", "Y", 1}, {"U", "N", 0}, {"NA", "N", 0}};
    Allinfo sheet;
    sheet.shopId = QStringLiteral("12");
    for (const auto &c : cases) {
        SaveGrnModel::Products row =
            sheetRow(QStringLiteral("Loose ") + QLatin1String(c.unit), QString::fromLatin1(c.unit), QStringLiteral("5"));
        row.measureUnit = QString::fromLatin1(c.unit);
        sheet.products.push_back(row);
    }
    ASSERT_EQ(runTask(helper().AllProduct(sheet)), "success");
    for (const auto &c : cases) {
        // Names the unit in a failure message, which would otherwise not tell which round of the
        // loop failed.
        SCOPED_TRACE(c.unit);
        const DbRow row = *file()->selectFirst("SELECT * FROM product WHERE barcode = ?", {QString::fromLatin1(c.unit)});
        EXPECT_EQ(row.text(u"MeasureUnit"), c.unit);
        EXPECT_EQ(row.text(u"isMeasurable"), c.flag);
        EXPECT_EQ(row.text(u"openStock"), c.flag);
        EXPECT_EQ(row.value(u"weight").toDouble(), c.weight);
    }
}

TEST_F(LocalDbTest, EachLoginReplacesTheShopsCategories)
{
    // Three equal logins must leave two rows, not six, which shows that the shop's old rows are
    // removed and not added to.
    for (int i = 0; i < 3; ++i)
        runTask(helper().createCategory(login({category("3", "Dairy"), category("7", "Snacks")})));
    runTask(helper().createCategory(login({category("3", "Milk & curd"), category("7", "Snacks")})));
    // Shop 13 uses the same category id 3. Its login replaces its own rows only, so shop 12 keeps
    // both of its categories and their names.
    runTask(helper().createCategory(login({category("3", "Other shop", "13")})));
    SqliteConnection &db = *file();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM category WHERE shopId = '12'").toInt(), 2);
    const DbRow dairy = *db.selectFirst("SELECT * FROM category WHERE shopId = '12' AND categoryId = '3'");
    EXPECT_EQ(dairy.text(u"Name"), "Milk & curd");
    // The builder sets neither the parent nor the discount flag; "0" and "Y" are what a category
    // has when the login does not say.
    EXPECT_EQ(dairy.text(u"parent_categoryID"), "0");
    EXPECT_EQ(dairy.text(u"discountEnable"), "Y");

    EXPECT_EQ(runTask(helper().getCategoryNameById(QStringLiteral("3"))), "Milk & curd");
    // The lookup of a single id throws for an unknown one, while the lookup of several ids below
    // leaves the unknown id 9 out of its answer.
    EXPECT_THROW(runTask(helper().getCategoryNameById(QStringLiteral("99"))), DbError);
    const QMap<QString, QString> names =
        runTask(helper().getCategoryNameByIds({QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("9")}));
    // A QMap keeps its keys sorted, so "3" comes before "7" although the ids were asked for in the
    // other order.
    EXPECT_EQ(names.keys(), QStringList({"3", "7"}));
    // Named as the lookup of one id names it: by the copy stored first.
    EXPECT_EQ(names.value("3"), "Milk & curd");

    // A login without categories is refused before anything is lost: the three rows, two of shop
    // 12 and one of shop 13, are still there.
    EXPECT_THROW(runTask(helper().createCategory(Category{})), DbError);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM category").toInt(), 3);
}

TEST_F(LocalDbTest, ProductOfAnHsnCodeAndRate)
{
    const qint64 first = addProduct(QStringLiteral("Paneer"), QStringLiteral("1"), 1, 1, 5);
    addProduct(QStringLiteral("Cheese"), QStringLiteral("2"), 1, 1, 5);
    // Cheese was added after Paneer and has a higher id, so the condition covers both products.
    // They now share code and rate, and the lookup has to settle on the first.
    file()->execute("UPDATE product SET hsn = '0406', MeasureUnit = 'K' WHERE productCatelogId >= ?", {first});
    const ProductFav found =
        runTask(helper().getProductbyhsngst(QStringLiteral("0406"), QStringLiteral("5"), QStringLiteral("12")));
    EXPECT_EQ(found.productName, "Paneer");
    EXPECT_EQ(found.measureUnit, "K");
    EXPECT_EQ(found.quantity, "1");
    const ProductFav none =
        runTask(helper().getProductbyhsngst(QStringLiteral("0406"), QStringLiteral("12"), QStringLiteral("12")));
    // No match is not an error: the answer comes back without a product name. The quantity is "1"
    // here as well, so only the name tells a caller whether something was found.
    EXPECT_FALSE(none.productName);
    EXPECT_EQ(none.quantity, "1");
}

TEST_F(LocalDbTest, DamagedStockIsBookedWithItsStockChange)
{
    // The last argument is the stock, 5, from which the bookings below are taken.
    const qint64 id = addProduct(QStringLiteral("Eggs"), QStringLiteral("1"), 6, 6, 0, 0, 5);
    // The parameters are texts because the record holds them so; this lets the test also send a
    // quantity that is not a number.
    auto damage = [&](QString productId, QString quantity) {
        ProductDam entry;
        entry.productCatalogId = productId;
        entry.quantity = quantity;
        entry.empId = QStringLiteral("9");
        entry.shopId = QStringLiteral("12");
        return runTask(helper().insertdamageProduct(entry));
    };
    EXPECT_EQ(damage(QString::number(id), QStringLiteral("2")), 200);
    // 5 in stock less 2 damaged leaves 3.
    EXPECT_DOUBLE_EQ(stockOf(id), 3);
    const DbRow row = *file()->selectFirst("SELECT * FROM damageProduct");
    // The entry names employee 9 but the row holds 1, so the employee stored is not the one the
    // record carries.
    EXPECT_EQ(row.text(u"empid"), "1");
    EXPECT_EQ(row.text(u"quantity"), "2");
    // Only the first ten characters, the day as yyyy-MM-dd, are compared.
    EXPECT_EQ(row.text(u"date").left(10), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(damage(QString::number(id), QStringLiteral("0.5")), 200);
    EXPECT_EQ(damage(QString::number(id), QStringLiteral("4")), 200);
    // 3 - 0.5 - 4 = -1.5: fractions are allowed, and the stock is not stopped at zero when more is
    // damaged than was held.
    EXPECT_DOUBLE_EQ(stockOf(id), -1.5);

    // An unknown product answers 0 and a quantity that is not a number throws. Neither leaves an
    // entry, so the count stays at the three bookings that succeeded.
    EXPECT_EQ(damage(QStringLiteral("999"), QStringLiteral("1")), 0);
    EXPECT_THROW(damage(QString::number(id), QStringLiteral("two")), DbError);
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM damageProduct").toInt(), 3);

    EXPECT_EQ(runTask(helper().getProductQuantity(QString::number(id))), -1.5);
    EXPECT_TRUE(runTask(helper().setProductQuantity(QString::number(id), 12)));
    EXPECT_EQ(runTask(helper().getProductQuantity(QString::number(id))), 12.0);
    // Setting the stock answers true even when no product has the id, so the answer does not prove
    // that a row was changed; reading the same id throws.
    EXPECT_TRUE(runTask(helper().setProductQuantity(QStringLiteral("999"), 1)));
    EXPECT_THROW(runTask(helper().getProductQuantity(QStringLiteral("999"))), DbError);
}

TEST_F(LocalDbTest, PaymentModesAreListedAndReplacedPerShop)
{
    // Nothing is stored for the shop yet, and still all six modes are listed, each with flag 0. A
    // caller gets the full choice and finds the chosen ones by their flag.
    PaymentModeResponse modes = runTask(helper().getAvailablePaymentModes(QStringLiteral("12")));
    EXPECT_EQ(modes.count, 6);
    QStringList listed;
    for (const auto &m : *modes.records)
        listed.append(*m.paymodeId + u':' + *m.paymentMode + u':' + *m.Flag);
    EXPECT_EQ(listed, QStringList({"2:Card:0", "3:Paytm:0", "4:PhonePe:0", "5:Swiggy:0", "6:Google Pay:0",
                                   "7:Zomato:0"}));

    // A row of another shop, which the updates of shop 12 below must leave alone.
    file()->execute("INSERT INTO payment_modes (shopId, paymodeId) VALUES (13, 3)");
    UpdatePaymentMode::Info update;
    update.shopId = QStringLiteral("12");
    update.records = *modes.records;
    // The positions follow the list above: index 0 is Card with id 2, and index 4 is Google Pay
    // with id 6.
    update.records[0].Flag = QStringLiteral("1");
    update.records[4].Flag = QStringLiteral("1");
    // 204 is the answer for a stored update and 0 for one that failed.
    EXPECT_EQ(runTask(helper().updatePaymentMode(update)), 204);
    QStringList flagged;
    const PaymentModeResponse after = runTask(helper().getAvailablePaymentModes(QStringLiteral("12")));
    for (const auto &m : *after.records) {
        if (m.Flag == u"1")
            flagged.append(*m.paymodeId);
    }
    EXPECT_EQ(flagged, QStringList({"2", "6"}));
    // Mode 3 of shop 13 is still there after shop 12's modes were replaced.
    EXPECT_EQ(runTask(helper().getPaymentMode(QStringLiteral("13"))), "Paytm");

    // A failing insert keeps the shop's modes as they were.
    UpdatePaymentMode::Info broken = update;
    // The record is flagged so that it has to be stored, then loses its id so that storing it
    // fails. It lies between the two good records at 0 and 4.
    broken.records[2].Flag = QStringLiteral("1");
    broken.records[2].paymodeId.reset();
    EXPECT_EQ(runTask(helper().updatePaymentMode(broken)), 0);
    // Only flagged modes have a row, so the shop holds two rows and not six. They outlast the
    // failed update because removing the old rows and inserting the new ones succeed or fail
    // together.
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM payment_modes WHERE shopId = 12").toInt(), 2);

    // With every flag at 0 the update only removes rows; an empty choice is valid and answers 204
    // as well.
    for (auto &m : update.records)
        m.Flag = QStringLiteral("0");
    EXPECT_EQ(runTask(helper().updatePaymentMode(update)), 204);
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM payment_modes WHERE shopId = 12").toInt(), 0);

}

TEST_F(LocalDbTest, PrinterSettingsKeepOneRowPerShop)
{
    // Until a login has stored settings for the shop, reading them throws instead of answering
    // defaults.
    EXPECT_THROW(runTask(helper().getPrinterSettings(QStringLiteral("12"))), DbError);
    EXPECT_EQ(runTask(helper().insert_Printer_setting(loginPrinter(QStringLiteral("first")))), 1);
    // The second login overwrites the row of the first, and both answer 1.
    EXPECT_EQ(runTask(helper().insert_Printer_setting(loginPrinter(QStringLiteral("second")))), 1);
    SqliteConnection &db = *file();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM printer").toInt(), 1);
    const DbRow row = *db.selectFirst("SELECT * FROM printer");
    EXPECT_EQ(row.text(u"footerOne"), "second");
    // The builder does not set these two columns, so the values come from storing the row and not
    // from the login.
    EXPECT_EQ(row.text(u"fssaiNo_flag"), "N");
    EXPECT_EQ(row.text(u"printer_type"), "addon");

    const PrinterSettingResponse read = runTask(helper().getPrinterSettings(QStringLiteral("12")));
    // Compares the whole record, so a field lost or swapped on the way in or out is noticed
    // without a check of its own.
    EXPECT_EQ(read.printer_detail->records->at(0), printerRecord(QStringLiteral("second")));

    ShopPrinterUpdateModel::Info change;
    change.shopId = QStringLiteral("12");
    change.kot_print = change.gstno_flag = change.address_flag = change.contact_flag = change.mrp_flag =
        change.sp_flag = change.yousaved_flag = change.policy_flag = change.pname_wrap_flag =
            change.printGst = change.footerOneOnOff = change.footerTwoOnOff = change.footerThreeOnOff =
                QStringLiteral("N");
    change.footerOne = QStringLiteral("Visit again");
    change.footerTwo = change.footerThree = QStringLiteral("-");
    // The update takes the record but leaves this field unwritten, so the terms from the login,
    // "No returns", stay in the row.
    change.tnc_content = QStringLiteral("not stored");
    EXPECT_EQ(runTask(helper().update_Printer_Setting(change)).code, 1);
    const DbRow changed = *db.selectFirst("SELECT * FROM printer");
    EXPECT_EQ(changed.text(u"footerOne"), "Visit again");
    EXPECT_EQ(changed.text(u"kot_print"), "N");
    EXPECT_EQ(changed.text(u"tnc_content"), "No returns");
    // The change sets no contact, and the number stored by the login is kept.
    EXPECT_EQ(changed.text(u"contact1"), "9876500000");

    change.shopId = QStringLiteral("99");
    // A shop without a row also answers code 1, so the code says that the statement ran, not that
    // settings were changed.
    EXPECT_EQ(runTask(helper().update_Printer_Setting(change)).code, 1);
    change.shopId = QStringLiteral("12");
    change.footerOne.reset();
    // Here a missing footer is an error and the row keeps its old text, unlike at a login, where a
    // missing field is filled in.
    EXPECT_THROW(runTask(helper().update_Printer_Setting(change)), DbError);
    EXPECT_EQ(db.scalar("SELECT footerOne FROM printer").toString(), "Visit again");

    EXPECT_THROW(runTask(helper().insert_Printer_setting(PrinterSettingResponse{})), DbError);
}

TEST_F(LocalDbTest, PrinterSettingsLeftOutByTheBackEndDoNotStopTheLogin)
{
    PrinterSettingResponse sparse = loginPrinter(QStringLiteral("first"));
    // A reference into the record inside sparse, so the resets below change what is sent. It holds
    // as long as the vector is not resized.
    PrinterSettingModel::Records &r = sparse.printer_detail->records->front();
    r.contact1.reset();
    r.footerOne.reset();
    r.kot_print.reset();
    EXPECT_EQ(runTask(helper().insert_Printer_setting(sparse)), 1);
    const DbRow fresh = *file()->selectFirst("SELECT * FROM printer");
    // With no row to fall back on, missing fields get defaults: an empty contact, a standard
    // footer text and "N" for the flag.
    EXPECT_EQ(fresh.text(u"contact1"), "");
    EXPECT_EQ(fresh.text(u"footerOne"), "Happy Shopping, Thank you!!");
    EXPECT_EQ(fresh.text(u"kot_print"), "N");

    // A complete login fills the row first, so the sparse one after it has stored values that it
    // could wrongly overwrite.
    EXPECT_EQ(runTask(helper().insert_Printer_setting(loginPrinter(QStringLiteral("second")))), 1);
    sparse.printer_detail->records->front().footerTwo.reset();
    EXPECT_EQ(runTask(helper().insert_Printer_setting(sparse)), 1);
    const DbRow kept = *file()->selectFirst("SELECT * FROM printer");
    // Now the missing fields keep what the row holds, "second" and "two", instead of returning to
    // the defaults used for a new row.
    EXPECT_EQ(kept.text(u"footerOne"), "second");
    EXPECT_EQ(kept.text(u"footerTwo"), "two");
    EXPECT_EQ(kept.text(u"contact1"), "9876500000");
}
