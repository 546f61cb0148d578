#pragma once

#include "records/catalogue.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QObject;

/// A product as a change of the product finds it just before it goes out. A product form shows
/// what it read when it opened; other tills (and other windows on this PC) go on selling,
/// receiving and editing while it is open, so what the form read is no value to write back.
namespace ProductStock {

/// The product of catalogue id `id` that still carries `barcode` (any barcode when it is
/// empty), as held now and as the product lists show it: in the local mode the shop file's
/// row; in the server mode the back end's active product of that code, else the product among
/// the inactive ones. None when there is no such product.
QCoro::Task<std::optional<ShopProductInfoModel::Records>> stored(QObject *context, QString id, QString barcode);
}
