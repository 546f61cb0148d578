/*
 * Fills the registry with the program's feature state holders, one entry per type. Nothing is
 * constructed here: each call stores how to make a holder and, where the type has a reset(), how
 * to reset it, and the first lookup makes the object. The registry keeps the order of the calls:
 * it resets holders in that order and deletes the ones it owns in reverse.
 */
#include "featureholders.h"

#include "admin/loyalityprovider.h"
#include "cartstore/database.h"
#include "admin/paymentmodeprovider.h"
#include "admin/shopaccountprovider.h"
#include "admin/shopexpansesprovider.h"
#include "admin/shoprolesprovider.h"
#include "admin/shopstaffprovider.h"
#include "catalogue/categorytypeprovider.h"
#include "catalogue/expiryreportproductprovider.h"
#include "catalogue/freeproductprovider.h"
#include "catalogue/inactiveproductprovider.h"
#include "catalogue/lowinventryprovider.h"
#include "catalogue/nohomedeliveryprovider.h"
#include "catalogue/productbynameandbarcodeprovider.h"
#include "catalogue/productsearchprovider.h"
#include "catalogue/shopproductinfoprovider.h"
#include "checkout/logosignatureprovider.h"
#include "checkout/pdfconverterprovider.h"
#include "checkout/printersettingprovider.h"
#include "counter/billingpageprovider.h"
#include "counter/favoritepageprovider.h"
#include "counter/usersearchprovider.h"
#include "grn/allsupplierprovider.h"
#include "grn/grnhistoryprovider.h"
#include "grn/grnpageprovider.h"
#include "grn/grntotalstockpurchasepriceprovider.h"
#include "grn/suppliersearchprovider.h"
#include "orders/orderhistoryprovider.h"
#include "prn/damagepageprovider.h"
#include "prn/damageproductprovider.h"
#include "prn/prnpageprovider.h"
#include "reports/alluserreportprovider.h"
#include "reports/creditorsreportprovider.h"
#include "reports/employeeproductsalesreportprovider.h"
#include "reports/productperformancereportprovider.h"
#include "reports/purchasereportdetailsprovider.h"
#include "reports/purchasereportprovider.h"
#include "reports/salesreportprovider.h"
#include "reports/settlementreportprovider.h"
#include "reports/userreportprovider.h"
#include "shell/featureregistry.h"
#include "shell/logindataprovider.h"
#include "shell/loginpageprovider.h"

// Call it once per registry: a second call throws std::logic_error at its first entry, since a
// type may be registered only once. It must run before any of these types is looked up, because
// looking up an unregistered type throws as well.
void registerFeatureHolders(FeatureRegistry &r)
{
    // The program's one cart store, which the counter's own writes go through as well.
    r.addShared<Database>([]() -> Database & { return Database::instance(); });
    // From here on the registry owns what it makes: each holder needs a default constructor and
    // QObject as a base, and is deleted with the registry, whereas the shared Database above is
    // left alone.
    r.add<BillingPageProvider>();
    r.add<PurchaseReportProvider>();
    r.add<PurchaseReportDetailsProvider>();
    r.add<SalesReportProvider>();
    r.add<CreditorsReportProvider>();
    r.add<UserReportProvider>();
    r.add<SettlementReportProvider>();
    r.add<ShopAccountProvider>();
    r.add<PrinterSettingProvider>();
    r.add<ShopProductInfoProvider>();
    r.add<GrnPageProvider>();
    r.add<PrnPageProvider>();
    r.add<ProductByNameAndBarcodeProvider>();
    r.add<GrnHistoryProvider>();
    r.add<GrnTotalStockPurchasePriceProvider>();
    r.add<AllSupplierProvider>();
    r.add<PaymentModeProvider>();
    r.add<ProductSearchProvider>();
    r.add<ShopExpansesProvider>();
    r.add<LowInventryProvider>();
    r.add<NoHomeDeliveryProvider>();
    r.add<InactiveProductProvider>();
    r.add<DamageProductProvider>();
    r.add<DamagePageProvider>();
    r.add<LoyalityProvider>();
    r.add<FavoritePageProvider>();
    r.add<FreeProductProvider>();
    r.add<ExpiryReportProductProvider>();
    r.add<UserSearchProvider>();
    r.add<SupplierSearchProvider>();
    r.add<ShopStaffProvider>();
    r.add<ShopRolesProvider>();
    r.add<LoginDataProvider>();
    r.add<OrderHistoryProvider>();
    r.add<LoginPageProvider>();
    r.add<ProductPerformanceReportProvider>();
    r.add<AllUserReportProvider>();
    r.add<EmployeeProductSalesReportProvider>();
    r.add<PdfConverterProvider>();
    r.add<LogoSignatureProvider>();
    // Being last, this holder, if made, is the first to be deleted and the last to be reset; a
    // holder whose destructor uses another must be registered after it.
    r.add<CategorytypeProvider>();
}
