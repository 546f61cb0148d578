#pragma once

#include "cartstore/grnproducttable.h"
#include "records/counter.h"
#include "records/grn.h"
#include "scanning/counterlookup.h"

#include "common/errors.h"
#include "common/offthread.h"

#include <QSet>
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

/// What the goods-received and the return counters are offered of a scan or a search: the lines
/// received before as the shop's catalogue products they stand for are stored now, and the
/// catalogue's products beside them, in the kind's own records. So a product the shop sells
/// opens its line with its own name, category, tax and prices whatever note it goes into,
/// instead of an empty form that a hurried save books at GST 0, or a delivery's old values.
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

/// Which products of the codes read a counter offers beside the lines received before.
enum class Batches {
    /// Goods received: every product of a code, each batch at its own prices.
    every,
    /// A return: what the distributor delivered. A product only where a delivered line stands
    /// for it, or where a delivered line of its code stands for no product any more (repriced
    /// since: the goods sit in the products of that code now).
    delivered,
};

/// One offer of a counter's pick-list: a line received before (by its position), shown as the
/// product it stands for, or a product on its own.
struct Offer
{
    std::optional<size_t> line;
    std::optional<size_t> product;
};

/// What a counter offers of lines received before and the catalogue's `products` read for
/// them, in time that grows with their number (codes and prices are looked up, never compared
/// pair by pair): each line that stands for a product, as that product (once per product), in
/// the lines' order; then the products no offered line stands for, as `batches` says. A line
/// whose code `products` holds but that stands for none of them (repriced since) is not offered:
/// the products of its code are. A line whose code no product holds is offered as it came when
/// its code was read (`codesRead`: no product of the shop holds it any more) or when it has no
/// code to be read by, and not at all when it was not read (nothing is offered that was not
/// read as stored now).
std::vector<Offer> offersPlanned(const std::vector<const PurchaseFields::OfferedLine *> &lines,
                                 const std::vector<BillingPage::Products> &products, Batches batches,
                                 const QSet<QString> &codesRead);

/// The code as offers compare it: its letters in one case.
QString codeKey(const QString &code);

/// The records of offersPlanned: a line that stands for a product carries the product's name,
/// category, tax, HSN, alert quantity, expiry, Rouge and unit as stored now, and keeps its code,
/// prices and what it says of its note; a product on its own is the product's record (offerOf).
template<class Record>
std::vector<Record> offersOf(std::vector<Record> lines, const std::vector<BillingPage::Products> &products,
                             Batches batches, const QSet<QString> &codesRead)
{
    std::vector<const PurchaseFields::OfferedLine *> read;
    read.reserve(lines.size());
    for (const Record &line : lines)
        read.push_back(&line);
    const std::vector<Offer> plan = offersPlanned(read, products, batches, codesRead);
    std::vector<Record> offered;
    offered.reserve(plan.size());
    for (const Offer &offer : plan) {
        if (!offer.line) {
            offered.push_back(offerOf<Record>(products[*offer.product]));
            continue;
        }
        Record line = std::move(lines[*offer.line]);
        if (offer.product) {
            const BillingPage::Products &product = products[*offer.product];
            fillFromProduct(line, product);
            if constexpr (requires { line.measureUnit; })
                line.measureUnit = product.MeasureUnit;
        }
        offered.push_back(std::move(line));
    }
    return offered;
}

/// The reply's lines offered with `products` (offersOf), counted. A reply without lines and
/// nothing to offer stays as it came (nothing found).
template<class Response>
Response offeredWith(Response received, const std::vector<BillingPage::Products> &products, Batches batches,
                     const QSet<QString> &codesRead)
{
    using Record = typename std::remove_reference_t<decltype(*Response{}.records)>::value_type;
    Response offered = std::move(received);
    const bool hadLines = offered.records.has_value();
    std::vector<Record> lines = hadLines ? std::move(*offered.records) : std::vector<Record>{};
    std::vector<Record> records = offersOf(std::move(lines), products, batches, codesRead);
    if (records.empty() && !hadLines)
        return offered;
    offered.count = std::int64_t(records.size());
    offered.records = std::move(records);
    return offered;
}

/// A catalogue that could not be read: nothing is offered or booked in its place. Its words
/// name the code read, if one; the failure's own text (`why`) goes to the error log.
class CatalogueUnread : public PosError
{
public:
    explicit CatalogueUnread(const QString &why, const QString &code = QString());
};

/// The most codes a typed search reads one by one beyond the catalogue's own search.
inline constexpr int codesReadBySearch = 3;

