// The month reports read each stored bill with a lean pass that keeps only the line keys
// they use. Whatever a stored text holds, that must give the same bill, or the same failure,
// as the full JSON parser and the record readers.
#include "reports/billparts.h"
#include "reports/monthsales.h"

#include "common/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A bill as the checkout stores it, with a line of a loose good and a line of a return, keys
// the reports skip (texts with escapes and non-ASCII letters, nested values, exponents), and
// `line` spliced in as a third line.
std::string billWith(const std::string &line, const std::string &split = R"({"inclusive":{"gstInPercentages":[{"product_price":200.0,"gst_percentage":5,"gst_amount":9.52,"total_amount_without_gst":190.48}],"totalAmountWithInclusiveGst":200.0},"notInclusive":{"NotInclusiveGst":10.0,"totalAmountWithNotInclusiveGst":210.0,"totalAmountWithoutGst":200.0,"gstpercent":5.0}})")
{
    return R"({"action":"purchased","clintType":"androidPos","empId":"3","kotId":null,)"
           R"("product":[{"MeasureUnit":"GM","barcode_id":"8901000000019","categoryId":"3","discount":"0.0",)"
           R"("isMeasurable":"Y","pid":"3","price":"130.0","productName":"Basmati Loose",)"
           R"("kotCategoryName":"Basmati \"Gold\" \\ Loose",)"
           R"("quantity":2500.0,"rouge":"N","selling_price":"120.0","transection_type":"sell","isReturn":"N",)"
           R"("weight":"1000.0","purchase_price":96.0,"hsn":"1006","gst_percentage":5.0,"cessAmount":0.0,)"
           R"("extra":{"a":[1,2.5e3,-0.0,true,false,null,{"b":"c"}]}},)"
           R"({"MeasureUnit":"NA","categoryId":"2","pid":"5","price":"120.0","productName":"घी 500ml",)"
           R"("quantity":1,"rouge":"Y","selling_price":"112.0","transection_type":"return","isReturn":"Y",)"
           R"("hsn":null,"hsn_number":"0405","gst_percentage":-12,"cessAmount":-1.5E1,"discount":null},)"
           + line + R"(],"gstDetail":)" + split + R"(,"totalAmount":432.0,"timestamp":"2024-06-10 11:00:00.000"} )";
}

const std::string plainLine = R"({"pid":"7","quantity":3,"selling_price":"10","price":"12","transection_type":"sell"})";

struct Outcome
{
    bool failed = false;
    QString failure;
    MonthSales::StoredBill bill;
};

template<class Decode>
Outcome outcomeOf(Decode decode, const std::string &text)
{
    Outcome outcome;
    try {
        outcome.bill = decode(QByteArray::fromStdString(text), QStringLiteral("purchased"));
    } catch (const PosError &e) {
        outcome.failed = true;
        outcome.failure = e.text();
    }
    return outcome;
}
}

