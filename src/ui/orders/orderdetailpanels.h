#pragma once

#include "records/orders.h"

class QWidget;

/// The money panels of the order detail screen, each drawn across the full width from the
/// bill's order record (figures from OrderFigures).
namespace OrderDetailPanels {
/// "Price detail". Throws PosError when a figure it shows does not read.
QWidget *paymentLayoutView(const OrderHistoryModel::Order &order, QWidget *parent = nullptr);
/// "GST Details"; null when the bill has no tax-inclusive total above 0.
QWidget *gstDetailsLayoutView(const OrderHistoryModel::Order &order, QWidget *parent = nullptr);
/// "PAYMENT MODE".
QWidget *paymentModeLayoutView(const OrderHistoryModel::Order &order, QWidget *parent = nullptr);
}
