#pragma once

#include "records/counter.h"

#include <qcoro/qcorotask.h>

class QObject;

/// Creates a catalogue product while a bill is made.
class AddProductNetwork
{
public:
    /// Posts the request (which carries the shop id) to "/api/product/insertProductBilling" and
    /// reads the reply whatever the status: no catalogue id means not created. A status that is
    /// no success and names no id is a refusal: BackendRefusal, with the back end's own words.
    /// A lost connection opens the dismissible dialog and fails with "No Internet connection".
    static QCoro::Task<InsertAddedProductResponse> addProduct(AddProductWhileBillingRequest request,
                                                              QObject *context);
};
