/*
 * Describes the bodies that ask for the shop's reports, or for a payment reminder, and the replies
 * to the reports, as value structs tied to JSON keys by static fields() tuples. A request wraps
 * one Info record under "info"; a reply holds a list of rows, in the purchase reports one level
 * deeper, and sometimes totals beside it. Namespaces keep the parts apart, since names such as
 * Info, Records and OrderDetail serve several reports. A missing value shows up in different ways
 * depending on the record: as an empty optional, as the text "null", or as a key that has no
 * member at all.
 */
#pragma once

// The settlement, purchase, invoice, product performance, product-wise, creditors and customer
// reports. The settlement and purchase reports come from the back end or the local shop file
// alike; the others only from the local file, which builds their replies in memory.

#include "json/record.h"

// ---- Settlement ----

namespace SettlementReportModel {
/// The period of the report: one day (no end day) or a range of days.
struct Info
{
    std::optional<QString> shopId;
    // With endDate left empty this is the single day of the report; with endDate set it is the
    // first day of the range.
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    // The default applies whenever a caller does not mention type, also in an initialiser that
    // names only some members. To have no type at all, assign std::nullopt explicitly.
    std::optional<QString> type = QStringLiteral("POS");

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("shopId", &Info::shopId), Json::text("startDate", &Info::startDate),
                          Json::text("endDate", &Info::endDate), Json::text("type", &Info::type)};
    }
};

/// One employee's line.
struct OrderDetail
{
    QString Totalprices = QStringLiteral("null");
    QString card = QStringLiteral("null");
    QString phonepay = QStringLiteral("null");
    QString cash = QStringLiteral("null");
    QString paytm = QStringLiteral("null");
    QString swiggy = QStringLiteral("null");
    QString zomato = QStringLiteral("null");
    // Amounts are texts, so + joins them instead of adding: "12.50" + "7.50" gives "12.507.50".
    // Convert both sides to numbers first.
    QString total_selling_prices = QStringLiteral("null");
    QString googlepay = QStringLiteral("null");
    QString credit = QStringLiteral("null");
    QString pending = QStringLiteral("null");
    QString credit_clear = QStringLiteral("null");
    QString pending_clear = QStringLiteral("null");
    QString due_sum = QStringLiteral("null");
    QString collection = QStringLiteral("null");
    // The one member of the line that is a real optional. A missing name is std::nullopt here,
    // while a missing employee_mobile is the text "null"; a check written for one does not work
    // for the other.
    std::optional<QString> employee_name;
    QString employee_mobile = QStringLiteral("null");
    QString payment_type = QStringLiteral("null");
    QString gstexclusive = QStringLiteral("null");
    QString instantdiscount = QStringLiteral("null");

    // Compares amounts as texts, so "0" and "0.00" make two lines unequal although they mean the
    // same sum.
    bool operator==(const OrderDetail &) const = default;
    static constexpr auto fields()
    {
        using R = OrderDetail;
        // textForm goes with the members that default to "null", and text with the optional
        // employee_name. A new amount needs the default and the textForm entry together to behave
        // like its neighbours.
        return std::tuple{Json::textForm("Totalprices", &R::Totalprices),
                          Json::textForm("card", &R::card),
                          Json::textForm("phonepay", &R::phonepay),
                          Json::textForm("cash", &R::cash),
                          Json::textForm("paytm", &R::paytm),
                          Json::textForm("swiggy", &R::swiggy),
                          Json::textForm("zomato", &R::zomato),
                          Json::textForm("total_selling_prices", &R::total_selling_prices),
                          Json::textForm("googlepay", &R::googlepay),
                          Json::textForm("credit", &R::credit),
                          Json::textForm("pending", &R::pending),
                          Json::textForm("credit_clear", &R::credit_clear),
                          Json::textForm("pending_clear", &R::pending_clear),
                          Json::textForm("due_sum", &R::due_sum),
                          Json::textForm("collection", &R::collection),
                          Json::text("employee_name", &R::employee_name),
                          Json::textForm("employee_mobile", &R::employee_mobile),
                          Json::textForm("payment_type", &R::payment_type),
                          Json::textForm("gstexclusive", &R::gstexclusive),
                          Json::textForm("instantdiscount", &R::instantdiscount)};
    }
};
}

/// The body of the settlement call: {"info": SettlementReportModel::Info}.
struct SettlementReportRequest
{
    SettlementReportModel::Info info;

