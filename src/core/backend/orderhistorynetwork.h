#pragma once

#include "records/orders.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The shop's past bills, one page at a time (order history and order search).
class OrderHistoryPageNetwork
{
public:
    /// Posts {"offSet": the page number as text, "shopId", "type": "all"} to
    /// "/api/booking/shop_history". Status 200 reads the page; any other status fails with
    /// "Failed to create album."; a lost connection opens the close-only dialog on `context`
    /// and fails with "No Internet connection".
    static QCoro::Task<OrderHistoryResponse> getShopOrderHistory(QObject *context, int page);
};

/// The shop's placed home-delivery orders.
class HomeDeliveryPageNetwork
{
public:
    /// Posts {"offSet": "1", "shop_id"} to "/api/booking/order_placed"; fails as
    /// OrderHistoryPageNetwork does.
    static QCoro::Task<HomeDeliveryData> getHomeDelivery(QObject *context);
};
