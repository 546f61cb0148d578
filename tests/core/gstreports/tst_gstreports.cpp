#include "gstfixture.h"

#include "reports/monthsales.h"

#include <QStringList>

namespace {
using Rows = std::vector<QStringList>;

Rows inclusiveRows(const SalesReportResponseGst &reply)
{
    Rows rows;
    for (const auto &r : *reply.order_detail->productWiseArray->inclusive)
        rows.push_back({r.gst, r.quantity, r.mrp, r.sp, r.gst_amount, r.grand_total, r.taxable_amount,
                        r.cessAmount});
    return rows;
}

Rows exclusiveRows(const SalesReportResponseGst &reply)
{
    Rows rows;
    for (const auto &r : *reply.order_detail->productWiseArray->notInclusive)
        rows.push_back({r.gst, r.quantity, r.mrp, r.sp, r.gst_amount, r.grand_total, r.taxable_amount,
                        r.cessAmount});
    return rows;
}

Rows groupedRows(const SalesReportResponse &reply)
{
    Rows rows;
    for (const auto &r : *reply.order_detail->productWiseArray)
        rows.push_back({r.hsn.value_or(QStringLiteral("-")), r.catergory.value_or(QStringLiteral("-")),
                        r.quantity, r.sp, r.gst.value_or(QStringLiteral("-")),
                        r.cess.value_or(QStringLiteral("-"))});
    return rows;
}

Rows b2csRows(const GSTROneReportResponse &reply)
{
    Rows rows;
    for (const Report &r : *reply.final_b2cs_report->b2cs->report)
        rows.push_back({*r.type, *r.place_of_supply, *r.gst, *r.taxable_amount, *r.gst_amount,
                        *r.cessAmount, *r.grand_total});
    return rows;
}

Rows hsnRows(const GSTROneReportResponse &reply)
{
    Rows rows;
    for (const Report_1 &r : *reply.final_hsn_report->hsn->report)
        rows.push_back({*r.HSN, *r.Description, *r.UQC, r.TotalQuantity.toText(), *r.TotalValue,
                        *r.TaxableValue, *r.IntegratedTaxAmount, *r.CentralTaxAmount,
                        *r.StateTaxAmount, *r.CessAmount});
    return rows;
}
}

// Every report of June over the one fixture, as the cells the screens and workbooks show.
TEST_F(GstReportTest, JuneSalesByGstRate)
{
    const SalesReportResponseGst reply = runTask(helper().getSalesbyGst(info("2024-06")));
    // GST, Quantity, MRP, SP, GST AMOUNT, SUB TOTAL, taxable, cess.
    EXPECT_EQ(inclusiveRows(reply),
              (Rows{{"5", "2501.0", "445.0", "400.0", "19.05", "400.0", "380.95238095238096", "0.0"},
                    {"12", "-1.0", "-120.0", "-112.0", "-12.00", "-112.0", "-99.99999999999999", "0.0"},
                    {"28", "1.0", "140.0", "128.0", "28.00", "128.0", "100.0", "12.0"}}));
    EXPECT_EQ(exclusiveRows(reply),
              (Rows{{"5.0", "1.0", "200.0", "200.0", "10.00", "210.0", "200.0", "0.0"}}));
    EXPECT_EQ(reply.total_price, "616.0");
    EXPECT_EQ(reply.month, "2024-06");
}

TEST_F(GstReportTest, JuneSalesByHsnAndCategory)
{
    EXPECT_EQ(groupedRows(runTask(helper().getSalesbyHsn(info("2024-06")))),
              (Rows{{"0405", "2", "-1.0", "-112.0", "12", "0.0"},
                    {"0406", "2", "1.0", "200.0", "0", "0.0"},
                    {"0902", "3", "1.0", "100.0", "5", "0.0"},
                    {"1006", "3", "2500.0", "300.0", "5", "0.0"},
                    {"2202", "10", "1.0", "128.0", "28", "12.0"}}));
    const SalesReportResponse byCategory = runTask(helper().getSalesbyCategory(info("2024-06")));
    EXPECT_EQ(groupedRows(byCategory),
              (Rows{{"-", "Beverages", "1.0", "128.0", "0", "12.0"},
                    {"-", "Dairy", "0.0", "88.0", "0", "0.0"},
                    {"-", "Grocery", "2501.0", "400.0", "0", "0.0"}}));
    EXPECT_EQ(byCategory.total_price, "616.0");
    EXPECT_FALSE(byCategory.month.has_value());
}

