// A catalogue product that was never received, at the goods-received and the return counter:
// found by a scan and by its name, its line opens filled from the catalogue, and the saved
// note leaves its GST and HSN as they were.

#include "purchasescreenfixture.h"

#include "common/async.h"
#include "grn/grnlinedialog.h"
#include "grn/grnposscreen.h"
#include "grn/purchaselinedialog.h"
#include "grn/savegrnposscreen.h"
#include "prn/prnlinedialog.h"
#include "prn/prnposscreen.h"
#include "prn/saveprnposscreen.h"
#include "shell/navigator.h"

#include <QComboBox>

namespace {
namespace LineLabel = PurchaseWidgets::LineLabel;

const QString oilCode = QStringLiteral("8904000000017");

struct Case
{
    const char *name;
    bool grn;
    bool byScan;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class CatalogueProductLineTest : public PurchaseScreensTest, public ::testing::WithParamInterface<Case>
{
protected:
    CatalogueProductLineTest() : PurchaseScreensTest(groceryOnly()) {}

    PurchaseLineDialog *lineDialog() const
    {
        // The shared base has no meta-object of its own: look for either kind's dialog.
        OverlayDialog *top = OverlayDialog::top(app.window());
        if (!top)
            return nullptr;
        if (auto *grn = top->findChild<GrnLineDialog *>())
            return grn;
        return top->findChild<PrnLineDialog *>();
    }

    /// Picks the distributor, then the product by a scan or from the results of its name.
    template<class Counter>
    void findOil(Counter *counter, bool byScan)
    {
        ASSERT_NE(counter, nullptr);
        chooseSharma(counter);
        if (byScan) {
            Async::startGuarded(counter->scanProduct(oilCode));
            return;
        }
        QTest::keyClicks(counter->productField(), QStringLiteral("ghani"));
        waitUntil([&] { return counter->productResults()->count() == 1; });
        ASSERT_EQ(counter->productResults()->count(), 1);
        counter->productResults()->itemClicked(counter->productResults()->item(0));
    }

    size_t cartLines(bool grn)
    {
        return grn ? carts().getAllGrnCartProduct().size() : carts().getAllPrnCartProduct().size();
    }
};
}

TEST_P(CatalogueProductLineTest, itsLineOpensFilledFromTheCatalogueAndTheSaveKeepsItsTaxes)
{
    const Case c = GetParam();
    shopFile().execute("INSERT INTO product (shopId, productName, barcode, categoryId, gstPercent, hsn, cess, "
                       "MeasureUnit, price, sellingPrice, purchaseprice, quantity) VALUES ('12', 'Kachi Ghani Oil', "
                       "?, 4, 5, '1514', 12, 'L', 250, 240, 200, 10)",
                       {oilCode});
    QWidget *counter = app.navigator().pushNamed(c.grn ? QStringLiteral("/grn_pos_screen")
                                                       : QStringLiteral("/prn_pos_screen"));
    if (c.grn)
        findOil(qobject_cast<GrnPosScreen *>(counter), c.byScan);
    else
        findOil(qobject_cast<PrnPosScreen *>(counter), c.byScan);

    waitUntil([&] { return lineDialog() != nullptr; });
    PurchaseLineDialog *line = lineDialog();
    ASSERT_NE(line, nullptr);
    const struct
    {
        QString label;
        const char *text;
    } fields[] = {
        {LineLabel::name, "Kachi Ghani Oil"}, {LineLabel::barcode, "8904000000017"}, {LineLabel::mrp, "250.0"},
        {LineLabel::sp, "240.0"},           {LineLabel::pp, "200.0"},           {LineLabel::hsn, "1514"},
        {LineLabel::quantity, "1"},
    };
    for (const auto &f : fields)
        EXPECT_EQ(line->field(f.label)->text(), QLatin1String(f.text)) << f.label.toStdString();
    EXPECT_EQ(line->gstChoice()->currentText(), QStringLiteral("5"));
    EXPECT_EQ(line->cessChoice()->currentText(), QStringLiteral("12"));
    EXPECT_EQ(line->categoryChoice()->currentText(), QStringLiteral("Grocery"));
    if (c.grn) {
        ASSERT_NE(line->unitChoice(), nullptr);
        EXPECT_EQ(line->unitChoice()->currentText(), QStringLiteral("Liter"));
    }

    line->field(LineLabel::quantity)->clear();
    QTest::keyClicks(line->field(LineLabel::quantity), QStringLiteral("3"));
    line->saveButton()->click();
    waitUntil([&] { return cartLines(c.grn) == 1 && lineDialog() == nullptr; });
    QCoreApplication::processEvents();
    buttonOf(counter, "Next ->")->click();
    if (c.grn) {
        auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
        ASSERT_NE(save, nullptr);
        QTest::keyClicks(save->invoiceField(), QStringLiteral("INV-9"));
        save->saveButton()->click();
    } else {
        auto *save = qobject_cast<SavePrnPosScreen *>(app.navigator().top());
        ASSERT_NE(save, nullptr);
        save->saveButton()->click();
    }
    waitUntil([&] { return dialogTexts().contains(QLatin1String(c.grn ? "Grn Number :1" : "Prn Number :1")); });

    // The one product of that code took the stock; its taxes are still the catalogue's.
    const auto product = shopFile().selectFirst(
        "SELECT COUNT(*) AS products, gstPercent, hsn, cess, categoryId, quantity FROM product WHERE barcode = ?",
        {oilCode});
    ASSERT_TRUE(product.has_value());
    EXPECT_EQ(product->text(u"products"), QStringLiteral("1"));
    EXPECT_EQ(product->text(u"gstPercent"), QStringLiteral("5"));
    EXPECT_EQ(product->text(u"hsn"), QStringLiteral("1514"));
    EXPECT_EQ(product->text(u"cess"), QStringLiteral("12"));
    EXPECT_EQ(product->text(u"categoryId"), QStringLiteral("4"));
    EXPECT_EQ(product->text(u"quantity"), c.grn ? QStringLiteral("13.0") : QStringLiteral("7.0"));
}

INSTANTIATE_TEST_SUITE_P(Counters, CatalogueProductLineTest,
                         ::testing::Values(Case{"grnByScan", true, true}, Case{"grnByName", true, false},
                                           Case{"returnByScan", false, true}, Case{"returnByName", false, false}),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });
