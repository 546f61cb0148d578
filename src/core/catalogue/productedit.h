#pragma once

#include "records/catalogue.h"

#include <QString>

#include <vector>

/// A change of a stored product sent from a form that has been open a while (the edit screen,
/// the upload forms' UPDATE). Other tills and windows go on selling, receiving, repricing and
/// editing the product meanwhile, so what the form read when it opened is no value to write
/// back: a change writes only the fields the user changed, and every other field keeps what
/// is stored when the change goes out. A field the user changed that someone else changed too
/// since the form opened is a conflict, asked about before anything is sent.
namespace ProductEdit {
using Info = UpdateProductModel::Info;

/// A stored product's values in the shape of a change, each written as the forms write it
/// (an HSN code of none as "0", no expiry date as "2099-01-01", the offer as "1" or "0").
Info asWrite(const ShopProductInfoModel::Records &stored);

/// One field the user changed that was changed elsewhere too since the form opened.
struct Conflict
{
    QString field;  ///< "MRP", "selling price", "stock", "GST", ...
    QString opened; ///< what the form read when it opened
    QString now;    ///< what is stored now
    QString typed;  ///< what the user left in the form

    bool operator==(const Conflict &) const = default;
};

/// How a field the user left alone goes out: with the value read just before, but for the
/// stock where the store allows it.
enum class Untouched {
    asStored,     ///< the stock too (the back end sets every key it is sent)
    stockLeftOut, ///< the stock not at all, so the row keeps its own even if a sale moves it after the read
};

struct Merged
{
    Info write;                      ///< the change to send
    Info after;                      ///< what the product holds once it is stored
    std::vector<Conflict> conflicts; ///< in the order of the form's fields
};

/// Merges the values the form opened with (`opened`), the ones it holds now (`typed`) and the
/// ones stored now, read just before the write (`now`). A field the form does not send (no
/// value in `typed`) is not sent. The discount follows the MRP and selling price written. The
/// catalogue id, barcode, shop and staff go as `typed` holds them.
Merged merge(const Info &opened, const Info &typed, const Info &now, Untouched untouched);

/// Whether two values of the field `field` (a label of Conflict) say the same: figures as
/// numbers, the rest as texts without surrounding blanks.
bool same(const QString &field, const std::optional<QString> &a, const std::optional<QString> &b);

/// The question over `conflicts` of the product `name`: {title, message, the button that sends}.
struct Question
{
    QString title, message, send;
};
Question question(const std::vector<Conflict> &conflicts, const QString &name);
}
