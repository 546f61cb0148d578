// Purchase returns in the shop file: numbering, stock, dues, the search rule, and the cart
// figures the counter shows and sends.

#include "../localdb/localdbfixture.h"

#include "cartstore/database.h"
#include "common/comman.h"
#include "common/preferences.h"
#include "localdb/prnoperations.h"
#include "prn/prndata.h"
#include "prn/prnrules.h"
#include "records/prn.h"

namespace {
// The default prices 55, 60 and 50 are the ones the tests below give addProduct, so a line built
// without price arguments finds its product. Overriding one of them, as with a selling price of
// 56, gives a line that matches no product.
SavePrnModel::Products line(const QString &barcode, const QString &quantity, const QString &sp = QStringLiteral("55"),
                            const QString &mrp = QStringLiteral("60"), const QString &pp = QStringLiteral("50"))
{
    SavePrnModel::Products p;
    p.alertOnProductQuantity = QStringLiteral("0");
    p.barcode = barcode;
    p.categoryId = QStringLiteral("4");
    p.cess = QStringLiteral("0");
    p.quantity = quantity;
    p.discount = QStringLiteral("0.0");
    p.exp_time = QStringLiteral("2099-01-01");
    p.gst = QStringLiteral("18");
    p.hsnNo = QStringLiteral("0902");
    p.mrp = mrp;
    p.productName = QStringLiteral("Tea");
    p.purchasePrice = pp;
    p.rouge = QStringLiteral("N");
    p.sellingPrice = sp;
    return p;
}

// The total is a separate argument and is not worked out from the lines, so a test of numbering or
// stock need not make its figures add up.
SavePrnModel::Info prn(std::vector<SavePrnModel::Products> products, const QString &total = QStringLiteral("100.0"))
{
    SavePrnModel::Info info;
    info.distributorId = QStringLiteral("1");
    info.InvoiceDate = QStringLiteral("2026-12-14");
    info.invoiceNo = QString();
    info.paid = QStringLiteral("0");
    info.payment = QStringLiteral("Cash");
    info.products = std::move(products);
    info.shopId = QStringLiteral("12");
    info.total = total;
    info.chequeNo = QStringLiteral("0");
    return info;
}

class PrnLocalTest : public LocalDbTest
{
protected:
    // Local mode is switched on before each test body runs, so the PrnData calls work on the shop
    // file. The tests then read the outcome straight from that file's tables.
    PrnLocalTest() { Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y")); }

    // Saving goes through the public PrnData call, not the shop-file operation behind it. A
    // DbError passes through to the caller, which the EXPECT_THROW checks rely on.
    SavePrnResponse save(const SavePrnModel::Info &info) { return runTask(PrnData::savePrn(nullptr, {}, info)); }
    qint64 count(const char *sql) { return file()->scalar(sql).toLongLong(); }

    // A received line as the GRN save stores it.
    void received(const QString &barcode, const QString &name, const QString &distributor, const QString &when,
                  const QString &mrp = QStringLiteral("60"))
    {
        // The row is written straight into grn, without a product or any stock beside it, so a
        // test can set the entry date and can have a delivery of goods the catalogue does not
        // hold. The bound values must keep the order of the question marks: mrp comes after the
        // name, and the date last.
        file()->execute("INSERT INTO grn (transactionId, flag, invoiceNo, invoiceDate, shopId, distributorId, "
                        "quantity, barcode, productName, purchasePrice, discount, gst, hsnNo, mrp, sellingPrice, "
                        "categoryId, cess, entryDate) VALUES ('1', 'grn', 'INV', '2026-12-01', '12', ?, 5, ?, ?, "
                        "50, '0', '18', '0902', ?, 55, 4, 0, ?)",
                        {distributor, barcode, name, mrp, when});
    }
};
}

TEST_F(PrnLocalTest, returnsAreNumberedAfterTheGreatestStoredNumber)
{
    // The products the lines go back from.
    addProduct(QStringLiteral("Tea"), QStringLiteral("1"), 60, 55, 18, 50);
    // The figures after the barcode are MRP, selling price, GST and purchase price; some tests add
    // the opening stock as a last one.
    addProduct(QStringLiteral("Tea"), QStringLiteral("2"), 60, 55, 18, 50);
    // A one-line first return must not make the second one "1" too.
    EXPECT_EQ(save(prn({line(QStringLiteral("1"), QStringLiteral("1"))})).prnNo, QStringLiteral("1"));
    // Both lines of this return share the number 2. After it PRN holds three rows for two returns,
    // so a number taken from the count of rows would make the next return 4 instead of 3.
    EXPECT_EQ(save(prn({line(QStringLiteral("1"), QStringLiteral("1")), line(QStringLiteral("2"), QStringLiteral("1"))}))
                  .prnNo,
              QStringLiteral("2"));
    const SavePrnResponse third = save(prn({line(QStringLiteral("1"), QStringLiteral("1"))}));
    EXPECT_TRUE(third.saved());
    EXPECT_EQ(third.prnNo, QStringLiteral("3"));
    // PRN has one row for each line and prn_Transaction one for each return: the lines were 1 + 2
    // + 1, the returns three.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRN WHERE transactionId = '2'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM prn_Transaction"), 3);
}

TEST_F(PrnLocalTest, matchingProductsLoseTheReturnedStockAndTheDueKeepsItsPaise)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("890100"), 60, 55, 18, 50, 10);
    // The category is read afresh at each call, so the same lambda serves before and after the
    // save.
    const auto categoryOfTea = [&] {
        return file()->scalar("SELECT categoryId FROM product WHERE productCatelogId = ?", {tea}).toString();
    };
    const QString categoryBefore = categoryOfTea();
    // If the product already had category 4, the later check could not tell an untouched category
    // from one overwritten by the lines, so the test stops here.
    ASSERT_NE(categoryBefore, QStringLiteral("4")) << "the lines name another category than the product's";
    // Prices that match no product would move no stock: nothing of the return is stored.
    EXPECT_THROW(save(prn({line(QStringLiteral("890100"), QStringLiteral("2.0")),
                           line(QStringLiteral("890100"), QStringLiteral("4.0"), QStringLiteral("56"))},
                          QStringLiteral("99.5"))),
                 DbError);
    // The first line matched the product and only the second, at 56, did not. Stock still at 10
    // shows that a later line's failure leaves no trace of the earlier one.
    EXPECT_DOUBLE_EQ(stockOf(tea), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRN"), 0);
    const SavePrnResponse reply =
        save(prn({line(QStringLiteral("890100"), QStringLiteral("2.0")), line(QStringLiteral("890100"), QStringLiteral("1.5"))},
                 QStringLiteral("99.5")));
    EXPECT_EQ(reply.success, QStringLiteral("ok"));
    EXPECT_EQ(reply.prnNo, QStringLiteral("1"));
    // Two lines of the same barcode both count: 10 - 2.0 - 1.5 = 6.5.
    EXPECT_DOUBLE_EQ(stockOf(tea), 6.5);
    // A return moves stock only: the product keeps the category it has, whatever its lines say.
    EXPECT_EQ(categoryOfTea(), categoryBefore);

    // The refused save left no row here, so the first row is the one of the successful return.
    // Nothing was paid, so the whole 99.5 is due, with its fraction kept.
    const auto row = file()->selectFirst("SELECT * FROM prn_Transaction");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"dueAmount"), QStringLiteral("99.5"));
    EXPECT_EQ(row->text(u"total"), QStringLiteral("99.5"));
    EXPECT_EQ(row->text(u"status"), QStringLiteral("0"));
    EXPECT_EQ(row->text(u"stafId"), QStringLiteral("1"));
    EXPECT_EQ(row->text(u"billing_Date"), QStringLiteral("2026-12-14"));
}

