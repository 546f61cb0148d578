/*
 * Applies the codec's record macro to the payment-mode types, inner records ahead of those that
 * hold them.
 */
#include "records/paymentmodes.h"

#include "json/codec.h"

VELNO_JSON_RECORD(PaymentMode::Info)
VELNO_JSON_RECORD(PaymentMode::Records)
VELNO_JSON_RECORD(PaymentModeRequest)
VELNO_JSON_RECORD(PaymentModeResponse)
VELNO_JSON_RECORD(UpdatePaymentMode::Info)
VELNO_JSON_RECORD(UpdatePaymentModeRequest)