/// The reply lists at least one line.
template<class Response>
bool foundSome(const Response &reply)
{
    return reply.count.value_or(0) > 0 && reply.records && !reply.records->empty();
}

/// The reply of a scan's search of lines received before, as the counter is to be offered it:
/// with the session shop's active catalogue products of that code (as the billing counter's
/// scan finds them, CounterLookup::byBarcode) as offeredWith says, each batch a product of its
/// own; with no line received (for a return: from its distributor), every product of the code;
/// when the catalogue holds none, the reply as it came (the shop file's lines found are
/// offered so already). A search that was not answered (none: refused, or its no-connection
/// dialog shown) gives Response::empty() and asks nothing more. A catalogue that cannot be read
/// throws CatalogueUnread.
template<class Response>
QCoro::Task<Response> orCatalogue(QObject *context, std::optional<Response> received, QString code,
                                  std::function<void()> onNoConnectionOk, Batches batches)
{
    if (!received)
        co_return Response::empty();
    // The shop file's lines are offered as their products are stored now already
    // (PurchaseNotes::receivedAndCatalogue).
    if (foundSome(*received) && CounterLookup::isLocalMode())
        co_return std::move(*received);
    std::vector<BillingPage::Products> products;
    try {
        auto lookup = CounterLookup::byBarcode(context, code, std::move(onNoConnectionOk), CounterLookup::Refused::fails);
        products = co_await std::move(lookup);
    } catch (const std::exception &e) {
        throw CatalogueUnread(QString::fromUtf8(e.what()), code);
    }
    keepSessionShop(products);
    if (products.empty())
        co_return std::move(*received);
    // Nothing received (for a return: nothing from this distributor): the products of the code
    // came by another road, and open their lines filled all the same.
    const Batches offered = foundSome(*received) ? batches : Batches::every;
    co_return offeredWith(std::move(*received), products, offered, QSet<QString>{codeKey(code)});
}

/// The reply of a typed search of lines received before (by name, or by barcode tail), as the
/// counter is to be offered it: with the session shop's active catalogue products that the same
/// name or tail finds (as the billing counter's search finds them, CounterLookup::search) as
/// offeredWith says. So a product the shop sells but never received (made at the counter, by
/// the sheet or a form) is found by its name. A line whose product the name no longer finds
/// (renamed since) is read by its code, for at most codesReadBySearch codes: the back end is
/// asked a bounded number of times whatever the size of the reply, and a line of a code beyond
/// them is not offered. A search that was not answered gives Response::empty() and asks nothing
/// more; a catalogue that cannot be read throws CatalogueUnread: a line is never offered as a
/// delivery left it over a product corrected since.
template<class Response>
QCoro::Task<Response> withCatalogue(QObject *context, std::optional<Response> received, QString barcodeTail,
                                    QString name, std::function<void()> onNoConnectionOk, Batches batches)
{
    if (!received)
        co_return Response::empty();
    std::vector<BillingPage::Products> products;
    QSet<QString> codesRead;
    try {
        auto lookup = CounterLookup::search(context, std::move(barcodeTail), std::move(name), onNoConnectionOk,
                                            CounterLookup::Refused::fails);
        products = co_await std::move(lookup);
        QSet<QString> held;
        for (const BillingPage::Products &product : products)
            held.insert(codeKey(product.barcode));
        std::vector<QString> codes;
        if (received->records) {
            for (const auto &line : *received->records) {
                const QString code = line.barcode.value_or(QString());
                const QString key = codeKey(code);
                if (code.isEmpty() || held.contains(key) || codesRead.contains(key))
                    continue;
                if (int(codes.size()) == codesReadBySearch)
                    break;
                codesRead.insert(key);
                codes.push_back(code);
            }
        }
        for (const QString &code : codes) {
            auto byCode = CounterLookup::byBarcode(context, code, onNoConnectionOk, CounterLookup::Refused::fails);
            std::vector<BillingPage::Products> found = co_await std::move(byCode);
            products.insert(products.end(), std::make_move_iterator(found.begin()),
                            std::make_move_iterator(found.end()));
        }
    } catch (const std::exception &e) {
        throw CatalogueUnread(QString::fromUtf8(e.what()));
    }
    keepSessionShop(products);
    // A reply of years of deliveries is offered off the window's thread: the window answers meanwhile.
    auto offering = OffThread::run([received = std::move(*received), products = std::move(products), batches,
                                    codesRead = std::move(codesRead)]() mutable {
        return offeredWith(std::move(received), products, batches, codesRead);
    });
    co_return co_await std::move(offering);
}
}
