#pragma once

#include "records/catalogue.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

/// The values a product change carries when it is sent from a form that has been open a while
/// (the edit screen, the upload forms' UPDATE).
namespace StockAtSave {

struct Settled
{
    /// The change to send; none when the user chose not to send it.
    std::optional<UpdateProductModel::Info> info;
    /// What the product holds once the change is stored (none when it could not be read).
    std::optional<UpdateProductModel::Info> after;
};

/// Reads the product as held now, just before `typed` goes out, and merges it with what the
/// form read when it opened (`opened`, in the shape the form writes) as ProductEdit::merge
/// does: a field the user left alone keeps what is stored now (in the local mode an untouched
/// stock is left out of the change, so the row keeps its own), a field the user changed over one changed
/// elsewhere since the form opened is asked about first, naming the values; when the back end
/// holds no product of that id and code (`barcode`, the one it was opened with) the form's
/// values are asked about before they are sent. The questions are asked over `form`; no
/// overlay may cover it while they are open.
QCoro::Task<Settled> settle(QWidget *form, UpdateProductModel::Info opened, UpdateProductModel::Info typed,
                            QString barcode);
}
