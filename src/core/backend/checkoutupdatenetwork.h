#pragma once

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <functional>

class QObject;

/// The checkout update of the server mode, which closes a bill.
class CheckoutUpdateNetwork
{
public:
    /// Posts {"info": map} to "/api/booking/update", the map written with its keys and values
    /// unchanged. Status 204 gives 1; any other status fails with BackendRefusal ("Failed to
    /// create album." followed by the status and the back end's own words); a lost connection
    /// opens the dialog whose "Ok" runs `retry`, and fails with "No Internet connection".
    static QCoro::Task<int> hitCheckoutUpdate(QObject *context, nlohmann::ordered_json map,
                                              std::function<void()> retry);
};
