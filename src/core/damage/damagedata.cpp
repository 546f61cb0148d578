/*
 * Books damaged stock and lists what is booked. saveDamage() takes one of two paths: in the local
 * mode one database call for the whole list, otherwise one back-end call per entry, with
 * SaveOutcome telling how far it got. quantityOf() reads a typed quantity, and damagePage()
 * fetches a page of bookings through CatalogueData::productPage.
 */
#include "damagedata.h"

#include "backend/apiclient.h"
#include "backend/damageproductnetwork.h"
#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "common/errors.h"
#include "localdb/damageoperations.h"
#include "localdb/databasehelper.h"
#include "scanning/counterlookup.h"

namespace DamageData {

std::optional<double> quantityOf(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return 1.0;
    return DamageOperations::damagedQuantity(typed);
}

QCoro::Task<SaveOutcome> saveDamage(QObject *context, std::vector<ProductDam> entries, Sending sending)
{
    SaveOutcome outcome;
    if (CounterLookup::isLocalMode()) {
        // Counted first, because the entries are moved into the database call.
        const int count = int(entries.size());
        if (sending)
            sending(0, entries.size());
        outcome.status = co_await Databasehelper::instance().insertdamageProducts(std::move(entries));
        outcome.booked = outcome.status == 200 ? count : 0;
        co_return outcome;
    }
    for (ProductDam &entry : entries) {
        // The loop leaves at the first failure, so booked is also the index of the current entry:
        // after two bookings this calls sending(2, 1).
        if (sending)
            sending(size_t(outcome.booked), 1);
        try {
            auto call = DamageProductNetwork::saveDamageProducts(std::move(entry), context);
            outcome.status = co_await std::move(call);
        } catch (const std::exception &error) {
            // The entry before this one left 200 here, which would read as success.
            outcome.status = 0;
            outcome.error = QString::fromUtf8(error.what());
            outcome.outcomeUnknown = dynamic_cast<const OutcomeUnknown *>(&error) != nullptr;
            co_return outcome;
        }
        if (outcome.status != 200)
            co_return outcome;
        ++outcome.booked;
    }
    co_return outcome;
}

QCoro::Task<ShopProductInfoResponse> damagePage(QObject *context, std::int64_t page)
{
    ShopProductInfoModel::Info info;
    info.shopId = ShopSession::restore().shopId;
    info.type = QStringLiteral("damageProduct");
    info.offset = page;
    co_return co_await CatalogueData::productPage(context, std::move(info));
}

}
