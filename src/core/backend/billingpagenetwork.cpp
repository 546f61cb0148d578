#include "backend/billingpagenetwork.h"

#include "backend/apiclient.h"
#include "backend/shopsession.h"

#include <nlohmann/json.hpp>

QCoro::Task<ProductResponse> BillingPageNetwork::getProductbyNameBarcode(
    QObject *context, QString barcodeTail, QString name, std::optional<QString> barcode,
    std::function<void()> listener)
{
    CallForm form = CallForm::reading();
    form.variant = Variant::emptyReplyInstead;
    form.reaction = NoConnection::retry;
    form.context = context;
    form.retry = std::move(listener);
    const std::string shopId = ShopSession::restore().shopId.toStdString();
    nlohmann::ordered_json info;
    if (!name.isEmpty())
        info["productname"] = name.toStdString();
    else if (!barcodeTail.isEmpty())
        info["barcodelastdegit"] = barcodeTail.toStdString();
    else if (barcode)
        info["barcode"] = barcode->toStdString();
    else
        throw PosError(QString::fromUtf16(ErrorText::exception));
    info["shopId"] = shopId;
    QString path = QStringLiteral("/api/product/get_product_detail");
    QByteArray body = ApiClient::infoBody(info);
    co_return co_await ApiClient::postFor<ProductResponse>(std::move(path), std::move(body), form);
}
