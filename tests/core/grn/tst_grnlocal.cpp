// Distributors, GRN saves, the ledger and its payments in the shop file.

#include "../localdb/checkoutbuilders.h"
#include "../localdb/localdbfixture.h"

#include "common/comman.h"
#include "common/moneyformat.h"
#include "common/preferences.h"
#include "grn/grndata.h"
#include "localdb/grnoperations.h"
#include "prn/prndata.h"
#include "records/grn.h"
#include "scanning/counterlookup.h"
#include "soldby.h"

#include <algorithm>
#include <thread>

namespace {
SaveGrnModel::Products line(const QString &barcode, const QString &quantity, const QString &mrp,
                            const QString &pp, const QString &sp, const QString &name = QStringLiteral("Tea"))
{
    SaveGrnModel::Products p;
    p.alertOnProductQuantity = QStringLiteral("2");
    p.barcode = barcode;
    p.categoryId = QStringLiteral("3");
    p.cess = QStringLiteral("0");
    p.quantity = quantity;
    p.discount = QStringLiteral("0.0");
    p.exp_time = QStringLiteral("2027-05-01");
    p.gst = QStringLiteral("18");
    p.hsnNo = QStringLiteral("0902");
    p.mrp = mrp;
    p.parentPosition = QStringLiteral("1");
    p.productName = name;
    p.purchasePrice = pp;
    p.rouge = QStringLiteral("N");
    p.sellingPrice = sp;
    p.measureUnit = QStringLiteral("U");
    return p;
}

SaveGrnModel::Info note(std::vector<SaveGrnModel::Products> products, const QString &total = QStringLiteral("354.0"),
                        const QString &paid = QStringLiteral("200.50"))
{
    SaveGrnModel::Info info;
    info.distributorId = QStringLiteral("1");
    info.InvoiceDate = QStringLiteral("2026-12-10");
    info.invoiceNo = QStringLiteral("INV-7");
    info.paid = paid;
    info.payment = QStringLiteral("Cash");
    info.products = std::move(products);
    info.shopId = QStringLiteral("12");
    info.total = total;
    info.chequeNo = QStringLiteral("0");
    return info;
}

PayGrnDueAmount::Info payment(const GrnHistory::Records &row, const QString &amount,
                              const QString &mode = QStringLiteral("Cash"), const QString &cheque = {})
{
    PayGrnDueAmount::Info info;
    info.grnTransactionId = row.grnTransactionId;
    info.shopId = QStringLiteral("12");
    info.invoiceNo = row.grnInvoiceNo;
    info.total = row.total;
    info.distributorId = row.distributorId;
    info.InvoiceDate = row.billing_Date;
    info.paid = amount;
    info.payment = mode;
    info.dueAmount = row.dueAmount;
    if (!cheque.isEmpty())
        info.chequeNo = cheque;
    return info;
}

class GrnLocalTest : public LocalDbTest
{
protected:
    GrnLocalTest() { Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y")); }

    QString addSupplier(const QString &name, const QString &shop = QStringLiteral("12"))
    {
        AddSupplier::Info info;
        info.shopId = shop;
        info.name = name;
        info.mobile = QStringLiteral("9876543210");
        info.GSTIN = QStringLiteral("29ABCDE1234F1Z5");
        info.address = QStringLiteral("MG Road");
        info.landLine = QStringLiteral("0");
        info.email = QStringLiteral("NA");
        const AddSupplierResponse reply = runTask(GrnData::addSupplier(nullptr, info));
        return reply.distributorId.value_or(QString());
    }

    std::vector<GrnHistory::Records> history()
    {
        return runTask(GrnData::history(nullptr)).records.value_or(std::vector<GrnHistory::Records>{});
    }

    qint64 count(const char *sql) { return file()->scalar(sql).toLongLong(); }
};
}

TEST_F(GrnLocalTest, suppliersAreAddedWithTheirOwnIdAndSearchedByAnyPartOfTheName)
{
    EXPECT_EQ(addSupplier(QStringLiteral("Sharma Traders")), QStringLiteral("1"));
    // A later row of another shop does not change what the first insert answered.
    EXPECT_EQ(addSupplier(QStringLiteral("Gupta Agencies"), QStringLiteral("99")), QStringLiteral("2"));
    EXPECT_EQ(addSupplier(QStringLiteral("Sharma Traders")), QStringLiteral("3"));

    const auto all = runTask(GrnData::allSuppliers(nullptr));
    ASSERT_EQ(all.records->size(), 2u); // shop 12 only
    EXPECT_EQ(all.records->at(0).mobile, QStringLiteral("9876543210"));
    const auto found = runTask(GrnData::searchSuppliers(nullptr, QStringLiteral("AGEN")));
    ASSERT_EQ(found.records->size(), 1u); // every shop, any case
    EXPECT_EQ(found.records->at(0).name, QStringLiteral("Gupta Agencies"));
}

TEST_F(GrnLocalTest, aSavedGrnStoresLinesStockAndItsDueInPaise)
{
    addSupplier(QStringLiteral("Sharma Traders"));
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("890100"), 60, 55, 18, 50, 4);
    file()->execute("UPDATE product SET IsActive = 'N' WHERE productCatelogId = ?", {tea});

    auto grn = note({line(QStringLiteral("890100"), QStringLiteral("2.0"), QStringLiteral("60.0"),
                          QStringLiteral("50.0"), QStringLiteral("55.0")),
                     line(QStringLiteral("890100"), QStringLiteral("3.0"), QStringLiteral("60.0"),
                          QStringLiteral("50.0"), QStringLiteral("58.0")),
                     line(QStringLiteral("777"), QStringLiteral("1.5"), QStringLiteral("19.999"),
                          QStringLiteral("10.0"), QStringLiteral("12.5"), QStringLiteral("Salt"))});
    const SaveGrnResponse reply = runTask(GrnData::saveGrn(nullptr, {}, grn));
    EXPECT_TRUE(reply.saved());
    EXPECT_EQ(reply.grnNo, QStringLiteral("1"));

