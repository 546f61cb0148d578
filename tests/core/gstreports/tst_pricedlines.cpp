#include "../localdb/checkoutbuilders.h"
#include "../localdb/localdbfixture.h"

#include "cartstore/producttable.h"
#include "checkout/checkoutbuilders.h"
#include "checkout/checkoutcall.h"
#include "common/preferences.h"
#include "records/catalogue.h"
#include "records/salesreport.h"
#include "reports/gstrexport.h"

#include <QDateTime>
#include <QProcess>

#include <nlohmann/json.hpp>

namespace {
using Rows = QList<QStringList>;

// The workbook's sheets as openpyxl reads them: sheet name to rows of cell texts.
QMap<QString, Rows> workbookSheets(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({ws.title: [['' if c.value is None else str(c.value) for c in row]
                             for row in ws.iter_rows()] for ws in wb.worksheets}))
)"),
                  path});
    QMap<QString, Rows> sheets;
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return sheets;
    }
    const nlohmann::json book = nlohmann::json::parse(python.readAllStandardOutput().toStdString());
    for (const auto &[name, rows] : book.items()) {
        Rows &out = sheets[QString::fromStdString(name)];
        for (const auto &row : rows) {
            QStringList cells;
            for (const auto &cell : row)
                cells << QString::fromStdString(cell.get<std::string>());
            out << cells;
        }
    }
    return sheets;
}

// Rows as "a|b|c" texts, so that a failure prints them readably.
std::vector<std::string> texts(const Rows &rows)
{
    std::vector<std::string> out;
    for (const QStringList &row : rows)
        out.push_back(row.join(u'|').toStdString());
    return out;
}

nlohmann::ordered_json storedJson(SqliteConnection &db, const char *sql, const QString &key)
{
    return nlohmann::ordered_json::parse(db.scalar(sql, {key}).toString().toStdString());
}
}

// The HSN code the catalogue edit leaves on a product that had none: "0" (what the edit sends
// now), the text "null" (what an older edit saved), still none, or the empty text an older
// receipt of the product stored.
class PricedLines : public LocalDbTest, public ::testing::WithParamInterface<const char *>
{
};

INSTANTIATE_TEST_SUITE_P(HsnAfterTheEdit, PricedLines, ::testing::Values("0", "null", nullptr, ""),
                         [](const auto &info) {
                             return std::string(!info.param ? "none" : *info.param ? info.param : "empty");
                         });

