#pragma once

#include "records/orders.h"

#include <QMetaType>
#include <QString>

#include <functional>

class QWidget;

Q_DECLARE_METATYPE(OrderHistoryModel::History)

/// The row of a past bill in the order lists: "Order Date: ", a framed box with the customer,
/// "Invoice No: ", "Actual Price: " and the "POS" tag, and the "Known more" button.
namespace OrderRowCard {
struct Texts
{
    QString time, name, invoice, price;
};
/// The texts of a history record as the lists show them, unformatted but for the price, which
/// is the plain number text to the paisa.
Texts of(const OrderHistoryModel::History &bill);
/// The texts of a home-delivery order.
Texts of(const HomdeDeliveryModel::History &order);
QWidget *make(const Texts &texts, std::function<void()> knowMore, QWidget *parent = nullptr);
/// Opens the bill in the order detail screen (the "Known more" of both history lists).
void openDetail(QWidget *context, const OrderHistoryModel::History &bill);
}
