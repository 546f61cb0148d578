#pragma once

#include "records/counter.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QObject;

/// The counter's product lookup by name, barcode tail or whole barcode.
class BillingPageNetwork
{
public:
    /// Posts to "/api/product/get_product_detail" the first of {"productname", "shopId"} (a
    /// name given), {"barcodelastdegit", "shopId"} (a tail given), {"barcode", "shopId"} (a
    /// whole code given); with none of them it throws before sending. The shop id comes from
    /// "shop_info" (unreadable: the reading failure, nothing sent). Status 200 gives the reply,
    /// any other an empty product list. A lost connection opens the dialog whose "Ok" runs
    /// `listener` (when given) and fails with "No Internet connection". With `refusalFails`,
    /// another status than 200 fails too, rather than answering an empty list.
    static QCoro::Task<ProductResponse> getProductbyNameBarcode(
        QObject *context, QString barcodeTail, QString name,
        std::optional<QString> barcode = std::nullopt, std::function<void()> listener = {},
        bool refusalFails = false);
};
