/*
 * Reads and saves the shop's favourite products, and reads the products of one category. Each call
 * starts its body with shopFields, adds its own keys if it has some, wraps the whole with infoBody
 * and posts it. The two reads return a parsed record, the save only a status.
 */
#include "backend/favoriteproductnetwork.h"

#include "backend/apiclient.h"
#include "backend/shopsession.h"

#include <nlohmann/json.hpp>

namespace {
// The session is restored again for each request and nothing is kept in between, so a failure to
// restore it ends the call before it posts.
nlohmann::ordered_json shopFields()
{
    nlohmann::ordered_json info;
    info["shopId"] = ShopSession::restore().shopId.toStdString();
    return info;
}
}

QCoro::Task<FavoriteProductsResponse> FavoriteProductNetwork::getFavoriteProducts(QObject *context)
{
    CallForm form = CallForm::reading();
    form.variant = Variant::severalStatusesRead;
    // A 400 body is parsed into the same record as a 200 body, and the status is not returned
    // beside it.
    form.statuses = {200, 400};
    form.reaction = NoConnection::dismissible;
    form.context = context;
    const nlohmann::ordered_json info = shopFields();
    QString path = QStringLiteral("/api/FavoriteProduct/getFavoriteProductForUpdate");
    QByteArray body = ApiClient::infoBody(info);
    co_return co_await ApiClient::postFor<FavoriteProductsResponse>(std::move(path),
                                                                    std::move(body), form);
}

QCoro::Task<int> FavoriteProductNetwork::saveFavoriteProducts(std::vector<ProductFav> products,
                                                              QObject *context)
{
    // Starts from a plain form, not from CallForm::reading() as the two reads do, because this
    // call changes data.
    CallForm form;
    form.variant = Variant::statusesHandedBack;
    form.statuses = {200, 400};
    form.context = context;
    nlohmann::ordered_json info = shopFields();
    // Made an array explicitly, since a default JSON value is null: with no products the body must
    // still hold "products": [], which clears the list.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ProductFav &product : products)
        list.push_back(Json::write(product));
    info["products"] = std::move(list);
    QString path = QStringLiteral("/api/FavoriteProduct/addFavoriteProduct");
    QByteArray body = ApiClient::infoBody(info);
    // Either 200 or 400 arrives here as the result, so a normal return does not by itself mean
    // that the list was saved.
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), form);
    co_return reply.result;
}

QCoro::Task<CategoryWiseProductResponse> CategoryWiseProductsNtw::getCategoryProducts(
    QString categoryId, QObject *context, std::function<void()> retry)
{
    CallForm form = CallForm::reading();
    form.variant = Variant::severalStatusesRead;
    form.statuses = {200, 400};
    form.reaction = NoConnection::retry;
    form.context = context;
    form.retry = std::move(retry);
    nlohmann::ordered_json info = shopFields();
    // Added after "shopId", and ordered_json keeps that order in the text sent.
    info["categoryId"] = categoryId.toStdString();
    QString path = QStringLiteral("/api/product/get_top_selling_product_by_category");
    QByteArray body = ApiClient::infoBody(info);
    co_return co_await ApiClient::postFor<CategoryWiseProductResponse>(std::move(path),
                                                                       std::move(body), form);
}
