#pragma once

#include "records/counter.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The shop's list of favourite products (the favourites setup screen).
class FavoriteProductNetwork
{
public:
    /// Posts {"shopId"} (from "shop_info") to "/api/FavoriteProduct/getFavoriteProductForUpdate";
    /// a 200 or 400 body is read; another status fails with "Failed to create album."; a lost
    /// connection opens the dismissible dialog and fails with "No Internet connection".
    static QCoro::Task<FavoriteProductsResponse> getFavoriteProducts(QObject *context);
    /// Replaces the favourites: posts {"shopId", "products": [...]} to
    /// "/api/FavoriteProduct/addFavoriteProduct" and hands back 200 or 400 (body unread); another
    /// status fails with "Failed to create album."; a lost connection opens the close-only
    /// dialog and fails with "No Internet connection".
    static QCoro::Task<int> saveFavoriteProducts(std::vector<ProductFav> products,
                                                 QObject *context);
};

/// The products of one category (the counter's category panel).
class CategoryWiseProductsNtw
{
public:
    /// Posts {"shopId", "categoryId"} to "/api/product/get_top_selling_product_by_category"; a
    /// 200 or 400 body is read; another status fails with "Failed to create album."; a lost
    /// connection opens the dialog whose "Ok" runs `retry`, and fails with
    /// "No Internet connection".
    static QCoro::Task<CategoryWiseProductResponse> getCategoryProducts(
        QString categoryId, QObject *context, std::function<void()> retry);
};