    bool operator==(const SettlementReportRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &SettlementReportRequest::info)}; }
};

/// The settlement of a period: the shop's figures and one line per employee.
struct SettlementReportResponse
{
    // Can be absent, unlike the shop's figures below. Check for the list before looping, even when
    // the totals are filled.
    std::optional<std::vector<SettlementReportModel::OrderDetail>> order_detail;
    // This and the totals after it are values of their own; nothing in this type derives them from
    // order_detail. Code that builds a reply has to set them itself, or they stay "null" beside a
    // filled list.
    QString no_of_billing = QStringLiteral("null");
    QString total_price_by_shop = QStringLiteral("null");
    QString total_selling_price_by_shop = QStringLiteral("null");
    QString total_collaction_price_by_shop = QStringLiteral("null");
    QString total_profit_by_shop = QStringLiteral("null");
    QString total_credit = QStringLiteral("null");
    QString total_pending = QStringLiteral("null");
    QString total_credit_clear = QStringLiteral("null");
    QString total_pending_clear = QStringLiteral("null");
    QString total_due_sum = QStringLiteral("null");
    QString shop_instant_discount = QStringLiteral("null");
    // Spelled with capitals here, but gstexclusive in the employee's line. The two keys are not
    // interchangeable.
    QString GstExclusive = QStringLiteral("null");
    // The reply repeats the end day but neither the start day nor the shop, so a caller that
    // labels the report with its period has to keep the request's Info.
    std::optional<QString> endDate;

    bool operator==(const SettlementReportResponse &) const = default;
    static constexpr auto fields()
    {
        using R = SettlementReportResponse;
        // The key "total_collaction_price_by_shop" has to stay as spelled. Correcting it on this
        // side alone would leave the figure without a match, and the member would not get its
        // value.
        return std::tuple{Json::list("order_detail", &R::order_detail),
                          Json::textForm("no_of_billing", &R::no_of_billing),
                          Json::textForm("total_price_by_shop", &R::total_price_by_shop),
                          Json::textForm("total_selling_price_by_shop", &R::total_selling_price_by_shop),
                          Json::textForm("total_collaction_price_by_shop", &R::total_collaction_price_by_shop),
                          Json::textForm("total_profit_by_shop", &R::total_profit_by_shop),
                          Json::textForm("total_credit", &R::total_credit),
                          Json::textForm("total_pending", &R::total_pending),
                          Json::textForm("total_credit_clear", &R::total_credit_clear),
                          Json::textForm("total_pending_clear", &R::total_pending_clear),
                          Json::textForm("total_due_sum", &R::total_due_sum),
                          Json::textForm("shop_instant_discount", &R::shop_instant_discount),
                          Json::textForm("GstExclusive", &R::GstExclusive),
                          Json::text("endDate", &R::endDate)};
    }
};

// ---- Purchase reports ----

namespace PurchaseReportRequest {
// Chooses the month and how its purchases are grouped. The reply does not name the grouping, so
// keep this record until the rows have been shown.
struct Info
{
    std::optional<QString> shopId;
    /// "gst", "categoryId" or "hsnNo".
    std::optional<QString> type;
    /// The month, "yyyy-MM".
    std::optional<QString> invoiceDate;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("shopId", &Info::shopId), Json::text("type", &Info::type),
                          Json::text("invoiceDate", &Info::invoiceDate)};
    }
};
}

/// The body of the purchase report call: {"info": PurchaseReportRequest::Info}.
struct RequestPurchaseReport
{
    // The struct cannot be called PurchaseReportRequest, because that name already belongs to the
    // namespace above and C++ does not let a class and a namespace share a name in one scope.
    PurchaseReportRequest::Info info;

    bool operator==(const RequestPurchaseReport &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &RequestPurchaseReport::info)}; }
};

namespace PurchaseReportModel {
/// One group: the GST rate, the HSN code or the category's name.
struct Records
{
    // Its meaning follows the type that was asked for: "gst" gives a rate, "hsnNo" an HSN code,
    // and "categoryId" the category's name, not its id. Do not use it to look up a category by id.
    std::optional<QString> id;
    // Quantity and total are texts in the rows, while the reply's total_price is a double. Convert
    // them before comparing a sum of the rows with it.
    std::optional<QString> QTY;
    std::optional<QString> Total;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("id", &Records::id), Json::text("QTY", &Records::QTY),
                          Json::text("Total", &Records::Total)};
    }
};