// The rouge variants count only the lines flagged with the value asked for; the bill's tax on
// top stays with its rate-0 lines.
TEST_F(GstReportTest, RougeVariantsKeepOnlyTheirLines)
{
    const auto flagged = runTask(helper().getRougeSalesbyGst(info("2024-06", QStringLiteral("Y"))));
    EXPECT_EQ(inclusiveRows(flagged), (Rows{{"28", "1.0", "140.0", "128.0", "28.00", "128.0", "100.0", "12.0"}}));
    EXPECT_TRUE(flagged.order_detail->productWiseArray->notInclusive->empty());
    EXPECT_EQ(flagged.total_price, "128.0");

    const auto plain = runTask(helper().getRougeSalesbyGst(info("2024-06", QStringLiteral("N"))));
    EXPECT_EQ(exclusiveRows(plain), (Rows{{"5.0", "1.0", "200.0", "200.0", "10.00", "210.0", "200.0", "0.0"}}));
    EXPECT_EQ(plain.total_price, "488.0");

    EXPECT_EQ(groupedRows(runTask(helper().getRougeSalesbyHsn(info("2024-06", QStringLiteral("Y"))))),
              (Rows{{"2202", "10", "1.0", "128.0", "28", "12.0"}}));
    EXPECT_EQ(runTask(helper().getRougeSalesbyCategory(info("2024-06", QStringLiteral("N")))).total_price,
              "488.0");
    EXPECT_THROW(runTask(helper().getRougeSalesbyHsn(info("2024-06"))), DbError);
}

// Months are local: the bill of 00:30 on 1 June (UTC still 31 May) is June's, the one of
// 00:15 on 1 July is July's.
TEST_F(GstReportTest, MonthsFollowLocalTime)
{
    const auto may = runTask(helper().getSalesbyGst(info("2024-05")));
    EXPECT_TRUE(may.order_detail->productWiseArray->inclusive->empty());
    EXPECT_TRUE(may.order_detail->productWiseArray->notInclusive->empty());
    EXPECT_EQ(may.total_price, "0.0");
    const auto july = runTask(helper().getSalesbyHsn(info("2024-07")));
    EXPECT_EQ(groupedRows(july), (Rows{{"0902", "3", "1.0", "100.0", "5", "0.0"}}));
    const GSTROneReportResponse julyReturn =
        runTask(helper().getgstr1Report(std::nullopt, QStringLiteral("12"), QStringLiteral("2024-07"), QString()));
    EXPECT_EQ(*julyReturn.final_doc_report->report->SrNoFrom, "2024071002");
    EXPECT_EQ(*julyReturn.final_doc_report->report->TotalNumber, "1");
}

