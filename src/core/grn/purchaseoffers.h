#pragma once

#include "cartstore/grnproducttable.h"
#include "records/counter.h"
#include "records/grn.h"
#include "scanning/counterlookup.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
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

/// Whether an offered line stands for the product: the same code (its letters in any case) and
/// the same MRP, purchase price and selling price to the paisa.
bool standsFor(const PurchaseFields::OfferedLine &line, const BillingPage::Products &product);

/// The product a line of the GRN cart stands for, as `products` (those of its code) hold it now:
/// the one it was opened from (`catelogId`, a product never received), else the one of its code
/// and three prices; none when none does (its save makes a product of its own prices).
std::optional<BillingPage::Products> productOfCartLine(const PurchaseFields::OfferedLine &line,
                                                       const std::optional<QString> &catelogId,
                                                       const std::vector<BillingPage::Products> &products);

/// The line of the GRN cart with each product value the clerk did not type or pick on it (its
/// kept set, LineTouch::ofLine) as `product` holds it now: its category, GST, cess, HSN, alert
/// quantity, unit, expiry (none is "2099-01-01", as a line keeps it) and Rouge. The delivery's
/// figures stay the line's.
GrnProductTableData lineAsStoredNow(GrnProductTableData line, const BillingPage::Products &product);

/// Whether any of `products` has the line's code (its letters in any case).
bool codeHeld(const PurchaseFields::OfferedLine &line, const std::vector<BillingPage::Products> &products);

/// Lines received before as the catalogue's `products` hold them now. A line keeps what matches
/// a delivery to its product (its code and three prices, and what it says of its note); its
/// name, category, tax, HSN, alert quantity, expiry, Rouge and unit are those of the product it
/// stands for, which the owner may have corrected since. A line that stands for none of them
/// (repriced since, or off sale) is kept as it came.
template<class Record>
std::vector<Record> asStoredNow(std::vector<Record> lines, const std::vector<BillingPage::Products> &products)
{
    std::vector<Record> offered;
    offered.reserve(lines.size());
    for (Record &line : lines) {
        const auto product =
            std::ranges::find_if(products, [&](const BillingPage::Products &p) { return standsFor(line, p); });
        if (product == products.end()) {
            offered.push_back(std::move(line));
            continue;
        }
        fillFromProduct(line, *product);
        if constexpr (requires { line.measureUnit; })
            line.measureUnit = product->MeasureUnit;
        offered.push_back(std::move(line));
    }
    return offered;
}

/// The lines of `received` as the catalogue's `products` hold them now (asStoredNow), then the
/// products no line stands for, in the kind's records, counted.
template<class Response>
Response offeredWith(Response received, const std::vector<BillingPage::Products> &products)
{
    using Record = typename std::remove_reference_t<decltype(*Response{}.records)>::value_type;
    Response offered = std::move(received);
    const std::vector<Record> lines = offered.records ? std::move(*offered.records) : std::vector<Record>{};
    std::vector<Record> records = asStoredNow(lines, products);
    for (const BillingPage::Products &product : products) {
        if (std::ranges::none_of(lines, [&](const Record &line) { return standsFor(line, product); }))
            records.push_back(offerOf<Record>(product));
    }
    if (records.empty() && !offered.records)
        return offered;
    offered.count = std::int64_t(records.size());
    offered.records = std::move(records);
    return offered;
}

/// The reply lists at least one line.
template<class Response>
bool foundSome(const Response &reply)
{
    return reply.count.value_or(0) > 0 && reply.records && !reply.records->empty();
}

/// The reply of a scan's search of lines received before, as the counter is to be offered it:
/// the lines as the session shop's active catalogue products of that code hold them now (as the
/// billing counter's scan finds them, CounterLookup::byBarcode, asStoredNow); with no line, those
/// products in the kind's records (offeredWith); when the catalogue has none, the reply
/// as it came (the shop file's lines found are as stored now already). A search that was not answered (none: refused, or its no-connection dialog shown)
/// gives Response::empty() and asks nothing more.
template<class Response>
QCoro::Task<Response> orCatalogue(QObject *context, std::optional<Response> received, QString code,
                                  std::function<void()> onNoConnectionOk)
{
    if (!received)
        co_return Response::empty();
    // The shop file's lines are read as their products are stored now already
    // (PurchaseNotes::receivedAndCatalogue).
    if (foundSome(*received) && CounterLookup::isLocalMode())
        co_return std::move(*received);
    auto lookup = CounterLookup::byBarcode(context, std::move(code), std::move(onNoConnectionOk));
    std::vector<BillingPage::Products> products = co_await std::move(lookup);
    keepSessionShop(products);
    if (products.empty())
        co_return std::move(*received);
    // A line received before wins: its code's products are only read to show it as stored now,
    // and a return credits what the distributor delivered, not the catalogue's prices.
    if (foundSome(*received)) {
        Response offered = std::move(*received);
        offered.records = asStoredNow(std::move(*offered.records), products);
        co_return offered;
    }
    co_return offeredWith(std::move(*received), products);
}

/// The reply of a typed search of lines received before (by name, or by barcode tail), as the
/// counter is to be offered it: the lines as the session shop's active catalogue products of
/// their codes hold them now, then the catalogue products that the same name or tail finds (as
/// the billing counter's search finds them, CounterLookup::search) and that no line stands for,
/// in the kind's records (offeredWith). So a product the shop sells but never received (made at
/// the counter, by the sheet or a form) is found by its name, and a product renamed since its
/// delivery is read by its code. A search that was not answered, or a catalogue that could not
/// be read, gives Response::empty() and asks nothing more: a line is never offered as a
/// delivery left it over a product corrected since.
template<class Response>
QCoro::Task<Response> withCatalogue(QObject *context, std::optional<Response> received, QString barcodeTail,
                                    QString name, std::function<void()> onNoConnectionOk)
{
    if (!received)
        co_return Response::empty();
    std::vector<BillingPage::Products> products;
    try {
        auto lookup = CounterLookup::search(context, std::move(barcodeTail), std::move(name), onNoConnectionOk);
        products = co_await std::move(lookup);
        // A line whose product the name no longer finds (renamed since) is read by its code.
        std::vector<QString> codes;
        if (received->records) {
            for (const auto &line : *received->records) {
                const QString code = line.barcode.value_or(QString());
                const auto same = [&](const QString &c) { return c.compare(code, Qt::CaseInsensitive) == 0; };
                if (!code.isEmpty() && !codeHeld(line, products) && std::ranges::none_of(codes, same))
                    codes.push_back(code);
            }
        }
        for (const QString &code : codes) {
            auto byCode = CounterLookup::byBarcode(context, code, onNoConnectionOk);
            std::vector<BillingPage::Products> found = co_await std::move(byCode);
            products.insert(products.end(), std::make_move_iterator(found.begin()),
                            std::make_move_iterator(found.end()));
        }
    } catch (const std::exception &) {
        co_return Response::empty();
    }
    keepSessionShop(products);
    co_return offeredWith(std::move(*received), products);
}
}
