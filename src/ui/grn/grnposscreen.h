#pragma once

#include "common/keptwrite.h"

#include "cartstore/database.h"
#include "grn/grndata.h"
#include "grn/grnlinedialog.h"
#include "grn/grnrules.h"
#include "grn/purchasecounter.h"

class GrnPageProvider;

/// What the goods-received counter fills into the shared counter: its cart, its four
/// distributor preferences, the lines received before from any distributor.
struct GrnCounterKind
{
    using Provider = GrnPageProvider;
    using Record = GrnProduct::Records;
    using Response = GrnProductResponse;
    using Line = GrnProductTableData;
    static constexpr bool nameTips = false;
    static inline const QString title = QStringLiteral("Create GRN");
    static inline const QString emptyCartText = QStringLiteral("Grn cart is empty");
    static DistributorPrefKeys keys() { return DistributorPrefKeys::grn(); }

    static constexpr auto watchLines = &Database::watchAllGrnCartProduct;
    static constexpr auto linesWithBarcode = &Database::getGrnProductByBarcode;
    static constexpr auto deleteLine = &Database::deleteProductInGrnCart;
    static constexpr auto cartSum = &Database::getTotalInGrnCart;
    /// "Next ->" carries the total on in whole rupees.
    static constexpr auto keptTotal = &GrnRules::wholeRupees;
    static constexpr auto searchProducts = &GrnData::searchProducts;
    static constexpr auto scanProduct = &GrnData::scanProduct;
    /// The answer and its words of a scanned code held by an inactive product.
    static inline const QString makeActiveLabel = QStringLiteral("Make Active, Receive It");
    static inline const QString makeActivePurpose = QStringLiteral("receive it in this GRN");
    static constexpr auto openLine = &GrnLineDialog::open;

    /// No row locally, a reply without count from the back end; a refused call opens nothing.
    static bool nothingFound(const Response &reply) { return !reply.count; }
    static void openSave(QWidget *screen, double total);
    /// Before the cart changes: the GRN note that holds it (PurchaseNotes::beforeGrnCartChange).
    static QCoro::Task<bool> beforeChange(QWidget *screen, GrnPageProvider &provider, Database &carts,
                                          KeptWrite::Event event);
};

/// "/grn_pos_screen", "Create GRN": the shared purchase counter with "New Product", which
/// opens an empty line once a distributor is chosen.
class GrnPosScreen : public PurchaseCounter<GrnCounterKind>
{
    Q_OBJECT
public:
    GrnPosScreen(GrnPageProvider &provider, Database &carts, QWidget *parent = nullptr,
                 ScanKeyBuffer::Clock scanClock = {});

    void newProduct();
};
