/*
 * Reads, adds and changes the shop's expenses and reads the log of one expense. Both look-ups go
 * through AdminNetworkForm::readFor and both changes through postForReply. Listing, adding and
 * changing share the reply type ShopExpensesResponse, so a caller can take the answer to a change
 * with the same code as a fetched list. Each method returns the helper's task without waiting for
 * it.
 */
#include "backend/shopexpansesnetwork.h"

#include "backend/adminnetworkform.h"

QCoro::Task<ShopExpensesResponse> ShopExpansesNetwork::getShopExpensesMonthWise(ShopExpensesRequest request,
                                                                                QObject *context)
{
    return AdminNetworkForm::readFor<ShopExpensesResponse>(QStringLiteral("/api/Expenses/getExpenses"),
                                                           std::move(request), context);
}

QCoro::Task<ShopExpensesResponse> ShopExpansesNetwork::insertShopExpenses(InsertShopExpensesRequest request,
                                                                          QObject *context)
{
    // A change that answers with a record, hence postForReply and not postFor204, which would give
    // the caller only a number.
    return AdminNetworkForm::postForReply<ShopExpensesResponse>(QStringLiteral("/api/Expenses/insertExpenses"),
                                                                std::move(request), context);
}

QCoro::Task<ShopExpensesResponse> ShopExpansesNetwork::updateShopExpenses(UpdateShopExpensesRequest request,
                                                                          QObject *context)
{
    return AdminNetworkForm::postForReply<ShopExpensesResponse>(QStringLiteral("/api/Expenses/updateExpenses"),
                                                                std::move(request), context);
}

QCoro::Task<ShopExpensesLogResponse> ShopExpansesNetwork::getShopExpensesLogMonthWise(ShopExpensesLogRequest request,
                                                                                      QObject *context)
{
    return AdminNetworkForm::readFor<ShopExpensesLogResponse>(
        QStringLiteral("/api/Expenses/getExpensesLog"), std::move(request), context);
}
