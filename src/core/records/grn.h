#pragma once

// Distributors (suppliers), goods-received notes, their payment ledger and the received
// product lines, as the back end exchanges them and as local rows are read into them.

#include "backend/backendrefusal.h"
#include "common/errors.h"
#include "json/record.h"
#include "records/productimport.h"

#include <cstdint>

namespace SupplierDetail {
/// One distributor; every value is a text.
struct Records
{
    std::optional<QString> supplierId;
    std::optional<QString> shopId;
    std::optional<QString> mobile;
    std::optional<QString> name;
    std::optional<QString> GSTIN;
    std::optional<QString> address;
    std::optional<QString> landLine;
    std::optional<QString> email;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("supplierId", &Records::supplierId),
                          Json::text("shopId", &Records::shopId),
                          Json::text("mobile", &Records::mobile),
                          Json::text("name", &Records::name),
                          Json::text("GSTIN", &Records::GSTIN),
                          Json::text("address", &Records::address),
                          Json::text("landLine", &Records::landLine),
                          Json::text("email", &Records::email)};
    }
};
}

namespace AllSupplierDetail {
/// The full list's row: the same keys, reader and writer as a search hit.
using Records = SupplierDetail::Records;

struct Info
{
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields() { return std::tuple{Json::text("shopId", &Info::shopId)}; }
};
}

/// The reply of the name search; a reply without `records` (or with null) leaves no list.
struct SupplierDetailResponse
{
    std::optional<std::vector<SupplierDetail::Records>> records;
    std::optional<std::int64_t> count;

    bool operator==(const SupplierDetailResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &SupplierDetailResponse::records),
                          Json::integer("count", &SupplierDetailResponse::count)};
    }
};

/// The reply of the full list.
using AllSupplierDetailResponse = SupplierDetailResponse;

struct AllSupplierDetailRequest
{
    AllSupplierDetail::Info info;

    bool operator==(const AllSupplierDetailRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &AllSupplierDetailRequest::info)}; }
};

namespace AddSupplier {
/// A new distributor as typed into "Add Supplier".
struct Info
{
    std::optional<QString> shopId;
    std::optional<QString> name;
    std::optional<QString> mobile;
    std::optional<QString> GSTIN;
    std::optional<QString> address;
    std::optional<QString> landLine;
    std::optional<QString> email;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("shopId", &Info::shopId), Json::text("name", &Info::name),
                          Json::text("mobile", &Info::mobile), Json::text("GSTIN", &Info::GSTIN),
                          Json::text("address", &Info::address),
                          Json::text("landLine", &Info::landLine), Json::text("email", &Info::email)};
    }
};
}

struct AddSupplierRequest
{
    AddSupplier::Info info;

    bool operator==(const AddSupplierRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &AddSupplierRequest::info)}; }
};

/// The new distributor's id as text (the number 42 gives "42"); none when the reply has none.
struct AddSupplierResponse
{
    std::optional<QString> distributorId;

    bool operator==(const AddSupplierResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::textFormOrNull("distributorId", &AddSupplierResponse::distributorId)};
    }
};

/// An add refused by the back end (a status other than 200): the reply read as the record, and
/// the back end's own words.
class AddSupplierRefused : public BackendRefusal
{
public:
    AddSupplierRefused(int status, const QByteArray &body, AddSupplierResponse reply)
        : BackendRefusal(status, body), status(status), reply(std::move(reply))
    {
    }
    int status;
    AddSupplierResponse reply;
};

namespace PurchaseFields {
/// A line as received, as the back end and the shop file give it: every value a text or absent.
struct ReceivedLine
{
    std::optional<QString> grnNo;
    std::optional<QString> invoiceNo;
    std::optional<QString> distributorId;
    std::optional<QString> shopId;
    std::optional<QString> barcode;
    std::optional<QString> productName;
    std::optional<QString> quantity;
    std::optional<QString> purchasePrice;
    std::optional<QString> discount;
    std::optional<QString> gst;
    std::optional<QString> hsnNo;
    std::optional<QString> mrp;
    std::optional<QString> sellingPrice;
    std::optional<QString> categoryId;
    std::optional<QString> cess;
    std::optional<QString> entryDate;
    std::optional<QString> flag;
    std::optional<QString> exp_time;
    std::optional<QString> invoiceDate;
    std::optional<QString> transactionId;
    std::optional<QString> alertOnProductQuantity;
    std::optional<QString> rouge;
    std::optional<QString> productType;