TEST_F(GstReportTest, JuneGstr1)
{
    const GSTROneReportResponse reply = runTask(helper().getgstr1Report(
        std::nullopt, QStringLiteral("12"), QStringLiteral("2024-06"), QStringLiteral("Pune, Maharashtra")));
    const QString pune = QStringLiteral("Pune, Maharashtra");
    EXPECT_EQ(b2csRows(reply), (Rows{{"OE", pune, "5", "380.95", "19.05", "0.0", "400.0"},
                                     {"OE", pune, "12", "-100.00", "-12.00", "0.0", "-112.0"},
                                     {"OE", pune, "28", "100.00", "28.00", "12.0", "128.0"},
                                     {"OE", pune, "5.0", "200.00", "10.00", "0.0", "210.0"}}));
    EXPECT_EQ(hsnRows(reply),
              (Rows{{"0405", "Ghee 500ml", "NA", "-1.0", "-112.0", "-100.00", "0", "-6.00", "-6.00", "0.00"},
                    {"0406", "Fresh Paneer 200g", "NA", "1.0", "210.0", "200.00", "0", "5.00", "5.00", "0.00"},
                    {"0902", "Tea 250g", "NA", "1.0", "100.0", "95.24", "0", "2.38", "2.38", "0.00"},
                    {"1006", "Basmati Rice Loose", "GM", "2500.0", "300.0", "285.71", "0", "7.14", "7.14", "0.00"},
                    {"2202", "Cold Drink 750ml", "NA", "1.0", "128.0", "100.00", "0", "14.00", "14.00", "12.00"},
                    {"NA", "NA", "NA", "2502.0", "626.00", "580.95", "0", "22.52", "22.52", "12.00"}}));
    const Hsn &hsn = *reply.final_hsn_report->hsn;
    EXPECT_DOUBLE_EQ(hsn.total_cess_amount, 12.0);
    EXPECT_NEAR(hsn.total_C_tax_amount, 22.52, 1e-9);
    const Report_2 &doc = *reply.final_doc_report->report;
    EXPECT_EQ((QStringList{*doc.NatureOfDocument, *doc.SrNoFrom, *doc.SrNoTo, *doc.TotalNumber}),
              (QStringList{"Invoices for outward Supply", "202406999", "2024061001", "3"}));
    EXPECT_EQ(doc.Cancelled, 0);
    const nlohmann::ordered_json written = Json::write(reply);
    EXPECT_TRUE(written["month"].is_null());
    EXPECT_TRUE(written["final_hsn_report"]["hsn"]["report"][0]["Rate"].is_null());
    EXPECT_TRUE(written["final_b2cs_report"]["b2cs"]["report"][0]["discount"].is_null());
}

// The return cart's bill took the month's last number: the documents row reaches it in every
// GSTR-1 of the month, and a month whose only bill is a return declares its number too.
TEST_F(GstReportTest, AReturnWithTheMonthsLastNumberIsAmongTheDocumentsIssued)
{
    storeDayEndingWithAReturn();
    auto docRow = [](const FinalDocReport &doc) {
        return QStringList{*doc.report->SrNoFrom, *doc.report->SrNoTo, *doc.report->TotalNumber,
                           QString::number(doc.report->Cancelled)};
    };
    const QStringList december{"202612002", "202612010", "9", "0"};
    for (const std::optional<QString> &rouge : {std::optional<QString>(), std::optional<QString>(QStringLiteral("N"))})
        EXPECT_EQ(docRow(*runTask(helper().getgstr1Report(rouge, QStringLiteral("12"), QStringLiteral("2026-12"),
                                                          QString()))
                              .final_doc_report),
                  december);

    storeBill("JR", "202701011", "returned", "2027-01-05 05:30:00", {{1, 1, 100, 120}});
    EXPECT_EQ(docRow(runTask(helper().getgstr1doc(QStringLiteral("2027-01"), QStringLiteral("12")))),
              (QStringList{"202701011", "202701011", "1", "0"}));
}

TEST_F(GstReportTest, JuneGstr3bAndComposition)
{
    const GstrDetail d =
        *runTask(helper().getgstr3bReport(std::nullopt, QStringLiteral("12"), QStringLiteral("2024-06"))).gstr_detail;
    EXPECT_EQ((QStringList{Comman::numberText(d.outwardTaxableAmount), Comman::numberText(d.outwardCgst),
                           Comman::numberText(d.outwardSgst), Comman::numberText(d.nilRated),
                           QString::number(d.nilRatedCgst), QString::number(d.nilRatedSgst),
                           Comman::numberText(d.allOtherItc), Comman::numberText(d.allOtherItcCgst),
                           Comman::numberText(d.allOtherItcSgst)}),
              (QStringList{"580.95", "22.52", "22.52", "0.0", "0", "0", "465.0", "14.9", "14.9"}));
    // With "Y" only the cold drink: 128 at 28 % and its purchase 90 at 28 %.
    const GstrDetail flagged =
        *runTask(helper().getgstr3bReport(QStringLiteral("Y"), QStringLiteral("12"), QStringLiteral("2024-06"))).gstr_detail;
    EXPECT_DOUBLE_EQ(flagged.outwardTaxableAmount, 100.0);
    EXPECT_DOUBLE_EQ(flagged.outwardCgst, 14.0);
    EXPECT_DOUBLE_EQ(flagged.allOtherItc, 90.0);
    EXPECT_DOUBLE_EQ(flagged.allOtherItcSgst, 12.6);

    const auto composition =
        *runTask(helper().getgstCompositionReport(QStringLiteral("12"), QStringLiteral("2024-06"))).gstDetail;
    EXPECT_EQ((QStringList{*composition.totalAmount, *composition.totalTax, *composition.cgstAmount,
                           *composition.sgstAmount}),
              (QStringList{"616.00", "6.10", "3.05", "3.05"}));
}

