// What a GRN's save books, decided from its cart and the products of its codes as stored.

#include "grn/grnplan.h"
#include "grn/linetouch.h"

#include <gtest/gtest.h>

namespace {
// Builds one stored product. Prices and GST are passed as text because the record keeps them as
// strings. The fixed HSN, category, alert, rouge, expiry and unit match what lineOf gives a cart
// line, so an untouched pair differs only in what a case varies. Change one here without the other
// and every case sees a stale value.
GrnPlan::Stored product(const char *id, const char *code, const char *name, const char *pp, const char *mrp,
                        const char *sp, const char *gst, bool received, const char *active = "Y")
{
    GrnPlan::Stored s;
    BillingPage::Products &p = s.product;
    p.productCatelogId = QString::fromLatin1(id);
    p.shopId = QStringLiteral("12");
    p.barcode = QString::fromLatin1(code);
    p.productName = QString::fromLatin1(name);
    p.purchaseprice = QString::fromLatin1(pp);
    p.price = QString::fromLatin1(mrp);
    p.sellingPrice = QString::fromLatin1(sp);
    p.gstPercent = QString::fromLatin1(gst);
    p.cess = QStringLiteral("0");
    p.hsn = QStringLiteral("0713");
    p.categoryId = QStringLiteral("4");
    p.alertOnProductQuantity = QStringLiteral("3");
    p.rouge = QStringLiteral("N");
    p.expiry_date = QStringLiteral("2099-01-01");
    p.MeasureUnit = QStringLiteral("U");
    p.IsActive = QString::fromLatin1(active);
    // The same opening stock for each product; the second test lowers it to 30 to show that a sale
    // is not a change.
    p.quantity = QStringLiteral("36");
    s.received = received;
    return s;
}

// One cart line in short form. Fields left out fall back to no catalogue id and nothing touched,
// which is a line the clerk never edited by hand.
struct LineSpec
{
    const char *code;
    const char *name;
    double quantity;
    double pp, mrp, sp;
    // Whole percent: 5 multiplies the line's cost by 1.05.
    qint64 gst;
    const char *catelogId = nullptr;
    // Tells a typed value from a stale one. A GST of 12 marked as touched changes the product,
    // while an unmarked 18 gives way to the stored 5.
    LineTouch::Touched touched = 0;
};

GrnProductTableData lineOf(const LineSpec &l, qint64 id)
{
    GrnProductTableData line;
    line.id = id;
    line.barcode = QString::fromLatin1(l.code);
    line.productName = QString::fromLatin1(l.name);
    line.quantity = l.quantity;
    line.purchasePrice = l.pp;
    line.mrp = l.mrp;
    line.sellingPrice = l.sp;
    line.gst = l.gst;
    line.hsnNo = QStringLiteral("0713");
    line.categoryId = QStringLiteral("4");
    line.alertOnProductQuantity = QStringLiteral("3");
    line.rouge = QStringLiteral("N");
    line.exp_time = QStringLiteral("2099-01-01");
    line.measureUnit = QStringLiteral("U");
    // Without an id the line keeps its default catelogId; only the Moong Dal lines name their
    // product this way, and the others are placed by code alone.
    if (l.catelogId)
        line.catelogId = QString::fromLatin1(l.catelogId);
    // The cart line holds the touched set as text, so it is converted here.
    line.touched = LineTouch::text(l.touched);
    return line;
}

// Toor Dal received at 128/160/150 and GST 5; Moong Dal added at the counter (no purchase price)
// and never received; an old batch of Salt taken off sale beside the one on sale.
std::vector<GrnPlan::Stored> shelf()
{
    return {product("1", "T1", "Toor Dal", "128", "160", "150", "5", true),
            product("2", "M1", "Moong Dal", "0", "100", "95", "0", false),
            product("3", "S1", "Salt", "15", "20", "18", "0", true, "N"),
            product("4", "S1", "Salt", "16", "22", "20", "0", true)};
}

struct Case
{
    const char *what;
    std::vector<LineSpec> cart;
    GrnPlan::Mode mode;
    /// Where each line lands: a stored id, or "made by <line>".
    std::vector<QString> landsOn;
    bool asks;
    // The plan's total at the rates booked, rounded to a whole amount: 5 at 125 plus GST 5 is
    // 656.25, so 656.
    double total;
    // Fragments that must appear somewhere in the wording; text beyond them does not fail a case.
    std::vector<const char *> words;
};

// Turns a target into a label the table can state. A stored id wins; otherwise madeBy is the
// zero-based index of the cart line that creates the product, so two lines sharing one new product
// both read "made by 0". The "repriced" suffix follows takesPrices, which is set for a
// never-received product even when the line's prices equal the stored ones.
QString landing(const GrnPlan::Target &t)
{
    if (t.productId)
        return *t.productId + (t.takesPrices ? QStringLiteral(" repriced") : QString());
    return QStringLiteral("made by ") + QString::number(t.madeBy);
}
}

