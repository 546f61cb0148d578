/*
 * Fetches and saves the shop's receipt settings, each as one typed post whose body is serialised
 * before the task is returned.
 */
#include "backend/printersettingnetwork.h"

#include "backend/apiclient.h"

QCoro::Task<PrinterSettingResponse> PrinterSettingNetwork::getPrinterSettingDetail(
    PrinterSettingRequest request, QObject *context, NoConnection reaction)
{
    CallForm form = CallForm::reading();
    form.context = context;
    form.reaction = reaction;
    return ApiClient::postFor<PrinterSettingResponse>(QStringLiteral("/api/shop/printerInfo"),
                                                      Json::toText(request), form);
}

QCoro::Task<ShopPrinterUpdateResponse> PrinterSettingNetwork::updatePrinterSettingDetail(
    ShopPrinterUpdateRequest request, QObject *context)
{
    // Not CallForm::reading(), because this call changes data; the reaction to a lost connection
    // stays at the form's default.
    CallForm form;
    form.context = context;
    return ApiClient::postFor<ShopPrinterUpdateResponse>(
        QStringLiteral("/api/Printer/updatePrinterSetting"), Json::toText(request), form);
}
