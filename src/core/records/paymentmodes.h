#pragma once

// The payment-mode administration: every mode the system knows, flagged for the shop, and
// the set the shop accepts. The nested names extend the session's PaymentMode entry.

#include "json/record.h"
#include "records/session.h"

/// The question for the shop's payment modes.
struct PaymentMode::Info
{
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields() { return std::tuple{Json::text("shopId", &Info::shopId)}; }
};

/// One payment mode and whether the shop accepts it ("Flag" "1") or not ("0").
struct PaymentMode::Records
{
    std::optional<QString> paymentMode;
    std::optional<QString> paymodeId;
    std::optional<QString> Flag;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("paymentMode", &Records::paymentMode),
                          Json::text("paymodeId", &Records::paymodeId),
                          Json::text("Flag", &Records::Flag)};
    }
};

/// The body of the payment-mode fetch: {"info": PaymentMode::Info}.
struct PaymentModeRequest
{
    PaymentMode::Info info;

    bool operator==(const PaymentModeRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &PaymentModeRequest::info)}; }
};

/// Every payment mode, each flagged for the shop.
struct PaymentModeResponse
{
    std::optional<std::vector<PaymentMode::Records>> records;
    std::optional<std::int64_t> count;

    bool operator==(const PaymentModeResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &PaymentModeResponse::records),
                          Json::integer("count", &PaymentModeResponse::count)};
    }
};

namespace UpdatePaymentMode {
/// The new set of accepted modes: every listed mode with its flag; the list is always written.
struct Info
{
    std::vector<PaymentMode::Records> records;
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::listOrEmpty("records", &Info::records),
                          Json::text("shopId", &Info::shopId)};
    }
};
}

/// The body of the payment-mode update: {"info": UpdatePaymentMode::Info}.
struct UpdatePaymentModeRequest
{
    UpdatePaymentMode::Info info;

    bool operator==(const UpdatePaymentModeRequest &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("info", &UpdatePaymentModeRequest::info)};
    }
};
