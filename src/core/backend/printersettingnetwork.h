#pragma once

#include "backend/connectionnotice.h"
#include "records/printer.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The shop's receipt settings on the back end.
class PrinterSettingNetwork
{
public:
    /// Posts the request to "/api/shop/printerInfo"; status 200 gives the settings; any other
    /// status fails with "Failed to create album."; a lost connection opens the close-only
    /// dialog (`reaction`: none for a caller that tells the failure itself) and fails with
    /// "No Internet connection".
    static QCoro::Task<PrinterSettingResponse> getPrinterSettingDetail(
        PrinterSettingRequest request, QObject *context, NoConnection reaction = NoConnection::closeOnly);
    /// Posts the whole settings to "/api/Printer/updatePrinterSetting"; otherwise as the fetch.
    static QCoro::Task<ShopPrinterUpdateResponse> updatePrinterSettingDetail(
        ShopPrinterUpdateRequest request, QObject *context);
};