// Runs each cart through make against a fresh shelf, then checks placement, total, the need to ask
// and the wording. Expectations are non-fatal, so one failing case does not hide the rest.
TEST(GrnPlan, eachLineLandsWhereTheBookingPutsItAndTheListNamesEveryChange)
{
    using M = GrnPlan::Mode;
    const auto plain = M::shopFile;
    // Order within a cart matters. In the Moong Dal pair the first line reprices product 2 to
    // 90/110/105, so the second line, at the old 0/100/95, no longer matches and makes its own
    // product. Alone, that same line lands on product 2 and asks nothing. The total there is 4 ×
    // 90 plus 2 × 0, so 360.
    const std::vector<Case> cases{
        {"a delivery at the stored prices adds stock only",
         {{"T1", "Toor Dal", 10, 128, 160, 150, 5}}, plain, {"1"}, false, 1344,
         {"Toor Dal (T1): stock +10", "Total \u20B91344.00, paid \u20B9100.00, due \u20B91244.00."}},
        {"a cart line edited to other prices makes a second product",
         {{"T1", "Toor Dal", 10, 128, 165, 155, 5}}, plain, {"made by 0"}, true, 1344,
         {"A second product Toor Dal (T1) is made beside the one stored, stock +10", "MRP 165", "selling price 155"}},
        {"the back end keeps a delivery's prices its own",
         {{"T1", "Toor Dal", 10, 128, 165, 155, 5}}, M::backEnd, {"1"}, false, 1344, {"Toor Dal (T1): stock +10"}},
        {"a product never received takes the first line's prices, the second line at its old ones makes another",
         {{"M1", "Moong Dal", 4, 90, 110, 105, 0, "2"}, {"M1", "Moong Dal", 2, 0, 100, 95, 0, "2"}}, plain,
         {"2 repriced", "made by 1"}, true, 360,
         {"Moong Dal (M1): stock +4; changes purchase price 0 \u2192 90, MRP 100 \u2192 110, selling price "
          "95 \u2192 105",
          "A second product Moong Dal (M1) is made beside the one stored, stock +2: purchase price 0, MRP 100"}},
        {"with the repricing line deleted, the line at the stored prices changes nothing",
         {{"M1", "Moong Dal", 2, 0, 100, 95, 0, "2"}}, plain, {"2 repriced"}, false, 0,
         {"Moong Dal (M1): stock +2"}},
        {"a join averaged to another purchase price is a second product",
         {{"T1", "Toor Dal", 15, 127, 160, 150, 5}}, plain, {"made by 0"}, true, 2000,
         {"A second product Toor Dal (T1)", "purchase price 127"}},
        {"a GST changed since the cart books the line and the total at the stored rate",
         {{"T1", "Toor Dal", 5, 128, 160, 150, 18}}, plain, {"1"}, true, 672,
         {"Toor Dal is booked at its tax as stored now: GST 5 (the cart showed GST 18)",
          "The screen showed a total of \u20B9755.00."}},
        {"the same on the back end",
         {{"T1", "Toor Dal", 5, 128, 160, 150, 18}}, M::backEnd, {"1"}, true, 672,
         {"GST 5 (the cart showed GST 18)"}},
        {"a GST typed on the line changes the product, named old to new",
         {{"T1", "Toor Dal", 5, 128, 160, 150, 12, nullptr, LineTouch::gst}}, plain, {"1"}, true, 717,
         {"Toor Dal (T1): stock +5; changes GST 5 \u2192 12"}},
        {"two lines at the same new prices land on the one product the first makes",
         {{"T1", "Toor Dal", 2, 125, 165, 155, 5}, {"T1", "Toor Dal", 3, 125, 165, 155, 5}}, plain,
         {"made by 0", "made by 0"}, true, 656, {"stock +5"}},
        {"a batch off sale beside one on sale does not take the goods",
         {{"S1", "Salt", 1, 15, 20, 18, 0}, {"S1", "Salt", 1, 16, 22, 20, 0}}, plain, {"made by 0", "4"}, true, 31,
         {"A second product Salt (S1)", "Salt (S1): stock +1"}},
        {"a code nobody stores is a new product, named but not asked about",
         {{"N9", "Soap", 6, 31, 40, 38, 0}}, plain, {"made by 0"}, false, 186,
         {"New product Soap (N9), stock +6: purchase price 31, MRP 40, selling price 38"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GrnProductTableData> cart;
        // The size is read before the push, so ids run from 1.
        for (const LineSpec &l : c.cart)
            cart.push_back(lineOf(l, qint64(cart.size() + 1)));
        const GrnPlan::Plan plan = GrnPlan::make(cart, shelf(), c.mode);
        std::vector<QString> landed;
        for (const GrnPlan::Target &t : plan.targets)
            landed.push_back(landing(t));
        EXPECT_EQ(landed, c.landsOn);
        // The booking places the lines as booked exactly where the plan did.
        std::vector<GrnPlan::Key> keys;
        // Keys come from the plan's lines and not from the cart, since planning can replace a
        // value: a stale GST of 18 is booked as 5.
        for (const GrnProductTableData &line : plan.lines)
            keys.push_back(GrnPlan::keyOf(line));
        EXPECT_EQ(GrnPlan::targets(keys, shelf(), c.mode), plan.targets);
        EXPECT_DOUBLE_EQ(plan.total, c.total);
        // Recomputes the screen's total from the cart's own rates, rounding once after the sum.
        // For the stale GST line that is 640 × 1.18 = 755.2, so 755, against the 672 planned at
        // GST 5.
        const double shown = [&] {
            double sum = 0;
            for (const GrnProductTableData &line : cart)
                sum += line.purchasePrice * line.quantity * (1 + double(line.gst) / 100);
            return std::round(sum);
        }();
        EXPECT_EQ(GrnPlan::asks(plan, shown), c.asks);
        // The 100 is the amount paid, which leaves 1244 due on a total of 1344.
        const QString words = GrnPlan::words(plan, shown, 100);
        // The fragments hold the rupee sign and arrows, so they are decoded as UTF-8; Latin-1
        // would garble them and no match would be found.
        for (const char *w : c.words)
            EXPECT_TRUE(words.contains(QString::fromUtf8(w))) << words.toStdString() << "\nlacks: " << w;
    }
}

TEST(GrnPlan, aStoredValueTheClerkLeftAloneIsBookedAsStoredNowAndAStockMoveIsNoChange)
{
    std::vector<GrnPlan::Stored> now = shelf();
    // The stored product moves on while the cart line still carries HSN 0713 and alert 3, neither
    // marked as touched.
    now[0].product.hsn = QStringLiteral("07133100");
    now[0].product.alertOnProductQuantity = QStringLiteral("8");
    const GrnPlan::Plan plan = GrnPlan::make({lineOf({"T1", "Toor Dal", 1, 128, 160, 150, 5}, 1)}, now,
                                             GrnPlan::Mode::shopFile);
    EXPECT_EQ(plan.lines.at(0).hsnNo, QStringLiteral("07133100"));
    EXPECT_EQ(plan.lines.at(0).alertOnProductQuantity, QStringLiteral("8"));
    // No values to write: the line took on the stored ones, so nothing is left to change on the
    // product.
    EXPECT_TRUE(plan.products.at(0).values.isEmpty());

    std::vector<GrnPlan::Stored> sold = shelf();
    sold[0].product.quantity = QStringLiteral("30");
    // Stock falling from 36 to 30 still counts as the same stored state, so a sale made in between
    // does not upset a plan.
    EXPECT_TRUE(GrnPlan::sameStored(shelf(), sold));
    // The tax rate does count, as it alters what is booked.
    sold[0].product.gstPercent = QStringLiteral("12");
    EXPECT_FALSE(GrnPlan::sameStored(shelf(), sold));
    // Starts again from a clean shelf so that the received flag is the only difference. That flag
    // decides whether a delivery reprices the product or makes a second one.
    sold = shelf();
    sold[1].received = true;
    EXPECT_FALSE(GrnPlan::sameStored(shelf(), sold));
    sold.pop_back();
    EXPECT_FALSE(GrnPlan::sameStored(shelf(), sold));
}
