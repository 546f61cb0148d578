/*
 * Applies the codec macro to each counter record, giving the descriptions in their fields() JSON
 * support in one source file. A record added to the header needs a line here.
 */
#include "records/counter.h"

#include "json/codec.h"

VELNO_JSON_RECORD(BillingPage::Products)
VELNO_JSON_RECORD(ProductResponse)
VELNO_JSON_RECORD(ProductFav)
VELNO_JSON_RECORD(FavoriteProductsResponse)
VELNO_JSON_RECORD(CategoryWiseProductResponse)
VELNO_JSON_RECORD(TopSellingProductResponse)
VELNO_JSON_RECORD(AddProductWhileBillingPkg::Info)
VELNO_JSON_RECORD(AddProductWhileBillingRequest)
VELNO_JSON_RECORD(InsertAddedProductResponse)
VELNO_JSON_RECORD(CustomerSearchPkj::Info)
VELNO_JSON_RECORD(CustomerSearch)
VELNO_JSON_RECORD(Users)
VELNO_JSON_RECORD(CustomerSearchResponse)
