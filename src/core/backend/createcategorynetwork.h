#pragma once

#include "records/catalogue.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The category screen's two calls; both go to the back end in either data mode. A lost
/// connection opens the dismissible no-connection dialog and fails with
/// "No Internet connection".
class CreateCategoryNetwork
{
public:
    /// POST /api/shop/fetch_categories with the bare {"shopId"} (no "info" envelope); 200
    /// gives the categories, another status fails with "Failed to create album.".
    static QCoro::Task<ShopCategoryResponse> getCategory(ShopCategoryRequest request, QObject *context);
    /// POST /api/booking/category_update; answers the reply's status, whatever it is.
    static QCoro::Task<int> createShopCategory(CreateCategoryRequest request, QObject *context);
};
