// Every catalogue road that writes a product, driven as the user drives it, in both data modes,
// against a stored code, a stored name in another spelling, an inactive product and twins of one
// name stored before: after each, one product per code and no new name on sale twice, no stored
// value changed that the user did not change, the honest changes stored, and no refusal told
// written to the error log as a fault.

#include "cataloguefixture.h"

#include "catalogue/barcodeproductuploadscreen.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/catalogueui.h"
#include "catalogue/editshopproductinfoscreen.h"
#include "catalogue/productname.h"
#include "catalogue/productnameuploadscreen.h"
#include "catalogue/shopproductinfoscreen.h"
#include "catalogue/uploadproductscreen.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/preferences.h"
#include "localstandin.h"
#include "standinshop.h"
#include "standinstore.h"
#include "shell/textcontroller.h"

#include <QComboBox>

namespace {
struct Stored
{
    const char *code, *name, *gst, *hsn, *mrp, *sp, *pp, *stock, *active;
};

// Each row has a part to play: 064 is the product most often edited and 057 the one it collides
// with. 071 and 088 share a name, one active and one not. 095 is inactive with no active namesake,
// and 101 and 118 are twins both on sale. Changing a name, code or flag here changes which roads
// are refused.
const Stored fixture[] = {
    {"7700000000064", "Herbal Toothpaste 150g", "18", "3306", "95", "95", "60", "26", "Y"},
    {"7700000000057", "Neem Bath Soap 100g", "18", "3401", "40", "38", "30", "10", "Y"},
    {"7700000000071", "Cow Desi Ghee 500ml", "12", "0405", "320", "320", "280", "5", "Y"},
    {"7700000000088", "cow desi ghee 500ML", "12", "0405", "290", "290", "250", "3", "N"},
    {"7700000000095", "Malai Paneer 200g", "5", "0406", "90", "85", "70", "8", "N"},
    {"7700000000101", "Bath Soap 100g", "18", "3401", "35", "33", "25", "12", "Y"},
    {"7700000000118", "bath soap 100G", "18", "3401", "35", "34", "25", "7", "Y"},
};

// Serves both as the SELECT list and as the keys of a Row, so a column named here has to exist in
// the product tables of both databases. Only these columns take part in the before and after
// comparison.
const QStringList columns{"productCatelogId", "barcode",       "productName", "gstPercent", "hsn",
                          "price",            "sellingPrice",  "purchaseprice", "quantity",  "IsActive"};

using Row = QMap<QString, QString>;
}

class ProductWritesTest : public CatalogueScreensTest
{
protected:
    // Empty means local mode. serverMode() fills it, and it then lives as long as the test object.
    std::optional<LocalStandin> standin;

    bool local() const { return !standin; }
    QString shop() const { return ShopSession::restore().shopId; }

    void serverMode()
    {
        standin.emplace();
        useStandinShop();
    }

    // Every product of the shop, by its catalogue id.
    std::map<QString, Row> products()
    {
        // There is no filter on IsActive or on the fixture's codes, so inactive products, and any
        // a road might add to the shop, are in the result too.
        const std::string sql = "SELECT " + columns.join(u", ").toStdString() + " FROM product WHERE shopId = ?";
        std::map<QString, Row> rows;
        if (local()) {
            for (const DbRow &r : shopFile().select(sql, {shop()})) {
                Row row;
                for (const QString &c : columns)
                    row[c] = r.text(c);
                rows[row.value(QStringLiteral("productCatelogId"))] = row;
            }
        } else {
            // A NULL column becomes an empty string here, so rows can be compared as plain text.
            for (const auto &r : standin->server().store().db().query(sql.c_str(), {shop()})) {
                Row row;
                for (const QString &c : columns)
                    row[c] = r.at(c).value_or(QString());
                rows[row.value(QStringLiteral("productCatelogId"))] = row;
            }
        }
        return rows;
    }

