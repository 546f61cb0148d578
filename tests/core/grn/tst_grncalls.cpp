// The goods-received calls against the stand-in back end: request bodies, replies and the
// server side of the data-mode operations.

#include "../backend/backendtesting.h"

#include "backend/grnnetwork.h"
#include "common/comman.h"
#include "common/preferences.h"
#include "grn/grndata.h"
#include "json/codec.h"
#include "scanning/counterlookup.h"
#include "soldby.h"

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
// With nothing received this records a failure and answers a null value, so back() is never called
// on an empty list. It sees the latest request alone: read it before making another call. An
// ordered_json object compares its keys in order too, so an expected body must list them as they
// are sent.
json lastBody(LocalStandin &standin)
{
    const auto received = standin->received();
    EXPECT_FALSE(received.empty());
    return received.empty() ? json() : json::parse(received.back().body.toStdString());
}

// Total and paid are set by hand, not worked out from the line (2 x 50 plus 18 % would be 118);
// the ledger test relies on them for its due of 354 - 200.50 = 153.5. The empId of 7 is
// deliberately unlike the 1 that the save test expects in the body.
SaveGrnModel::Info grn(const QString &shop)
{
    SaveGrnModel::Info info;
    info.distributorId = QStringLiteral("1");
    info.empId = 7;
    info.InvoiceDate = QStringLiteral("2026-12-10");
    info.invoiceNo = QStringLiteral("INV-1");
    info.paid = QStringLiteral("200.50");
    info.payment = QStringLiteral("Cash");
    info.shopId = shop;
    info.total = QStringLiteral("354.0");
    info.chequeNo = QStringLiteral("0");
    SaveGrnModel::Products p;
    p.barcode = QStringLiteral("8901234512345");
    p.productName = QStringLiteral("Green Tea");
    p.quantity = QStringLiteral("2.0");
    p.purchasePrice = QStringLiteral("50.0");
    p.mrp = QStringLiteral("60.0");
    p.sellingPrice = QStringLiteral("55.0");
    p.gst = QStringLiteral("18");
    p.cess = QStringLiteral("0");
    p.categoryId = QStringLiteral("1");
    p.measureUnit = QStringLiteral("U");
    info.products.push_back(p);
    return info;
}
}

TEST_F(BackendTest, productSearchSendsOneOfThreeBodiesAndAnswersEmptyWhenRefused)
{
    const LoginResponse session = signInOwner();
    const std::string shop = session.shopId.toStdString();
    // Both a code and a name are given: the name wins and the body has no barcode key.
    runTask(GrnPageNetwork::getProductByNameOrBarcode(nullptr, QStringLiteral("12345"), {}, QStringLiteral("tea"),
                                                      QStringLiteral("4")));
    EXPECT_EQ(lastBody(standin), (json{{"info", {{"productName", "tea"}, {"shopId", shop}, {"distributorId", "4"}}}}));
    runTask(GrnPageNetwork::getProductByNameOrBarcode(nullptr, QStringLiteral("12345"), {}, QString(),
                                                      QStringLiteral("4")));
    EXPECT_EQ(lastBody(standin), (json{{"info", {{"barcode", "12345"}, {"shopId", shop}, {"distributorId", "4"}}}}));
    // With the first code and the name empty, the code in the last argument is the one searched
    // for.
    runTask(GrnPageNetwork::getProductByNameOrBarcode(nullptr, QString(), {}, QString(), QStringLiteral("4"),
                                                      QStringLiteral("8901")));
    EXPECT_EQ(lastBody(standin), (json{{"info", {{"barcode", "8901"}, {"shopId", shop}, {"distributorId", "4"}}}}));
    // Nothing to search by is an error thrown to the caller, unlike the refused search below,
    // which answers an empty response.
    EXPECT_THROW(runTask(GrnPageNetwork::getProductByNameOrBarcode(nullptr, {}, {}, {}, QStringLiteral("4"))),
                 PosError);

    standin->forceReply(QStringLiteral("/api/grn/getGrnProduct"), 404, "{}");
    EXPECT_EQ(runTask(GrnPageNetwork::getProductByNameOrBarcode(nullptr, QStringLiteral("12345"), {}, {},
                                                                QStringLiteral("4"))),
              GrnProductResponse::empty());
}