    bool operator==(const ReceivedLine &) const = default;
};

/// The keys of a received line, `grnNo` to `productType`, in wire order.
template<class R>
constexpr auto receivedLineKeys()
{
    return std::tuple{Json::text("grnNo", own<R>(&R::grnNo)), Json::text("invoiceNo", own<R>(&R::invoiceNo)),
                      Json::text("distributorId", own<R>(&R::distributorId)),
                      Json::text("shopId", own<R>(&R::shopId)), Json::text("barcode", own<R>(&R::barcode)),
                      Json::text("productName", own<R>(&R::productName)),
                      Json::text("quantity", own<R>(&R::quantity)),
                      Json::text("purchasePrice", own<R>(&R::purchasePrice)),
                      Json::text("discount", own<R>(&R::discount)), Json::text("gst", own<R>(&R::gst)),
                      Json::text("hsnNo", own<R>(&R::hsnNo)), Json::text("mrp", own<R>(&R::mrp)),
                      Json::text("sellingPrice", own<R>(&R::sellingPrice)),
                      Json::text("categoryId", own<R>(&R::categoryId)), Json::text("cess", own<R>(&R::cess)),
                      Json::text("entryDate", own<R>(&R::entryDate)), Json::text("flag", own<R>(&R::flag)),
                      Json::text("exp_time", own<R>(&R::exp_time)),
                      Json::text("invoiceDate", own<R>(&R::invoiceDate)),
                      Json::text("transactionId", own<R>(&R::transactionId)),
                      Json::text("alertOnProductQuantity", own<R>(&R::alertOnProductQuantity)),
                      Json::flagText("rouge", own<R>(&R::rouge)),
                      Json::text("productType", own<R>(&R::productType))};
}

/// A received line offered again, with its latest entry date (`entrydate`): the whole of a
/// purchase-return search hit and the start of a goods-received one.
struct OfferedLine : ReceivedLine
{
    std::optional<QString> entrydate;

    bool operator==(const OfferedLine &) const = default;
};

/// The keys of an offered line: those of a received line, then `entrydate`.
template<class R>
constexpr auto receivedLine()
{
    return std::tuple_cat(receivedLineKeys<R>(), std::tuple{Json::text("entrydate", own<R>(&R::entrydate))});
}

/// A saved note's head and its lines.
template<class Product>
struct Note
{
    std::optional<QString> distributorId;
    std::int64_t empId = 1;
    std::optional<QString> InvoiceDate;
    std::optional<QString> invoiceNo;
    std::optional<QString> paid;
    std::optional<QString> payment;
    std::vector<Product> products;
    std::optional<QString> shopId;
    std::optional<QString> total;
    std::optional<QString> chequeNo;

    bool operator==(const Note &) const = default;
};

/// The keys of a saved note, `distributorId` to `chequeNo`; each kind says how it writes the
/// invoice number and the payment mode.
template<class R, class InvoiceField, class PaymentField>
constexpr auto note(InvoiceField invoiceNo, PaymentField payment)
{
    return std::tuple{Json::text("distributorId", own<R>(&R::distributorId)), Json::integer("empId", own<R>(&R::empId)),
                      Json::text("InvoiceDate", own<R>(&R::InvoiceDate)), invoiceNo,
                      Json::text("paid", own<R>(&R::paid)), payment,
                      Json::listOrEmpty("products", own<R>(&R::products)), Json::text("shopId", own<R>(&R::shopId)),
                      Json::text("total", own<R>(&R::total)), Json::text("chequeNo", own<R>(&R::chequeNo))};
}
}

namespace GrnProduct {
/// One line as last received, offered to the GRN counter, with its unit.
struct Records : PurchaseFields::OfferedLine
{
    std::optional<QString> measureUnit;
    /// Set only on an offer of a catalogue product never received (shop file): the product's
    /// id, which the line made from the offer carries to the save. Not a key of the back end's.
    std::optional<QString> productCatelogId;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple_cat(PurchaseFields::receivedLine<Records>(),
                              std::tuple{Json::text("measureUnit", &Records::measureUnit)});
    }
};
}

/// The GRN product search's reply. The empty reply (a refused call, no connection) has an
/// empty list and count 0; a reply without `records` leaves no list.
struct GrnProductResponse
{
    std::optional<std::vector<GrnProduct::Records>> records;
    std::optional<std::int64_t> count;

    static GrnProductResponse empty() { return {std::vector<GrnProduct::Records>{}, 0}; }

    bool operator==(const GrnProductResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &GrnProductResponse::records),
                          Json::integer("count", &GrnProductResponse::count)};
    }
};