// The extra level between the reply and its rows, giving {"order_detail": {"records": [...]}}. In
// the settlement report the same key "order_detail" holds the list directly.
struct OrderDetail
{
    std::optional<std::vector<Records>> records;

    bool operator==(const OrderDetail &) const = default;
    static constexpr auto fields() { return std::tuple{Json::list("records", &OrderDetail::records)}; }
};
}

// The grouped purchases of one month with their total. Both order_detail and the records inside it
// can be absent, so reaching a row takes two checks.
struct PurchaseReportResponse
{
    std::optional<PurchaseReportModel::OrderDetail> order_detail;
    // Has no state for a missing total: a reply that was never filled holds 0, just like a month
    // without purchases. Look at order_detail to tell them apart.
    double total_price = 0;
    std::optional<QString> invoiceDate;

    // Compares total_price exactly, without a tolerance. A total computed as 0.1 + 0.2 is not
    // equal to 0.3, so replies with the same rows can still differ.
    bool operator==(const PurchaseReportResponse &) const = default;
    static constexpr auto fields()
    {
        using R = PurchaseReportResponse;
        return std::tuple{Json::record("order_detail", &R::order_detail),
                          Json::parsedNumber("total_price", &R::total_price),
                          Json::text("invoiceDate", &R::invoiceDate)};
    }
};

namespace PurchaseReportDetailsModel {
// Has no type, unlike the parameters of the grouped report: the detail rows are always split by
// supplier and GST rate.
struct Info
{
    std::optional<QString> shopId;
    std::optional<QString> invoiceDate;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("shopId", &Info::shopId), Json::text("invoiceDate", &Info::invoiceDate)};
    }
};

/// One supplier's purchases at one GST rate in one month.
struct Records
{
    // Each row carries its own month and supplier, so it can be shown without the reply around it.
    // One supplier can fill several rows, one for each GST rate; distributorId alone does not
    // identify a row.
    std::optional<QString> Month;
    std::optional<QString> distributorId;
    std::optional<QString> DistributorName;
    std::optional<QString> id;
    std::optional<QString> QTY;
    std::optional<QString> Total;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("Month", &Records::Month),
                          Json::text("distributorId", &Records::distributorId),
                          Json::text("DistributorName", &Records::DistributorName),
                          Json::text("id", &Records::id), Json::text("QTY", &Records::QTY),
                          Json::text("Total", &Records::Total)};
    }
};
}

/// The body of the purchase detail call: {"info": PurchaseReportDetailsModel::Info}.
struct PurchaseReportDetailsModelRequest
{
    PurchaseReportDetailsModel::Info info;

    bool operator==(const PurchaseReportDetailsModelRequest &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("info", &PurchaseReportDetailsModelRequest::info)};
    }
};

// Holds the detail rows one level below the reply, as OrderDetail does for the grouped report. It
// sits outside the namespace, so its name is taken for all code that includes this header.
struct PurchaseDetail
{
    std::optional<std::vector<PurchaseReportDetailsModel::Records>> records;

    bool operator==(const PurchaseDetail &) const = default;
    static constexpr auto fields() { return std::tuple{Json::list("records", &PurchaseDetail::records)}; }
};

// The supplier rows of one month. There is no total here; a caller that needs one has to convert
// and add the rows' Total texts.
struct PurchaseReportDetailsModelResponse
{
    std::optional<PurchaseDetail> purchase_detail;
    std::optional<QString> invoiceDate;

    bool operator==(const PurchaseReportDetailsModelResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("purchase_detail", &PurchaseReportDetailsModelResponse::purchase_detail),
                          Json::text("invoiceDate", &PurchaseReportDetailsModelResponse::invoiceDate)};
    }
};

// ---- Invoice report ----

namespace InvoiceReport {
// Chooses the shop and the month. The month's key is "month", not "invoiceDate" as in the purchase
// reports.
struct Info
{
    std::optional<QString> shopId;
    std::optional<QString> month;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("shopId", &Info::shopId), Json::text("month", &Info::month)};
    }
};
}

// The parameters of the invoice report, wrapped under "info" like those of the other reports.
struct InvoiceReportRequest
{
    InvoiceReport::Info info;

    bool operator==(const InvoiceReportRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &InvoiceReportRequest::info)}; }
};