TEST_F(BackendTest, addSupplierReadsTheIdAsTextAndARefusalCarriesTheReply)
{
    signInOwner();
    // The reply holds the id as a JSON number, 42, yet the caller gets the text "42".
    standin->forceReply(QStringLiteral("/api/grn/addSuppliers"), 200, R"({"distributorId": 42})");
    EXPECT_EQ(runTask(GrnPageNetwork::addSupplier({}, nullptr)).distributorId, QStringLiteral("42"));
    standin->forceReply(QStringLiteral("/api/grn/addSuppliers"), 500, R"({"distributorId": "9"})");
    try {
        runTask(GrnPageNetwork::addSupplier({}, nullptr));
        // Reached when no exception came. An exception of another type is not caught here and
        // fails the test as well.
        ADD_FAILURE() << "a refusal must fail";
    } catch (const AddSupplierRefused &refused) {
        // The refusal keeps both the status and the parsed reply, so a caller can still read the
        // id "9" from a 500.
        EXPECT_EQ(refused.status, 500);
        EXPECT_EQ(refused.reply.distributorId, QStringLiteral("9"));
    }
}

TEST_F(BackendTest, saveSendsEmpIdOneAndAnotherStatusThanTwoHundredFails)
{
    const LoginResponse session = signInOwner();
    const SaveGrnResponse saved = runTask(GrnData::saveGrn(nullptr, {}, grn(session.shopId)));
    EXPECT_TRUE(saved.saved());
    EXPECT_EQ(saved.grnNo, QStringLiteral("1"));
    // The note was filled with empId 7; the request carries 1 whatever the note says.
    EXPECT_EQ(lastBody(standin)["info"]["empId"], 1);

    // The body reads like a success, with "ok" and a number, so the status alone must make the
    // save fail.
    standin->forceReply(QStringLiteral("/api/grn/uploadGrn"), 500, R"({"success": "ok", "grnNo": "9"})");
    EXPECT_THROW(runTask(GrnData::saveGrn(nullptr, {}, grn(session.shopId))), PosError);
}

// The back end makes a product received by kilogram sold by measure, as the shop file does;
// the line goes out in its usual form, the unit code its only word on it.
TEST_F(BackendTest, aProductCreatedByKilogramOnTheServerIsSoldByMeasure)
{
    const LoginResponse session = signInOwner();
    auto note = grn(session.shopId);
    SaveGrnModel::Products sugar = note.products.front();
    sugar.barcode = QStringLiteral("2209");
    sugar.productName = QStringLiteral("Loose Sugar");
    sugar.measureUnit = QStringLiteral("K");
    note.products.push_back(sugar);
    ASSERT_TRUE(runTask(GrnData::saveGrn(nullptr, {}, note)).saved());
    // Index 1 is the sugar, added after the tea. The body is read before the look-ups below, as
    // lastBody knows just the latest request.
    const json sent = lastBody(standin)["info"]["products"][1];
    EXPECT_EQ(sent["measureUnit"], "K");
    EXPECT_FALSE(sent.contains("isMeasurable"));

    expectSoldAs("2209", "Y", 1);
    // The tea of the same note, received in unit "U", is the counter-check: the kilogram rule must
    // not spill over to its neighbour.
    expectSoldAs("8901234512345", "N", 0);
}