namespace SaveGrnModel {
/// One goods-received note as saved. `empId` travels as the number 1 (the save call sets it).
struct Info : PurchaseFields::Note<Products>
{
    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        using PurchaseFields::own;
        return PurchaseFields::note<Info>(Json::text("invoiceNo", own<Info>(&Info::invoiceNo)),
                                          Json::text("payment", own<Info>(&Info::payment)));
    }
};
}

/// {"info": SaveGrnModel::Info}, the body of the back end's GRN save.
struct SaveGrnNtwArgument
{
    SaveGrnModel::Info info;

    bool operator==(const SaveGrnNtwArgument &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &SaveGrnNtwArgument::info)}; }
};

/// Whether a note save's reply gives the note's number: the one sign that the back end stored
/// it. The reply's `success` word is not relied on, since a note with a number is booked and
/// sending it again would book the goods twice.
inline bool noteNumberGiven(const std::optional<QString> &number)
{
    return number && !number->trimmed().isEmpty() && *number != u"null";
}

/// The outcome of a GRN save: the GRN number when it was stored.
struct SaveGrnResponse
{
    std::optional<QString> success;
    std::optional<QString> grnNo;

    /// Saved: the reply gives a GRN number, whatever `success` says.
    bool saved() const { return noteNumberGiven(grnNo); }

    bool operator==(const SaveGrnResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::textFormOrNull("success", &SaveGrnResponse::success),
                          Json::textFormOrNull("grnNo", &SaveGrnResponse::grnNo)};
    }
};

namespace GrnHistory {
struct Info
{
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields() { return std::tuple{Json::text("shopId", &Info::shopId)}; }
};

/// One GRN as its latest ledger row shows it.
struct Records
{
    std::optional<QString> grnTransactionId;
    std::optional<QString> billing_Date;
    std::optional<QString> grnInvoiceNo;
    std::optional<QString> total;
    std::optional<QString> dueAmount;
    std::optional<QString> distributorId;
    std::optional<QString> status;
    std::optional<QString> settledId;
    std::optional<QString> name;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("grnTransactionId", &Records::grnTransactionId),
                          Json::text("billing_Date", &Records::billing_Date),
                          Json::text("grnInvoiceNo", &Records::grnInvoiceNo),
                          Json::text("total", &Records::total),
                          Json::text("dueAmount", &Records::dueAmount),
                          Json::text("distributorId", &Records::distributorId),
                          Json::text("status", &Records::status),
                          Json::text("settledId", &Records::settledId),
                          Json::text("name", &Records::name)};
    }
};
}

struct GrnTransactionHistoryRequest
{
    GrnHistory::Info info;

    bool operator==(const GrnTransactionHistoryRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &GrnTransactionHistoryRequest::info)}; }
};

/// The reply of both history lists.
struct GrnTransactionHistoryResponse
{
    std::optional<std::vector<GrnHistory::Records>> records;
    std::optional<std::int64_t> count;

    bool operator==(const GrnTransactionHistoryResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &GrnTransactionHistoryResponse::records),
                          Json::integer("count", &GrnTransactionHistoryResponse::count)};
    }
};

namespace SupplierDetailHistory {
struct Info
{
    std::optional<QString> shopId;
    std::optional<QString> supplierId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("shopId", &Info::shopId), Json::text("supplierId", &Info::supplierId)};
    }
};
}

struct SupplierDetailHistoryRequest
{
    SupplierDetailHistory::Info info;

    bool operator==(const SupplierDetailHistoryRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &SupplierDetailHistoryRequest::info)}; }
};

namespace SingleGrnTransactionDetail {
struct Info
{
    std::optional<QString> grnTransactionId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields() { return std::tuple{Json::text("grnTransactionId", &Info::grnTransactionId)}; }
};

/// One ledger row of a GRN.
struct Records
{
    std::optional<QString> grnTransactionId;
    std::optional<QString> stafId;
    std::optional<QString> paidAmount;
    std::optional<QString> dueAmount;
    std::optional<QString> paymentMode;
    std::optional<QString> chequeNo;
    std::optional<QString> billing_Date;
    std::optional<QString> status;
    std::optional<QString> settledId;
    std::optional<QString> Id;
    std::optional<QString> name;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("grnTransactionId", &Records::grnTransactionId),
                          Json::text("stafId", &Records::stafId),
                          Json::text("paidAmount", &Records::paidAmount),
                          Json::text("dueAmount", &Records::dueAmount),
                          Json::text("paymentMode", &Records::paymentMode),
                          Json::text("chequeNo", &Records::chequeNo),
                          Json::text("billing_Date", &Records::billing_Date),
                          Json::text("status", &Records::status),
                          Json::text("settledId", &Records::settledId), Json::text("Id", &Records::Id),
                          Json::text("name", &Records::name)};
    }
};
}