// June's returns stand as the goods were sold, whatever the catalogue says later: Tea's GST
// corrected from 5 to 12 %, Paneer's HSN code corrected, Ghee renamed, then Cold Drink removed.
// Each HSN row is still described by the goods sold in it, and GSTR-3B's input tax keeps the
// rates the goods were sold at.
TEST_F(GstReportTest, ACatalogueCorrectedAfterTheMonthLeavesItsReturnsAsSold)
{
    auto june = [&] {
        return hsnRows(runTask(helper().getgstr1Report(std::nullopt, QStringLiteral("12"), QStringLiteral("2024-06"),
                                                      QString())));
    };
    auto threeB = [&] {
        return Json::write(runTask(helper().getgstr3bReport(std::nullopt, QStringLiteral("12"),
                                                            QStringLiteral("2024-06"))))
            .dump();
    };
    const Rows hsnBefore = june();
    const std::string threeBBefore = threeB();
    EXPECT_EQ(hsnBefore.at(2).mid(0, 3), (QStringList{"0902", "Tea 250g", "NA"}));

    file()->execute("UPDATE product SET gstPercent = 12 WHERE productCatelogId = ?", {ids.at(1)});
    file()->execute("UPDATE product SET hsn = '0401' WHERE productCatelogId = ?", {ids.at(0)});
    file()->execute("UPDATE product SET productName = 'Desi Ghee 500ml' WHERE productCatelogId = ?", {ids.at(4)});
    EXPECT_EQ(june(), hsnBefore);
    EXPECT_EQ(threeB(), threeBBefore);

    file()->execute("DELETE FROM product WHERE productCatelogId = ?", {ids.at(3)});
    EXPECT_EQ(june(), hsnBefore);
}

// A line of 0 % in a bill without a tax-added part (a shop that does not show GST) is
// nil-rated everywhere; two bills at 18 % from 590 each make 1,000 taxable and 180 tax.
TEST_F(GstReportTest, NilRatedLinesAndGroupedThousands)
{
    file()->execute("DELETE FROM orders");
    items.push_back({"Loose Salt", "2501", 0, 10, "3"});
    items.push_back({"Shampoo", "3305", 18, 400, "3"});
    for (const char *name : {"Loose Salt", "Shampoo"})
        ids.push_back(file()->insert("INSERT INTO product (shopId, productName, barcode, price, sellingPrice, "
                                     "gstPercent, hsn) VALUES ('12', ?, ?, 1, 1, ?, ?)",
                                     {QString::fromLatin1(name), QString::fromLatin1(name),
                                      items.at(ids.size()).rate, QString::fromLatin1(items.at(ids.size()).hsn)}));
    storeBill("N1", "202406001", "purchased", "2024-06-02 05:30:00", {{6, 1, 590, 600}, {5, 3, 20, 20}});
    storeBill("N2", "202406002", "purchased", "2024-06-03 05:30:00", {{6, 1, 590, 600}});
    // No tax-added part in the first bill, as a shop without GST display stores it.
    const QString raw = file()->scalar("SELECT raw FROM orders WHERE ordersId = 'N1'").toString();
    nlohmann::ordered_json bill = nlohmann::ordered_json::parse(raw.toStdString());
    bill["gstDetail"] = nlohmann::ordered_json::object();
    file()->execute("UPDATE orders SET raw = ? WHERE ordersId = 'N1'", {QString::fromStdString(bill.dump())});

    const auto gst = runTask(helper().getSalesbyGst(info("2024-06")));
    EXPECT_EQ(inclusiveRows(gst), (Rows{{"18", "2.0", "1200.0", "1180.0", "180.00", "1180.0", "1000.0", "0.0"}}));
    EXPECT_EQ(exclusiveRows(gst), (Rows{{"0.0", "3.0", "60.0", "60.0", "0.00", "60.0", "60.0", "0.0"}}));
    const auto gstr1 = runTask(helper().getgstr1Report(QStringLiteral("N"), QStringLiteral("12"),
                                                       QStringLiteral("2024-06"), QString()));
    EXPECT_EQ(b2csRows(gstr1)[0][3], "1,000.00");
    EXPECT_EQ(hsnRows(gstr1).back(), (QStringList{"NA", "NA", "NA", "5.0", "1,240.00", "1,060.00", "0",
                                                  "90.00", "90.00", "0.00"}));
    const GstrDetail d =
        *runTask(helper().getgstr3bReport(std::nullopt, QStringLiteral("12"), QStringLiteral("2024-06"))).gstr_detail;
    EXPECT_DOUBLE_EQ(d.outwardTaxableAmount, 1000.0);
    EXPECT_DOUBLE_EQ(d.nilRated, 60.0);
}

