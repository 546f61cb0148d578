#pragma once

#include "records/counter.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QObject;

/// The billing counter's reads and writes of shop data in both data modes: the local shop
/// database when the preference "Y" holds "Y", otherwise the back end. Both paths answer the
/// same records. `context` is the calling screen, over which a back-end call opens its
/// no-connection dialog; failures reach the caller.
namespace CounterLookup {

/// Whether the counter works on the local shop database (preference "Y" is "Y"; absent is "N").
bool isLocalMode();

/// What a read of the back end's catalogue makes of a reply it refused (a status other than 200).
enum class Refused {
    findsNothing, ///< an empty list, as if nothing were found
    fails,        ///< a failure, so that nothing stale is offered or booked in its place
};

/// The active products whose barcode equals the code. `onNoConnectionOk` runs when the
/// no-connection dialog's "Ok" is pressed.
QCoro::Task<std::vector<BillingPage::Products>> byBarcode(QObject *context, QString code,
                                                          std::function<void()> onNoConnectionOk = {},
                                                          Refused refused = Refused::findsNothing);

/// The product of a counter panel's tile as the shop's data holds it now, read again by the
/// tile's code (a tile without a code: by its name): the active product of the tile's id that is
/// still the tile's (CounterCart::isTilesProduct), at its prices now; none when there is none.
QCoro::Task<std::optional<BillingPage::Products>> panelProductNow(QObject *context, ProductFav tile);

/// The search field's lookup: names containing `name` when it is not empty, else barcodes
/// ending in `barcodeTail`; active products only.
QCoro::Task<std::vector<BillingPage::Products>> search(QObject *context, QString barcodeTail,
                                                       QString name,
                                                       std::function<void()> onNoConnectionOk = {},
                                                       Refused refused = Refused::findsNothing);

/// Customers whose mobile (or, with `userName` set, name) starts with the text given.
QCoro::Task<CustomerSearchResponse> searchCustomer(QObject *context, CustomerSearchPkj::Info info);

/// The products of one category; `retry` runs on the no-connection dialog's "Ok".
QCoro::Task<CategoryWiseProductResponse> categoryProducts(QObject *context, QString categoryId,
                                                          std::function<void()> retry);

/// The favourites as stored, for the favourites setup.
QCoro::Task<FavoriteProductsResponse> favouritesForUpdate(QObject *context);

/// Replaces the favourites by the list, in its order: 200 when stored, anything else when not.
QCoro::Task<int> saveFavourites(QObject *context, std::vector<ProductFav> products);

}
