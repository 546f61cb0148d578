/*
 * Answers the goods-received screens by choosing, call by call, between the local database helper
 * and the back-end network classes, and gives both the same response types. Local rows pass
 * through one pair of templates that build the records and their count; most back-end answers are
 * returned as they arrive, while found products first go through the catalogue step and a payment
 * is first judged against a fresh due. No state is kept here between calls: the data mode and the
 * session's shop are read again where they are needed. The products that storedNow reads can feed
 * a GRN's plan and come back to saveGrn as `shown`, where the local write takes them along with
 * the note.
 */
#include "grn/grndata.h"

#include "backend/grnnetwork.h"
#include "cartstore/database.h"
#include "catalogue/cataloguedata.h"
#include "common/comman.h"
#include "common/errors.h"
#include "common/generatedbarcode.h"
#include "grn/grnrules.h"
#include "grn/purchaseoffers.h"
#include "backend/shopsession.h"
#include "localdb/databasehelper.h"
#include "localdb/grnoperations.h"
#include "localdb/localvalues.h"
#include "scanning/counterlookup.h"

#include <QDateTime>
#include <QSet>

namespace GrnData {
namespace {
// Gives one record per row in the rows' own order; localProducts relies on that when it matches
// rows[i] to record i.
template<class R>
std::vector<R> recordsOf(const DbRows &rows)
{
    std::vector<R> records;
    records.reserve(rows.size());
    for (const DbRow &row : rows)
        records.push_back(LocalValues::recordFromRow<R>(row));
    return records;
}

// Neither type can be deduced from the rows, so each call names the response and its record type.
// No rows still set `records` to an empty list and `count` to 0, which is why transactionDetail
// can go through `*response.records` without testing it.
template<class Response, class R>
Response responseOf(const DbRows &rows)
{
    Response response;
    response.records = recordsOf<R>(rows);
    response.count = qint64(rows.size());
    return response;
}

// Restored from the session at each call, so no shop id is held here from one call to the next.
QString shopId()
{
    return ShopSession::restore().shopId;
}
}

// Delegates to the counter's look-up, so that both decide the data mode by one test.
bool isLocalMode()
{
    return CounterLookup::isLocalMode();
}

QCoro::Task<SupplierDetailResponse> searchSuppliers(QObject *context, QString text,
                                                    std::function<void()> onNoConnectionOk)
{
    if (isLocalMode()) {
        const DbRows rows = co_await Databasehelper::instance().getSupplierFromSearch(text);
        co_return responseOf<SupplierDetailResponse, SupplierDetail::Records>(rows);
    }
    auto call = GrnPageNetwork::getSupplierByName(context, std::move(text), std::move(onNoConnectionOk));
    co_return co_await std::move(call);
}

QCoro::Task<AllSupplierDetailResponse> allSuppliers(QObject *context)
{
    const QString shop = shopId();
    if (isLocalMode()) {
        const DbRows rows = co_await Databasehelper::instance().getAllSupplier(shop);
        co_return responseOf<AllSupplierDetailResponse, AllSupplierDetail::Records>(rows);
    }
    AllSupplierDetailRequest request;
    request.info.shopId = shop;
    auto call = AllSuppliersNetwork::getAllSupplier(std::move(request), context);
    co_return co_await std::move(call);
}

QCoro::Task<AddSupplierResponse> addSupplier(QObject *context, AddSupplier::Info info)
{
    if (isLocalMode()) {
        const qint64 id = co_await Databasehelper::instance().addSupplier(std::move(info));
        AddSupplierResponse response;
        // Only a positive id counts as stored: 17 gives the text "17", while 0 or a negative id
        // leaves distributorId as a new response has it, which is how the caller learns that
        // nothing was stored.
        if (id > 0)
            response.distributorId = QString::number(id);
        co_return response;
    }
    AddSupplierRequest request{std::move(info)};
    auto call = GrnPageNetwork::addSupplier(std::move(request), context);
    co_return co_await std::move(call);
}

namespace {
// With no rows the reply goes back untouched, neither records nor count set, whereas responseOf
// would set an empty list and 0. The replies promised for "nothing found" rest on this early
// return.
GrnProductResponse localProducts(const DbRows &rows)
{
    GrnProductResponse response;
    if (rows.empty())
        return response;
    response = responseOf<GrnProductResponse, GrnProduct::Records>(rows);
    // Only a catalogue product's offer has the column: the id travels beside the wire keys.
    for (size_t i = 0; i < rows.size(); ++i) {
        // The null test comes first because text() alone would not tell a row without the id from
        // one that holds it; a row without it keeps the record's id as the conversion left it.
        const QVariant id = rows[i].value(u"productCatelogId");
        if (!id.isNull())
            (*response.records)[i].productCatelogId = rows[i].text(u"productCatelogId");
    }
    return response;
}
}

QCoro::Task<GrnProductResponse> searchProducts(QObject *context, QString barcodeTail, QString name,
                                               QString distributorId,
                                               std::function<void()> onNoConnectionOk)
{
    if (isLocalMode()) {
        // The helper takes the name before the barcode tail, the reverse of this function's own
        // order. Both are strings, so swapping them would still compile. The distributor plays no
        // part in the local search.
        const DbRows rows = co_await Databasehelper::instance().getProductFromGrnSearch(name, barcodeTail, shopId());
        co_return localProducts(rows);
    }
    // The tail, the name and the callback are passed on without being moved, because the catalogue
    // step below needs them again; only the distributor id is given away here.
    auto call = GrnPageNetwork::answeredProducts(context, barcodeTail, onNoConnectionOk, name,
                                                 std::move(distributorId));
    // The answer stays optional and goes on whole, present or not, so that the catalogue step
    // settles what an absent one becomes.
    std::optional<GrnProductResponse> received = co_await std::move(call);
    auto offer = PurchaseOffers::withCatalogue(context, std::move(received), std::move(barcodeTail), std::move(name),
                                               std::move(onNoConnectionOk), PurchaseOffers::Batches::every);
    co_return co_await std::move(offer);
}

QCoro::Task<GrnProductResponse> scanProduct(QObject *context, QString code, QString distributorId,
                                            std::function<void()> onNoConnectionOk)
{
    // Unlike in searchProducts, both modes end in the catalogue step: the local rows are wrapped
    // as a received answer, even when there are none, so one call below serves both.
    std::optional<GrnProductResponse> received;
    if (isLocalMode()) {
        const DbRows rows = co_await Databasehelper::instance().getProductFromGrnSearchbyScan(code, shopId());
        received = localProducts(rows);
    } else {
        // The two empty strings are the barcode tail and the name: this request asks by the whole
        // code, its last argument. The code is copied, since orCatalogue takes it afterwards.
        auto call = GrnPageNetwork::answeredProducts(context, QString(), onNoConnectionOk, QString(),
                                                     std::move(distributorId), code);
        received = co_await std::move(call);
    }
    auto offer = PurchaseOffers::orCatalogue(context, std::move(received), std::move(code),
                                             std::move(onNoConnectionOk), PurchaseOffers::Batches::every);
    co_return co_await std::move(offer);
}

QCoro::Task<std::vector<GrnPlan::Stored>> storedNow(QObject *context, QStringList codes)
{
    // The shop file takes all codes in one read. On the back end the look-ups run one after
    // another, so the wait grows with the number of different codes.
    if (isLocalMode()) {
        auto reading = Databasehelper::instance().grnProductsOfCodes(std::move(codes), shopId());
        co_return co_await std::move(reading);
    }
    std::vector<GrnPlan::Stored> stored;
    QStringList asked;
    for (const QString &code : codes) {
        // Codes that differ only in letter case are looked up once: "ab1", "AB1" and "x9" make two
        // look-ups. The plan pairs back-end codes without regard to case too, so no line loses its
        // product by this.
        if (asked.contains(code, Qt::CaseInsensitive))
            continue;
        asked.append(code);
        // A refused read fails the plan: nothing is booked over a product that could not be read.
        auto lookup = CounterLookup::byBarcode(context, code, {}, CounterLookup::Refused::fails);
        std::vector<BillingPage::Products> products = co_await std::move(lookup);
        // Works on the list in place, so it has to run before the loop below moves the products
        // out.
        PurchaseOffers::keepSessionShop(products);
        for (BillingPage::Products &product : products) {
            // Look-ups of different codes can return the same product, and batches of one code
            // share that code, so identity is the catalogue id. A product kept twice would stand
            // in the plan as two.
            const auto same = [&](const GrnPlan::Stored &s) {
                return s.product.productCatelogId == product.productCatelogId;
            };
            // The first copy found stays. The flag marks the product as already received; the
            // plan's back-end matching does not read it, while its shop-file matching does.
            if (std::ranges::none_of(stored, same))
                stored.push_back({std::move(product), true});
        }
    }
    co_return stored;
}

QCoro::Task<SaveGrnResponse> saveGrn(QObject *context, std::function<void()> retry, SaveGrnModel::Info note,
                                     std::optional<std::vector<GrnPlan::Stored>> shown)
{
    if (isLocalMode()) {
        // `shown` counts in the shop file alone, where the write can compare and book in one go;
        // the back-end request below carries just the note. `retry` is the other way round and
        // serves only the back end.
        if (shown) {
            auto booking = Databasehelper::instance().grnActivity(std::move(note), std::move(*shown));
            co_return co_await std::move(booking);
        }
        co_return co_await Databasehelper::instance().grnActivity(std::move(note));
    }
    SaveGrnNtwArgument argument{std::move(note)};
    auto call = SaveGrnPageNetwork::saveGrnOnServer(context, std::move(retry), std::move(argument));
    co_return co_await std::move(call);
}

QCoro::Task<GrnTransactionHistoryResponse> history(QObject *context)
{
    // Filled before the branch because both modes ask with the same Info, which is then moved into
    // whichever call is made.
    GrnHistory::Info info;
    info.shopId = shopId();
    if (isLocalMode()) {
        // Whatever its name suggests, the helper's call serves here as a read: the rows it returns
        // are the history.
        const DbRows rows = co_await Databasehelper::instance().updateGrnTransactionInfo(std::move(info));
        co_return responseOf<GrnTransactionHistoryResponse, GrnHistory::Records>(rows);
    }
    GrnTransactionHistoryRequest request{std::move(info)};
    auto call = GrnHistoryNetwork::getGrnHistory(std::move(request), context);
    co_return co_await std::move(call);
}

QCoro::Task<GrnTransactionHistoryResponse> supplierHistory(QObject *context, QString supplierId)
{
    const QString shop = shopId();
    if (isLocalMode()) {
        const DbRows rows = co_await Databasehelper::instance().grnTransactionInfobySupplier(shop, supplierId);
        co_return responseOf<GrnTransactionHistoryResponse, GrnHistory::Records>(rows);
    }
    SupplierDetailHistoryRequest request;
    request.info.shopId = shop;
    request.info.supplierId = std::move(supplierId);
    auto call = GrnHistoryNetwork::getSupplierGrnHistory(std::move(request), context);
    co_return co_await std::move(call);
}

QCoro::Task<GrnTotalStockPurchasePriceResponse> stockTotals(QObject *context)
{
    if (isLocalMode()) {
        // The local stock comes as numbers and the response carries text, so each total is
        // converted here. No shop id is passed in this mode.
        const GrnStock stock = co_await Databasehelper::instance().getGrnProductStock();
        GrnTotalStockPurchasePriceResponse response;
        response.Total_Purchase_Price = Comman::numberText(stock.purchaseprice);
        response.Total_Stock_In_GRN = Comman::numberText(stock.quantity);
        response.Total_Item_In_GRN = QString::number(stock.count);
        co_return response;
    }
    GrnTotalStockPurchasePriceRequest request;
    request.info.shopId = shopId();
    auto call = GrnHistoryNetwork::getTotalItemStockPurchasePrice(std::move(request), context);
    co_return co_await std::move(call);
}

QCoro::Task<SingleGrnTransactionDetailResponse> transactionDetail(QObject *context, QString grnNumber)
{
    SingleGrnTransactionDetail::Info info;
    info.grnTransactionId = std::move(grnNumber);
    if (isLocalMode()) {
        const DbRows rows = co_await Databasehelper::instance().singleGrnTransactionInfo(std::move(info));
        auto response = responseOf<SingleGrnTransactionDetailResponse, SingleGrnTransactionDetail::Records>(rows);
        // The shop file keeps no staff name on its ledger rows.
        for (auto &record : *response.records) {
            // Three forms count as no name: unset, empty and the literal text "null". The unset
            // test has to stay first, because the other two read the value.
            if (!record.name || record.name->isEmpty() || *record.name == u"null")
                record.name = QStringLiteral("admin");
        }
        co_return response;
    }
    SingleGrnTransactionDetailRequest request{std::move(info)};
    auto call = GrnHistoryNetwork::getTransectionDetail(std::move(request), context);
    co_return co_await std::move(call);
}

QCoro::Task<IndividualGrnProductDetailResponse> productDetail(QObject *context, QString grnNumber)
{
    if (isLocalMode()) {
        const DbRows rows = co_await Databasehelper::instance().grnProductDetailInfo(grnNumber);
        co_return responseOf<IndividualGrnProductDetailResponse, IndividualGrnProductDetail::Records>(rows);
    }
    IndividualGrnProductDetailRequest request;
    request.info.grnTransactionId = std::move(grnNumber);
    auto call = GrnHistoryNetwork::getIndividualGrnProductDetail(std::move(request), context);
    co_return co_await std::move(call);
}

QCoro::Task<DueBooking::Outcome> payDue(QObject *context, PayGrnDueAmount::Info payment)
{
    if (isLocalMode()) {
        auto write = Databasehelper::instance().CleargrnTransaction(std::move(payment));
        co_return co_await std::move(write);
    }
    // The GRN's due as the back end holds it now, read from its distributor's history (one
    // call): the payment goes only against that due, and carries it.
    SupplierDetailHistoryRequest read;
    read.info.shopId = payment.shopId;
    read.info.supplierId = payment.distributorId;
    auto reading = GrnHistoryNetwork::getSupplierGrnHistory(std::move(read), context);
    const GrnTransactionHistoryResponse listed = co_await std::move(reading);
    // Stays empty when the history has no records, lists no row of this GRN or gives the row no
    // due; judge is then told that no due was found.
    std::optional<QString> now;
    for (const GrnHistory::Records &row : listed.records.value_or(std::vector<GrnHistory::Records>{})) {
        // A row without a GRN number is passed over before the comparison, so it cannot match a
        // payment that lacks one too. Should several rows name the GRN, the last one listed gives
        // the due.
        if (row.grnTransactionId && row.grnTransactionId == payment.grnTransactionId)
            now = row.dueAmount;
    }
    DueBooking::Outcome booking = DueBooking::judge(payment, now);
    // A due that fails the judgement ends here, before any payment request is built; the outcome
    // tells the caller why.
    if (!booking.booked())
        co_return booking;
    // Replaced only after judge has seen both figures: set any earlier, the due would be compared
    // with itself and a moved due would pass unnoticed.
    payment.dueAmount = now;
    PayGrnDueAmountRequest request{std::move(payment)};
    auto call = GrnHistoryNetwork::payDueAmount(std::move(request), context);
    const int status = co_await std::move(call);
    // Only status 204 confirms the payment. Any other, 200 included, turns the judged outcome into
    // NotBooked, so the caller does not report a payment the back end did not confirm.
    if (status != 204)
        booking = {DueBooking::Outcome::Kind::NotBooked, {}};
    co_return booking;
}

QCoro::Task<QString> generatedBarcode(QObject *context, QString shopId, Database &carts)
{
    // Taken once, so that all draws of this call share one prefix even if the minute turns while
    // the look-ups run.
    const QString prefix = GeneratedBarcode::prefix(shopId, QDateTime::currentDateTime());
    QSet<QString> taken;
    // Cart lines are not in the catalogue yet, so its answer would miss them. Codes with another
    // prefix cannot meet a draw and are left out.
    for (const GrnProductTableData &line : carts.getAllGrnCartProduct()) {
        if (line.barcode.startsWith(prefix))
            taken.insert(line.barcode);
    }
    // At most a few draws: the catalogue answers each candidate exactly, inactive products too.
    CatalogueData::HeldCodes held(context);
    // Each code found in use joins `taken`, so the next draw is told to avoid it. After 300 used
    // codes the error below ends the search instead of letting it run on.
    for (int attempt = 0; attempt < 300; ++attempt) {
        const QString code = GeneratedBarcode::pick(prefix, taken);
        auto lookup = held.holds(code);
        const bool inUse = co_await std::move(lookup);
        // Returning a code reserves nothing: it counts as taken only once the caller has stored
        // it.
        if (!inUse)
            co_return code;
        taken.insert(code);
    }
    throw PosError(QStringLiteral("No free barcode left for this minute"));
}
}
