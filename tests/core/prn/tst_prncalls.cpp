// The purchase-return calls against the stand-in back end: request bodies read from its log,
// replies, and the server side of the data-mode operations.

#include "../backend/backendtesting.h"

#include "backend/prnnetwork.h"
#include "common/comman.h"
#include "grn/grndata.h"
#include "prn/prndata.h"
#include "standinstore.h"

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
json lastBody(LocalStandin &standin)
{
    const auto received = standin->received();
    EXPECT_FALSE(received.empty());
    return received.empty() ? json() : json::parse(received.back().body.toStdString());
}

SavePrnModel::Products returned(const QString &barcode, const QString &quantity)
{
    SavePrnModel::Products p;
    p.alertOnProductQuantity = QStringLiteral("0");
    p.barcode = barcode;
    p.categoryId = QStringLiteral("1");
    p.cess = QStringLiteral("0");
    p.quantity = quantity;
    p.discount = QStringLiteral("0.0");
    p.exp_time = QStringLiteral("2099-01-01");
    p.gst = QStringLiteral("18");
    p.hsnNo = QStringLiteral("0902");
    p.mrp = QStringLiteral("60.0");
    p.parentPosition = QStringLiteral("7");
    p.productName = QStringLiteral("Green Tea");
    p.purchasePrice = QStringLiteral("50.0");
    p.rouge = QStringLiteral("N");
    p.sellingPrice = QStringLiteral("55.0");
    return p;
}
}

TEST_F(BackendTest, prnSearchSendsTheNameWithAnEmptyBarcodeAndReadsTheDistributorList)
{
    const LoginResponse session = signInOwner();
    const std::string shop = session.shopId.toStdString();
    runTask(PrnPageNetwork::getProductByNameOrBarcode(nullptr, QStringLiteral("12345"), {}, QStringLiteral("tea"),
                                                      QStringLiteral("4")));
    EXPECT_EQ(lastBody(standin),
              (json{{"info", {{"productName", "tea"}, {"shopId", shop}, {"distributorId", "4"}, {"barcode", ""}}}}));
    runTask(PrnPageNetwork::getProductByNameOrBarcode(nullptr, {}, {}, {}, QStringLiteral("4"), QStringLiteral("8901")));
    EXPECT_EQ(lastBody(standin), (json{{"info", {{"barcode", "8901"}, {"shopId", shop}, {"distributorId", "4"}}}}));

    const QString path = QStringLiteral("/api/prn/prnProduct");
    standin->forceReply(path, 200, R"({"distributor": [{"barcode": "8901", "productName": "Tea"}], "count": 1})");
    const PrnProductResponse hit =
        runTask(PrnPageNetwork::getProductByNameOrBarcode(nullptr, QStringLiteral("12345"), {}, {}, QStringLiteral("4")));
    ASSERT_TRUE(hit.records);
    ASSERT_EQ(hit.records->size(), 1u);
    EXPECT_EQ(hit.records->at(0).productName, QStringLiteral("Tea"));
    // The list under the wrong key is no list; a refusal is the empty reply.
    standin->forceReply(path, 200, R"({"records": [{"barcode": "8901"}], "count": 1})");
    EXPECT_FALSE(runTask(PrnPageNetwork::getProductByNameOrBarcode(nullptr, QStringLiteral("12345"), {}, {},
                                                                   QStringLiteral("4")))
                     .records);
    standin->forceReply(path, 404, "{}");
    EXPECT_EQ(runTask(PrnPageNetwork::getProductByNameOrBarcode(nullptr, QStringLiteral("12345"), {}, {},
                                                                QStringLiteral("4"))),
              PrnProductResponse::empty());
}

TEST_F(BackendTest, prnSaveSendsTheFixedValuesAndOnlyStatus200CountsAsAReply)
{
    const LoginResponse session = signInOwner();
    SavePrnModel::Info info;
    info.distributorId = QStringLiteral("4");
    info.empId = 9;
    info.InvoiceDate = QStringLiteral("2026-12-14");
    info.invoiceNo = QStringLiteral("INV-9");
    info.paid = QStringLiteral("0");
    info.payment = QStringLiteral("Card");
    info.products = {returned(QStringLiteral("8901000000019"), QStringLiteral("2.0"))};
    info.shopId = session.shopId;
    info.total = QStringLiteral("118.0");
    info.chequeNo = QStringLiteral("0");
    EXPECT_TRUE(runTask(PrnData::savePrn(nullptr, {}, info)).saved());

    const json body = lastBody(standin)["info"];
    std::vector<std::string> keys;
    for (const auto &[key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"distributorId", "empId", "InvoiceDate", "invoiceNo", "paid", "payment",
                                              "products", "shopId", "total", "chequeNo"}));
    EXPECT_EQ(body["empId"], 1);
    EXPECT_EQ(body["invoiceNo"], "");
    EXPECT_EQ(body["payment"], "Cash");
    EXPECT_EQ(body["total"], "118.0");
    const json product = body["products"][0];
    EXPECT_EQ(product["parentPosition"], "1");
    EXPECT_EQ(product.size(), 15u); // no unit, no employee
    EXPECT_FALSE(product.contains("measureUnit"));

    const QString path = QStringLiteral("/api/prn/uploadPrn");
    standin->forceReply(path, 201, R"({"success": "ok", "prnNo": "4"})");
    EXPECT_THROW(runTask(PrnData::savePrn(nullptr, {}, info)), PosError);
}

