/*
 * Applies the codec's record macro to the printer types, fetch side first, then update, inner
 * records ahead of their holders.
 */
#include "records/printer.h"

#include "json/codec.h"

VELNO_JSON_RECORD(PrinterSettingModel::Info)
VELNO_JSON_RECORD(PrinterSettingModel::Records)
VELNO_JSON_RECORD(PrinterSettingRequest)
VELNO_JSON_RECORD(PrinterDetail)
VELNO_JSON_RECORD(PrinterSettingResponse)
VELNO_JSON_RECORD(ShopPrinterUpdateModel::Info)
VELNO_JSON_RECORD(ShopPrinterUpdateRequest)
VELNO_JSON_RECORD(ShopPrinterUpdateResponse)
