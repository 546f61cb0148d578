#pragma once

#include <QString>

/// The statuses that local operations answer in place of the back end's HTTP statuses, so
/// that a screen tests one value in both data modes. Every local operation that answers a
/// status goes through here.
namespace LocalStatus {
/// An update that changed rows answers 204; one that changed none answers the count (0).
int fromRowsChanged(int rowsChanged);
/// 204 when the statements ran, 0 when one failed (payment modes).
int updateDone(bool done);
/// 200 when stored, 0 when not (favourites, damaged stock).
int stored(bool done);
/// 1 when the checkout was saved, 0 when not.
int saved(bool done);
/// "success" or "error" (product import).
QString importResult(bool done);
}