TEST_F(PrnLocalTest, aLineThatCannotBeStoredStoresNothingOfTheReturn)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("890100"), 60, 55, 18, 50, 10);
    // The good line stands first on purpose: a save that stored line by line without undoing would
    // leave its row and its stock change behind.
    const auto bad = prn({line(QStringLiteral("890100"), QStringLiteral("2")), line(QStringLiteral("890100"), QStringLiteral("two"))});
    EXPECT_THROW(save(bad), DbError);
    EXPECT_THROW(save(prn({line(QStringLiteral("890100"), QStringLiteral("2"))}, QStringLiteral("lots"))), DbError);
    // Figures past the doubles or below zero are refused as well.
    for (const auto &refused : {prn({line(QStringLiteral("890100"), QStringLiteral("2"))}, QStringLiteral("Infinity")),
                                prn({line(QStringLiteral("890100"), QStringLiteral("1e309"))}),
                                prn({line(QStringLiteral("890100"), QStringLiteral("-2"))}),
                                prn({line(QStringLiteral("890100"), QStringLiteral("2"), QStringLiteral("-55"))})})
        EXPECT_THROW(save(refused), DbError);
    // Each refused request is sound but for one figure, so that figure alone is the reason: a
    // total or quantity that is no number, an infinite total, 1e309 (past the largest double,
    // about 1.8e308), a negative quantity or a negative price.
    EXPECT_DOUBLE_EQ(stockOf(tea), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRN"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM prn_Transaction"), 0);
    // The failed saves took no number.
    EXPECT_EQ(save(prn({line(QStringLiteral("890100"), QStringLiteral("1"))})).prnNo, QStringLiteral("1"));
}