// The steps build on one another: a supplier, two notes in that supplier's name, a payment on the
// first row of the history, then a repeat of that payment with a due that no longer holds. Moving
// a step changes the figures expected after it.
TEST_F(BackendTest, theServerModeKeepsTheLedgerAsTheShopFileDoes)
{
    const LoginResponse session = signInOwner();
    AddSupplier::Info supplier;
    supplier.shopId = session.shopId;
    supplier.name = QStringLiteral("Sharma Traders");
    supplier.mobile = QStringLiteral("9876543210");
    supplier.GSTIN = QStringLiteral("29ABCDE1234F1Z5");
    supplier.address = QStringLiteral("MG Road");
    const QString id = *runTask(GrnData::addSupplier(nullptr, supplier)).distributorId;
    // The search is typed in small letters and still finds "Sharma Traders".
    EXPECT_EQ(runTask(GrnData::searchSuppliers(nullptr, QStringLiteral("sharma"))).records->size(), 1u);
    EXPECT_EQ(runTask(GrnData::allSuppliers(nullptr)).records->at(0).supplierId, id);

    auto note = grn(session.shopId);
    note.distributorId = id;
    EXPECT_EQ(runTask(GrnData::saveGrn(nullptr, {}, note)).grnNo, QStringLiteral("1"));
    // The same note saved again, invoice number included, is not merged with the first: it gets
    // the next number and a row of its own.
    EXPECT_EQ(runTask(GrnData::saveGrn(nullptr, {}, note)).grnNo, QStringLiteral("2"));
    auto rows = *runTask(GrnData::history(nullptr)).records;
    ASSERT_EQ(rows.size(), 2u);
    // 354.0 less the 200.50 paid at saving leaves 153.5.
    EXPECT_EQ(rows[0].dueAmount, QStringLiteral("153.5"));
    EXPECT_EQ(rows[0].name, QStringLiteral("Sharma Traders"));

    // The payment takes its ids, invoice and total from the row just read. The employee "5" and
    // the cheque number are set so that the body can be checked for not carrying them.
    PayGrnDueAmount::Info pay;
    pay.grnTransactionId = rows[0].grnTransactionId;
    pay.shopId = session.shopId;
    pay.invoiceNo = rows[0].grnInvoiceNo;
    pay.total = rows[0].total;
    pay.distributorId = rows[0].distributorId;
    pay.InvoiceDate = rows[0].billing_Date;
    pay.empId = QStringLiteral("5");
    pay.paid = QStringLiteral("100");
    pay.payment = QStringLiteral("Cheque");
    // The due shown, in the figure's other spelling: the body carries the due as read.
    pay.dueAmount = QStringLiteral("153.50");
    pay.chequeNo = QStringLiteral("4411");
    // "153.50" and the ledger's 153.5 are the same amount, so the payment is booked, and 153.5 -
    // 100 leaves 53.5.
    EXPECT_EQ(runTask(GrnData::payDue(nullptr, pay)), (DueBooking::Outcome{DueBooking::Outcome::Kind::Booked, QStringLiteral("53.5")}));
    // Taken before the history is read again, since that call would put another request last.
    const json body = lastBody(standin)["info"];
    EXPECT_EQ(body["empId"], "1");
    EXPECT_EQ(body["extraPaid"], "0");
    EXPECT_EQ(body["dueAmount"], "153.5");
    EXPECT_FALSE(body.contains("chequeNo"));
    EXPECT_EQ(runTask(GrnData::history(nullptr)).records->at(0).dueAmount, QStringLiteral("53.5"));
    // Paid again against the due shown before that payment: nothing is sent, the due now answers.
    standin->clearReceived();
    EXPECT_EQ(runTask(GrnData::payDue(nullptr, pay)), (DueBooking::Outcome{DueBooking::Outcome::Kind::Moved, QStringLiteral("53.5")}));
    // The single request is the reading of the due; a payment sent as well would make it two.
    EXPECT_EQ(standin->received().size(), 1u);
    EXPECT_EQ(runTask(GrnData::history(nullptr)).records->at(0).dueAmount, QStringLiteral("53.5"));
    // Brings the shown due up to date for the last check. With the old figure payDue would answer
    // Moved before sending a payment, and the forced reply would never be met.
    pay.dueAmount = QStringLiteral("53.5");

    const auto scan = runTask(GrnData::scanProduct(nullptr, QStringLiteral("8901234512345"), id));
    ASSERT_TRUE(scan.count);
    EXPECT_EQ(scan.records->at(0).productName, QStringLiteral("Green Tea"));
    // An unknown code is no error: the response comes back without a count.
    EXPECT_FALSE(runTask(GrnData::scanProduct(nullptr, QStringLiteral("000000"), id)).count);
    EXPECT_EQ(runTask(GrnData::transactionDetail(nullptr, QStringLiteral("2"))).records->size(), 2u);
    EXPECT_EQ(runTask(GrnData::productDetail(nullptr, QStringLiteral("1"))).records->size(), 1u);
    EXPECT_EQ(runTask(GrnData::stockTotals(nullptr)).Total_Item_In_GRN, QStringLiteral("2"));

    standin->forceReply(QStringLiteral("/api/grn/payDueAmount"), 200, "{}");
    // Status 200 is not enough for a payment: an empty reply does not confirm the booking, so the
    // call throws instead of answering Booked.
    EXPECT_THROW(runTask(GrnData::payDue(nullptr, pay)), PosError);
}