/// One bill of the invoice report, its line columns from the bill's last line.
struct FinalReport
{
    // All members of a bill are optional, so a new FinalReport is empty throughout, without the
    // "null" texts of the settlement lines.
    std::optional<QString> StoreNCIN;
    std::optional<QString> StoreName;
    std::optional<QString> orderId;
    std::optional<QString> InvoiceNo;
    // For a bill with several products this names only the last one. A bill of three lines gives
    // one row with the third product, so the rows are no list of what was sold.
    std::optional<QString> ProductName;
    std::optional<QString> Barcode;
    // Quantity, TotalSellingPrice and InstantDiscount are numbers, and the other columns are
    // texts. An absent number differs from 0: value_or(0) makes them the same, which suits a sum
    // but hides the gap in a table cell.
    std::optional<double> Quantity;
    std::optional<QString> Price;
    std::optional<QString> SP;
    std::optional<double> TotalSellingPrice;
    std::optional<QString> CP;
    std::optional<QString> Total;
    std::optional<QString> Subtotal;
    // Within this struct the name Category means this member. Where session.h is included too, its
    // struct of that name has to be written ::Category here.
    std::optional<QString> Category;
    std::optional<QString> GST;
    std::optional<QString> HSN;
    std::optional<double> InstantDiscount;
    std::optional<QString> OtherUnitOfProduct;
    std::optional<QString> SalesmanName;
    std::optional<QString> Return;
    std::optional<QString> Date;
    std::optional<QString> Time;

    // The three numbers are compared exactly and an absent one is unequal to 0, so a bill without
    // a discount entry differs from one with a discount of 0.
    bool operator==(const FinalReport &) const = default;
    static constexpr auto fields()
    {
        using R = FinalReport;
        return std::tuple{Json::text("StoreNCIN", &R::StoreNCIN), Json::text("StoreName", &R::StoreName),
                          Json::text("orderId", &R::orderId), Json::text("InvoiceNo", &R::InvoiceNo),
                          Json::text("ProductName", &R::ProductName), Json::text("Barcode", &R::Barcode),
                          Json::number("Quantity", &R::Quantity), Json::text("Price", &R::Price),
                          Json::text("SP", &R::SP), Json::number("TotalSellingPrice", &R::TotalSellingPrice),
                          Json::text("CP", &R::CP), Json::text("Total", &R::Total),
                          Json::text("Subtotal", &R::Subtotal), Json::text("Category", &R::Category),
                          Json::text("GST", &R::GST), Json::text("HSN", &R::HSN),
                          Json::number("InstantDiscount", &R::InstantDiscount),
                          Json::text("OtherUnitOfProduct", &R::OtherUnitOfProduct),
                          Json::text("SalesmanName", &R::SalesmanName), Json::text("Return", &R::Return),
                          Json::text("Date", &R::Date), Json::text("Time", &R::Time)};
    }
};

// The bills of the month. As each element stands for one bill, size() counts bills and not sold
// products.
struct InvoiceReportResponse
{
    std::optional<std::vector<FinalReport>> invoiceWiseArray;

    bool operator==(const InvoiceReportResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("invoiceWiseArray", &InvoiceReportResponse::invoiceWiseArray)};
    }
};

// ---- Product performance ----

namespace ProductPerfromance {
// Chooses one product by its barcode and the period to list. The members are all optional, and
// nothing here checks that the start lies before the end.
struct Info
{
    std::optional<QString> shopId;
    std::optional<QString> barcode;
    std::optional<QString> startDate;
    std::optional<QString> endDate;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("shopId", &Info::shopId), Json::text("barcode", &Info::barcode),
                          Json::text("startDate", &Info::startDate), Json::text("endDate", &Info::endDate)};
    }
};

/// One movement of the product: a sale, a customer's return or a stock entry. PP, quantity and
/// Profit are numbers for a bill's line and texts for a stock entry.
struct Record
{
    // A Json::Value can hold either form, number or text, where a double or a QString would force
    // one of them on both sources. Check the kind before calculating, also for quantity and
    // Profit.
    Json::Value PP;
    Json::Value quantity;
    std::optional<QString> transectionNo;
    std::optional<QString> transectionType;
    std::optional<QString> MRP;
    Json::Value Profit;
    std::optional<QString> Time;
    std::optional<QString> SP;
    std::optional<QString> Date;

