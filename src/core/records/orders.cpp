/*
 * Applies VELNO_JSON_RECORD once to each record declared in records/orders.h, so a new record
 * needs a line here too. Order, Products and History exist in both model namespaces, so their
 * lines must carry the qualified name.
 */
#include "records/orders.h"

#include "json/extrawordscodec.h"

VELNO_JSON_RECORD(GSTOdrerHistoryDetails)
VELNO_JSON_RECORD(User)
VELNO_JSON_RECORD(ShopInfo)
VELNO_JSON_RECORD(OrderHistoryModel::Order)
VELNO_JSON_RECORD(OrderHistoryModel::Products)
VELNO_JSON_RECORD(OrderHistoryModel::History)
VELNO_JSON_RECORD(OrderHistoryResponse)
VELNO_JSON_RECORD(PaymentModes)
VELNO_JSON_RECORD(HomdeDeliveryModel::GstInPercentages)
VELNO_JSON_RECORD(HomdeDeliveryModel::Inclusive)
VELNO_JSON_RECORD(HomdeDeliveryModel::NotInclusive)
VELNO_JSON_RECORD(HomdeDeliveryModel::Gst)
VELNO_JSON_RECORD(HomdeDeliveryModel::Order)
VELNO_JSON_RECORD(HomdeDeliveryModel::Products)
VELNO_JSON_RECORD(UserInfo)
VELNO_JSON_RECORD(HomdeDeliveryModel::History)
VELNO_JSON_RECORD(HomeDeliveryData)