struct SingleGrnTransactionDetailRequest
{
    SingleGrnTransactionDetail::Info info;

    bool operator==(const SingleGrnTransactionDetailRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &SingleGrnTransactionDetailRequest::info)}; }
};

struct SingleGrnTransactionDetailResponse
{
    std::optional<std::vector<SingleGrnTransactionDetail::Records>> records;
    std::optional<std::int64_t> count;

    bool operator==(const SingleGrnTransactionDetailResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &SingleGrnTransactionDetailResponse::records),
                          Json::integer("count", &SingleGrnTransactionDetailResponse::count)};
    }
};

namespace IndividualGrnProductDetail {
struct Info
{
    std::optional<QString> grnTransactionId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields() { return std::tuple{Json::text("grnTransactionId", &Info::grnTransactionId)}; }
};

/// One received line of a saved GRN.
struct Records : PurchaseFields::ReceivedLine
{
    bool operator==(const Records &) const = default;
    static constexpr auto fields() { return PurchaseFields::receivedLineKeys<Records>(); }
};
}

struct IndividualGrnProductDetailRequest
{
    IndividualGrnProductDetail::Info info;

    bool operator==(const IndividualGrnProductDetailRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &IndividualGrnProductDetailRequest::info)}; }
};

struct IndividualGrnProductDetailResponse
{
    std::optional<std::vector<IndividualGrnProductDetail::Records>> records;
    std::optional<std::int64_t> count;

    bool operator==(const IndividualGrnProductDetailResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &IndividualGrnProductDetailResponse::records),
                          Json::integer("count", &IndividualGrnProductDetailResponse::count)};
    }
};

namespace GrnTotalStockPurchasePrice {
struct Info
{
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields() { return std::tuple{Json::text("shopId", &Info::shopId)}; }
};
}

struct GrnTotalStockPurchasePriceRequest
{
    GrnTotalStockPurchasePrice::Info info;

    bool operator==(const GrnTotalStockPurchasePriceRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &GrnTotalStockPurchasePriceRequest::info)}; }
};

/// The totals over every received line; a new record has all three missing.
struct GrnTotalStockPurchasePriceResponse
{
    std::optional<QString> Total_Purchase_Price;
    std::optional<QString> Total_Item_In_GRN;
    std::optional<QString> Total_Stock_In_GRN;

    bool operator==(const GrnTotalStockPurchasePriceResponse &) const = default;
    static constexpr auto fields()
    {
        using R = GrnTotalStockPurchasePriceResponse;
        return std::tuple{Json::textFormOrNull("Total_Purchase_Price", &R::Total_Purchase_Price),
                          Json::text("Total_Item_In_GRN", &R::Total_Item_In_GRN),
                          Json::text("Total_Stock_In_GRN", &R::Total_Stock_In_GRN)};
    }
};

namespace PayGrnDueAmount {
/// One payment of a GRN's due. `empId` always travels as "1" and `extraPaid` as "0". The
/// cheque number is not on the wire; the local ledger keeps it.
struct Info
{
    std::optional<QString> grnTransactionId;
    std::optional<QString> shopId;
    std::optional<QString> invoiceNo;
    std::optional<QString> total;
    std::optional<QString> distributorId;
    std::optional<QString> InvoiceDate;
    std::optional<QString> empId = QStringLiteral("1");
    std::optional<QString> paid;
    std::optional<QString> payment;
    std::optional<QString> extraPaid = QStringLiteral("0");
    std::optional<QString> dueAmount;
    /// Not written: the back end's payment takes no cheque number.
    std::optional<QString> chequeNo;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("grnTransactionId", &Info::grnTransactionId),
                          Json::text("shopId", &Info::shopId),
                          Json::text("invoiceNo", &Info::invoiceNo), Json::text("total", &Info::total),
                          Json::text("distributorId", &Info::distributorId),
                          Json::text("InvoiceDate", &Info::InvoiceDate),
                          Json::fixedText("empId", &Info::empId, "1"), Json::text("paid", &Info::paid),
                          Json::text("payment", &Info::payment),
                          Json::fixedText("extraPaid", &Info::extraPaid, "0"),
                          Json::text("dueAmount", &Info::dueAmount)};
    }
};
}

struct PayGrnDueAmountRequest
{
    PayGrnDueAmount::Info info;

    bool operator==(const PayGrnDueAmountRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &PayGrnDueAmountRequest::info)}; }
};
