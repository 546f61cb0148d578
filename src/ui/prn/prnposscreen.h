#pragma once

#include "common/keptwrite.h"

#include "cartstore/database.h"
#include "grn/purchasecounter.h"
#include "prn/prndata.h"
#include "prn/prnlinedialog.h"
#include "prn/prnpageprovider.h"
#include "prn/prnrules.h"

#include <QMetaType>

/// The argument of "/save_prn_pos_screen": the return cart total, to the paisa.
struct SavePrnArgument
{
    double total = 0;
};
Q_DECLARE_METATYPE(SavePrnArgument)

/// What the purchase-return counter fills into the shared counter: its cart, the four
/// "prndistributor…" preferences, the lines received from the chosen distributor.
struct PrnCounterKind
{
    using Provider = PrnPageProvider;
    using Record = PrnProduct::Records;
    using Response = PrnProductResponse;
    using Line = PrnProductTableData;
    static constexpr bool nameTips = true;
    static inline const QString title = QStringLiteral("Create PRN");
    static inline const QString emptyCartText = QStringLiteral("Prn cart is empty");
    static DistributorPrefKeys keys() { return DistributorPrefKeys::purchaseReturn(); }

    static constexpr auto watchLines = &Database::watchAllPrnCartProduct;
    static constexpr auto linesWithBarcode = &Database::getPrnProductByBarcode;
    static constexpr auto deleteLine = &Database::deleteProductInPrnCart;
    static constexpr auto cartSum = &Database::getTotalInPrnCart;
    /// "Next ->" carries the total on to the paisa.
    static constexpr auto keptTotal = &PrnRules::cartTotal;
    static constexpr auto searchProducts = &PrnData::searchProducts;
    static constexpr auto scanProduct = &PrnData::scanProduct;
    /// The answer and its words of a scanned code held by an inactive product.
    static inline const QString makeActiveLabel = QStringLiteral("Make Active, Return It");
    static inline const QString makeActivePurpose = QStringLiteral("return it in this PRN");
    static constexpr auto openLine = &PrnLineDialog::open;

    /// No line found, a refused call included: the dialog opens with the code alone.
    static bool nothingFound(const Response &reply)
    {
        return reply.count.value_or(0) < 1 || !reply.records || reply.records->empty();
    }
    static void openSave(QWidget *screen, double total);
    /// Before the cart changes: the return note that holds it (PurchaseNotes::beforeReturnCartChange).
    static QCoro::Task<bool> beforeChange(QWidget *screen, PrnPageProvider &provider, Database &carts,
                                          KeptWrite::Event event);
};

/// "/prn_pos_screen", "Create PRN": the shared purchase counter over the return cart.
class PrnPosScreen : public PurchaseCounter<PrnCounterKind>
{
    Q_OBJECT
public:
    using PurchaseCounter::PurchaseCounter;
};