    // Puts the fixture back to its starting values. The catalogue ids are left to the database and
    // may differ after each call, which is why products are looked up by code and not by a
    // remembered id.
    void storeFixture()
    {
        // Clears by the shared prefix, not by the codes listed above. A product wrongly made by a
        // road under 7700000000998 or 7700000000999 therefore goes too, and cannot disturb the
        // next road.
        const char *clear = "DELETE FROM product WHERE barcode LIKE '77000000%'";
        // Ten placeholders take the shop and the nine Stored fields. The category '3' and unit 'U'
        // are fixed, and product() and openEdit() rely on that category.
        const char *insert = "INSERT INTO product (shopId, barcode, productName, gstPercent, hsn, price, sellingPrice,"
                             " purchaseprice, quantity, IsActive, categoryId, MeasureUnit)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '3', 'U')";
        if (local())
            shopFile().execute(clear);
        else
            standin->server().store().db().exec(clear);
        for (const Stored &s : fixture) {
            // The order has to follow the column list of the INSERT: the shop first, then the
            // fields as Stored declares them.
            const QString v[] = {shop(), QString::fromLatin1(s.code), QString::fromUtf8(s.name), QString::fromLatin1(s.gst),
                                 QString::fromLatin1(s.hsn), QString::fromLatin1(s.mrp), QString::fromLatin1(s.sp),
                                 QString::fromLatin1(s.pp), QString::fromLatin1(s.stock), QString::fromLatin1(s.active)};
            if (local())
                shopFile().execute(insert, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
            else
                standin->server().store().db().exec(insert, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
        }
    }

    // Reads the table anew on each call, so the record carries the present id and values. Category
    // and unit are not among the columns read, so they are filled in with the constants
    // storeFixture() writes.
    BillingPage::Products product(const char *code)
    {
        for (const auto &[id, row] : products()) {
            if (row.value(QStringLiteral("barcode")) != QLatin1String(code))
                continue;
            BillingPage::Products p;
            p.productCatelogId = id;
            p.shopId = shop();
            p.barcode = row.value(QStringLiteral("barcode"));
            p.productName = row.value(QStringLiteral("productName"));
            p.gstPercent = row.value(QStringLiteral("gstPercent"));
            p.hsn = row.value(QStringLiteral("hsn"));
            p.price = row.value(QStringLiteral("price"));
            p.sellingPrice = row.value(QStringLiteral("sellingPrice"));
            p.purchaseprice = row.value(QStringLiteral("purchaseprice"));
            p.quantity = row.value(QStringLiteral("quantity"));
            p.IsActive = row.value(QStringLiteral("IsActive"));
            p.categoryId = QStringLiteral("3");
            p.MeasureUnit = QStringLiteral("U");
            return p;
        }
        // This marks the test as failed but does not stop it: the caller goes on with an empty
        // record, so later failures in the same road may only follow from this one.
        ADD_FAILURE() << "no product " << code;
        return {};
    }

    // What the user was told: the snack bars, those the form queued, and the open dialog.
    QString told()
    {
        // With nothing told, the result is just the two separators, length 2. The wait for a road
        // that should go through tests for a size above 2, so the separators and that number have
        // to change together.
        return snack() + u'|' + PlainSnackBars::pending(nav().top()).join(u'|') + u'|' + dialogTexts(app->window());
    }

    // Only waits; the caller still has to check told() afterwards to turn missing words into a
    // failure.
    void waitForWords(const QString &words) { waitUntil([&] { return told().contains(words); }, 15000); }

    // The edit screen opened from a product list's row of the product of `code`.
    EditShopProductInfoScreen *openEdit(const char *code)
    {
        // The list's record is a different type from the one product() returns, so the fields are
        // copied one by one.
        ShopProductInfoModel::Records r;
        const BillingPage::Products p = product(code);
        r.productCatelogId = p.productCatelogId;
        r.barcode = p.barcode;
        r.productName = p.productName;
        r.price = p.price;
        r.sellingPrice = p.sellingPrice;
        r.purchaseprice = p.purchaseprice;
        r.quantity = p.quantity;
        r.gstPercent = p.gstPercent;
        r.hsn = p.hsn;
        r.categoryId = QStringLiteral("3");
        r.IsActive = p.IsActive;
        auto *edit = new EditShopProductInfoScreen(r, std::nullopt);
        nav().push(edit);
        // A combo box that is not editable ignores a text it does not hold, so "Dairy" has to be
        // in the category list before the screen is built.
        edit->categoryChoice()->setCurrentText(QStringLiteral("Dairy"));
        return edit;
    }

    // Types each caption's text into the upload form's field of that caption.
    static void fill(ProductUploadForm *form, std::initializer_list<std::pair<const char *, const char *>> texts)
    {
        // The caption is the key of the field and has to be spelled exactly as the form has it,
        // including the two spaces in "Product  Name *" and the spelling "Quantiy to mrp".
        for (const auto &[caption, text] : texts)
            form->controller(QString::fromLatin1(caption)).setText(QString::fromLatin1(text));
    }

    QString errorLog()
    {
        // A log file that cannot be opened reads as empty, so a run in which no log is ever
        // created still compares equal before and after.
        QFile log(ErrorLog::filePath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};

TEST_F(ProductWritesTest, EveryRoadKeepsOneProductPerCodeAndNameAndTheStoredValues)
{
    UploadProductScreen::getShopCategory();
    // Id 3 is the category the fixture rows carry, and "Dairy" is the text the roads choose. The
    // list is static and outlives the test, hence the clear() at the end.
    ShopProductInfoScreen::categoryList = {category("3", "Dairy")};
    struct Change
    {
        const char *code, *column, *value;
    };
    // A road with words in `named` is checked by those words, one without them by the rows
    // reaching their expected state. Either way the rows are compared afterwards, so a refusal
    // with no `changes` and no `madeActive` has to leave them as they were.
    struct Road
    {
        const char *what;
        std::function<void()> drive;
        const char *named;       // the stored product the words name; "" for a write that goes
        const char *madeActive;  // a code made active by the road, else ""
        std::vector<Change> changes = {}; // what the write stores
    };
    // The product() calls sit inside the lambdas so that they run when the road is driven. While
    // this table is being built the fixture has not been stored yet, and the ids change from road
    // to road.
    const std::vector<Road> roads{
        {"the barcode form's UPDATE to another product's code",
         [&] {
             // Passing a stored record opens the form for an UPDATE; the roads that pass
             // std::nullopt open it for an UPLOAD.
             auto *form = new BarcodeProductUploadScreen(QStringLiteral("7700000000064"),
                                                         CatalogueData::lookupRecordOf(product("7700000000064")));
             nav().push(form);
             form->controller(QStringLiteral("Product Barcode *")).setText(QStringLiteral("7700000000057"));
             form->onSave();
         },
         "The barcode 7700000000057 belongs to Neem Bath Soap 100g (barcode 7700000000057, active)", ""},
        {"the name form's UPDATE to a name on sale in another spelling",
         [&] {
             auto *form = new ProductNameUploadScreen(QStringLiteral("Herbal Toothpaste 150g"),
                                                      CatalogueData::lookupRecordOf(product("7700000000064")));
             nav().push(form);
             form->controller(QStringLiteral("Product  Name *")).setText(QStringLiteral("neem bath soap 100G"));
             form->onSave();
         },
         "Neem Bath Soap 100g (barcode 7700000000057, active) is on sale under this name", ""},
        {"the name form's UPDATE of an inactive product beside one on sale of its name",
         [&] {
             // Nothing is typed here. Saving 088 as it stands is what has to be refused, because
             // 071 is already on sale under the same name in other letters.
             auto *form = new ProductNameUploadScreen(QStringLiteral("cow desi ghee 500ML"),
                                                      CatalogueData::lookupRecordOf(product("7700000000088")));
             nav().push(form);
             form->onSave();
         },
         "Cow Desi Ghee 500ml (barcode 7700000000071, active) is on sale under this name", ""},
        {"the edit screen's rename to a name on sale",
         [&] {
             EditShopProductInfoScreen *edit = openEdit("7700000000064");
             edit->controller(QStringLiteral("ProductName")).setText(QStringLiteral("NEEM BATH SOAP 100g"));
             edit->onUpdate();
         },
         "Neem Bath Soap 100g (barcode 7700000000057, active) is on sale under this name", ""},
        {"the Inactive tab's make active beside one on sale of its name",
         [&] {
             // On the inactive tab, deleteProduct() is the action that makes a product active,
             // despite its name.
             auto *tab = new ProductListTab(ProductListTab::Kind::inactive);
             nav().push(tab);
             Async::startGuarded(tab->loadPage(1));
             // The fixture holds two inactive products, 088 and 095, so two rows show that the
             // page has loaded.
             waitUntil([&] { return tab->rows().size() >= 2; });
             Async::startGuarded(tab->deleteProduct(product("7700000000088").productCatelogId));
         },
         "Cow Desi Ghee 500ml (barcode 7700000000071, active) is on sale under this name", ""},
        {"the name form's UPLOAD of a name on sale in another spelling",
         [&] {
             // Written without spaces and with a capital G, yet expected to meet the stored
             // "Herbal Toothpaste 150g": neither spacing nor letter case makes a name new.
             auto *form = new ProductNameUploadScreen(QStringLiteral("herbaltoothpaste150G"), std::nullopt);
             nav().push(form);
             fill(form, {{"Mrp *", "99"}, {"Selling Price *", "95"}, {"Purchase Price *", "60"}, {"Stock *", "4"},
                         {"Quantiy to mrp", "1"}});
             form->categoryChoice()->setCurrentText(QStringLiteral("Dairy"));
             form->onSave();
         },
         "Herbal Toothpaste 150g (barcode 7700000000064, active) is on sale under this name", ""},
        {"the barcode form's UPLOAD of a name on sale",
         [&] {
             // No product holds this code, so the name is the only thing that can collide.
             auto *form = new BarcodeProductUploadScreen(QStringLiteral("7700000000999"), std::nullopt);
             nav().push(form);
             fill(form, {{"Product  Name *", "Neem Bath  Soap 100G"}, {"Mrp *", "45"}, {"Selling Price *", "42"},
                         {"Purchase Price *", "30"}});
             form->categoryChoice()->setCurrentText(QStringLiteral("Dairy"));
             form->onSave();
         },
         "Neem Bath Soap 100g (barcode 7700000000057, active) is on sale under this name", ""},
        {"the name form's MAKE ACTIVE, its GST and HSN left at 0",
         [&] {
             auto *form = new ProductNameUploadScreen(QStringLiteral("malai paneer 200G"), std::nullopt);
             nav().push(form);
             // These four figures equal the stored ones of 095. What the form leaves unfilled is
             // the GST and HSN, which have to stay 5 and 0406 after the product is made active.
             fill(form, {{"Mrp *", "90"}, {"Selling Price *", "85"}, {"Purchase Price *", "70"}, {"Stock *", "8"},
                         {"Quantiy to mrp", "1"}});
             form->categoryChoice()->setCurrentText(QStringLiteral("Dairy"));
             form->onSave();
             waitUntil([&] { return dialogTexts(app->window()).contains(QStringLiteral("Inactive Product")); });
             tapInDialog(app->window(), ProductNameUploadScreen::inactiveMakeActive);
         },
         "active again, as it was stored", "7700000000095"},
        {"the barcode form's UPLOAD of a new code with an inactive product's name, MAKE ACTIVE",
         [&] {
             auto *form = new BarcodeProductUploadScreen(QStringLiteral("7700000000998"), std::nullopt);
             nav().push(form);
             // MRP 95 and selling price 90 differ from the stored 90 and 85 on purpose: making the
             // product active must not carry the typed prices over.
             fill(form, {{"Product  Name *", "MalaiPaneer 200G"}, {"Mrp *", "95"}, {"Selling Price *", "90"},
                         {"Purchase Price *", "70"}});
             form->categoryChoice()->setCurrentText(QStringLiteral("Dairy"));
             form->onSave();
             waitUntil([&] { return dialogTexts(app->window()).contains(QStringLiteral("Inactive Product")); });
             EXPECT_TRUE(dialogTexts(app->window())
                             .contains(QStringLiteral("Malai Paneer 200g (barcode 7700000000095, inactive) is in the "
                                                      "catalogue but inactive")))
                 << dialogTexts(app->window()).toStdString();
             // The product keeps its own code: the scanned one is said to go nowhere (nothing
             // holds 7700000000998 afterwards, as the check of every road's rows finds).
             EXPECT_TRUE(dialogTexts(app->window())
                             .contains(QStringLiteral("The barcode 7700000000998 typed here is not kept: it stays "
                                                      "free.")))
                 << dialogTexts(app->window()).toStdString();
             tapInDialog(app->window(), ProductNameUploadScreen::inactiveMakeActive);
         },
         "active again, as it was stored", "7700000000095"},
        {"the upload lookup of an inactive product's code, left inactive",
         [&] {
             // Only the lookup is made and no button is tapped, so 095 has to stay inactive.
             // Whatever dialog it opened is closed by the clean-up after the road.
             auto *upload = new UploadProductScreen;
             nav().push(upload);
             Async::startGuarded(upload->getProductByBarcode(QStringLiteral("7700000000095")));
         },
         "Malai Paneer 200g at selling price 85.0 and MRP 90.0 is in the catalogue but inactive (barcode "
         "7700000000095)",
         ""},
        {"the edit screen's price change of one of twins",
         [&] {
             // Twin 101 goes from 33 to 32. Its name is already on sale twice, but since the name
             // is not edited the save has to go through, and 118 has to keep its 34.
             EditShopProductInfoScreen *edit = openEdit("7700000000101");
             edit->controller(QStringLiteral("Selling Price")).setText(QStringLiteral("32"));
             edit->onUpdate();
         },
         "", "", {{"7700000000101", "sellingPrice", "32"}}},
        {"the edit screen's stock change of the other twin, its own name in other letters",
         [&] {
             // "bath soap 100G" becomes "Bath Soap 100g", the same name in other letters, so this
             // is no rename onto the other twin. The new spelling and the stock, 7 to 9, are both
             // expected to be stored.
             EditShopProductInfoScreen *edit = openEdit("7700000000118");
             edit->controller(QStringLiteral("ProductName")).setText(QStringLiteral("Bath Soap 100g"));
             edit->controller(QStringLiteral("Stock")).setText(QStringLiteral("9"));
             edit->onUpdate();
         },
         "", "", {{"7700000000118", "productName", "Bath Soap 100g"}, {"7700000000118", "quantity", "9"}}},
        {"the name form's UPDATE of a twin's prices",
         [&] {
             // Both twins answer to this name; the record passed in decides that 101, and not 118,
             // gets the MRP of 36.
             auto *form = new ProductNameUploadScreen(QStringLiteral("Bath Soap 100g"),
                                                      CatalogueData::lookupRecordOf(product("7700000000101")));
             nav().push(form);
             form->controller(QStringLiteral("Mrp *")).setText(QStringLiteral("36"));
             form->onSave();
         },
         "", "", {{"7700000000101", "price", "36"}}},
        {"the edit screen's rename of a twin to another product's name on sale",
         [&] {
             // Being a twin gives no leave to take a third product's name: this one belongs to
             // 057, so the rename is refused.
             EditShopProductInfoScreen *edit = openEdit("7700000000118");
             edit->controller(QStringLiteral("ProductName")).setText(QStringLiteral("Neem Bath Soap 100g"));
             edit->onUpdate();
         },
         "Neem Bath Soap 100g (barcode 7700000000057, active) is on sale under this name", ""},
    };

    for (const bool inLocalMode : {true, false}) {
        SCOPED_TRACE(inLocalMode ? "local" : "server");
        if (!inLocalMode)
            serverMode();
        for (const Road &road : roads) {
            SCOPED_TRACE(road.what);
            // Stored afresh before the snapshot, so no road sees what an earlier one changed.
            storeFixture();
            const auto before = products();
            // A snack bar left from the previous road would still be read by told(). The two MAKE
            // ACTIVE roads expect the same words one after the other, so the second could pass on
            // the first one's message.
            if (SnackBar *earlier = SnackBar::current(app->window()))
                delete earlier;
            // A blank page marks where the road began, so the clean-up knows how far to pop
            // whatever screens the road left open.
            auto *below = new QWidget;
            nav().push(below);
            const QString logBefore = errorLog();
            // What the road stores: the stored rows with the road's changes.
            auto stored = [&](std::map<QString, Row> rows) {
                // The rows came in by value, so editing them leaves `before` as the untouched
                // snapshot for the later comparisons.
                for (auto &[id, row] : rows) {
                    for (const Change &c : road.changes) {
                        if (row.value(QStringLiteral("barcode")) == QLatin1String(c.code))
                            row.insert(QString::fromLatin1(c.column), QString::fromLatin1(c.value));
                    }
                    if (row.value(QStringLiteral("barcode")) == QLatin1String(road.madeActive))
                        row.insert(QStringLiteral("IsActive"), QStringLiteral("Y"));
                }
                return rows;
            };
            // Figures as numbers: the two modes store them in their own shapes.
            auto figures = [](std::map<QString, Row> rows) {
                // "95" and "95.0" both become "95". The HSN is left as text, since as a number
                // 0405 would lose its leading zero.
                for (auto &[id, row] : rows) {
                    for (const char *c : {"price", "sellingPrice", "purchaseprice", "quantity", "gstPercent"})
                        row.insert(QLatin1String(c), QString::number(row.value(QLatin1String(c)).toDouble()));
                }
                return rows;
            };
            road.drive();
            if (*road.named) {
                waitForWords(QString::fromUtf8(road.named));
                EXPECT_TRUE(told().contains(QString::fromUtf8(road.named))) << told().toStdString();
            } else {
                // Stored, or a word told (which the check then shows).
                QString words;
                // Stopping at the first words told lets an unexpected refusal show up at once,
                // with its text, instead of after the full wait.
                waitUntil(
                    [&] {
                        words = told();
                        return figures(products()) == figures(stored(before)) || words.size() > 2;
                    },
                    15000);
                // Leaves a moment for a write still under way; the rows are then read again, not
                // taken from the wait.
                QTest::qWait(100);
                EXPECT_TRUE(figures(products()) == figures(stored(before))) << words.toStdString();
            }
            EXPECT_EQ(errorLog(), logBefore);
            // Refusals and the lookup leave their dialogs open. They are closed before any page is
            // popped, so none is left for the next road's told() to read.
            while (OverlayDialog::top(app->window()))
                OverlayDialog::closeTop(app->window(), 0);
            QTest::qWait(50);
            // A form that saved may have closed itself while a refused one stays open, so the
            // number of pages to pop varies. The loop relies on `below` still being in the stack.
            while (nav().top() != below)
                nav().pop();
            nav().pop();

            // One product per code, letter case aside, and one on sale per name (twins stored
            // before stay twins).
            const auto after = products();
            QSet<QString> codes, names{ProductName::key(QStringLiteral("Bath Soap 100g"))};
            for (const auto &[id, row] : after) {
                EXPECT_FALSE(codes.contains(row.value(QStringLiteral("barcode")).toLower())) << row.value(QStringLiteral("barcode")).toStdString();
                codes.insert(row.value(QStringLiteral("barcode")).toLower());
                // An inactive product may share its name with one on sale, as 088 does with 071.
                if (row.value(QStringLiteral("IsActive")) == u"N")
                    continue;
                const QString key = ProductName::key(row.value(QStringLiteral("productName")));
                // Twins 101 and 118 would fail the check below by design. The row comparison at
                // the end still covers them.
                if (key == ProductName::key(QStringLiteral("Bath Soap 100g")))
                    continue;
                EXPECT_FALSE(names.contains(key)) << row.value(QStringLiteral("productName")).toStdString();
                names.insert(key);
            }
            // Nothing stored changed but what the road was for; nothing was made.
            EXPECT_EQ(after.size(), before.size());
            // Equal sizes, together with each expected id being found with its expected values,
            // leave no room for an added or replaced product. A missing id is compared as an empty
            // Row, so it fails under its product's name.
            const auto expected = figures(stored(before));
            const auto found = figures(after);
            for (const auto &[id, row] : expected)
                EXPECT_EQ(found.count(id) ? found.at(id) : Row(), row) << row.value(QStringLiteral("productName")).toStdString();
        }
    }
    // The preference is set outside the test object, so it is put back by hand; otherwise a later
    // test in the same process could start in server mode.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
    ShopProductInfoScreen::categoryList.clear();
}

// The Inactive tab's action puts the product on sale again in both data modes: its row leaves
// the tab as the product leaves the inactive list, the product is stored active, and the tab
// opened again does not list it.
TEST_F(ProductWritesTest, TheInactiveTabsActionPutsTheProductOnSaleAgain)
{
    for (const bool inLocalMode : {true, false}) {
        SCOPED_TRACE(inLocalMode ? "local" : "server");
        if (!inLocalMode)
            serverMode();
        storeFixture();
        // Looked up after storeFixture() in each mode, since the rows and their ids are new.
        const QString paneer = product("7700000000095").productCatelogId;
        auto listed = [&](ProductListTab *tab) {
            const auto &rows = tab->rows();
            return std::any_of(rows.begin(), rows.end(), [&](const auto &r) { return r.productCatelogId == paneer; });
        };
        // The wait for a non-empty list also ends on the second opening: 088 is still inactive
        // when 095 has gone, so the tab never runs empty here.
        auto openTab = [&] {
            auto *tab = new ProductListTab(ProductListTab::Kind::inactive);
            nav().push(tab);
            Async::startGuarded(tab->loadPage(1));
            waitUntil([&] { return !tab->rows().empty(); });
            return tab;
        };
        ProductListTab *tab = openTab();
        ASSERT_TRUE(listed(tab));
        Async::startGuarded(tab->deleteProduct(paneer));
        waitUntil([&] { return !listed(tab); });
        EXPECT_FALSE(listed(tab));
        // at() throws if the id has gone, so a product that was deleted instead of made active
        // fails here as well.
        EXPECT_EQ(products().at(paneer).value(QStringLiteral("IsActive")), QStringLiteral("Y"));
        // No other product is on sale under the name of 095, so unlike 088 it has to go through
        // without a dialog.
        EXPECT_TRUE(dialogTexts(app->window()).isEmpty()) << dialogTexts(app->window()).toStdString();
        nav().pop();
        // A second tab loads its rows afresh, which shows that the product left the stored list
        // and not merely the rows the first tab held.
        tab = openTab();
        EXPECT_FALSE(listed(tab));
        nav().pop();
    }
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
}