// Summed in binary, three amounts of 0.10 make 0.30000000000000004: every summed amount is
// shown to the paisa, as the counter charged it.
TEST_F(GstReportTest, SummedAmountsAreShownToThePaisa)
{
    file()->execute("DELETE FROM orders");
    for (const char *id : {"P1", "P2", "P3"})
        storeBill(id, id, "purchased", "2024-06-05 05:30:00", {{1, 1, 0.1, 0.2}, {0, 1, 0.1, 0.1}});
    const auto gst = runTask(helper().getSalesbyGst(info("2024-06")));
    const auto &tea = gst.order_detail->productWiseArray->inclusive->at(0);
    EXPECT_EQ((QStringList{tea.mrp, tea.sp, tea.grand_total}), (QStringList{"0.6", "0.3", "0.3"}));
    EXPECT_EQ(gst.order_detail->productWiseArray->notInclusive->at(0).sp, "0.3");
    EXPECT_EQ(gst.total_price, "0.6");
    EXPECT_EQ(groupedRows(runTask(helper().getSalesbyHsn(info("2024-06")))).at(1).at(3), "0.3");
    const GSTROneReportResponse gstr1 = runTask(helper().getgstr1Report(
        std::nullopt, QStringLiteral("12"), QStringLiteral("2024-06"), QString()));
    EXPECT_EQ(hsnRows(gstr1).at(1).at(4), "0.3");
}

// Quantities added in binary (0.1 + 0.2 + 0.125 kg of tea) are shown to the gram in every
// grouping and in GSTR-1's HSN rows and their closing row.
TEST_F(GstReportTest, SummedQuantitiesAreShownToTheGram)
{
    file()->execute("DELETE FROM orders");
    storeBill("Q1", "Q1", "purchased", "2024-06-05 05:30:00", {{1, 0.1, 100, 120}, {0, 0.1, 200, 200}});
    storeBill("Q2", "Q2", "purchased", "2024-06-06 05:30:00", {{1, 0.2, 100, 120}, {0, 0.2, 200, 200}});
    storeBill("Q3", "Q3", "purchased", "2024-06-07 05:30:00", {{1, 0.125, 100, 120}});
    const auto gst = runTask(helper().getSalesbyGst(info("2024-06")));
    EXPECT_EQ(gst.order_detail->productWiseArray->inclusive->at(0).quantity, "0.425");
    EXPECT_EQ(gst.order_detail->productWiseArray->notInclusive->at(0).quantity, "0.3");
    EXPECT_EQ(groupedRows(runTask(helper().getSalesbyHsn(info("2024-06")))),
              (Rows{{"0406", "2", "0.3", "60.0", "0", "0.0"}, {"0902", "3", "0.425", "42.5", "5", "0.0"}}));
    EXPECT_EQ(groupedRows(runTask(helper().getSalesbyCategory(info("2024-06")))),
              (Rows{{"-", "Dairy", "0.3", "60.0", "0", "0.0"}, {"-", "Grocery", "0.425", "42.5", "0", "0.0"}}));
    const GSTROneReportResponse gstr1 = runTask(helper().getgstr1Report(
        std::nullopt, QStringLiteral("12"), QStringLiteral("2024-06"), QString()));
    const Rows hsn = hsnRows(gstr1);
    ASSERT_EQ(hsn.size(), 3u);
    EXPECT_EQ((QStringList{hsn[0][3], hsn[1][3], hsn[2][3]}), (QStringList{"0.3", "0.425", "0.725"}));
}

