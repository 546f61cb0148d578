/*
 * Lists, adds, changes and deletes staff accounts through AdminNetworkForm. The outcome decides
 * the helper: the list and a new account come back as records, through readFor and postForReply,
 * while a change and a deletion go through postFor204 and yield a number. Each method moves its
 * request on and returns the helper's task unawaited.
 */
#include "backend/shopstaffnetwork.h"

#include "backend/adminnetworkform.h"

QCoro::Task<ShopStaffResponse> ShopStaffNetwork::getShopStaffDetails(ShopStaffRequest request, QObject *context)
{
    return AdminNetworkForm::readFor<ShopStaffResponse>(QStringLiteral("/api/shop/fetchStaff"),
                                                        std::move(request), context);
}

QCoro::Task<InsertNewStaffResponse> ShopStaffNetwork::insertNewStaffInShop(InsertNewStaffRequest request,
                                                                           QObject *context)
{
    return AdminNetworkForm::postForReply<InsertNewStaffResponse>(QStringLiteral("/api/shop/createStaff"),
                                                                  std::move(request), context);
}

QCoro::Task<int> ShopStaffNetwork::updateStaffDetails(UpdateStaffRequest request, QObject *context)
{
    return AdminNetworkForm::postFor204(QStringLiteral("/api/shop/updateStaff"), std::move(request), context);
}

QCoro::Task<int> ShopStaffNetwork::deleteShopStaff(DeleteStaffRequest request, QObject *context)
{
    return AdminNetworkForm::postFor204(QStringLiteral("/api/shop/deleteStaff"), std::move(request), context);
}