TEST(StoredBillText, LeanAndFullReadingsAgree)
{
    struct Case
    {
        const char *what;
        std::string text;
        bool lean; // read by the lean pass itself (else handed to the full reader)
        bool fails;
    };
    const Case cases[] = {
        {"a bill as the checkout stores it", billWith(plainLine), true, false},
        {"a line without kept keys", billWith("{}"), true, false},
        {"kept keys null", billWith(R"({"pid":null,"quantity":null,"gst_percentage":null,"hsn":null})"), true, false},
        {"numbers of every form", billWith(R"({"quantity":18446744073709551616,"gst_percentage":-0,"cessAmount":1e-2})"), true, false},
        {"no lines", R"({"product":[],"gstDetail":{}})", true, false},
        {"an escape in a kept text", billWith(R"({"pid":"1\u0032","hsn":"0\/1"})"), false, false},
        {"a kept text of another type", billWith(R"({"selling_price":120})"), false, true},
        {"a kept number given as text", billWith(R"({"quantity":"2"})"), false, true},
        {"a repeated line key", billWith(R"({"pid":"1","pid":"2"})"), false, false},
        {"a repeated lines key", R"({"product":[{"pid":"1"}],"product":[],"gstDetail":{}})", false, false},
        {"lines that are not objects", billWith("5"), false, true},
        {"a split that is not an object", billWith(plainLine, "[1]"), true, true},
        {"no split", R"({"product":[{"pid":"1","quantity":1}]})", false, true},
        {"no lines key", R"({"gstDetail":{}})", false, true},
        {"an empty object", "{}", false, true},
        {"an array", "[]", false, true},
        {"empty text", "", false, true},
        {"not JSON", "not json", false, true},
        {"a trailing comma", billWith(plainLine + ","), false, true},
        {"a leading zero", billWith(R"({"quantity":01})"), false, true},
        {"a number out of range in a skipped key", billWith(R"({"x":1e400})"), false, true},
        {"a control character in a skipped text", billWith("{\"x\":\"a\tb\"}"), false, true},
        {"a bad escape in a skipped text", billWith(R"({"x":"a\qb"})"), false, true},
        // Long texts are stepped over eight bytes at a time: what stops that at any offset.
        {"a control character deep in a long text", billWith("{\"x\":\"abcdefghijklmnopq\nrstuvwxyz\"}"), false, true},
        {"an escape deep in a long kept text", billWith(R"({"pid":"abcdefghijklmnopqrs\"tuvwxyz"})"), false, false},
        {"a quote ending a long text on a word's edge", billWith(R"({"pid":"abcdefghijklmno","hsn":"0123456789abcdef"})"), true, false},
        {"bytes that are not UTF-8 deep in a long kept text", billWith("{\"hsn\":\"0123456789abcdefgh\xff\"}"), false, false},
        {"a lone surrogate escape", billWith(R"({"x":"\ud800"})"), false, true},
        {"bytes that are not UTF-8 in a kept text", billWith("{\"hsn\":\"04\xff\x30\"}"), false, false},
        {"an overlong UTF-8 form", billWith("{\"x\":\"\xc0\xaf\"}"), false, false},
        {"deep nesting in a skipped key", billWith("{\"x\":" + std::string(200, '[') + std::string(200, ']') + "}"), false, false},
        {"text after the bill", billWith(plainLine) + "x", false, true},
        {"a byte-order mark", "\xEF\xBB\xBF" + billWith(plainLine), false, false},
        {"a repeated split key", R"({"product":[],"gstDetail":{},"gstDetail":{"inclusive":{}}})", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BillParts::lean(c.text).has_value(), c.lean);
        const Outcome full = outcomeOf(MonthSales::decodeInFull, c.text);
        const Outcome lean = outcomeOf(MonthSales::decode, c.text);
        EXPECT_EQ(full.failed, c.fails);
        EXPECT_EQ(lean.failed, full.failed);
        EXPECT_EQ(lean.failure, full.failure);
        EXPECT_EQ(lean.bill.request, full.bill.request);
        EXPECT_EQ(lean.bill.gstDetail, full.bill.gstDetail);
        EXPECT_EQ(lean.bill.status, full.bill.status);
    }
}

// What the lean pass keeps of the stored lines, checked against the values themselves.
TEST(StoredBillText, KeptLineValues)
{
    const MonthSales::StoredBill bill = MonthSales::decode(QByteArray::fromStdString(billWith(plainLine)),
                                                           QStringLiteral("purchased"));
    const std::vector<Product> &lines = *bill.request.product;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].hsn, "1006");
    EXPECT_EQ(lines[0].weight, "1000.0");
    EXPECT_EQ(lines[0].quantity, 2500.0);
    EXPECT_EQ(lines[0].productName, "Basmati Loose"); // the HSN summary's description
    EXPECT_EQ(lines[1].productName, QStringLiteral("घी 500ml"));
    EXPECT_FALSE(lines[0].barcode_id.has_value()); // not read by the reports
    EXPECT_EQ(lines[1].hsn, "0405"); // the older spelling when "hsn" is null
    EXPECT_EQ(lines[1].gst_percentage, -12.0);
    EXPECT_EQ(lines[1].cessAmount, -15.0);
    EXPECT_FALSE(lines[1].discount.has_value());
    EXPECT_EQ(lines[2].quantity, 3.0);
    EXPECT_EQ(lines[2].cessAmount, 0.0);
    ASSERT_TRUE(bill.gstDetail.notInclusive.has_value());
    EXPECT_EQ(bill.gstDetail.notInclusive->gstpercent, 5.0);
}
