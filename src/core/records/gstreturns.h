/*
 * Holds the GST return sections as plain value records, each with a fields() table that ties a
 * JSON key to a member and a field kind. Data nests from the response records through optional
 * sections down to the figures and header lists. The records compute nothing, so whoever fills
 * them must keep rows, totals and headers in step. An absent section is an empty optional, while
 * plain numbers start at 0 and header lists start empty. A new member takes part in the defaulted
 * comparison by itself, but in the JSON only through an entry in fields().
 */
#pragma once

// The monthly GST returns the local shop database builds from its stored bills: GSTR-1 (B2CS,
// HSN summary, documents issued), GSTR-3B and the composition summary. No back-end call
// carries them; the GST return screen writes each section into a workbook sheet, the header
// lists being the sheets' column titles.

#include "json/record.h"

#include <QStringList>

/// One B2CS row: the sales at one GST rate and tax kind.
struct Report
{
    // The figures are text, quantity and amounts included, so a sum over rows has to parse them
    // first and decide what an empty optional counts as.
    std::optional<QString> gst;
    std::optional<QString> quantity;
    std::optional<QString> sp;
    std::optional<QString> mrp;
    std::optional<QString> cessAmount;
    std::optional<QString> taxable_amount;
    std::optional<QString> gst_amount;
    std::optional<QString> grand_total;
    std::optional<QString> place_of_supply;
    std::optional<QString> type;

    // Compares text with text, so rows holding "100" and "100.00" as taxable_amount are unequal
    // although the figures agree.
    bool operator==(const Report &) const = default;
    static constexpr auto fields()
    {
        // The compiler checks the member pointers but not the key strings, so a mistyped key still
        // builds. "discount" names a key only: a Report has nowhere to keep a value for it.
        return std::tuple{Json::text("gst", &Report::gst),
                          Json::text("quantity", &Report::quantity),
                          Json::text("sp", &Report::sp),
                          Json::text("mrp", &Report::mrp),
                          Json::text("cessAmount", &Report::cessAmount),
                          Json::text("taxable_amount", &Report::taxable_amount),
                          Json::text("gst_amount", &Report::gst_amount),
                          Json::text("grand_total", &Report::grand_total),
                          Json::alwaysNull("discount"),
                          Json::text("place_of_supply", &Report::place_of_supply),
                          Json::text("type", &Report::type)};
    }
};

/// The B2CS section: sales to consumers by rate.
struct B2cs
{
    std::optional<std::vector<Report>> report;
    // A number beside text rows. It is set on its own, so changing a row later leaves this total
    // as it was.
    double total_taxable_amount = 0;
    QStringList header;

    bool operator==(const B2cs &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("report", &B2cs::report),
                          Json::number("total_taxable_amount", &B2cs::total_taxable_amount),
                          Json::textList("header", &B2cs::header)};
    }
};

// Puts the B2CS section one level down: the rows are reached through final_b2cs_report, then b2cs,
// then report, and each of these three optionals can be empty.
struct FinalB2csReport
{
    std::optional<B2cs> b2cs;

    bool operator==(const FinalB2csReport &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("b2cs", &FinalB2csReport::b2cs)}; }
};

/// One row of the HSN summary. "Total Quantity" is a text in the code rows and a number in the
/// closing row.
struct Report_1
{
    std::optional<QString> HSN;
    std::optional<QString> Description;
    std::optional<QString> UQC;
    std::optional<QString> TotalValue;
    std::optional<QString> TaxableValue;
    // A QString could not hold both forms, so code that walks the rows must check which kind the
    // value has before using it.
    Json::Value TotalQuantity;
    std::optional<QString> CentralTaxAmount;
    std::optional<QString> StateTaxAmount;
    std::optional<QString> CessAmount;
    std::optional<QString> IntegratedTaxAmount;

    bool operator==(const Report_1 &) const = default;
    static constexpr auto fields()
    {
        using R = Report_1;
        // The keys contain blanks and a slash, so they cannot equal the member names: "State/UT
        // Tax Amount" belongs to StateTaxAmount. "Rate" has no member at all.
        return std::tuple{Json::text("HSN", &R::HSN),
                          Json::text("Description", &R::Description),
                          Json::text("UQC", &R::UQC),
                          Json::alwaysNull("Rate"),
                          Json::text("Total Value", &R::TotalValue),
                          Json::text("Taxable Value", &R::TaxableValue),
                          Json::any("Total Quantity", &R::TotalQuantity),
                          Json::text("Central Tax Amount", &R::CentralTaxAmount),
                          Json::text("State/UT Tax Amount", &R::StateTaxAmount),
                          Json::text("Cess Amount", &R::CessAmount),
                          Json::text("Integrated Tax Amount", &R::IntegratedTaxAmount)};
    }
};

/// The HSN summary.
struct Hsn
{
    std::optional<std::vector<Report_1>> report;
    QStringList header;
    // The state and integrated tax columns have no total among these members; a caller that needs
    // one must parse and add the row texts.
    double total_selling_price = 0;
    double total_taxable_value = 0;
    double total_C_tax_amount = 0;
    double total_cess_amount = 0;

    bool operator==(const Hsn &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("report", &Hsn::report),
                          Json::textList("header", &Hsn::header),
                          Json::number("total_selling_price", &Hsn::total_selling_price),
                          Json::number("total_taxable_value", &Hsn::total_taxable_value),
                          Json::number("total_C_tax_amount", &Hsn::total_C_tax_amount),
                          Json::number("total_cess_amount", &Hsn::total_cess_amount)};
    }
};

