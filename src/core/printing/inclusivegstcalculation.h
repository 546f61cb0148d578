#pragma once

#include <utility>
#include <vector>

struct CheckoutResponse;
namespace CheckoutWithregisterModel { struct GstDetail; }

/// The GST amounts of one rate on a receipt: the taxable value and the tax.
struct InclusiveGstCalculation
{
    double totalAmoubtWithoutGst = 0;
    double gst_amount = 0;

    bool operator==(const InclusiveGstCalculation &) const = default;
};

/// Rates (percent) with their amounts, in the order each rate was first added.
using GstRateList = std::vector<std::pair<double, InclusiveGstCalculation>>;

/// The receipt's GST rows: tax added on top of the price, then tax contained in it.
struct GstLists
{
    GstRateList exclusive;
    GstRateList inclusive;
};

/// Groups the reply's GST detail by rate. The exclusive part gives one row when its amount with
/// GST is above 0; the inclusive rows are summed per rate, each rate keeping the place of its
/// first row. A missing part of the detail just gives fewer rows; this never fails.
GstLists groupGst(const CheckoutResponse &reply);
/// The same grouping of a GST split itself (a past bill's, say).
GstLists groupGst(const CheckoutWithregisterModel::GstDetail &detail);