TEST_F(PrnLocalTest, searchOffersTheDistributorsLatestLineByNameTailOrWholeCode)
{
    // The same barcode is delivered twice, at an MRP of 60 and four days later at 62. The search
    // must give it once, at 62.
    received(QStringLiteral("8901000012345"), QStringLiteral("Green Tea"), QStringLiteral("1"), QStringLiteral("2026-12-01 10:00:00"));
    received(QStringLiteral("8901000012345"), QStringLiteral("Green Tea"), QStringLiteral("1"), QStringLiteral("2026-12-05 10:00:00"),
             QStringLiteral("62"));
    // This whole code is also the tail of the longer one, which is what tells a typed search from
    // a scan: typing 12345 finds both, scanning it finds only this line.
    received(QStringLiteral("12345"), QStringLiteral("Loose Tea"), QStringLiteral("1"), QStringLiteral("2026-12-02 10:00:00"));
    // Received only from another distributor: never offered for this one.
    received(QStringLiteral("8902000012345"), QStringLiteral("Tea Dust"), QStringLiteral("2"), QStringLiteral("2026-12-06 10:00:00"));

    // The expected barcodes are compared in order, so the line of 5 December must come before that
    // of 2 December. The capitals in TEA show that the name search ignores case. The last scan
    // stays empty because no product of that code exists either; with one in the catalogue the
    // scan would offer it, as the last test here shows.
    const struct {
        const char *what;
        QString tail, name;
        bool scan;
        QStringList barcodes;
    } cases[] = {
        {"name", {}, QStringLiteral("TEA"), false, {QStringLiteral("8901000012345"), QStringLiteral("12345")}},
        {"typed tail", QStringLiteral("12345"), {}, false, {QStringLiteral("8901000012345"), QStringLiteral("12345")}},
        {"scan", QStringLiteral("12345"), {}, true, {QStringLiteral("12345")}},
        {"scan of a whole code", QStringLiteral("8901000012345"), {}, true, {QStringLiteral("8901000012345")}},
        {"scan without a line", QStringLiteral("8902000012345"), {}, true, {}},
    };
    for (const auto &c : cases) {
        // For a scan, the tail field holds the whole scanned code.
        const PrnProductResponse reply =
            c.scan ? runTask(PrnData::scanProduct(nullptr, c.tail, QStringLiteral("1")))
                   : runTask(PrnData::searchProducts(nullptr, c.tail, c.name, QStringLiteral("1")));
        QStringList barcodes;
        // A missing list is read as an empty one, so a case without hits passes with either.
        for (const auto &r : reply.records.value_or(std::vector<PrnProduct::Records>{})) {
            barcodes << r.barcode.value_or(QString());
            // The latest entry of each barcode, with its date repeated.
            EXPECT_EQ(r.entrydate, r.entryDate) << c.what;
            if (r.barcode == QStringLiteral("8901000012345")) {
                // The MRP is compared as a number, so the test does not depend on whether it is
                // written 62 or 62.0.
                EXPECT_EQ(r.mrp.value_or(QString()).toDouble(), 62) << c.what;
            }
        }
        EXPECT_EQ(barcodes, c.barcodes) << c.what;
        EXPECT_EQ(reply.count.value_or(0), c.barcodes.size()) << c.what;
    }
}

