#pragma once

#include "records/catalogue.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The paged product lists of the catalogue and the removal of a product from the active
/// catalogue. A lost connection opens the no-connection dialog (closed only by its "Ok") and
/// fails with "No Internet connection"; another status than the success one fails with
/// "Failed to create album.".
class ShopProductInfoNetwork
{
public:
    /// POST /api/shop/fetch_products_by_shop; 200 gives the page.
    static QCoro::Task<ShopProductInfoResponse> getShopProductInfo(ShopProductInfoRequest request,
                                                                   QObject *context);
    /// POST /api/shop/update_shop_product_info; 204 gives 204 (the body is not read).
    static QCoro::Task<int> deleteShopProduct(ShopProductInfoUpdateRequest request, QObject *context);
};