    bool operator==(const Record &) const = default;
    static constexpr auto fields()
    {
        // The keys "transectionNo" and "transectionType" have to match the spelling used where the
        // reply is built. Change both sides together or leave them alone.
        return std::tuple{Json::any("PP", &Record::PP), Json::any("quantity", &Record::quantity),
                          Json::text("transectionNo", &Record::transectionNo),
                          Json::text("transectionType", &Record::transectionType),
                          Json::text("MRP", &Record::MRP), Json::any("Profit", &Record::Profit),
                          Json::text("Time", &Record::Time), Json::text("SP", &Record::SP),
                          Json::text("Date", &Record::Date)};
    }
};
}

// Wraps the product and the period under "info".
struct ProductPerformanceReportRequest
{
    ProductPerfromance::Info info;

    bool operator==(const ProductPerformanceReportRequest &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("info", &ProductPerformanceReportRequest::info)};
    }
};

// The movements of one product in a single list, with sales, returns and stock entries mixed. Tell
// them apart by transectionType before adding quantities, since a plain sum would mix goods going
// out with goods coming in.
struct ProductPerformanceReportResponse
{
    std::optional<std::vector<ProductPerfromance::Record>> orderWiseArray;

    bool operator==(const ProductPerformanceReportResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("orderWiseArray", &ProductPerformanceReportResponse::orderWiseArray)};
    }
};

// ---- Product-wise sales ----

/// One product sold on the day: net quantity and the selling price of its line.
struct ProductDetail
{
    // Starts as the text "null", like the other two members, so a row that was not filled shows
    // that word and not a blank. Test for the text; isEmpty() does not find it.
    QString productName = QStringLiteral("null");
    QString quantity = QStringLiteral("null");
    QString sp = QStringLiteral("null");

    bool operator==(const ProductDetail &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::textForm("productName", &ProductDetail::productName),
                          Json::textForm("quantity", &ProductDetail::quantity),
                          Json::textForm("sp", &ProductDetail::sp)};
    }
};

/// An employee of the product-wise report's employee list (never filled).
struct EmployeeDetail
{
    std::optional<QString> name;

    bool operator==(const EmployeeDetail &) const = default;
    static constexpr auto fields() { return std::tuple{Json::text("name", &EmployeeDetail::name)}; }
};

// The products sold on the day, one row each. The key "Product_detail" begins with a capital,
// unlike the list keys of the other replies.
struct SalesReportProductAndEmployeeWiseResponse
{
    std::optional<std::vector<ProductDetail>> Product_detail;

    bool operator==(const SalesReportProductAndEmployeeWiseResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("Product_detail", &SalesReportProductAndEmployeeWiseResponse::Product_detail)};
    }
};

// ---- Customers and creditors ----

namespace AllUserReport {
// One customer of the shop with contact data. A missing name or address is an empty optional, so
// give a fallback when showing it.
struct Records
{
    std::optional<QString> name;
    std::optional<QString> mobile;
    std::optional<QString> address;
    std::optional<QString> userId;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("name", &Records::name), Json::text("mobile", &Records::mobile),
                          Json::text("address", &Records::address), Json::text("userId", &Records::userId)};
    }
};
}

// The customer list. No list at all and a list without customers are separate states, and only the
// second can be looped over without a check.
struct AllUserReportResponse
{
    std::optional<std::vector<AllUserReport::Records>> users_detail;

    bool operator==(const AllUserReportResponse &) const = default;
    static constexpr auto fields() { return std::tuple{Json::list("users_detail", &AllUserReportResponse::users_detail)}; }
};

