/*
 * Defines the JSON, text and hash functions of the three cart rows.
 */
#include "cartrowcodec.h"
#include "grnproducttable.h"
#include "prnproducttable.h"
#include "producttable.h"

VELNO_CART_ROW(ProductTableData, ProductTable)
VELNO_CART_ROW(GrnProductTableData, GrnProductTable)
VELNO_CART_ROW(PrnProductTableData, PrnProductTable)
