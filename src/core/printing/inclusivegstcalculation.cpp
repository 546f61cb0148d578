/*
 * Turns a bill's GST detail into unrounded receipt rows, one list for tax added on top of the
 * price and one for tax contained in it.
 */
#include "printing/inclusivegstcalculation.h"

#include "records/checkout.h"

#include <algorithm>

GstLists groupGst(const CheckoutResponse &reply)
{
    return reply.gst_detail ? groupGst(*reply.gst_detail) : GstLists{};
}

GstLists groupGst(const CheckoutWithregisterModel::GstDetail &detail)
{
    GstLists lists;

    // Either part may be absent without affecting the other, and a part whose total is 0 gives no
    // row.
    if (detail.notInclusive && detail.notInclusive->totalAmountWithNotInclusiveGst > 0) {
        const auto &part = *detail.notInclusive;
        lists.exclusive.emplace_back(part.gstpercent,
                                     InclusiveGstCalculation{part.totalAmountWithoutGst,
                                                             part.NotInclusiveGst});
    }

    if (detail.inclusive && detail.inclusive->totalAmountWithInclusiveGst > 0
        && detail.inclusive->gstInPercentages) {
        for (const auto &row : *detail.inclusive->gstInPercentages) {
            const double rate = row.gst_percentage;
            // A linear search keeps the rates in order of first appearance. Rows of 5 % (100, 5),
            // 18 % (200, 36) and 5 % (50, 2.5) become 5 % (150, 7.5) and 18 % (200, 36).
            auto known = std::find_if(lists.inclusive.begin(), lists.inclusive.end(),
                                      [rate](const auto &entry) { return entry.first == rate; });
            if (known == lists.inclusive.end()) {
                lists.inclusive.emplace_back(
                    rate, InclusiveGstCalculation{row.total_amount_without_gst, row.gst_amount});
            } else {
                known->second.totalAmoubtWithoutGst += row.total_amount_without_gst;
                known->second.gst_amount += row.gst_amount;
            }
        }
    }
    return lists;
}