// A 200 reply with the note's number is a stored note, whatever word `success` carries: taking
// it for a failure keeps the cart, and a second SAVE books the same goods again.
TEST_F(BackendTest, aNoteWithANumberIsSavedWhateverSuccessSays)
{
    const LoginResponse session = signInOwner();
    SaveGrnModel::Info grn;
    grn.shopId = session.shopId;
    SavePrnModel::Info prn;
    prn.shopId = session.shopId;
    const struct
    {
        const char *success;
        const char *number; // the number's JSON, or none
        bool saved;
    } cases[] = {{R"("ok")", R"("27")", true},   {R"("true")", R"("27")", true}, {"null", R"("27")", true},
                 {R"("error")", "27", true},     {R"("ok")", nullptr, false},   {R"("ok")", R"("")", false},
                 {R"("ok")", "null", false}};
    for (const auto &c : cases) {
        const auto reply = [&](const char *key) -> QByteArray {
            QByteArray body = QByteArray(R"({"success": )") + c.success;
            if (c.number)
                body += QByteArray(R"(, ")") + key + R"(": )" + c.number;
            return body + '}';
        };
        standin->forceReply(QStringLiteral("/api/grn/uploadGrn"), 200, reply("grnNo"));
        standin->forceReply(QStringLiteral("/api/prn/uploadPrn"), 200, reply("prnNo"));
        const SaveGrnResponse grnReply = runTask(GrnData::saveGrn(nullptr, {}, grn));
        const SavePrnResponse prnReply = runTask(PrnData::savePrn(nullptr, {}, prn));
        EXPECT_EQ(grnReply.saved(), c.saved) << reply("grnNo").toStdString();
        EXPECT_EQ(prnReply.saved(), c.saved) << reply("prnNo").toStdString();
        if (c.saved) {
            EXPECT_EQ(grnReply.grnNo, QStringLiteral("27"));
            EXPECT_EQ(prnReply.prnNo, QStringLiteral("27"));
        }
    }
}

TEST_F(BackendTest, theServerModeOffersTheDistributorsLinesAndLowersTheirStock)
{
    const LoginResponse session = signInOwner();
    AddSupplier::Info supplier;
    supplier.shopId = session.shopId;
    supplier.name = QStringLiteral("Sharma Traders");
    supplier.mobile = QStringLiteral("9876543210");
    supplier.GSTIN = QStringLiteral("29ABCDE1234F1Z5");
    supplier.address = QStringLiteral("MG Road");
    const QString id = *runTask(GrnData::addSupplier(nullptr, supplier)).distributorId;

    // Goods received from the distributor: the demo product at prices of its own.
    SaveGrnModel::Info grn;
    grn.distributorId = id;
    grn.InvoiceDate = QStringLiteral("2026-12-10");
    grn.invoiceNo = QStringLiteral("INV-1");
    grn.paid = QStringLiteral("0");
    grn.payment = QStringLiteral("Cash");
    grn.shopId = session.shopId;
    grn.total = QStringLiteral("100.0");
    grn.chequeNo = QStringLiteral("0");
    SaveGrnModel::Products in;
    in.barcode = QStringLiteral("5550001");
    in.productName = QStringLiteral("Green Tea");
    in.quantity = QStringLiteral("10.0");
    in.purchasePrice = QStringLiteral("50.0");
    in.mrp = QStringLiteral("60.0");
    in.sellingPrice = QStringLiteral("55.0");
    in.gst = QStringLiteral("18");
    in.cess = QStringLiteral("0");
    in.categoryId = QStringLiteral("1");
    grn.products.push_back(in);
    ASSERT_TRUE(runTask(GrnData::saveGrn(nullptr, {}, grn)).saved());

    const PrnProductResponse byName = runTask(PrnData::searchProducts(nullptr, {}, QStringLiteral("green"), id));
    ASSERT_EQ(byName.records.value_or(std::vector<PrnProduct::Records>{}).size(), 1u);
    EXPECT_EQ(byName.records->at(0).barcode, QStringLiteral("5550001"));
    // Another distributor is offered none of these lines, nor the product by its name: a return's
    // search offers what its distributor delivered (a scan of the code reads the catalogue).
    const PrnProductResponse other = runTask(PrnData::searchProducts(nullptr, {}, QStringLiteral("green"),
                                                                     QStringLiteral("999")));
    EXPECT_EQ(other.records.value_or(std::vector<PrnProduct::Records>{}).size(), 0u);

    SavePrnModel::Info info;
    info.distributorId = id;
    info.InvoiceDate = QStringLiteral("2026-12-14");
    info.paid = QStringLiteral("0");
    info.products = {returned(QStringLiteral("5550001"), QStringLiteral("2.0")),
                     returned(QStringLiteral("5550001"), QStringLiteral("1.5"))};
    info.shopId = session.shopId;
    info.total = QStringLiteral("99.5");
    info.chequeNo = QStringLiteral("0");
    EXPECT_EQ(runTask(PrnData::savePrn(nullptr, {}, info)).prnNo, QStringLiteral("1"));
    EXPECT_EQ(runTask(PrnData::savePrn(nullptr, {}, info)).prnNo, QStringLiteral("2"));
    const auto stock = standin->store().db().query("SELECT quantity FROM product WHERE barcode = '5550001'");
    ASSERT_EQ(stock.size(), 1u);
    EXPECT_DOUBLE_EQ(Comman::parseDouble(stock[0].at(QStringLiteral("quantity")).value_or(QString())), 3);
    const auto ledger = standin->store().db().query("SELECT dueAmount, status FROM prn_ledger ORDER BY Id");
    ASSERT_EQ(ledger.size(), 2u);
    EXPECT_EQ(ledger[0].at(QStringLiteral("dueAmount")), QStringLiteral("99.5"));
}

// The back end offers for return only the lines the distributor delivered: a scan of a product
// the shop sells that came another way reads it from the catalogue into the same record, with
// its own name, tax and prices. A line the distributor delivered at prices no product holds
// gives way to its product as stored now; a refused search asks nothing more; a code of no
// product stays the reply as it came.
TEST_F(BackendTest, aScanOfAProductTheDistributorNeverDeliveredOffersItFromTheCatalogue)
{
    const LoginResponse session = signInOwner();
    const QString rice = QStringLiteral("8901000000019"); // the demo shop's Basmati Rice 1kg, 5 %
    const PrnProductResponse offered = runTask(PrnData::scanProduct(nullptr, rice, QStringLiteral("4")));
    ASSERT_TRUE(offered.records && offered.records->size() == 1);
    EXPECT_EQ(offered.count, 1);
    const PrnProduct::Records &r = offered.records->front();
    const struct
    {
        const char *key;
        std::optional<QString> value;
        const char *expected;
    } fields[] = {{"productName", r.productName, "Basmati Rice 1kg"}, {"barcode", r.barcode, "8901000000019"},
                  {"gst", r.gst, "5"},           {"hsnNo", r.hsnNo, "1006"},
                  {"cess", r.cess, "0"},         {"mrp", r.mrp, "120"},
                  {"sellingPrice", r.sellingPrice, "110"}, {"purchasePrice", r.purchasePrice, "90"},
                  {"categoryId", r.categoryId, "2"}};
    for (const auto &f : fields)
        EXPECT_EQ(f.value, QString::fromLatin1(f.expected)) << f.key;
    EXPECT_EQ(r.shopId, session.shopId);

    // Delivered by the distributor at prices of its own, which the back end keeps for that delivery
    // only: the delivered line stands for no product, so the scan offers the product as stored now.
    SaveGrnModel::Info grn;
    grn.distributorId = QStringLiteral("4");
    grn.InvoiceDate = QStringLiteral("2026-12-10");
    grn.invoiceNo = QStringLiteral("INV-1");
    grn.paid = QStringLiteral("0");
    grn.payment = QStringLiteral("Cash");
    grn.shopId = session.shopId;
    grn.total = QStringLiteral("950.0");
    grn.chequeNo = QStringLiteral("0");
    SaveGrnModel::Products in;
    in.barcode = rice;
    in.productName = QStringLiteral("Basmati Rice 1kg");
    in.quantity = QStringLiteral("10.0");
    in.purchasePrice = QStringLiteral("95.0");
    in.mrp = QStringLiteral("125.0");
    in.sellingPrice = QStringLiteral("115.0");
    in.gst = QStringLiteral("5");
    in.hsnNo = QStringLiteral("1006");
    in.cess = QStringLiteral("0");
    in.categoryId = QStringLiteral("2");
    grn.products.push_back(in);
    ASSERT_TRUE(runTask(GrnData::saveGrn(nullptr, {}, grn)).saved());
    const PrnProductResponse delivered = runTask(PrnData::scanProduct(nullptr, rice, QStringLiteral("4")));
    ASSERT_TRUE(delivered.records && delivered.records->size() == 1);
    EXPECT_FALSE(delivered.records->front().entrydate) << "not the delivered line as it came";
    EXPECT_EQ(delivered.records->front().purchasePrice, QStringLiteral("90"));

    EXPECT_FALSE(runTask(PrnData::scanProduct(nullptr, QStringLiteral("8909999999999"), QStringLiteral("4")))
                     .count.value_or(0));
    standin->forceReply(QStringLiteral("/api/prn/prnProduct"), 500, "{}");
    standin->clearReceived();
    EXPECT_EQ(runTask(PrnData::scanProduct(nullptr, rice, QStringLiteral("5"))), PrnProductResponse::empty());
    EXPECT_EQ(standin->received().size(), 1u);
}
