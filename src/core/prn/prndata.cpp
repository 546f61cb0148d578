/*
 * Fetches what can be returned to a distributor, checks the lines against the shop's present
 * products and saves the return. Searching, scanning and saving branch on
 * CounterLookup::isLocalMode: the local database answers in one case and the back end in the
 * other, with the same reply types. Scans in both modes, and searches on the back end, pass their
 * reply through PurchaseOffers before it reaches the caller. linesOfNoProduct is separate from
 * savePrn, which does not call it, so the caller has to run the check before saving.
 */
#include "prn/prndata.h"

#include "backend/prnnetwork.h"
#include "backend/shopsession.h"
#include "common/comman.h"
#include "grn/grnrules.h"
#include "grn/purchaseoffers.h"
#include "localdb/databasehelper.h"
#include "localdb/localvalues.h"
#include "scanning/counterlookup.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace PrnData {
namespace {
// With no rows both records and count stay unset, rather than an empty list and 0, so callers must
// test them before use.
PrnProductResponse localProducts(const DbRows &rows)
{
    PrnProductResponse response;
    if (rows.empty())
        return response;
    std::vector<PrnProduct::Records> records;
    records.reserve(rows.size());
    for (const DbRow &row : rows)
        records.push_back(LocalValues::recordFromRow<PrnProduct::Records>(row));
    response.records = std::move(records);
    response.count = qint64(rows.size());
    return response;
}
}

QCoro::Task<PrnProductResponse> searchProducts(QObject *context, QString barcodeTail, QString name,
                                               QString distributorId, std::function<void()> onNoConnectionOk)
{
    if (CounterLookup::isLocalMode()) {
        const QString shopId = ShopSession::restore().shopId;
        const DbRows rows =
            co_await Databasehelper::instance().getProductFromPrnSearch(name, barcodeTail, distributorId, shopId);
        co_return localProducts(rows);
    }
    // The tail, the name and the callback are copied here because the catalogue step below needs
    // them again; distributorId has its last use and is moved.
    auto call = PrnPageNetwork::answeredProducts(context, barcodeTail, onNoConnectionOk, name,
                                                 std::move(distributorId));
    std::optional<PrnProductResponse> received = co_await std::move(call);
    auto offer = PurchaseOffers::withCatalogue(context, std::move(received), std::move(barcodeTail), std::move(name),
                                               std::move(onNoConnectionOk), PurchaseOffers::Batches::delivered);
    co_return co_await std::move(offer);
}

QCoro::Task<PrnProductResponse> scanProduct(QObject *context, QString code, QString distributorId,
                                            std::function<void()> onNoConnectionOk)
{
    // Only what this distributor delivered is offered first; a product the shop sells that came
    // by another road (another distributor, the product sheet, the counter's "+") opens its line
    // from the catalogue as a goods-received line does, never as a blank form booked at GST 0.
    std::optional<PrnProductResponse> received;
    if (CounterLookup::isLocalMode()) {
        const QString shopId = ShopSession::restore().shopId;
        const DbRows rows = co_await Databasehelper::instance().getProductFromPrnSearchbyScan(code, distributorId, shopId);
        received = localProducts(rows);
    } else {
        // Tail and name go in empty, so the code alone picks the product.
        auto call = PrnPageNetwork::answeredProducts(context, QString(), onNoConnectionOk, QString(),
                                                     std::move(distributorId), code);
        received = co_await std::move(call);
    }
    // Both modes meet here, so the fallback to the catalogue is the same for local rows and for a
    // back-end reply.
    auto offer = PurchaseOffers::orCatalogue(context, std::move(received), std::move(code),
                                             std::move(onNoConnectionOk), PurchaseOffers::Batches::delivered);
    co_return co_await std::move(offer);
}

QCoro::Task<std::optional<QString>> linesOfNoProduct(QObject *context, std::vector<PrnProductTableData> lines)
{
    // Holds code keys, not raw barcodes, so two lines whose codes give the same key cost one
    // lookup.
    QSet<QString> read;
    std::vector<BillingPage::Products> products;
    for (const PrnProductTableData &line : lines) {
        // A line without a barcode adds no lookup but is still judged below, against the products
        // found for the other lines.
        if (line.barcode.isEmpty() || read.contains(PurchaseOffers::codeKey(line.barcode)))
            continue;
        read.insert(PurchaseOffers::codeKey(line.barcode));
        try {
            auto lookup = CounterLookup::byBarcode(context, line.barcode, {}, CounterLookup::Refused::fails);
            std::vector<BillingPage::Products> found = co_await std::move(lookup);
            products.insert(products.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
        } catch (const std::exception &e) {
            // One failed lookup ends the whole check and names the code, since an unread catalogue
            // must not be taken for a product that is not there.
            throw PurchaseOffers::CatalogueUnread(QString::fromUtf8(e.what()), line.barcode);
        }
    }
    // Must come before the comparison, which judges the lines against the list as this call leaves
    // it.
    PurchaseOffers::keepSessionShop(products);
    QStringList none;
    for (const PrnProductTableData &line : lines) {
        const PrnProduct::Records record = GrnRules::recordOfLine(line, line.distributorId);
        // One matching product is enough. A line without any gives a text such as "Tea Dust
        // (barcode 123) at MRP 120.0, purchase price 100.0, selling price 110.0".
        if (std::ranges::none_of(products, [&](const BillingPage::Products &p) { return PurchaseOffers::standsFor(record, p); }))
            none << line.productName + QStringLiteral(" (barcode ") + line.barcode + QStringLiteral(") at MRP ")
                        + Comman::numberText(line.mrp) + QStringLiteral(", purchase price ")
                        + Comman::numberText(line.purchasePrice) + QStringLiteral(", selling price ")
                        + Comman::numberText(line.sellingPrice);
    }
    if (none.isEmpty())
        co_return std::nullopt;
    co_return QStringLiteral("No product of the shop stands at these prices now, so the return would move no stock:\n")
        + none.join(u'\n')
        + QStringLiteral("\nNothing was saved. Delete the line and find the product again (it is offered as stored "
                         "now), or correct its prices.");
}

QCoro::Task<SavePrnResponse> savePrn(QObject *context, std::function<void()> retry, SavePrnModel::Info note)
{
    // The local save uses neither context nor retry; they serve the back-end call alone.
    if (CounterLookup::isLocalMode())
        co_return co_await Databasehelper::instance().prnactivity(std::move(note));
    SavePrnNtwArgument argument{std::move(note)};
    auto call = SavePrnPageNetwork::savePrnOnServer(context, std::move(retry), std::move(argument));
    co_return co_await std::move(call);
}
}
