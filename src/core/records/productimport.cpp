/*
 * Applies the codec's record macro from product line to sheet to envelope.
 */
#include "records/productimport.h"

#include "json/codec.h"

VELNO_JSON_RECORD(SaveGrnModel::Products)
VELNO_JSON_RECORD(Allinfo)
VELNO_JSON_RECORD(SaveAllProductArgument)
