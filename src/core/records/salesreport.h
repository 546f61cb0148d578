#pragma once

// The monthly sales report by GST rate, HSN code and category: the request of its six calls
// and their replies. The local shop database answers with the same records.

#include "json/record.h"

namespace SalesReportModel {
/// The report's filter. "rouge" is null in the three plain calls.
struct Info
{
    std::optional<QString> shopId;
    std::optional<QString> month;
    std::optional<QString> rouge;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("shopId", &Info::shopId), Json::text("month", &Info::month),
                          Json::text("rouge", &Info::rouge)};
    }
};

/// Sales at one GST rate with the tax inside the price.
struct Inclusive
{
    QString gst;
    QString quantity;
    QString sp;
    QString mrp;
    QString cessAmount;
    QString gst_amount;
    QString taxable_amount;
    QString grand_total;
    QString discount;

    bool operator==(const Inclusive &) const = default;
    static constexpr auto fields()
    {
        using R = Inclusive;
        return std::tuple{Json::textForm("gst", &R::gst),
                          Json::textForm("quantity", &R::quantity),
                          Json::textForm("sp", &R::sp),
                          Json::textForm("mrp", &R::mrp),
                          Json::textForm("cessAmount", &R::cessAmount),
                          Json::textForm("gst_amount", &R::gst_amount),
                          Json::textForm("taxable_amount", &R::taxable_amount),
                          Json::textForm("grand_total", &R::grand_total),
                          Json::textForm("discount", &R::discount)};
    }
};

/// Sales at one rate with the tax added on top ("taxable_amount" before "gst_amount" here).
struct NotInclusive
{
    QString gst;
    QString quantity;
    QString sp;
    QString mrp;
    QString cessAmount;
    QString taxable_amount;
    QString gst_amount;
    QString grand_total;

    bool operator==(const NotInclusive &) const = default;
    static constexpr auto fields()
    {
        using R = NotInclusive;
        return std::tuple{Json::textForm("gst", &R::gst),
                          Json::textForm("quantity", &R::quantity),
                          Json::textForm("sp", &R::sp),
                          Json::textForm("mrp", &R::mrp),
                          Json::textForm("cessAmount", &R::cessAmount),
                          Json::textForm("taxable_amount", &R::taxable_amount),
                          Json::textForm("gst_amount", &R::gst_amount),
                          Json::textForm("grand_total", &R::grand_total)};
    }
};
}

/// Both lists of the GST report; the writer puts "notInclusive" first.
struct ProductWiseArrayGst
{
    std::optional<std::vector<SalesReportModel::NotInclusive>> notInclusive;
    std::optional<std::vector<SalesReportModel::Inclusive>> inclusive;

    bool operator==(const ProductWiseArrayGst &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("notInclusive", &ProductWiseArrayGst::notInclusive),
                          Json::list("inclusive", &ProductWiseArrayGst::inclusive)};
    }
};

/// The GST report's rows: one object holding both lists.
struct OrderDetailGst
{
    std::optional<ProductWiseArrayGst> productWiseArray;

    bool operator==(const OrderDetailGst &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("productWiseArray", &OrderDetailGst::productWiseArray)};
    }
};

/// The reply of the two GST calls.
struct SalesReportResponseGst
{
    std::optional<OrderDetailGst> order_detail;
    std::optional<QString> month;
    QString total_price = QStringLiteral("null");

    bool operator==(const SalesReportResponseGst &) const = default;
    static constexpr auto fields()
    {
        using R = SalesReportResponseGst;
        return std::tuple{Json::record("order_detail", &R::order_detail),
                          Json::text("month", &R::month),
                          Json::textForm("total_price", &R::total_price)};
    }
};

/// One row of the HSN or category report. The writer never writes "hsn".
struct ProductWiseArray
{
    std::optional<QString> catergory;
    QString quantity;
    QString sp;
    std::optional<QString> transaction;
    std::optional<QString> gst = QStringLiteral("0");
    std::optional<QString> cess = QStringLiteral("0");
    std::optional<QString> hsn;

    bool operator==(const ProductWiseArray &) const = default;
    static constexpr auto fields()
    {
        using R = ProductWiseArray;
        return std::tuple{Json::text("catergory", &R::catergory),
                          Json::textForm("quantity", &R::quantity),
                          Json::textForm("sp", &R::sp),
                          Json::text("transaction", &R::transaction),
                          Json::text("gst", &R::gst),
                          Json::text("cess", &R::cess),
                          Json::readOnlyText("hsn", &R::hsn)};
    }
};

namespace SalesReportModel {
/// The rows of the HSN or category report.
struct OrderDetail
{
    std::optional<std::vector<ProductWiseArray>> productWiseArray;

    bool operator==(const OrderDetail &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("productWiseArray", &OrderDetail::productWiseArray)};
    }
};
}

/// The reply of the four HSN and category calls.
struct SalesReportResponse
{
    std::optional<SalesReportModel::OrderDetail> order_detail;
    std::optional<QString> month;
    QString total_price = QStringLiteral("null");

    bool operator==(const SalesReportResponse &) const = default;
    static constexpr auto fields()
    {
        using R = SalesReportResponse;
        return std::tuple{Json::record("order_detail", &R::order_detail),
                          Json::text("month", &R::month),
                          Json::textForm("total_price", &R::total_price)};
    }
};

/// The body of all six calls: {"info": SalesReportModel::Info}.
struct SalesReportRequest
{
    SalesReportModel::Info info;

    bool operator==(const SalesReportRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &SalesReportRequest::info)}; }
};
