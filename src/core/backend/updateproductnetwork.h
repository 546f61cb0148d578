#pragma once

#include "records/catalogue.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The product edit screen's save.
class UpdateProductNetwork
{
public:
    /// POST /api/product/_update_product_info; 204 gives 204, another status fails with
    /// "Failed to create album.". A lost connection opens the no-connection dialog (closed
    /// only by its "Ok") and fails with "No Internet connection".
    static QCoro::Task<int> updateProductDetail(UpdateProductRequest request, QObject *context);
};