    // The first line matched the product (stock up, still off sale: no one made it active); a
    // new selling price is a new product; a new barcode too, with prices at two decimals.
    EXPECT_DOUBLE_EQ(stockOf(tea), 6);
    EXPECT_EQ(file()->scalar("SELECT IsActive FROM product WHERE productCatelogId = ?", {tea}).toString(),
              QStringLiteral("N"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM product WHERE barcode = '890100'"), 2);
    const auto salt = file()->selectFirst("SELECT * FROM product WHERE barcode = '777'");
    ASSERT_TRUE(salt);
    EXPECT_EQ(salt->text(u"price"), QStringLiteral("20.0"));
    EXPECT_EQ(salt->text(u"quantity"), QStringLiteral("1.5"));
    EXPECT_EQ(salt->text(u"isAdded"), QStringLiteral("N"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM grn WHERE transactionId = '1' AND flag = 'grn'"), 3);

    const auto rows = history();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, QStringLiteral("Sharma Traders"));
    EXPECT_EQ(rows[0].status, QStringLiteral("1"));
    EXPECT_EQ(MoneyFormat::indian(Comman::parseDouble(*rows[0].total)), QStringLiteral("354.00"));
    EXPECT_EQ(MoneyFormat::indian(Comman::parseDouble(*rows[0].dueAmount)), QStringLiteral("153.50"));
    EXPECT_EQ(rows[0].dueAmount, QStringLiteral("153.5"));
}

// A save makes nothing active that no one chose to: beside a product of the code on sale, a row
// taken off sale at the line's prices keeps its stock and its flag, and the goods become a row
// of their own at their prices, on sale.
TEST_F(GrnLocalTest, aSaveLeavesARowTakenOffSaleAsItWasBesideOneOnSale)
{
    addSupplier(QStringLiteral("Sharma Traders"));
    const qint64 old = addProduct(QStringLiteral("Tea"), QStringLiteral("890100"), 60, 55, 18, 50, 4);
    file()->execute("UPDATE product SET IsActive = 'N' WHERE productCatelogId = ?", {old});
    const qint64 sold = addProduct(QStringLiteral("Tea"), QStringLiteral("890100"), 65, 60, 18, 52, 1);
    ASSERT_TRUE(runTask(GrnData::saveGrn(nullptr, {},
                                         note({line(QStringLiteral("890100"), QStringLiteral("2.0"), QStringLiteral("60.0"),
                                                    QStringLiteral("50.0"), QStringLiteral("55.0"))})))
                    .saved());
    EXPECT_DOUBLE_EQ(stockOf(old), 4);
    EXPECT_DOUBLE_EQ(stockOf(sold), 1);
    EXPECT_EQ(file()->scalar("SELECT IsActive FROM product WHERE productCatelogId = ?", {old}).toString(),
              QStringLiteral("N"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM product WHERE barcode = '890100' AND IsActive = 'Y' AND quantity = 2"), 1);
}

// A product a note creates is sold as its unit says, as the counter reads it: loose rice by
// the kilogram by measure (from one kilogram up or down), tea by pieces.
TEST_F(GrnLocalTest, aProductCreatedByKilogramIsSoldByMeasureAndOneByPiecesStaysPieces)
{
    auto rice = line(QStringLiteral("2201"), QStringLiteral("25.0"), QStringLiteral("60.0"), QStringLiteral("48.0"),
                     QStringLiteral("55.0"), QStringLiteral("Loose Rice"));
    rice.measureUnit = QStringLiteral("K");
    const auto tea = line(QStringLiteral("2202"), QStringLiteral("4.0"), QStringLiteral("60.0"), QStringLiteral("48.0"),
                          QStringLiteral("55.0"));
    ASSERT_TRUE(runTask(GrnData::saveGrn(nullptr, {}, note({rice, tea}))).saved());

    expectSoldAs("2201", "Y", 1);
    expectSoldAs("2202", "N", 0);
}

TEST_F(GrnLocalTest, paymentsAppendLedgerRowsDownToAnOverpaidDue)
{
    addSupplier(QStringLiteral("Sharma Traders"));
    runTask(GrnData::saveGrn(nullptr, {}, note({line(QStringLiteral("1"), QStringLiteral("1"),
                                                     QStringLiteral("10"), QStringLiteral("5"),
                                                     QStringLiteral("8"))})));
    const GrnHistory::Records listed = history().at(0);
    EXPECT_TRUE(runTask(GrnData::payDue(nullptr, payment(listed, QStringLiteral("100")))).booked());
    EXPECT_EQ(history().at(0).dueAmount, QStringLiteral("53.5"));
    EXPECT_EQ(history().at(0).status, QStringLiteral("1"));
    // Against the due as listed before that payment: nothing is written, the due now answers.
    EXPECT_EQ(runTask(GrnData::payDue(nullptr, payment(listed, QStringLiteral("30")))),
              (DueBooking::Outcome{DueBooking::Outcome::Kind::Moved, QStringLiteral("53.5")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM grn_Transaction"), 2);
    EXPECT_TRUE(runTask(GrnData::payDue(
        nullptr, payment(history().at(0), QStringLiteral("60"), QStringLiteral("Cheque"), QStringLiteral("4411"))))
                    .booked());
    const auto last = history().at(0);
    EXPECT_EQ(last.dueAmount, QStringLiteral("-6.5"));
    EXPECT_EQ(last.status, QStringLiteral("2"));

    const auto ledger = runTask(GrnData::transactionDetail(nullptr, QStringLiteral("1")));
    ASSERT_EQ(ledger.records->size(), 3u);
    EXPECT_EQ(ledger.records->at(0).paidAmount, QStringLiteral("200.50"));
    EXPECT_EQ(ledger.records->at(2).chequeNo, QStringLiteral("4411"));
    EXPECT_EQ(ledger.records->at(2).name, QStringLiteral("admin"));

    // A due that is not a number writes nothing.
    auto bad = payment(last, QStringLiteral("1.2.3"));
    EXPECT_THROW(runTask(GrnData::payDue(nullptr, bad)), DbError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM grn_Transaction"), 3);
}

TEST_F(GrnLocalTest, dueStatusFollowsThePaiseDue)
{
    const struct {
        const char *total, *paid, *due;
        const char *status;
    } cases[] = {{"10.0", "4.4", "5.6", "1"}, {"10.0", "10", "0.0", "0"}, {"10.0", "10.4", "-0.4", "2"},
                 {"11.0", "10.99", "0.01", "1"}};
    for (const auto &c : cases) {
        runTask(GrnData::saveGrn(nullptr, {}, note({line(QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("10"),
                                                         QStringLiteral("5"), QStringLiteral("8"))},
                                                   QString::fromLatin1(c.total), QString::fromLatin1(c.paid))));
        const auto row = file()->selectFirst("SELECT dueAmount, status FROM grn_Transaction ORDER BY Id DESC");
        EXPECT_EQ(row->text(u"dueAmount"), QString::fromLatin1(c.due)) << c.paid;
        EXPECT_EQ(row->text(u"status"), QString::fromLatin1(c.status)) << c.paid;
    }
}

TEST_F(GrnLocalTest, aLineThatCannotBeStoredFailsTheWholeSave)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("890100"), 60, 55, 18, 50, 4);
    auto broken = line(QStringLiteral("999"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("5"),
                       QStringLiteral("8"));
    broken.productName.reset(); // NOT NULL in the lines
    auto grn = note({line(QStringLiteral("890100"), QStringLiteral("2"), QStringLiteral("60"),
                          QStringLiteral("50"), QStringLiteral("55")),
                     broken});
    EXPECT_THROW(runTask(GrnData::saveGrn(nullptr, {}, grn)), DbError);
    EXPECT_DOUBLE_EQ(stockOf(tea), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM grn"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM grn_Transaction"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM product"), 1);

    auto notANumber = note({line(QStringLiteral("890100"), QStringLiteral("two"), QStringLiteral("60"),
                                 QStringLiteral("50"), QStringLiteral("55"))});
    EXPECT_THROW(runTask(GrnData::saveGrn(nullptr, {}, notANumber)), DbError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM grn"), 0);
}

TEST_F(GrnLocalTest, figuresBeyondTheDoublesOrBelowZeroAreNeverBooked)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("890100"), 60, 55, 18, 50, 4);
    auto teaLine = [](const char *quantity, const char *mrp, const char *pp, const char *sp) {
        return line(QStringLiteral("890100"), QString::fromLatin1(quantity), QString::fromLatin1(mrp),
                    QString::fromLatin1(pp), QString::fromLatin1(sp));
    };
    const struct {
        const char *name;
        SaveGrnModel::Info grn;
    } cases[] = {
        {"total Infinity", note({teaLine("2", "60", "50", "55")}, QStringLiteral("Infinity"))},
        {"total 1e309", note({teaLine("2", "60", "50", "55")}, QStringLiteral("1e309"))},
        {"total -Infinity", note({teaLine("2", "60", "50", "55")}, QStringLiteral("-Infinity"))},
        {"paid Infinity", note({teaLine("2", "60", "50", "55")}, QStringLiteral("354.0"), QStringLiteral("Infinity"))},
        {"due past the doubles", note({teaLine("2", "60", "50", "55")}, QStringLiteral("1.7e308"),
                                      QStringLiteral("-1.7e308"))},
        {"quantity 1e309", note({teaLine("1e309", "60", "50", "55")})},
        {"quantity -2", note({teaLine("-2", "60", "50", "55")})},
        {"mrp -60", note({teaLine("2", "-60", "50", "55")})},
        {"purchase price -50", note({teaLine("2", "60", "-50", "55")})},
        {"selling price -Infinity", note({teaLine("2", "60", "50", "-Infinity")})},
    };
    for (const auto &c : cases) {
        EXPECT_THROW(runTask(GrnData::saveGrn(nullptr, {}, c.grn)), DbError) << c.name;
        EXPECT_EQ(count("SELECT COUNT(*) FROM grn"), 0) << c.name;
        EXPECT_EQ(count("SELECT COUNT(*) FROM grn_Transaction"), 0) << c.name;
        EXPECT_DOUBLE_EQ(stockOf(tea), 4) << c.name;
    }
}

TEST_F(GrnLocalTest, grnNumbersRiseAndAreNeverSharedByTwoConnections)
{
    const auto one = note({line(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("10"),
                                QStringLiteral("5"), QStringLiteral("8"))});
    for (const char *expected : {"1", "2", "3"})
        EXPECT_EQ(runTask(GrnData::saveGrn(nullptr, {}, one)).grnNo, QString::fromLatin1(expected));
    // A stray number in an older file does not restart the series.
    file()->execute("UPDATE grn SET transactionId = 'x' WHERE grnNo = (SELECT MAX(grnNo) FROM grn)");
    EXPECT_EQ(runTask(GrnData::saveGrn(nullptr, {}, one)).grnNo, QStringLiteral("4"));

    // Two processes' connections saving at once.
    std::vector<QString> numbers(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            auto db = SqliteConnection::open(dbPath());
            db->execScript("PRAGMA busy_timeout = 10000");
            for (int i = 0; i < 4; ++i)
                numbers[size_t(t * 4 + i)] = *GrnOperations::grnActivity(*db, one).grnNo;
        });
    }
    for (auto &thread : threads)
        thread.join();
    std::sort(numbers.begin(), numbers.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
    EXPECT_EQ(numbers.front(), QStringLiteral("5"));
    EXPECT_EQ(numbers.back(), QStringLiteral("12"));
}

TEST_F(GrnLocalTest, historyListsTheLatestRowOfEachGrnAndNaForAnUnknownDistributor)
{
    addSupplier(QStringLiteral("Sharma Traders"));
    auto first = note({line(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("5"),
                            QStringLiteral("8"))});
    runTask(GrnData::saveGrn(nullptr, {}, first));
    auto second = first;
    second.distributorId = QStringLiteral("42");
    second.InvoiceDate = QStringLiteral("2026-12-12");
    runTask(GrnData::saveGrn(nullptr, {}, second));
    auto otherShop = first;
    otherShop.shopId = QStringLiteral("99");
    runTask(GrnData::saveGrn(nullptr, {}, otherShop));

    const auto rows = history();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].grnTransactionId, QStringLiteral("2"));
    EXPECT_EQ(rows[0].name, QStringLiteral("NA"));
    EXPECT_EQ(rows[1].name, QStringLiteral("Sharma Traders"));

    const auto ofSharma = runTask(GrnData::supplierHistory(nullptr, QStringLiteral("1")));
    ASSERT_EQ(ofSharma.records->size(), 1u);
    EXPECT_EQ(ofSharma.records->at(0).grnTransactionId, QStringLiteral("1"));

    const auto lines = runTask(GrnData::productDetail(nullptr, QStringLiteral("2")));
    ASSERT_EQ(lines.records->size(), 1u);
    EXPECT_EQ(lines.records->at(0).quantity, QStringLiteral("1.0"));

    const auto totals = runTask(GrnData::stockTotals(nullptr));
    EXPECT_EQ(totals.Total_Item_In_GRN, QStringLiteral("3"));
    EXPECT_EQ(totals.Total_Stock_In_GRN, QStringLiteral("3.0"));
    EXPECT_EQ(totals.Total_Purchase_Price, QStringLiteral("15.0"));
}

// The second note at other prices made a second batch of the code: the latest delivery is offered
// as the batch it stands for, and the older batch beside it at its own prices.
TEST_F(GrnLocalTest, searchesOfferTheLatestDeliveryOfEachBarcodeAndEveryOtherBatch)
{
    auto older = note({line(QStringLiteral("8901234512345"), QStringLiteral("1"), QStringLiteral("10"),
                            QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("Green Tea"))});
    runTask(GrnData::saveGrn(nullptr, {}, older));
    file()->execute("UPDATE grn SET entryDate = '2020-01-01 10:00:00'");
    auto newer = note({line(QStringLiteral("8901234512345"), QStringLiteral("1"), QStringLiteral("12"),
                            QStringLiteral("6"), QStringLiteral("9"), QStringLiteral("Green Tea"))});
    runTask(GrnData::saveGrn(nullptr, {}, newer));

    for (const auto &reply : {runTask(GrnData::searchProducts(nullptr, {}, QStringLiteral("green"), QStringLiteral("1"))),
                              runTask(GrnData::searchProducts(nullptr, QStringLiteral("12345"), {}, QStringLiteral("1"))),
                              runTask(GrnData::scanProduct(nullptr, QStringLiteral("8901234512345"), QStringLiteral("1")))}) {
        ASSERT_TRUE(reply.records);
        ASSERT_EQ(reply.records->size(), 2u);
        EXPECT_EQ(reply.records->at(0).mrp, QStringLiteral("12.0"));
        EXPECT_EQ(reply.records->at(0).entrydate, reply.records->at(0).entryDate);
        EXPECT_EQ(reply.records->at(1).mrp, QStringLiteral("10.0"));
        EXPECT_EQ(reply.records->at(1).purchasePrice, QStringLiteral("5.0"));
    }
    const auto none = runTask(GrnData::scanProduct(nullptr, QStringLiteral("000"), QStringLiteral("1")));
    EXPECT_FALSE(none.records);
    EXPECT_FALSE(none.count);
}

TEST_F(GrnLocalTest, aProductNeverReceivedIsOfferedFromTheShopsCatalogue)
{
    const qint64 oil = addProduct(QStringLiteral("Kachi Ghani Oil"), QStringLiteral("8904000000017"), 250, 240, 5, 200);
    file()->execute("UPDATE product SET hsn = NULL, cess = 12, MeasureUnit = 'L', categoryId = 4 "
                    "WHERE productCatelogId = ?",
                    {oil});
    addProduct(QStringLiteral("Ghani Oil Tin"), QStringLiteral("8904000099999"), 900, 880, 5, 800, 10,
               QStringLiteral("99"));
    // In the catalogue at GST 5, received from distributor 2 at 18: the received line is offered.
    addProduct(QStringLiteral("Green Tea"), QStringLiteral("8901234512345"), 12, 9, 5, 6);
    auto fromTwo = note({line(QStringLiteral("8901234512345"), QStringLiteral("1"), QStringLiteral("12"),
                              QStringLiteral("6"), QStringLiteral("9"), QStringLiteral("Green Tea"))});
    fromTwo.distributorId = QStringLiteral("2");
    runTask(GrnData::saveGrn(nullptr, {}, fromTwo));
    file()->execute("UPDATE product SET gstPercent = 5 WHERE barcode = '8901234512345'");

    // Each offer as "barcode gst hsn cess unit mrp sp pp category".
    const auto offers = [](const auto &reply) {
        QStringList texts;
        for (const auto &r : reply.records.value_or(std::decay_t<decltype(*reply.records)>{})) {
            QStringList parts;
            for (const auto *v : {&r.barcode, &r.gst, &r.hsnNo, &r.cess, &r.mrp, &r.sellingPrice, &r.purchasePrice,
                                  &r.categoryId})
                parts << v->value_or(QStringLiteral("-"));
            texts << parts.join(u' ');
        }
        return texts;
    };
    const QString oilOffer = QStringLiteral("8904000000017 5  12 250.0 240.0 200.0 4");
    const QString one = QStringLiteral("1");
    const struct
    {
        const char *what;
        QStringList offered;
    } cases[] = {
        {"GRN by name", offers(runTask(GrnData::searchProducts(nullptr, {}, QStringLiteral("ghani"), one)))},
        {"GRN by tail", offers(runTask(GrnData::searchProducts(nullptr, QStringLiteral("00017"), {}, one)))},
        {"GRN scan", offers(runTask(GrnData::scanProduct(nullptr, QStringLiteral("8904000000017"), one)))},
        {"return scan", offers(runTask(PrnData::scanProduct(nullptr, QStringLiteral("8904000000017"), one)))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.offered, QStringList{oilOffer}) << c.what;
    // A return's search offers what its distributor delivered: a scan of a code they never
    // delivered opens from the catalogue, a search finds none of it.
    EXPECT_EQ(offers(runTask(PrnData::searchProducts(nullptr, {}, QStringLiteral("ghani"), one))), QStringList{});
    const auto grnOil = runTask(GrnData::scanProduct(nullptr, QStringLiteral("8904000000017"), one));
    ASSERT_TRUE(grnOil.records && grnOil.count == 1);
    EXPECT_EQ(grnOil.records->at(0).measureUnit, QStringLiteral("L"));

    // An earlier line is offered in place of the catalogue's row of its product, but with the
    // product's values as stored now (GST 5, set after the delivery at 18); a product received
    // only from another distributor is not offered for a return by its line there, but a scan
    // of it opens from the catalogue (never a blank line); another shop's product is never offered.
    const auto tea = runTask(GrnData::scanProduct(nullptr, QStringLiteral("8901234512345"), one));
    ASSERT_TRUE(tea.records && tea.records->size() == 1);
    EXPECT_EQ(tea.records->at(0).gst, QStringLiteral("5"));
    EXPECT_TRUE(tea.records->at(0).entrydate);
    EXPECT_EQ(offers(runTask(PrnData::searchProducts(nullptr, {}, QStringLiteral("green tea"), one))), QStringList{});
    const auto teaReturned = runTask(PrnData::scanProduct(nullptr, QStringLiteral("8901234512345"), one));
    EXPECT_EQ(offers(teaReturned).join(u'|').toStdString(), "8901234512345 5 0902 0 12.0 9.0 6.0 3");
    ASSERT_TRUE(teaReturned.records && teaReturned.records->size() == 1);
    EXPECT_FALSE(teaReturned.records->at(0).entrydate);
    EXPECT_FALSE(runTask(GrnData::scanProduct(nullptr, QStringLiteral("8904000099999"), one)).records);
    EXPECT_FALSE(runTask(PrnData::scanProduct(nullptr, QStringLiteral("8904000099999"), one)).records);
}

// A code made from a name keeps its capitals and hyphen; a scanner may deliver its letters in
// either case. Both counters find the received line and the catalogue product never received.
TEST_F(GrnLocalTest, aScannedCodeFindsItsLinesAndProductsWhateverTheCaseOfItsLetters)
{
    addProduct(QStringLiteral("Kaju Pack"), QStringLiteral("KajuPackS12E1"), 120, 110, 5, 90);
    runTask(GrnData::saveGrn(nullptr, {}, note({line(QStringLiteral("Left-HandGlovesS12E1"), QStringLiteral("4"),
                                                     QStringLiteral("60"), QStringLiteral("40"), QStringLiteral("55"),
                                                     QStringLiteral("Left-Hand Gloves"))})));
    const QString one = QStringLiteral("1");
    for (const char *scanned : {"KajuPackS12E1", "kajupacks12e1", "KAJUPACKS12E1"}) {
        const auto grn = runTask(GrnData::scanProduct(nullptr, QString::fromLatin1(scanned), one));
        ASSERT_TRUE(grn.records && grn.records->size() == 1) << scanned;
        EXPECT_EQ(grn.records->at(0).barcode, QStringLiteral("KajuPackS12E1"));
        EXPECT_EQ(grn.records->at(0).gst, QStringLiteral("5"));
        const auto prn = runTask(PrnData::scanProduct(nullptr, QString::fromLatin1(scanned), one));
        ASSERT_TRUE(prn.records && prn.records->size() == 1) << scanned;
    }
    for (const char *scanned : {"Left-HandGlovesS12E1", "left-handglovess12e1"}) {
        const auto grn = runTask(GrnData::scanProduct(nullptr, QString::fromLatin1(scanned), one));
        ASSERT_TRUE(grn.records && grn.records->size() == 1) << scanned;
        EXPECT_EQ(grn.records->at(0).barcode, QStringLiteral("Left-HandGlovesS12E1"));
        EXPECT_TRUE(grn.records->at(0).entrydate) << "the received line, not a catalogue offer";
        const auto prn = runTask(PrnData::scanProduct(nullptr, QString::fromLatin1(scanned), one));
        ASSERT_TRUE(prn.records && prn.records->size() == 1) << scanned;
    }
    EXPECT_FALSE(runTask(GrnData::scanProduct(nullptr, QStringLiteral("HandGlovesS12E1"), one)).records);
}

TEST_F(GrnLocalTest, looseStockIsKeptToTheGramThroughEveryMovement)
{
    const QString barcode = QStringLiteral("2200");
    auto receive = [&](const char *quantity) {
        auto grn = note({line(barcode, QString::fromLatin1(quantity), QStringLiteral("60"), QStringLiteral("50"),
                              QStringLiteral("55"), QStringLiteral("Loose Rice"))});
        ASSERT_TRUE(runTask(GrnData::saveGrn(nullptr, {}, grn)).saved());
    };
    receive("0.1");
    const qint64 rice = file()->scalar("SELECT productCatelogId FROM product WHERE barcode = ?", {barcode}).toLongLong();
    // The stored value itself: 0.30000000000000004 is within a few units in the last place of
    // 0.3, so a tolerant comparison would not see the binary tail.
    auto stock = [&] { return file()->scalar("SELECT quantity FROM product WHERE productCatelogId = ?", {rice}).toDouble(); };
    auto sell = [&](double quantity, bool returned) {
        const CheckoutResponse r = runTask(helper().checkoutRegister(
            counterRequest(QStringLiteral("9876543210"), {counterLine(rice, 60, 55, quantity, returned)}, returned)));
        ASSERT_EQ(runTask(helper().checkout_update(
                      panelUpdate(r, returned ? QStringLiteral("returned") : QStringLiteral("purchased")))),
                  1);
    };
    auto sendBack = [&](const char *quantity) {
        SavePrnModel::Info info;
        info.distributorId = QStringLiteral("1");
        info.InvoiceDate = QStringLiteral("2026-12-14");
        info.paid = QStringLiteral("0");
        info.payment = QStringLiteral("Cash");
        info.shopId = QStringLiteral("12");
        info.total = QStringLiteral("10.0");
        info.chequeNo = QStringLiteral("0");
        SavePrnModel::Products p;
        p.barcode = barcode;
        p.categoryId = QStringLiteral("3");
        p.cess = QStringLiteral("0");
        p.quantity = QString::fromLatin1(quantity);
        p.discount = QStringLiteral("0");
        p.gst = QStringLiteral("18");
        p.hsnNo = QStringLiteral("0902");
        p.mrp = QStringLiteral("60");
        p.productName = QStringLiteral("Loose Rice");
        p.purchasePrice = QStringLiteral("50");
        p.sellingPrice = QStringLiteral("55");
        info.products = {p};
        ASSERT_TRUE(runTask(PrnData::savePrn(nullptr, {}, info)).saved());
    };
    auto damage = [&](const char *quantity) {
        ProductDam entry;
        entry.productCatalogId = QString::number(rice);
        entry.quantity = QString::fromLatin1(quantity);
        entry.shopId = QStringLiteral("12");
        ASSERT_EQ(runTask(helper().insertdamageProducts({entry})), 200);
    };

    // Each step leaves what binary arithmetic alone would leave with a tail.
    const struct
    {
        const char *what;
        std::function<void()> move;
        double stock;
    } steps[] = {
        {"GRN of 0.2 after 0.1", [&] { receive("0.2"); }, 0.3},
        {"sale of 0.1", [&] { sell(0.1, false); }, 0.2},
        {"return of 0.7", [&] { sell(0.7, true); }, 0.9},
        {"PRN of 0.2", [&] { sendBack("0.2"); }, 0.7},
        {"damage of 0.3", [&] { damage("0.3"); }, 0.4},
        {"stock written as 0.1 + 0.2", [&] { runTask(helper().setProductQuantity(QString::number(rice), 0.1 + 0.2)); }, 0.3},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.move();
        EXPECT_EQ(stock(), step.stock);
    }
    // The GRN totals of the history screen add the received lines to the gram as well.
    EXPECT_EQ(runTask(GrnData::stockTotals(nullptr)).Total_Stock_In_GRN, QStringLiteral("0.3"));
}

// Goods received offer, beside the received lines, every catalogue product no offered line
// stands for; a return offers what its distributor delivered.
TEST_F(GrnLocalTest, aSearchOffersBesideTheReceivedLinesEveryCatalogueProductNoReceivedLineStandsFor)
{
    const QString fortune = QStringLiteral("8904000000024");
    const QString kachi = QStringLiteral("8904000000017");
    runTask(GrnData::saveGrn(nullptr, {}, note({line(fortune, QStringLiteral("5"), QStringLiteral("180"),
                                                     QStringLiteral("150"), QStringLiteral("170"),
                                                     QStringLiteral("Fortune Oil"))})));
    addProduct(QStringLiteral("Kachi Ghani Oil"), kachi, 250, 240, 5, 200);
    // Added at the counter before it was ever received: same code, no purchase price.
    addProduct(QStringLiteral("Fortune Oil"), fortune, 180, 170, 5, 0);

    // Each offer as "name purchase price gst hsn", and whether it names its catalogue product.
    const auto offers = [](const auto &reply) {
        QStringList texts;
        for (const auto &r : reply.records.value_or(std::decay_t<decltype(*reply.records)>{})) {
            QString text = r.productName.value_or(QString()) + u' ' + r.purchasePrice.value_or(QString()) + u' '
                           + r.gst.value_or(QString()) + u' ' + r.hsnNo.value_or(QString());
            if constexpr (requires { r.productCatelogId; })
                text += r.productCatelogId ? QStringLiteral(" catalogue") : QStringLiteral(" received");
            texts << text;
        }
        return texts;
    };
    const QString received = QStringLiteral("Fortune Oil 150.0 18 0902 received");
    const QString counterAdded = QStringLiteral("Fortune Oil 0.0 5 HSN8904000000024 catalogue");
    const QString catalogueOnly = QStringLiteral("Kachi Ghani Oil 200.0 5 HSN8904000000017 catalogue");
    const QString one = QStringLiteral("1");
    const QString two = QStringLiteral("2");
    const auto noTag = [](QStringList texts) {
        for (QString &t : texts)
            t = t.section(u' ', 0, -2);
        return texts;
    };
    const struct
    {
        const char *what;
        QStringList offered;
        QStringList expected;
    } cases[] = {
        {"GRN by name", offers(runTask(GrnData::searchProducts(nullptr, {}, QStringLiteral("oil"), one))),
         {received, counterAdded, catalogueOnly}},
        {"GRN by tail", offers(runTask(GrnData::searchProducts(nullptr, QStringLiteral("00024"), {}, one))),
         {received, counterAdded}},
        {"GRN scan", offers(runTask(GrnData::scanProduct(nullptr, fortune, one))), {received, counterAdded}},
        // A return offers what its distributor delivered: not the batch added at the counter, nor
        // a product they never delivered.
        {"return by name", offers(runTask(PrnData::searchProducts(nullptr, {}, QStringLiteral("oil"), one))),
         noTag({received})},
        {"return scan", offers(runTask(PrnData::scanProduct(nullptr, fortune, one))), noTag({received})},
        {"return by name, another distributor",
         offers(runTask(PrnData::searchProducts(nullptr, {}, QStringLiteral("oil"), two))), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.offered, c.expected) << c.what;
}

TEST_F(GrnLocalTest, aLineOpenedFromAProductNeverReceivedIsBookedOntoIt)
{
    const auto productsOf = [&](const QString &barcode) {
        QStringList rows;
        for (const DbRow &r : file()->select("SELECT quantity, purchaseprice, price, sellingPrice, gstPercent, hsn "
                                             "FROM product WHERE barcode = ? ORDER BY productCatelogId",
                                             {barcode})) {
            QStringList values;
            for (const QString &v : r.columns())
                values << r.text(v);
            rows << values.join(u' ');
        }
        return rows;
    };
    // A line of `barcode` opened from catalogue product `product`: its quantity, MRP, purchase
    // and selling price.
    const auto opened = [](const QString &barcode, const char *quantity, const char *mrp, const char *pp,
                           const char *sp, qint64 product) {
        SaveGrnModel::Products p = line(barcode, QString::fromLatin1(quantity), QString::fromLatin1(mrp),
                                        QString::fromLatin1(pp), QString::fromLatin1(sp));
        p.productCatelogId = QString::number(product);
        return p;
    };
    const auto receive = [](std::vector<SaveGrnModel::Products> lines) {
        runTask(GrnData::saveGrn(nullptr, {}, note(std::move(lines))));
    };
    const QString tea = QStringLiteral("0902");

    // Added at the counter (no purchase price) and sold once before it came in; received at its
    // real price: one product, its stock and prices the line's, its tax as the line gives it.
    const QString soap = QStringLiteral("8901000000101");
    const qint64 counterAdded = addProduct(QStringLiteral("Soap"), soap, 40, 38, 18, 0, -1);
    receive({opened(soap, "8", "42", "30", "40", counterAdded)});
    EXPECT_EQ(productsOf(soap), QStringList{QStringLiteral("7.0 30.0 42.0 40.0 18 ") + tea});

    // Two lines of one note opened from the same product: the first books onto it; the second,
    // at other prices, meets a product now received and makes its own, as any received product.
    const QString rice = QStringLiteral("8901000000202");
    const qint64 imported = addProduct(QStringLiteral("Rice"), rice, 60, 55, 5, 50, 10);
    receive({opened(rice, "2", "62", "52", "58", imported), opened(rice, "3", "64", "54", "60", imported)});
    EXPECT_EQ(productsOf(rice), (QStringList{QStringLiteral("12.0 52.0 62.0 58.0 18 ") + tea,
                                             QStringLiteral("3.0 54.0 64.0 60.0 18 ") + tea}));

    // A product received before keeps the price rule; a line whose barcode was changed in the
    // dialog is a line of that other code.
    const QString salt = QStringLiteral("8901000000303");
    receive({line(salt, QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("15"), QStringLiteral("18"))});
    const qint64 received = file()->scalar("SELECT productCatelogId FROM product WHERE barcode = ?", {salt}).toLongLong();
    const QString sugar = QStringLiteral("8901000000404");
    const qint64 other = addProduct(QStringLiteral("Sugar"), sugar, 45, 44, 5, 0, 0);
    receive({opened(salt, "4", "22", "16", "20", received),
             opened(QStringLiteral("8901000000405"), "5", "45", "40", "44", other)});
    EXPECT_EQ(productsOf(salt), (QStringList{QStringLiteral("1.0 15.0 20.0 18.0 18 ") + tea,
                                             QStringLiteral("4.0 16.0 22.0 20.0 18 ") + tea}));
    EXPECT_EQ(productsOf(sugar), QStringList{QStringLiteral("0.0 0.0 45.0 44.0 5 HSN8901000000404")});
    EXPECT_EQ(productsOf(QStringLiteral("8901000000405")).size(), 1);
}

// A product received earlier and corrected since on the edit screen: every offer of it (a scan, a
// search by name or by code) holds it as it is stored now, with only the code and prices of its
// delivery, and a line saved from such an offer with only a quantity typed changes its stock
// alone. Lines saved without a picked day hold "2099-01-01": the product's own date stays.
TEST_F(GrnLocalTest, aProductCorrectedSinceItsDeliveryIsOfferedAndBookedAsStoredNow)
{
    const QString code = QStringLiteral("8901000000101");
    SaveGrnModel::Products delivered = line(code, QStringLiteral("4"), QStringLiteral("160"), QStringLiteral("128"),
                                            QStringLiteral("150"), QStringLiteral("Toor Dal 1kg"));
    delivered.gst = QStringLiteral("5");
    delivered.hsnNo = QStringLiteral("0713");
    delivered.alertOnProductQuantity = QStringLiteral("5");
    delivered.exp_time.reset();
    runTask(GrnData::saveGrn(nullptr, {}, note({delivered})));
    ASSERT_EQ(file()->scalar("SELECT exp_time FROM grn").toString(), QStringLiteral("2099-01-01"));
    file()->execute("UPDATE product SET gstPercent = 0, hsn = '07139010', alertOnProductQuantity = '10', rouge = 'Y', "
                    "expiry_date = '2027-12-31', categoryId = '4', productName = 'Toor Dal Premium 1kg'");
    const char *productSql = "SELECT productName, categoryId, gstPercent, hsn, alertOnProductQuantity, rouge, "
                             "expiry_date, price, purchaseprice, sellingPrice FROM product";
    const auto before = file()->select(productSql);
    ASSERT_EQ(before.size(), 1u);

    for (const auto &reply : {runTask(GrnData::scanProduct(nullptr, code, QStringLiteral("1"))),
                              runTask(GrnData::searchProducts(nullptr, {}, QStringLiteral("toor"), QStringLiteral("1"))),
                              runTask(GrnData::searchProducts(nullptr, QStringLiteral("00101"), {}, QStringLiteral("1")))}) {
        ASSERT_TRUE(reply.records);
        ASSERT_EQ(reply.records->size(), 1u);
        const GrnProduct::Records &offer = reply.records->at(0);
        EXPECT_EQ(offer.productName, QStringLiteral("Toor Dal Premium 1kg"));
        EXPECT_EQ(offer.categoryId, QStringLiteral("4"));
        EXPECT_EQ(offer.hsnNo, QStringLiteral("07139010"));
        EXPECT_EQ(offer.alertOnProductQuantity, QStringLiteral("10"));
        EXPECT_EQ(offer.rouge, QStringLiteral("Y"));
        EXPECT_EQ(offer.exp_time, QStringLiteral("2027-12-31"));
        EXPECT_EQ(Comman::tryParseDouble(offer.gst.value_or(QString())), 0.0);
        EXPECT_EQ(offer.purchasePrice, QStringLiteral("128.0"));
        EXPECT_EQ(offer.invoiceNo, QStringLiteral("INV-7"));
    }

    // The line the dialog books from that offer, with only a quantity of 10 typed.
    SaveGrnModel::Products again = line(code, QStringLiteral("10"), QStringLiteral("160"), QStringLiteral("128"),
                                        QStringLiteral("150"), QStringLiteral("Toor Dal Premium 1kg"));
    again.categoryId = QStringLiteral("4");
    again.gst = QStringLiteral("0.0");
    again.hsnNo = QStringLiteral("07139010");
    again.alertOnProductQuantity = QStringLiteral("10");
    again.rouge = QStringLiteral("Y");
    again.exp_time = QStringLiteral("2027-12-31");
    runTask(GrnData::saveGrn(nullptr, {}, note({again})));
    EXPECT_EQ(file()->select(productSql)[0].values(), before[0].values());
    EXPECT_EQ(count("SELECT COUNT(*) FROM product"), 1);
    EXPECT_EQ(count("SELECT quantity FROM product"), 14);

    // Repriced on the edit screen since: the product is offered by its own row, as stored.
    file()->execute("UPDATE product SET sellingPrice = 149");
    const auto repriced = runTask(GrnData::scanProduct(nullptr, code, QStringLiteral("1")));
    ASSERT_TRUE(repriced.records);
    ASSERT_FALSE(repriced.records->empty());
    EXPECT_EQ(repriced.records->back().sellingPrice, QStringLiteral("149.0"));
    EXPECT_TRUE(repriced.records->back().productCatelogId);
}

// A purchase return lowers the stock of the product it stands for and changes nothing else of
// it: a product moved to another category since its delivery stays there.
TEST_F(GrnLocalTest, aReturnChangesOnlyTheStockOfItsProduct)
{
    const QString code = QStringLiteral("8901000000101");
    runTask(GrnData::saveGrn(nullptr, {}, note({line(code, QStringLiteral("5"), QStringLiteral("160"),
                                                     QStringLiteral("128"), QStringLiteral("150"),
                                                     QStringLiteral("Toor Dal 1kg"))})));
    file()->execute("UPDATE product SET categoryId = '7'");
    const char *productSql = "SELECT productName, categoryId, gstPercent, hsn, alertOnProductQuantity, rouge, "
                             "expiry_date, price, purchaseprice, sellingPrice, IsActive FROM product";
    const auto before = file()->select(productSql);

    // The line as the return's cart holds it, offered before the move: the delivery's category.
    SavePrnModel::Info info;
    info.distributorId = QStringLiteral("1");
    info.InvoiceDate = QStringLiteral("2026-12-14");
    info.paid = QStringLiteral("0");
    info.payment = QStringLiteral("Cash");
    info.shopId = QStringLiteral("12");
    info.total = QStringLiteral("128.0");
    info.chequeNo = QStringLiteral("0");
    SavePrnModel::Products p;
    p.barcode = code;
    p.categoryId = QStringLiteral("3");
    p.quantity = QStringLiteral("1");
    p.gst = QStringLiteral("5");
    p.mrp = QStringLiteral("160");
    p.productName = QStringLiteral("Toor Dal 1kg");
    p.purchasePrice = QStringLiteral("128");
    p.sellingPrice = QStringLiteral("150");
    info.products = {p};
    ASSERT_TRUE(runTask(PrnData::savePrn(nullptr, {}, info)).saved());
    EXPECT_EQ(file()->select(productSql)[0].values(), before[0].values());
    EXPECT_EQ(count("SELECT quantity FROM product"), 4);
    // And the return's own offer of it holds the category it is in now.
    const auto offered = runTask(PrnData::scanProduct(nullptr, code, QStringLiteral("1")));
    ASSERT_TRUE(offered.records);
    EXPECT_EQ(offered.records->at(0).categoryId, QStringLiteral("7"));
}

// A save books only while the products its list was made from are as read (their stock aside,
// which the counter moves): a product changed at another PC in between books nothing.
TEST_F(GrnLocalTest, aSaveWhoseProductsChangedSinceItsListWasShownBooksNothing)
{
    const QString tea = QStringLiteral("8901000000606");
    const qint64 id = addProduct(QStringLiteral("Tea"), tea, 60, 55, 5, 50, 10);
    const auto shown = runTask(Databasehelper::instance().grnProductsOfCodes({tea}, QStringLiteral("12")));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].received);

    // Sold meanwhile: still the list shown.
    file()->execute("UPDATE product SET quantity = 8 WHERE productCatelogId = ?", {id});
    runTask(GrnData::saveGrn(nullptr, {}, note({line(tea, QStringLiteral("2"), QStringLiteral("60"),
                                                     QStringLiteral("50"), QStringLiteral("55"))}),
                             shown));
    EXPECT_DOUBLE_EQ(stockOf(id), 10);

    // Its GST changed at another PC (and it is received now): nothing is booked.
    file()->execute("UPDATE product SET gstPercent = 12 WHERE productCatelogId = ?", {id});
    const qint64 lines = count("SELECT COUNT(*) FROM grn");
    try {
        runTask(GrnData::saveGrn(nullptr, {}, note({line(tea, QStringLiteral("3"), QStringLiteral("60"),
                                                         QStringLiteral("50"), QStringLiteral("55"))}),
                                 shown));
        ADD_FAILURE() << "booked over a changed product";
    } catch (const PosError &e) {
        EXPECT_EQ(e.text(), GrnPlan::changedSinceShown);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM grn"), lines);
    EXPECT_EQ(count("SELECT COUNT(*) FROM grn_Transaction"), 1);
    EXPECT_DOUBLE_EQ(stockOf(id), 10);
}
