/*
 * Applies the codec's record macro to the purchase-return types, inner records ahead of their
 * holders.
 */
#include "records/prn.h"

#include "json/codec.h"

VELNO_JSON_RECORD(PrnProduct::Records)
VELNO_JSON_RECORD(PrnProductResponse)
VELNO_JSON_RECORD(SavePrnModel::Products)
VELNO_JSON_RECORD(SavePrnModel::Info)
VELNO_JSON_RECORD(SavePrnNtwArgument)
VELNO_JSON_RECORD(SavePrnResponse)
