/*
 * Applies the codec's record macro to the records that records/session.h brings in.
 */
#include "records/session.h"

#include "json/codec.h"

VELNO_JSON_RECORD(PaymentMode)
VELNO_JSON_RECORD(AccessTabs)
VELNO_JSON_RECORD(ShopCategory::Records)
VELNO_JSON_RECORD(Category)
VELNO_JSON_RECORD(BusinessBillingSellerDetails)
VELNO_JSON_RECORD(LoginResponse)