TEST_F(GstReportTest, AMonthWithoutBills)
{
    const GSTROneReportResponse reply =
        runTask(helper().getgstr1Report(std::nullopt, QStringLiteral("12"), QStringLiteral("2023-01"), QString()));
    EXPECT_TRUE(reply.final_b2cs_report->b2cs->report->empty());
    EXPECT_EQ(reply.final_b2cs_report->b2cs->header.size(), 8);
    EXPECT_EQ(hsnRows(reply), (Rows{{"NA", "NA", "NA", "0.0", "0.00", "0.00", "0", "0.00", "0.00", "0.00"}}));
    const Report_2 &doc = *reply.final_doc_report->report;
    EXPECT_EQ((QStringList{*doc.SrNoFrom, *doc.SrNoTo, *doc.TotalNumber}), (QStringList{"null", "null", "0"}));
    const GstrDetail d =
        *runTask(helper().getgstr3bReport(std::nullopt, QStringLiteral("12"), QStringLiteral("2023-01"))).gstr_detail;
    EXPECT_EQ(Comman::numberText(d.outwardTaxableAmount), "0.0");
    EXPECT_EQ(Comman::numberText(d.allOtherItc), "0.0");
    EXPECT_EQ(*runTask(helper().getgstCompositionReport(QStringLiteral("12"), QStringLiteral("2023-01")))
                   .gstDetail->totalTax,
              "0.00");
}

// A stored bill that does not read fails the whole report; nothing partial is answered.
TEST_F(GstReportTest, UnreadableBillsAndRequestsFail)
{
    file()->execute("UPDATE orders SET raw = '{\"product\": []}' WHERE ordersId = 'B2'");
    EXPECT_THROW(runTask(helper().getSalesbyGst(info("2024-06"))), PosError);
    file()->execute("UPDATE orders SET raw = 'not json' WHERE ordersId = 'B2'");
    EXPECT_THROW(runTask(helper().getSalesbyHsn(info("2024-06"))), PosError);
    EXPECT_THROW(runTask(helper().getgstCompositionReport(QStringLiteral("12"), QStringLiteral("2024-06"))),
                 PosError);
    SalesReportModel::Info noMonth = info("2024-06");
    noMonth.month.reset();
    EXPECT_THROW(runTask(helper().getSalesbyCategory(noMonth)), DbError);
}

TEST(MonthSalesRate, OwnPercentageMadePositiveAndWhole)
{
    const std::pair<double, int> cases[] = {{18.0, 18}, {-5.0, 5}, {12.9, 12}, {0.25, 0}, {0, 0}};
    for (const auto &[stored, rate] : cases) {
        Product line;
        line.gst_percentage = stored;
        EXPECT_EQ(MonthSales::rateOf(line), rate) << stored;
    }
}

