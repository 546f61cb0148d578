#pragma once

#include "records/catalogue.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

/// The stock a product change carries when it is sent from a form that has been open a while
/// (the edit screen, the upload forms' UPDATE).
namespace StockAtSave {

struct Settled
{
    /// The change to send; none when the user chose not to send it.
    std::optional<UpdateProductModel::Info> info;
    /// The stock held when it was read just before (none when it could not be found).
    std::optional<QString> held;
};

/// Reads the product's stock held now, just before `info` goes out, and settles its
/// `quantity` (the figure the user left in the form):
/// - left as the form read it when it opened (`opened`): in the local mode the change leaves
///   the stock column alone (no `quantity`); on the back end it carries the stock held now;
/// - typed over a stock that moved since the form opened: asks first, saying both figures;
/// - the back end holds no product of that id and code (`barcode`, the one it was opened
///   with): asks before the form's figure is sent.
/// The questions are asked over `form`; no overlay may cover it while they are open.
QCoro::Task<Settled> settle(QWidget *form, UpdateProductModel::Info info, QString opened, QString barcode);
}
