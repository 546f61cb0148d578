#pragma once

#include "records/counter.h"
#include "records/grn.h"
#include "scanning/counterlookup.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

class QObject;

/// What the goods-received and the return counters are offered for a scanned code when no line
/// received before matches: the shop's catalogue products of that code, in either data mode,
/// read into the kind's own records. So a product the shop sells opens its line with its own name,
/// category, tax and prices whatever note it goes into, instead of an empty form that a
/// hurried save books at GST 0.
namespace PurchaseOffers {

/// The columns a line of a catalogue product opens with (those the shop file's offer of a
/// product never received carries); an absent HSN stays empty.
void fillFromProduct(PurchaseFields::OfferedLine &line, const BillingPage::Products &product);

/// A catalogue product as the kind's record; a record with a unit takes the product's.
template<class Record>
Record offerOf(const BillingPage::Products &product)
{
    Record record;
    fillFromProduct(record, product);
    if constexpr (requires { record.measureUnit; })
        record.measureUnit = product.MeasureUnit;
    return record;
}

/// Drops the products of any shop but the session's (a shop file may hold another shop's).
void keepSessionShop(std::vector<BillingPage::Products> &products);

/// The reply lists at least one line.
template<class Response>
bool foundSome(const Response &reply)
{
    return reply.count.value_or(0) > 0 && reply.records && !reply.records->empty();
}

/// The reply of a scan's search of lines received before, as the counter is to be offered it:
/// the lines when it found some; when it found none, the session shop's active catalogue
/// products of that code (as the billing counter's scan finds them, CounterLookup::byBarcode)
/// in the kind's records, counted; when the catalogue has none either, the reply as it came. A
/// search that was not answered (none: refused, or its no-connection dialog shown) gives
/// Response::empty() and asks nothing more.
template<class Response>
QCoro::Task<Response> orCatalogue(QObject *context, std::optional<Response> received, QString code,
                                  std::function<void()> onNoConnectionOk)
{
    using Record = typename std::remove_reference_t<decltype(*Response{}.records)>::value_type;
    if (!received)
        co_return Response::empty();
    if (foundSome(*received))
        co_return std::move(*received);
    auto lookup = CounterLookup::byBarcode(context, std::move(code), std::move(onNoConnectionOk));
    std::vector<BillingPage::Products> products = co_await std::move(lookup);
    keepSessionShop(products);
    if (products.empty())
        co_return std::move(*received);
    Response offered;
    offered.records.emplace();
    offered.records->reserve(products.size());
    for (const BillingPage::Products &product : products)
        offered.records->push_back(offerOf<Record>(product));
    offered.count = std::int64_t(products.size());
    co_return offered;
}

/// Whether an offered line stands for the product: the same code (its letters in any case) and
/// the same MRP, purchase price and selling price to the paisa.
bool standsFor(const PurchaseFields::OfferedLine &line, const BillingPage::Products &product);

/// The reply of a typed search of lines received before (by name, or by barcode tail), as the
/// counter is to be offered it: the lines, then the session shop's catalogue products that the
/// same name or tail finds (as the billing counter's search finds them, CounterLookup::search)
/// and that no offered line stands for, in the kind's records. So a product the shop sells but
/// never received (made at the counter, by the sheet or a form) is found by its name. A search
/// that was not answered gives Response::empty() and asks nothing more; a catalogue search that
/// fails leaves the lines as they came.
template<class Response>
QCoro::Task<Response> withCatalogue(QObject *context, std::optional<Response> received, QString barcodeTail,
                                    QString name, std::function<void()> onNoConnectionOk)
{
    using Record = typename std::remove_reference_t<decltype(*Response{}.records)>::value_type;
    if (!received)
        co_return Response::empty();
    std::vector<BillingPage::Products> products;
    try {
        auto lookup = CounterLookup::search(context, std::move(barcodeTail), std::move(name),
                                            std::move(onNoConnectionOk));
        products = co_await std::move(lookup);
    } catch (const std::exception &) {
        co_return std::move(*received);
    }
    keepSessionShop(products);
    if (received->records) {
        std::erase_if(products, [&](const BillingPage::Products &product) {
            return std::ranges::any_of(*received->records,
                                       [&](const Record &line) { return standsFor(line, product); });
        });
    }
    if (products.empty())
        co_return std::move(*received);
    Response offered = std::move(*received);
    if (!offered.records)
        offered.records.emplace();
    offered.records->reserve(offered.records->size() + products.size());
    for (const BillingPage::Products &product : products)
        offered.records->push_back(offerOf<Record>(product));
    offered.count = std::int64_t(offered.records->size());
    co_return offered;
}
}