// Eight 1 kg packets counted by pieces and loose rice sold by the gram share HSN 1006 and 5 %:
// the HSN summary gives each unit its own row, described by a product sold in it, never one
// quantity of both; the sales report,
// whose rows name no unit, keeps one row per code and rate.
TEST_F(GstReportTest, OneHsnSoldInTwoUnitsHasARowForEach)
{
    items.push_back({"Basmati Rice 1kg", "1006", 5, 85, "3", "K"});
    ids.push_back(file()->insert(
        "INSERT INTO product (shopId, productName, barcode, price, sellingPrice, gstPercent, purchaseprice, "
        "hsn, categoryId, MeasureUnit, isMeasurable, weight) "
        "VALUES ('12', 'Basmati Rice 1kg', '8999', 95, 90, 5, 85, '1006', '3', 'K', 'N', '1')"));
    storeBill("P1", "2024061004", "purchased", "2024-06-15 05:30:00", {{5, 8, 90, 95}});

    const GSTROneReportResponse reply = runTask(
        helper().getgstr1Report(std::nullopt, QStringLiteral("12"), QStringLiteral("2024-06"), QString()));
    Rows rice;
    for (const QStringList &row : hsnRows(reply)) {
        if (row[0] == u"1006")
            rice.push_back(row);
    }
    EXPECT_EQ(rice, (Rows{{"1006", "Basmati Rice Loose", "GM", "2500.0", "300.0", "285.71", "0", "7.14", "7.14", "0.00"},
                          {"1006", "Basmati Rice 1kg", "U", "8.0", "720.0", "685.71", "0", "17.14", "17.14", "0.00"}}));
    EXPECT_EQ(hsnRows(reply).back()[3], "2510.0");

    EXPECT_EQ(groupedRows(runTask(helper().getSalesbyHsn(info("2024-06")))).at(3),
              (QStringList{"1006", "3", "2508.0", "1020.0", "5", "0.0"}));
}

// The documents summary accounts for every number from the first to the last: a number that no
// bill of the month carries (one an older program skipped) is declared cancelled; a return
// bill's number of the same series is issued, never cancelled, and may open or close the range
// (a month of returns alone has one too). Numbers of another form or of two months are counted
// as they are, returns' included.
TEST(MonthSalesDocuments, EveryNumberOfTheRangeIsIssuedOrCancelled)
{
    struct Case
    {
        QStringList numbers;
        qsizetype bills;
        QStringList expected; // From, To, Total Number, Cancelled
        QStringList returns{};
    };
    const Case cases[] = {
        {{"202612002", "202612003", "202612004"}, 3, {"202612002", "202612004", "3", "0"}},
        {{"202612009", "202612002", "202612004", "202612005"}, 4, {"202612002", "202612009", "8", "4"}},
        {{"202606999", "2026061001"}, 2, {"202606999", "2026061001", "3", "1"}},
        {{"202612002", "202701003"}, 2, {"202612002", "202701003", "2", "0"}},
        {{"202612002", "A-7"}, 2, {"202612002", "A-7", "2", "0"}},
        {{"202612002", "202612004"}, 3, {"202612002", "202612004", "3", "0"}},
        {{}, 0, {"null", "null", "0", "0"}},
        {{"202612002", "202612005"}, 2, {"202612002", "202612009", "8", "4"}, {"202612003", "202612009"}},
        {{"202612002", "202612004"}, 2, {"202612002", "R-1", "4", "0"}, {"202612003", "R-1"}},
        // The return cart's bill took the day's last number, or the first.
        {{"202612002", "202612003", "202612004", "202612005", "202612006", "202612007", "202612008", "202612009"},
         8,
         {"202612002", "202612010", "9", "0"},
         {"202612010"}},
        {{"202612003", "202612004"}, 2, {"202612002", "202612004", "3", "0"}, {"202612002"}},
        {{"202606999"}, 1, {"202606999", "2026061000", "2", "0"}, {"2026061000"}},
        // A month of returns only; one with a sale that has no number keeps the count as it is.
        {{}, 0, {"202612005", "202612007", "3", "1"}, {"202612007", "202612005"}},
        {{}, 1, {"202612005", "202612005", "2", "0"}, {"202612005"}},
    };
    for (const Case &c : cases) {
        const Report_2 row = *MonthSales::docSection(c.numbers, c.bills, c.returns).report;
        EXPECT_EQ((QStringList{*row.SrNoFrom, *row.SrNoTo, *row.TotalNumber, QString::number(row.Cancelled)}),
                  c.expected)
            << c.numbers.join(u',').toStdString();
    }
}
