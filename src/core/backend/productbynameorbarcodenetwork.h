#pragma once

#include "records/catalogue.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The upload screens' lookup and saves. A lost connection opens the dismissible
/// no-connection dialog and fails with "No Internet connection"; another status than the
/// success one fails with "Failed to create album." (a save: BackendRefusal, which carries the
/// back end's own words).
class ProductByNameOrBarcodeNetwork
{
public:
    /// POST /api/product/_fetch_product_info; 200 gives the reply.
    static QCoro::Task<ProductByNameOrBarcodeResponse> getProduct(ProductByNameOrBarcodeRequest request,
                                                                  QObject *context);
    /// POST /api/product/insertProduct; 204 gives 204.
    static QCoro::Task<int> uploadShopProduct(InsertProductRequest request, QObject *context);
    /// POST /api/product/_update_product_info (a change, or a deactivation); 204 gives 204.
    static QCoro::Task<int> updateShopProduct(UpdateProductRequest request, QObject *context);
};
