#pragma once

#include "records/catalogue.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QObject;

/// A product's stock as a change of the product finds it. A product form shows the stock it
/// read when it opened; other tills (and other windows on this PC) go on selling, booking
/// damage and receiving goods while it is open, so what the form read is no figure to write
/// back: the change carries the stock held when it is sent, unless the user typed another.
namespace ProductStock {

/// The stock held now of the product of catalogue id `id` that still carries `barcode` (any
/// barcode when it is empty), as the product lists show it: in the local mode the shop file's
/// row; in the server mode the back end's active product of that code, else the product among
/// the inactive ones. None when there is no such product.
QCoro::Task<std::optional<QString>> held(QObject *context, QString id, QString barcode);
/// The whole product as held now, found as `held` finds it.
QCoro::Task<std::optional<ShopProductInfoModel::Records>> stored(QObject *context, QString id, QString barcode);

/// Two stock texts of one figure ("54", "54.0", " 54 "); texts that are no number compare as
/// typed.
bool sameFigure(const QString &a, const QString &b);

/// What a change does to the stock, from the stock the form read when it opened, the one the
/// user left in it and the one held now.
enum class Change {
    untouched, ///< the user left the figure the form read: the stock held now stays
    typed,     ///< the user typed a figure and nothing moved the stock meanwhile
    typedOver, ///< the user typed a figure over a stock that moved since the form opened
};
Change change(const QString &opened, const QString &typed, const QString &now);
}
