// What the goods-received and the return counters offer of lines received before and the
// catalogue products read for them: every batch of a code, a line of a product repriced since
// given way to the product as stored now, and a return's offers only what its distributor
// delivered.

#include "grn/purchaseoffers.h"

#include <gtest/gtest.h>

namespace {
using PurchaseOffers::Batches;

// One batch of a code as plain numbers, which line() and product() turn into the two shapes the
// planner matches.
struct Prices
{
    const char *code;
    double mrp, purchase, selling;
};

// Prices take the default number format here but one decimal in product(), so 165 reads "165" on
// the line and "165.0" on the product. The cases expect such a pair to match, so the prices have
// to be compared by value, not as text. Name and GST differ from the product's, which lets a test
// tell the side a value came from.
PurchaseFields::OfferedLine line(const Prices &p)
{
    PurchaseFields::OfferedLine l;
    l.barcode = QString::fromLatin1(p.code);
    l.productName = QStringLiteral("as delivered");
    l.gst = QStringLiteral("0");
    l.mrp = QString::number(p.mrp);
    l.purchasePrice = QString::number(p.purchase);
    l.sellingPrice = QString::number(p.selling);
    return l;
}

BillingPage::Products product(const Prices &p, const char *id)
{
    BillingPage::Products product;
    product.productCatelogId = QString::fromLatin1(id);
    product.barcode = QString::fromLatin1(p.code);
    product.productName = QStringLiteral("as stored");
    product.gstPercent = QStringLiteral("5");
    product.price = QString::number(p.mrp, 'f', 1);
    product.purchaseprice = QString::number(p.purchase, 'f', 1);
    product.sellingPrice = QString::number(p.selling, 'f', 1);
    return product;
}

// An offer written as "line 0 as P1", "line 0 as it came" or "P1".
QStringList shown(const std::vector<PurchaseOffers::Offer> &plan, const std::vector<BillingPage::Products> &products)
{
    QStringList out;
    for (const auto &o : plan) {
        // The product index points into the list the plan was made from, so shown() must get that
        // same list or it names the wrong ids. It is read only when set, because a line may be
        // offered without a product.
        const QString of = o.product ? products[*o.product].productCatelogId : QString();
        out << (o.line ? QStringLiteral("line %1 as %2").arg(*o.line).arg(o.product ? of : QStringLiteral("it came"))
                       : of);
    }
    return out;
}

// One code with three different prices: two batches that can both stand in the catalogue.
const Prices olderToor{"8901000000101", 160, 128, 150};
const Prices newerToor{"8901000000101", 165, 125, 155};
// Also one code at two prices, but the cases store only moongNow as a product. The line at 120
// finds no product with its prices, so M1 at 130 is offered in its place.
const Prices moongThen{"8901000000202", 120, 90, 110};
const Prices moongNow{"8901000000202", 130, 95, 120};
const Prices soap{"8901000000303", 45, 31, 40};
}

TEST(PurchaseOffers, everyBatchIsOfferedAndARepricedLineGivesWayToItsProductAsStoredNow)
{
    const struct
    {
        const char *what;
        std::vector<Prices> lines;
        std::vector<std::pair<Prices, const char *>> products;
        Batches batches;
        // Matters in the cases for a line whose code no product holds: soap is offered as it came
        // when its code is in the set, and dropped when the set is empty.
        QSet<QString> codesRead;
        QStringList offered;
    } cases[] = {
        {"two batches, the newer received last: both offered", {newerToor}, {{olderToor, "T1"}, {newerToor, "T2"}},
         Batches::every, {}, {"line 0 as T2", "T1"}},
        {"a return offers the batch its distributor delivered", {newerToor}, {{olderToor, "T1"}, {newerToor, "T2"}},
         Batches::delivered, {}, {"line 0 as T2"}},
        {"repriced since its delivery: the product as stored now", {moongThen}, {{moongNow, "M1"}}, Batches::every, {},
         {"M1"}},
        {"a return of a repriced line: the product as stored now", {moongThen}, {{moongNow, "M1"}},
         Batches::delivered, {}, {"M1"}},
        {"two lines of one product: offered once", {newerToor, newerToor}, {{newerToor, "T2"}}, Batches::every, {},
         {"line 0 as T2"}},
        {"a code no product holds, read: the line as it came", {soap}, {}, Batches::every, {"8901000000303"},
         {"line 0 as it came"}},
        {"a code not read: not offered", {soap}, {}, Batches::every, {}, {}},
        {"a return offers no product its distributor never delivered", {}, {{soap, "S1"}}, Batches::delivered, {},
         {}},
        {"goods received offer a product never received", {}, {{soap, "S1"}}, Batches::every, {}, {"S1"}},
        {"codes in any case", {{"ab12x", 10, 8, 9}}, {{{"AB12X", 10, 8, 9}, "A1"}}, Batches::delivered, {},
         {"line 0 as A1"}},
    };
    for (const auto &c : cases) {
        // Filled completely before the addresses are taken below, since a push_back that
        // reallocates would leave earlier pointers dangling.
        std::vector<PurchaseFields::OfferedLine> lines;
        for (const Prices &p : c.lines)
            lines.push_back(line(p));
        std::vector<const PurchaseFields::OfferedLine *> read;
        for (const auto &l : lines)
            read.push_back(&l);
        std::vector<BillingPage::Products> products;
        for (const auto &[p, id] : c.products)
            products.push_back(product(p, id));
        EXPECT_EQ(shown(PurchaseOffers::offersPlanned(read, products, c.batches, c.codesRead), products), c.offered)
            << c.what;
    }
}

TEST(PurchaseOffers, aLineOfferedAsItsProductCarriesTheProductsValuesAndKeepsItsNote)
{
    GrnProduct::Records received;
    // Assigns through the base reference, so only the OfferedLine part of the record is replaced.
    static_cast<PurchaseFields::OfferedLine &>(received) = line(newerToor);
    received.invoiceNo = QStringLiteral("INV-7");
    const std::vector<GrnProduct::Records> offered = PurchaseOffers::offersOf(
        std::vector<GrnProduct::Records>{received}, {product(olderToor, "T1"), product(newerToor, "T2")},
        Batches::every, {});
    // Stops the test on a wrong count, because the checks below index both offers.
    ASSERT_EQ(offered.size(), 2u);
    // The line's prices equal T2's, so it takes T2's name and GST in place of "as delivered" and
    // "0".
    EXPECT_EQ(offered[0].productName, QStringLiteral("as stored"));
    EXPECT_EQ(offered[0].gst, QStringLiteral("5"));
    EXPECT_EQ(offered[0].invoiceNo, QStringLiteral("INV-7"));
    // T1 has no received line behind it: its prices keep product()'s one-decimal form, and there
    // is no invoice number to carry over.
    EXPECT_EQ(offered[1].mrp, QStringLiteral("160.0"));
    EXPECT_EQ(offered[1].purchasePrice, QStringLiteral("128.0"));
    EXPECT_FALSE(offered[1].invoiceNo.has_value());
}