namespace CreditorsReport {
/// A customer's latest open credit ("CR") or extra payment ("P"), all texts ("null" when missing).
struct Records
{
    // Missing data arrives here as the text "null" inside the optional, so has_value() is true for
    // it. Compare with "null" as well before showing or using a value; an empty optional only
    // means that the member was not set.
    std::optional<QString> CustName;
    std::optional<QString> CustEmail;
    std::optional<QString> CustMobile;
    std::optional<QString> CustAddress;
    std::optional<QString> ShopName;
    std::optional<QString> orderId;
    // Read it together with creditFlag: with "CR" the amount is an open credit, with "P" an extra
    // payment. Adding up the rows without looking at the flag would mix the two.
    std::optional<QString> creditAmount;
    std::optional<QString> creditFlag;
    std::optional<QString> time;
    std::optional<QString> EmployeeName;
    std::optional<QString> EmployeeMobile;
    std::optional<QString> EmployeeActiveOrNot;
    std::optional<QString> IsAdmin;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        using R = Records;
        return std::tuple{Json::text("CustName", &R::CustName), Json::text("CustEmail", &R::CustEmail),
                          Json::text("CustMobile", &R::CustMobile), Json::text("CustAddress", &R::CustAddress),
                          Json::text("ShopName", &R::ShopName), Json::text("orderId", &R::orderId),
                          Json::text("creditAmount", &R::creditAmount), Json::text("creditFlag", &R::creditFlag),
                          Json::text("time", &R::time), Json::text("EmployeeName", &R::EmployeeName),
                          Json::text("EmployeeMobile", &R::EmployeeMobile),
                          Json::text("EmployeeActiveOrNot", &R::EmployeeActiveOrNot),
                          Json::text("IsAdmin", &R::IsAdmin)};
    }
};
}

// The open credits and extra payments, one row per customer. Earlier entries of the same customer
// are not in it, so it cannot serve as a history.
struct CreditorsReportResponse
{
    std::optional<std::vector<CreditorsReport::Records>> records;

    bool operator==(const CreditorsReportResponse &) const = default;
    static constexpr auto fields()
    {
        // "count" has a key but no member: alwaysNull takes no member pointer, so a value under it
        // has nowhere to go and operator== cannot see it. Use records->size() for the number of
        // rows.
        return std::tuple{Json::list("records", &CreditorsReportResponse::records), Json::alwaysNull("count")};
    }
};

namespace UserReportModel {
// One order in a customer's history. Its amounts are optional texts, so each needs a presence
// check and a conversion before it enters a sum.
struct Order
{
    std::optional<QString> orderId;
    std::optional<QString> type;
    std::optional<QString> price;
    std::optional<QString> discount;
    std::optional<QString> instantDiscount;
    std::optional<QString> total;
    std::optional<QString> subtotal;
    std::optional<QString> time;
    std::optional<QString> credit;
    std::optional<QString> pending;
    std::optional<QString> credit_clear;
    std::optional<QString> pending_clear;
    std::optional<QString> pendingUsed;

    bool operator==(const Order &) const = default;
    static constexpr auto fields()
    {
        using R = Order;
        // Lists 15 keys for 13 members. "statusToken" and "delivery_charge" are there for the
        // shape of the JSON only; to carry a real value, either would need a member and another
        // kind of entry.
        return std::tuple{Json::text("orderId", &R::orderId), Json::text("type", &R::type),
                          Json::alwaysNull("statusToken"), Json::text("price", &R::price),
                          Json::text("discount", &R::discount),
                          Json::text("instantDiscount", &R::instantDiscount), Json::text("total", &R::total),
                          Json::text("subtotal", &R::subtotal), Json::text("time", &R::time),
                          Json::text("credit", &R::credit), Json::text("pending", &R::pending),
                          Json::text("credit_clear", &R::credit_clear),
                          Json::text("pending_clear", &R::pending_clear),
                          Json::text("pendingUsed", &R::pendingUsed), Json::alwaysNull("delivery_charge")};
    }
};

// Wraps one order, so the list reads {"history": [{"order": {...}}]}. The order can be absent even
// when its wrapper is there; check it for each element.
struct History
{
    std::optional<Order> order;

    bool operator==(const History &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("order", &History::order)}; }
};
}

// A customer's orders. It does not say whose they are, so the caller has to remember which
// customer was asked for.
struct UserReportResponse
{
    std::optional<std::vector<UserReportModel::History>> history;

    bool operator==(const UserReportResponse &) const = default;
    static constexpr auto fields() { return std::tuple{Json::list("history", &UserReportResponse::history)}; }
};

namespace RemainderMessage {
struct Info
{
    // Has no "null" default, although it uses textForm like the settlement figures. A new Info
    // holds empty texts, so set both members before the reminder is sent.
    QString mobile;
    QString shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::textForm("mobile", &Info::mobile), Json::textForm("shopId", &Info::shopId)};
    }
};
}

/// The body of the payment reminder: {"info": RemainderMessage::Info}.
struct RemainderMessageRequest
{
    // Held by value, so the body always has an info part, even if nobody has filled it.
    RemainderMessage::Info info;

    bool operator==(const RemainderMessageRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &RemainderMessageRequest::info)}; }
};
