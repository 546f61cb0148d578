/*
 * Applies the JSON codec macro to both damaged-stock records, whose keys come from `fields()`.
 */
#include "records/damagedstock.h"

#include "json/codec.h"

VELNO_JSON_RECORD(ProductDam)
VELNO_JSON_RECORD(ProductDamage)