TEST(PrnCartFigures, linesTotalAndRequestCarryTheCountersFigures)
{
    // The temporary home must be declared before the cart database: it is then in place when the
    // database opens, and outlives it, as locals are destroyed in reverse order.
    TempHome home;
    Database carts;
    const auto add = [&](const char *pp, const char *quantity, const char *discount, const char *gst, const char *cess) {
        GrnRules::LineForm form;
        form.productName = QStringLiteral("Tea");
        form.categoryName = QStringLiteral("Grocery");
        form.mrp = QStringLiteral("118");
        form.sellingPrice = QStringLiteral("100");
        form.purchasePrice = QString::fromLatin1(pp);
        form.quantity = QString::fromLatin1(quantity);
        form.discount = QString::fromLatin1(discount);
        form.gst = QString::fromLatin1(gst);
        form.cess = QString::fromLatin1(cess);
        // A return's form passes the same check as a goods receipt, and the cart line is built
        // from the checked figures. A refused form is reported with its message.
        const GrnRules::CheckResult checked = GrnRules::check(form);
        EXPECT_FALSE(checked.message) << checked.message.value_or(QString()).toStdString();
        return carts.insertPrnProduct(PrnRules::lineValues(form, checked.line, QStringLiteral("8901"), QStringLiteral("4"),
                                                           QStringLiteral("1")));
    };
    // The first line is 2 x 50 = 100, less 10 % = 90, plus 18 % tax = 106.20. The second is 3 x 80
    // = 240, plus 12 % GST and 12 % cess = 297.60. Together they make 403.80.
    add("50", "2", "10%", "18", "0");
    add("80", "3", "", "12", "12");
    const auto lines = carts.getAllPrnCartProduct();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].discount, 10);
    // The stored total is quantity times purchase price, before discount and tax.
    EXPECT_DOUBLE_EQ(lines[0].total, 100);
    EXPECT_EQ(Comman::formatDouble(GrnRules::taxable(lines[0])), QStringLiteral("90.00"));
    EXPECT_EQ(Comman::formatDouble(GrnRules::lineTotal(lines[0])), QStringLiteral("106.20"));
    EXPECT_EQ(Comman::formatDouble(GrnRules::lineTotal(lines[1])), QStringLiteral("297.60"));
    const double total = PrnRules::cartTotal(carts.getTotalInPrnCart());
    EXPECT_EQ(Comman::formatDouble(total), QStringLiteral("403.80"));

    const SavePrnModel::Info info = PrnRules::note(lines, QStringLiteral("1"), QStringLiteral("12"),
                                                   QStringLiteral("2026-12-14"), total);
    // The request writes its figures differently from the counter, which shows two decimals:
    // 403.80 goes out as 403.8 and a quantity of 2 as 2.0, while the cess stays a plain 12.
    EXPECT_EQ(info.total, QStringLiteral("403.8"));
    EXPECT_EQ(info.products[0].quantity, QStringLiteral("2.0"));
    EXPECT_EQ(info.products[0].discount, QStringLiteral("10.0"));
    EXPECT_EQ(info.products[1].cess, QStringLiteral("12"));

    // The price of 118 includes 18 % tax: 118 / 1.18 = 100, and 100 - 80 = 20, which is 25 % of
    // 80.
    const auto margin = GrnRules::marginOn(118, 80, 0, 1, 18, 0);
    EXPECT_EQ(Comman::formatDouble(margin.inRs), QStringLiteral("20.00"));
    EXPECT_EQ(Comman::formatDouble(margin.inPercent), QStringLiteral("25.00"));
}

TEST(PrnCartFigures, aLineSavedWithoutBarcodeIsNamedByItsNameAndPrices)
{
    // The name loses its space, and both prices follow with one decimal and no separator. A
    // barcode that is present is used as it is.
    EXPECT_EQ(PrnRules::barcodeOrNamePrices({}, QStringLiteral("Tea Dust"), 120, 100), QStringLiteral("TeaDust120.0100.0"));
    EXPECT_EQ(PrnRules::barcodeOrNamePrices(QStringLiteral("8901"), QStringLiteral("Tea Dust"), 120, 100),
              QStringLiteral("8901"));
}

// A product the shop sells, received only from another distributor (at the prices it is sold
// at, so no offer of a product never received stands beside it): its scan for this distributor
// opens from the catalogue with its own tax and prices, never as a blank line booked at GST 0.
TEST_F(PrnLocalTest, aScanOfAProductDeliveredByAnotherDistributorOffersItFromTheCatalogue)
{
    const QString code = QStringLiteral("8902000012345");
    addProduct(QStringLiteral("Tea Dust"), code, 60, 55, 18, 50, 10);
    received(code, QStringLiteral("Tea Dust"), QStringLiteral("2"), QStringLiteral("2026-12-06 10:00:00"));

    const PrnProductResponse reply = runTask(PrnData::scanProduct(nullptr, code, QStringLiteral("1")));
    ASSERT_TRUE(reply.records && reply.records->size() == 1);
    EXPECT_EQ(reply.count, 1);
    const PrnProduct::Records &r = reply.records->front();
    EXPECT_EQ(r.productName, QStringLiteral("Tea Dust"));
    EXPECT_EQ(r.barcode, code);
    EXPECT_EQ(r.gst, QStringLiteral("18"));
    // This HSN code comes from the product; the received row holds 0902. It proves that the record
    // was read from the catalogue and not from the other distributor's delivery.
    EXPECT_EQ(r.hsnNo, QStringLiteral("HSN8902000012345"));
    EXPECT_EQ(r.mrp.value_or(QString()).toDouble(), 60);
    EXPECT_EQ(r.sellingPrice.value_or(QString()).toDouble(), 55);
    EXPECT_EQ(r.purchasePrice.value_or(QString()).toDouble(), 50);
    EXPECT_FALSE(r.entrydate) << "no delivered line";
}