// A product made by "Add Now" (no rate, no HSN code) goes into the cart at GST 0; while the
// customer waits its rate is set to 5 % in the catalogue. The bill is priced at 5 %, and so are
// its stored line, the lines handed to the bill's documents, the sales report and the GSTR-1
// workbook, whose HSN sheet shows the missing code as "0" and finds the product under it.
TEST_P(PricedLines, ALineIsStoredWithTheRateAndHsnItWasPricedWithAfterItsProductChangedInTheCart)
{
    storeSession(QStringLiteral("0"));
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));

    AddProductWhileBillingPkg::Info added;
    added.shopId = QStringLiteral("12");
    added.MeasureUnit = QStringLiteral("NA");
    added.barcode = QStringLiteral("8907000000011");
    added.discount = QStringLiteral("0.0");
    added.isMeasurable = added.openStock = QStringLiteral("N");
    added.price = added.sellingPrice = QStringLiteral("150");
    added.productName = QStringLiteral("Samosa Box");
    added.weight = QStringLiteral("0");
    added.empId = QStringLiteral("3");
    const QString id = runTask(helper().addProduct(added)).catelogId.value();

    // The cart row the counter keeps for it: the rate of the moment it was added.
    ProductTableData row;
    row.productName = *added.productName;
    row.shopId = QStringLiteral("12");
    row.barcode = *added.barcode;
    row.catelogId = id;
    row.categoryId = QStringLiteral("1");
    row.weight = QStringLiteral("0");
    row.measureUnit = QStringLiteral("NA");
    row.gstPercent = QStringLiteral("0");
    row.isAdded = QStringLiteral("Y");
    row.isOffer = row.offerProduct = QStringLiteral("N");
    row.quantity = row.needQuantity = 1;
    row.count = 1;
    row.total = row.sellingPrice = row.price = 150;
    row.rouge = QStringLiteral("Y");
    row.cartNo = 1;

    // Product Info: GST 5.
    UpdateProductModel::Info edit;
    edit.productCatelogId = id;
    edit.shopId = QStringLiteral("12");
    edit.gstPercent = QStringLiteral("5");
    if (GetParam())
        edit.hsn = QString::fromLatin1(GetParam());
    ASSERT_EQ(runTask(helper().updateProduct(edit)), 1);
    if (GetParam() && !*GetParam())
        file()->execute("UPDATE product SET hsn = '' WHERE productCatelogId = ?", {id});

    const PricedCheckout priced = runTask(Checkout::checkoutInDataMode(Checkout::buildCheckoutRequest(
        {row}, 1, QStringLiteral("9876543210"), ShopSession::restore(), QDateTime::currentDateTime())));
    const CheckoutResponse &reply = priced.response;
    ASSERT_TRUE(reply.gst_detail && reply.gst_detail->inclusive);
    const auto &entries = reply.gst_detail->inclusive->gstInPercentages.value();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].gst_percentage, 5.0);
    EXPECT_EQ(entries[0].gst_amount, 7.14);
    EXPECT_EQ(reply.total, 150.0);
    ASSERT_EQ(priced.lines.size(), 1u);
    EXPECT_EQ(priced.lines[0].gst_percentage, 5.0);
    EXPECT_EQ(priced.lines[0].hsn, QStringLiteral("0"));

    const nlohmann::ordered_json order =
        storedJson(*file(), "SELECT raw FROM orders WHERE ordersId = ?", *reply.orderId);
    EXPECT_EQ(order["product"][0]["gst_percentage"], 5.0);
    EXPECT_EQ(order["product"][0]["hsn"], "0");
    EXPECT_EQ(order["gstDetail"]["inclusive"]["gstInPercentages"][0]["gst_percentage"], 5.0);
    const nlohmann::ordered_json action = storedJson(
        *file(), "SELECT raw FROM product_user_action WHERE authId = ?", *reply.authId);
    EXPECT_EQ(action["gst_percentage"], 5.0);

    ASSERT_EQ(runTask(helper().checkout_update(panelUpdate(reply))), 1);

    const QDate today = QDate::currentDate();
    SalesReportModel::Info month;
    month.shopId = QStringLiteral("12");
    month.month = today.toString(QStringLiteral("yyyy-MM"));
    const SalesReportResponseGst byRate = runTask(helper().getSalesbyGst(month));
    const auto &lists = *byRate.order_detail->productWiseArray;
    Rows rates;
    for (const auto &r : *lists.inclusive)
        rates << QStringList{r.gst, r.sp, r.gst_amount};
    for (const auto &r : *lists.notInclusive)
        rates << QStringList{r.gst, r.sp, r.gst_amount};
    EXPECT_EQ(texts(rates), texts({{"5", "150.0", "7.14"}}));

    const QString path = home.documents() + QStringLiteral("/gstr1.xlsx");
    ASSERT_EQ(GstWorkbooks::write(path, runTask(GstrExport::sheets(GstrExport::Kind::gstr1, today, std::nullopt))),
              QString());
    const QMap<QString, Rows> book = workbookSheets(path);
    EXPECT_EQ(texts(book.value(QStringLiteral("B2cs")).mid(1)),
              texts({{"OE", "", "5", "142.86", "7.14", "0.0", "150.0", ""}}));
    EXPECT_EQ(texts(book.value(QStringLiteral("Hsn"))),
              texts({{"HSN", "Description", "UQC", "Total Quantity", "Total Value", "Taxable Value",
                      "Integrated Tax Amount", "Central Tax Amount", "State/UT Tax Amount", "Cess Amount"},
                     {"0", "Samosa Box", "NA", "1.0", "150.0", "142.86", "0", "3.57", "3.57", "0.00"},
                     {"NA", "NA", "NA", "1.0", "150.00", "142.86", "0", "3.57", "3.57", "0.00"}}));
}