// The back end offers lines received before; a product the shop sells but never received is
// read from its catalogue into the same record, with its own tax, unit and prices. A received
// line wins; a refused search asks nothing more; a code of no product stays not found.
TEST_F(BackendTest, aScanOfAProductNeverReceivedOffersItFromTheCatalogue)
{
    const LoginResponse session = signInOwner();
    const QString soap = QStringLiteral("8901000000057"); // the demo shop's Bath Soap, 18 %
    // No note has been saved in this test yet, so the record can come from nowhere but the
    // catalogue.
    const GrnProductResponse offered = runTask(GrnData::scanProduct(nullptr, soap, QStringLiteral("1")));
    ASSERT_TRUE(offered.records && offered.records->size() == 1);
    EXPECT_EQ(offered.count, 1);
    const GrnProduct::Records &r = offered.records->front();
    EXPECT_EQ(r.productName, QStringLiteral("Bath Soap 100g"));
    EXPECT_EQ(r.barcode, soap);
    EXPECT_EQ(r.gst, QStringLiteral("18"));
    EXPECT_EQ(r.hsnNo, QStringLiteral("3401"));
    EXPECT_EQ(r.cess, QStringLiteral("0"));
    EXPECT_EQ(r.mrp, QStringLiteral("45"));
    EXPECT_EQ(r.sellingPrice, QStringLiteral("40"));
    EXPECT_EQ(r.purchasePrice, QStringLiteral("31"));
    EXPECT_EQ(r.categoryId, QStringLiteral("4"));
    EXPECT_EQ(r.measureUnit, QStringLiteral("U"));
    EXPECT_EQ(r.shopId, session.shopId);

    // Received once, in the name a code made from a name keeps: the line is what a scan of
    // it finds, its letters in any case.
    auto note = grn(session.shopId);
    note.products[0].barcode = QStringLiteral("Left-HandGlovesS501E1");
    note.products[0].productName = QStringLiteral("Left-Hand Gloves");
    runTask(GrnData::saveGrn(nullptr, {}, note));
    // Both spellings must find the line, and the answer keeps the barcode as it was saved, not as
    // it was scanned.
    for (const char *scanned : {"Left-HandGlovesS501E1", "left-handglovess501e1"}) {
        const GrnProductResponse received =
            runTask(GrnData::scanProduct(nullptr, QString::fromLatin1(scanned), QStringLiteral("1")));
        ASSERT_TRUE(received.records && received.records->size() == 1) << scanned;
        // The entry date marks a line from a saved note, which shows that the catalogue did not
        // supply this record.
        EXPECT_TRUE(received.records->front().entrydate) << "the received line";
        EXPECT_EQ(received.records->front().barcode, QStringLiteral("Left-HandGlovesS501E1"));
    }

    EXPECT_FALSE(runTask(GrnData::scanProduct(nullptr, QStringLiteral("8909999999999"), QStringLiteral("1"))).count);
    standin->forceReply(QStringLiteral("/api/grn/getGrnProduct"), 500, "{}");
    // Cleared so that the count below covers this one scan.
    standin->clearReceived();
    // The soap was offered from the catalogue above, so an empty answer here means the refused
    // search ended the scan; the single request confirms that the catalogue was not asked.
    EXPECT_EQ(runTask(GrnData::scanProduct(nullptr, soap, QStringLiteral("1"))), GrnProductResponse::empty());
    EXPECT_EQ(standin->received().size(), 1u);
}
