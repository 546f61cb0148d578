#pragma once

#include "records/catalogue.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The list of products that carry a free offer.
class FreeProductNetwork
{
public:
    /// POST /api/shop/fetch_products_by_shop with {"info": {"offset": 1, "shopId"}} (the
    /// offset is 1 whatever the request holds); 200 gives the list. A lost connection opens
    /// the dismissible no-connection dialog and fails with "No Internet connection".
    static QCoro::Task<FreeProductInfoResponse> getShopFreeProductInfo(FreeProductInfoRequest request,
                                                                       QObject *context);
};
