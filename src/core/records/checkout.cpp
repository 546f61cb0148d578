/*
 * Applies the codec macro to each checkout record, nested types first, so that the descriptions in
 * their fields() get JSON support in this one source file. A record added to the header needs its
 * own line here.
 */
#include "records/checkout.h"

#include "json/codec.h"

VELNO_JSON_RECORD(KotId)
VELNO_JSON_RECORD(Product)
VELNO_JSON_RECORD(RegisterRequest::Info)
VELNO_JSON_RECORD(CheckoutRequest)
VELNO_JSON_RECORD(CheckoutWithregisterModel::GstInPercentages)
VELNO_JSON_RECORD(CheckoutWithregisterModel::Inclusive)
VELNO_JSON_RECORD(CheckoutWithregisterModel::NotInclusive)
VELNO_JSON_RECORD(CheckoutWithregisterModel::GstDetail)
VELNO_JSON_RECORD(CheckoutWithregisterModel::Records)
VELNO_JSON_RECORD(CreditNote)
VELNO_JSON_RECORD(LendingNotes)
VELNO_JSON_RECORD(UserShopingInfo)
VELNO_JSON_RECORD(CheckoutResponse)
VELNO_JSON_RECORD(PastCredit)
VELNO_JSON_RECORD(Creditdata)
VELNO_JSON_RECORD(CheckoutUpdateModel::Info)
VELNO_JSON_RECORD(SellerProductlist)
