#pragma once

#include "records/counter.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The customer search by the first digits of a mobile number or of a name.
class CustomerSearchNetwork
{
public:
    /// Posts the request to "/api/user/customerSearch"; status 200 gives the matches; any other
    /// status fails with "Failed to create album."; a lost connection opens the close-only
    /// dialog and fails with "No Internet connection".
    static QCoro::Task<CustomerSearchResponse> hitCustomerSearch(CustomerSearch search,
                                                                 QObject *context);
};
