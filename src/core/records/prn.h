#pragma once

// Purchase returns: the lines received from a distributor that can go back to them, and the
// return as saved. The field tables are those of goods received, cut to what a return carries.

#include "records/grn.h"

namespace PrnProduct {
/// One line received from the chosen distributor, offered for return.
struct Records : PurchaseFields::OfferedLine
{
    bool operator==(const Records &) const = default;
    static constexpr auto fields() { return PurchaseFields::receivedLine<Records>(); }
};
}

/// The purchase-return search's reply. The back end sends the list under "distributor"; the
/// call hands it over as `records`. The empty reply (a refused call, no connection) has an
/// empty list and count 0; a reply without the list leaves none.
struct PrnProductResponse
{
    std::optional<std::vector<PrnProduct::Records>> records;
    std::optional<std::int64_t> count;

    static PrnProductResponse empty() { return {std::vector<PrnProduct::Records>{}, 0}; }

    bool operator==(const PrnProductResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &PrnProductResponse::records),
                          Json::integer("count", &PrnProductResponse::count)};
    }
};

namespace SavePrnModel {
/// One returned line: a goods-received line without unit and employee; `parentPosition`
/// always travels as "1".
struct Products : PurchaseFields::NoteLine
{
    bool operator==(const Products &) const = default;
    static constexpr auto fields()
    {
        using PurchaseFields::own;
        return PurchaseFields::noteLine<Products>(
            Json::fixedText("parentPosition", own<Products>(&Products::parentPosition), "1"));
    }
};

/// One return as saved. A return is always booked in cash with nothing invoiced: the writer
/// puts `invoiceNo` "" and `payment` "Cash" whatever the record holds; `empId` travels as the
/// number 1 (the save call sets it).
struct Info : PurchaseFields::Note<Products>
{
    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        using PurchaseFields::own;
        return PurchaseFields::note<Info>(Json::fixedText("invoiceNo", own<Info>(&Info::invoiceNo), ""),
                                          Json::fixedText("payment", own<Info>(&Info::payment), "Cash"));
    }
};
}

/// {"info": SavePrnModel::Info}, the body of the back end's return save.
struct SavePrnNtwArgument
{
    SavePrnModel::Info info;

    bool operator==(const SavePrnNtwArgument &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &SavePrnNtwArgument::info)}; }
};

/// The outcome of a return save: the return's number when it was stored.
struct SavePrnResponse
{
    std::optional<QString> success;
    std::optional<QString> prnNo;

    /// Saved: the reply gives a return number, whatever `success` says.
    bool saved() const { return noteNumberGiven(prnNo); }

    bool operator==(const SavePrnResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::textFormOrNull("success", &SavePrnResponse::success),
                          Json::textFormOrNull("prnNo", &SavePrnResponse::prnNo)};
    }
};
