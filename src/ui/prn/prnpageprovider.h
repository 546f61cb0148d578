#pragma once

#include "grn/addsupplierdialog.h"
#include "grn/grnpageprovider.h"

class Database;

/// The purchase-return counter's state that outlives the screen. It holds what the
/// goods-received counter's holder holds (the chosen distributor, the "Add Product" dialog's
/// live figures, the cart total last shown), so the shared dialogs serve both; its own are the
/// preferences and the cart that a reset empties, and a total kept to the paisa.
class PrnPageProvider : public GrnPageProvider
{
    Q_OBJECT
public:
    using GrnPageProvider::GrnPageProvider;

    DistributorPrefKeys counter() const override { return DistributorPrefKeys::purchaseReturn(); }

    /// The return cart total rounded to two decimals, as the total line last showed it.
    double prnTotal() const { return grnTotal(); }
    void setPrnTotal(double total) { setGrnTotal(total); }

    /// No distributor, an empty return cart and the four "prndistributor…" preferences "". A
    /// kept return note stays: it is settled before (PurchaseNotes), not by emptying.
    void resetSuppliers(Database &carts);
};