// Same nesting as FinalB2csReport, with the key "hsn" between the section and its rows.
struct FinalHsnReport
{
    std::optional<Hsn> hsn;

    bool operator==(const FinalHsnReport &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("hsn", &FinalHsnReport::hsn)}; }
};

/// The documents-issued row; its keys are the header's titles.
struct Report_2
{
    std::optional<QString> NatureOfDocument;
    std::optional<QString> SrNoFrom;
    std::optional<QString> SrNoTo;
    std::optional<QString> TotalNumber;
    // An integer that starts at 0, unlike TotalNumber, which is text and can be absent; a count of
    // 0 and a count never set look the same.
    std::int64_t Cancelled = 0;

    bool operator==(const Report_2 &) const = default;
    static constexpr auto fields()
    {
        using R = Report_2;
        return std::tuple{Json::text("Nature of Document", &R::NatureOfDocument),
                          Json::text("Sr. No. From", &R::SrNoFrom),
                          Json::text("Sr. No. To", &R::SrNoTo),
                          Json::text("Total Number", &R::TotalNumber),
                          Json::integer("Cancelled", &R::Cancelled)};
    }
};

/// The documents-issued section.
struct FinalDocReport
{
    // A single record, not a list as in B2cs and Hsn, so the section can carry one row at most.
    std::optional<Report_2> report;
    QStringList header;

    bool operator==(const FinalDocReport &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("report", &FinalDocReport::report),
                          Json::textList("header", &FinalDocReport::header)};
    }
};

/// The GSTR-1 return of a month.
struct GSTROneReportResponse
{
    // Each section can be absent without the others. The month has no member, so a caller must
    // remember for itself which month it asked for.
    std::optional<FinalB2csReport> final_b2cs_report;
    std::optional<FinalHsnReport> final_hsn_report;
    std::optional<FinalDocReport> final_doc_report;

    bool operator==(const GSTROneReportResponse &) const = default;
    static constexpr auto fields()
    {
        using R = GSTROneReportResponse;
        return std::tuple{Json::record("final_b2cs_report", &R::final_b2cs_report),
                          Json::record("final_hsn_report", &R::final_hsn_report),
                          Json::record("final_doc_report", &R::final_doc_report),
                          Json::alwaysNull("month")};
    }
};

/// The GSTR-3B figures of a month. Keys and header titles name the same nine figures but are
/// spelt differently.
struct GstrDetail
{
    double outwardTaxableAmount = 0;
    double outwardCgst = 0;
    double outwardSgst = 0;
    double nilRated = 0;
    // Whole numbers, unlike the other tax figures here: assigning 12.5 to either of the two
    // nil-rated tax members would keep 12.
    std::int64_t nilRatedCgst = 0;
    std::int64_t nilRatedSgst = 0;
    double allOtherItc = 0;
    double allOtherItcCgst = 0;
    double allOtherItcSgst = 0;
    QStringList header;

    bool operator==(const GstrDetail &) const = default;
    static constexpr auto fields()
    {
        using R = GstrDetail;
        // The strings are the JSON keys letter for letter, "Subppiles" included, so correcting the
        // spelling would change the format.
        return std::tuple{
            Json::number("Outward Taxable Amount", &R::outwardTaxableAmount),
            Json::number("Outward CGST", &R::outwardCgst),
            Json::number("Outward SGST", &R::outwardSgst),
            Json::number("Other Outward Subppiles(Nil rated,exempted)", &R::nilRated),
            Json::integer("Other Outward Subppiles(Nil rated,exempted) CGST", &R::nilRatedCgst),
            Json::integer("Other Outward Subppiles(Nil rated,exempted) SGST", &R::nilRatedSgst),
            Json::number("All Other ITC", &R::allOtherItc),
            Json::number("All Other ITC CGST", &R::allOtherItcCgst),
            Json::number("All Other ITC SGST", &R::allOtherItcSgst),
            Json::textList("header", &R::header)};
    }
};

// An empty gstr_detail means no figures at all, which differs from a GstrDetail whose numbers are
// all 0.
struct GSTRThreeBResponse
{
    std::optional<GstrDetail> gstr_detail;

    bool operator==(const GSTRThreeBResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("gstr_detail", &GSTRThreeBResponse::gstr_detail)};
    }
};

namespace GstCompositionReport {
/// The composition-scheme figures of a month, formatted "#,##0.00".
struct GstDetail
{
    std::optional<QString> totalAmount;
    std::optional<QString> totalTax;
    std::optional<QString> cgstAmount;
    std::optional<QString> sgstAmount;
    QStringList header;

    bool operator==(const GstDetail &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("total amount", &GstDetail::totalAmount),
                          Json::text("total tax", &GstDetail::totalTax),
                          Json::text("cgst amount", &GstDetail::cgstAmount),
                          Json::text("sgst amount", &GstDetail::sgstAmount),
                          Json::textList("header", &GstDetail::header)};
    }
};
}

// The key is "Gst Detail", with a blank and capitals, while the member is gstDetail.
struct GstCompositionResponse
{
    std::optional<GstCompositionReport::GstDetail> gstDetail;

    bool operator==(const GstCompositionResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("Gst Detail", &GstCompositionResponse::gstDetail)};
    }
};
