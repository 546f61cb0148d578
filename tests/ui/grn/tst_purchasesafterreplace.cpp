// The GRN and return counters held across an Import (Local): the file imported gives the
// distributor's id to another supplier (with the distributor itself under another id, or not at
// all), or to none, and holds the line's product with other tax, or not at all. Nothing is
// booked on another distributor, nor the replaced data's tax written onto the new product; and a
// save of a distributor or line the shop's data no longer holds as shown is refused, with words.

#include "grnfixture.h"

#include "admin/exportimportscreen.h"
#include "common/keptwrite.h"
#include "common/pendingwrite.h"
#include "damage/damagedata.h"
#include "grn/grnrules.h"
#include "grn/linetouch.h"
#include "grn/pendinggrn.h"
#include "grnpicks.h"
#include "standinshop.h"
#include "grn/purchasesafterreplace.h"
#include "prn/prnpageprovider.h"
#include "prn/prnposscreen.h"
#include "prn/saveprnposscreen.h"
#include "grn/purchasewidgets.h"

#include <QDir>
#include <QElapsedTimer>

namespace {
namespace LineLabel = PurchaseWidgets::LineLabel;
const QString toorCode = QStringLiteral("8901000000011");
const QString gheeCode = QStringLiteral("8909999");
const QString sharma = QStringLiteral("Sharma Traders (mobile 9876543210, GSTIN 29ABCDE1234F1Z5)");

struct HeldCase
{
    const char *name;
    /// What the file holds under Sharma's id 1: "Kumar Distributors", or nothing.
    bool idGivenToKumar;
    /// Whether the file holds Sharma Traders too (under id 2), found again by its mobile.
    bool sharmaUnderId2;
};

void PrintTo(const HeldCase &c, std::ostream *os)
{
    *os << c.name;
}
}

class PurchasesAfterReplaceTest : public GrnScreensTest
{
protected:
    PurchasesAfterReplaceTest()
    {
        shopFile().execute("INSERT INTO product (shopId, productName, barcode, categoryId, gstPercent, hsn, cess, "
                           "MeasureUnit, price, sellingPrice, purchaseprice, quantity, IsActive) VALUES "
                           "('12', 'Toor Dal', ?, '4', '18', '0713', 0, 'K', 130, 125, 120, 20, 'Y'), "
                           "('12', 'Ghee 500ml', ?, '4', '12', '0405', 0, 'U', 300, 290, 250, 5, 'Y')",
                           {toorCode, gheeCode});
        shopFile().execute("INSERT INTO category (categoryId, Name, shopId) VALUES ('4', 'Pulses', '12'), "
                           "('7', 'Grains', '12')");
    }

    PrnPageProvider &returns() { return app.registry().get<PrnPageProvider>(); }

    template<class Counter>
    void pickSharma(Counter *counter)
    {
        counter->supplierResults()->clear();
        QTest::keyClicks(counter->supplierField(), QStringLiteral("sharma"));
        waitUntil([&] { return counter->supplierResults()->count() == 1; });
        counter->supplierResults()->itemClicked(counter->supplierResults()->item(0));
    }

    template<class Values>
    static Values lineOf(const QString &name, const QString &code, double quantity, double mrp, double sp, double pp,
                         int gst, const QString &hsn)
    {
        Values v;
        v.productName = name;
        v.barcode = code;
        v.categoryId = QStringLiteral("4");
        v.gst = QString::number(gst);
        v.cess = QStringLiteral("0");
        v.hsnNo = hsn;
        v.exp_time = QStringLiteral("2027-01-01");
        v.distributorId = QStringLiteral("1");
        v.alertOnProductQuantity = QStringLiteral("0");
        v.discount = QStringLiteral("0");
        v.quantity = quantity;
        v.total = quantity * pp;
        v.mrp = mrp;
        v.sellingPrice = sp;
        v.purchasePrice = pp;
        v.rouge = QStringLiteral("N");
        if constexpr (requires { v.measureUnit; }) {
            v.measureUnit = QStringLiteral("K");
            // Scanned, with nothing of the product typed over.
            v.touched = LineTouch::text(0);
        }
        return v;
    }

    /// The GRN counter with Sharma Traders and Toor Dal × 10 (₹1,200) and Ghee × 2; the return
    /// counter with Sharma Traders and Toor Dal × 3.
    GrnPosScreen *holdBothCounters()
    {
        Navigator &nav = app.navigator();
        auto *counter = qobject_cast<GrnPosScreen *>(nav.pushNamed(QStringLiteral("/grn_pos_screen")));
        chooseSharma(counter);
        carts().insertGrnProduct(lineOf<GrnLineValues>(QStringLiteral("Toor Dal"), toorCode, 10, 130, 125, 120, 18,
                                                       QStringLiteral("0713")));
        GrnLineValues ghee = lineOf<GrnLineValues>(QStringLiteral("Ghee 500ml"), gheeCode, 2, 300, 290, 250, 12,
                                                   QStringLiteral("0405"));
        ghee.measureUnit = QStringLiteral("U");
        carts().insertGrnProduct(ghee);
        auto *returnCounter = qobject_cast<PrnPosScreen *>(nav.pushNamed(QStringLiteral("/prn_pos_screen")));
        pickSharma(returnCounter);
        carts().insertPrnProduct(lineOf<PrnLineValues>(QStringLiteral("Toor Dal"), toorCode, 3, 130, 125, 120, 18,
                                                       QStringLiteral("0713")));
        nav.pop();
        return counter;
    }

    /// Import (Local) of `file` from the Export/Import screen; answers the words it told in the
    /// dialog that stays, closed with OK, back on the screen below.
    QString importFile(const QString &file, const QString &toldOf = QStringLiteral("Toor Dal"))
    {
        Navigator &nav = app.navigator();
        auto *screen = qobject_cast<ExportImportScreen *>(nav.pushNamed(QStringLiteral("/exportimport_screen")));
        EXPECT_NE(screen, nullptr);
        ExportImportScreenState::filePicker = [file](QWidget *) -> QCoro::Task<std::optional<QString>> {
            co_return file;
        };
        Async::startGuarded(screen->state()._importLocal());
        waitUntil([&] { return dialogTexts().contains(toldOf); });
        const QString told = dialogTexts();
        DialogTaps::tap(app.window(), QStringLiteral("OK"));
        ExportImportScreenState::filePicker = nullptr;
        nav.pop();
        return told;
    }

    /// A copy of the shop's data changed by `sql`, as the file another PC exported.
    QString exportChanged(const std::vector<std::string> &sql)
    {
        const QString other = QDir(AppPaths::documentsDir()).filePath(QStringLiteral("otherpc.sqlite"));
        runTask(Databasehelper::instance().exportTo(other, Databasehelper::EarlierFile::Replace));
        auto file = SqliteConnection::open(other);
        for (const std::string &s : sql)
            file->execute(s);
        return other;
    }

    /// SAVE on the GRN save screen with invoice `invoice`, nothing paid.
    void saveGrn(GrnPosScreen *counter, const QString &invoice)
    {
        counter->next();
        auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
        ASSERT_NE(save, nullptr);
        QTest::keyClicks(save->invoiceField(), invoice);
        Async::startGuarded(save->save());
    }

    qint64 grnsOf(const QString &distributorId)
    {
        return shopFile().scalar("SELECT COUNT(*) FROM grn_Transaction WHERE distributorId = ?", {distributorId}).toLongLong();
    }
};

class HeldAcrossImport : public PurchasesAfterReplaceTest, public ::testing::WithParamInterface<HeldCase>
{
};

TEST_P(HeldAcrossImport, theDistributorAndLinesAreFoundAgainOrDroppedAndTold)
{
    const HeldCase c = GetParam();
    GrnPosScreen *counter = holdBothCounters();
    std::vector<std::string> sql = {
        // Toor Dal's tax is another in the new data; Ghee is not there at all.
        "UPDATE product SET gstPercent = '5', hsn = '1006', categoryId = '7', MeasureUnit = 'GM' WHERE barcode = '"
            + toorCode.toStdString() + "'",
        "DELETE FROM product WHERE barcode = '" + gheeCode.toStdString() + "'",
        "DELETE FROM supplier_detail"};
    if (c.idGivenToKumar)
        sql.push_back("INSERT INTO supplier_detail (supplierId, shopId, name, mobile, GSTIN) VALUES "
                      "(1, '12', 'Kumar Distributors', '9000000001', '')");
    if (c.sharmaUnderId2)
        sql.push_back("INSERT INTO supplier_detail (supplierId, shopId, name, mobile, GSTIN) VALUES "
                      "(2, '12', 'Sharma Traders', '9876543210', '29ABCDE1234F1Z5')");
    const QString told = importFile(exportChanged(sql));

    for (const QString &counterTitle : {QStringLiteral("GRN"), QStringLiteral("Purchase return")}) {
        const QString distributorWords =
            QStringLiteral(": the distributor ") + sharma
            + (c.sharmaUnderId2 ? QStringLiteral(" is now the shop's data's ") + sharma
                                : QStringLiteral(" is not in the shop's data now: choose the distributor again"));
        // The same record under the same id is nothing to tell; under another id it is.
        EXPECT_TRUE(told.contains(counterTitle + distributorWords)) << told.toStdString();
    }
    EXPECT_TRUE(told.contains(QStringLiteral("GRN: Ghee 500ml (code 8909999) × 2 was taken out")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("GRN: Toor Dal (code 8901000000011) now takes what the shop's data "
                                             "holds for it: Toor Dal (code 8901000000011), GST 5%, HSN 1006, cess 0%, "
                                             "unit GM, category Grains (it stood at GST 18%, HSN 0713, cess 0%, unit K, "
                                             "category Pulses).")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Purchase return: Toor Dal (code 8901000000011) now takes")))
        << told.toStdString();

    // The preferences and the screens' state hold the distributor found again, or none.
    const QString id = c.sharmaUnderId2 ? QStringLiteral("2") : QString();
    EXPECT_EQ(Preferences::instance().getString(PrefKey::distributorId, QString()), id);
    EXPECT_EQ(Preferences::instance().getString(PrefKey::prnDistributorId, QString()), id);
    EXPECT_EQ(provider().selectedSupplierId(), id);
    EXPECT_EQ(returns().selectedSupplierId(), id);
    EXPECT_EQ(counter->distributorName()->text(),
              c.sharmaUnderId2 ? QStringLiteral("Name : Sharma Traders") : QStringLiteral("Name : "));
    const std::vector<GrnProductTableData> lines = carts().getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].gst, 5);
    EXPECT_EQ(lines[0].hsnNo, QStringLiteral("1006"));
    EXPECT_EQ(lines[0].measureUnit, QStringLiteral("GM"));
    EXPECT_EQ(lines[0].quantity, 10);
    const std::vector<PrnProductTableData> returned = carts().getAllPrnCartProduct();
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0].gst, 5);

    saveGrn(counter, QStringLiteral("INV-9"));
    if (c.sharmaUnderId2) {
        // Booked on Sharma Traders as the new data holds it; Kumar gets nothing.
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :")); });
        EXPECT_EQ(grnsOf(QStringLiteral("2")), 1);
        EXPECT_EQ(grnsOf(QStringLiteral("1")), 0);
    } else {
        waitUntil([&] { return snack() == QStringLiteral("Add Distributor First"); });
        EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM grn_Transaction").toLongLong(), 0);
    }
    // The product keeps the new data's tax either way.
    const auto toor = shopFile().selectFirst("SELECT gstPercent, hsn, categoryId FROM product WHERE barcode = ?",
                                             {toorCode});
    ASSERT_TRUE(toor);
    EXPECT_EQ(toor->value(u"gstPercent").toString(), QStringLiteral("5"));
    EXPECT_EQ(toor->value(u"hsn").toString(), QStringLiteral("1006"));
    EXPECT_EQ(toor->value(u"categoryId").toString(), QStringLiteral("7"));
}

INSTANTIATE_TEST_SUITE_P(Files, HeldAcrossImport,
                         ::testing::Values(HeldCase{"IdToKumarSharmaElsewhere", true, true},
                                           HeldCase{"IdToKumarSharmaGone", true, false},
                                           HeldCase{"NoDistributorAtAll", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A line that named nothing of the replaced data stays as the clerk typed it: a new product's
// line, its code held by neither data, across an Import (Local) of the shop's own export made a
// moment before. A value typed over a found product's stays too.
TEST_F(PurchasesAfterReplaceTest, aNewProductsLineStaysAsTypedAcrossAnImportOfTheShopsOwnExport)
{
    LoginResponse session = ShopSession::restore();
    Category categories;
    ShopCategory::Records pulses;
    pulses.categoryId = QStringLiteral("4");
    pulses.Name = Json::Value(nlohmann::ordered_json("Pulses"));
    categories.records = std::vector{pulses};
    session.category = categories;
    ShopSession::store(session);
    Navigator &nav = app.navigator();
    auto *counter = qobject_cast<GrnPosScreen *>(nav.pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    chooseSharma(counter);
    // "New Product", typed as the clerk types it.
    counter->newProduct();
    QCoreApplication::processEvents();
    OverlayDialog *top = OverlayDialog::top(app.window());
    auto *dialog = top ? top->findChild<GrnLineDialog *>() : nullptr;
    ASSERT_NE(dialog, nullptr);
    const std::pair<QString, const char *> typed[] = {
        {LineLabel::name, "Basmati Rice 5kg"}, {LineLabel::barcode, "8907777000055"}, {LineLabel::quantity, "20"},
        {LineLabel::mrp, "560"}, {LineLabel::pp, "480"}, {LineLabel::sp, "540"}, {LineLabel::hsn, "1006"}};
    for (const auto &[label, text] : typed) {
        dialog->field(label)->clear();
        QTest::keyClicks(dialog->field(label), QString::fromLatin1(text));
    }
    dialog->gstChoice()->setCurrentIndex(dialog->gstChoice()->findText(QStringLiteral("5")));
    dialog->categoryChoice()->setCurrentText(QStringLiteral("Pulses"));
    runTask(dialog->save());
    waitUntil([&] { return carts().getAllGrnCartProduct().size() == 1; });
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u) << snack().toStdString() << dialogTexts().toStdString();
    // Toor Dal scanned, its GST typed over (12% where the product holds 18%).
    GrnLineValues toor = lineOf<GrnLineValues>(QStringLiteral("Toor Dal"), toorCode, 10, 130, 125, 120, 12,
                                               QStringLiteral("0713"));
    toor.touched = LineTouch::text(LineTouch::gst);
    carts().insertGrnProduct(toor);
    const std::vector<GrnProductTableData> before = carts().getAllGrnCartProduct();
    ASSERT_EQ(before[0].productName, QStringLiteral("Basmati Rice 5kg"));
    ASSERT_EQ(before[0].gst, 5);
    ASSERT_EQ(before[0].categoryId, QStringLiteral("4"));

    const QString own = QDir(AppPaths::documentsDir()).filePath(QStringLiteral("morning.sqlite"));
    runTask(Databasehelper::instance().exportTo(own, Databasehelper::EarlierFile::Replace));
    const QString told = importFile(own, QStringLiteral("The data it replaced is kept"));
    EXPECT_FALSE(told.contains(QStringLiteral("Basmati"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Toor Dal"))) << told.toStdString();
    const std::vector<GrnProductTableData> kept = carts().getAllGrnCartProduct();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].toString(), before[0].toString());
    // Toor Dal keeps its typed GST and takes the rest as the product holds it, as it did.
    EXPECT_EQ(kept[1].gst, 12);
    EXPECT_EQ(kept[1].categoryId, QStringLiteral("4"));
    EXPECT_EQ(kept[1].quantity, 10);

    // A file that holds neither code: the new product's line still names nothing of the data
    // replaced and stays; Toor Dal's did, and goes, told.
    const QString told2 = importFile(exportChanged({"DELETE FROM product WHERE barcode = '" + toorCode.toStdString()
                                                    + "'"}));
    EXPECT_TRUE(told2.contains(QStringLiteral("GRN: Toor Dal (code 8901000000011) × 10 was taken out")))
        << told2.toStdString();
    EXPECT_FALSE(told2.contains(QStringLiteral("Basmati"))) << told2.toStdString();
    const std::vector<GrnProductTableData> after = carts().getAllGrnCartProduct();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].toString(), before[0].toString());
}

// A found line keeps what the clerk typed on it; a category the clerk picked is found again by
// its name under whatever id the new data gives it, or the line has none, told by name.
TEST_F(PurchasesAfterReplaceTest, aTypedCategoryIsFoundAgainByItsName)
{
    holdBothCounters();
    for (GrnProductTableData line : carts().getAllGrnCartProduct()) {
        line.touched = LineTouch::text(LineTouch::category | LineTouch::gst);
        carts().updateGrnProduct(lineValuesOf(line), line.id);
    }
    // Pulses moves to id 9; id 4 is now Oils. Ghee's product holds another GST.
    const QString told = importFile(
        exportChanged({"DELETE FROM category", "INSERT INTO category (categoryId, Name, shopId) VALUES "
                                               "('4', 'Oils', '12'), ('9', 'Pulses', '12')",
                       "UPDATE product SET gstPercent = '5', categoryId = '4'"}),
        QStringLiteral("The data it replaced is kept"));
    std::vector<GrnProductTableData> lines = carts().getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 2u);
    for (const GrnProductTableData &line : lines) {
        SCOPED_TRACE(line.productName.toStdString());
        EXPECT_EQ(line.categoryId, QStringLiteral("9"));
        EXPECT_EQ(line.gst, line.barcode == toorCode ? 18 : 12);
    }
    EXPECT_FALSE(told.contains(QStringLiteral("category 4"))) << told.toStdString();
    // The return line takes the product's own: Oils.
    EXPECT_TRUE(told.contains(QStringLiteral("Purchase return: Toor Dal (code 8901000000011) now takes what the "
                                             "shop's data holds for it: Toor Dal (code 8901000000011), GST 5%, HSN "
                                             "0713, cess 0%, category Oils (it stood at GST 18%, HSN 0713, cess 0%, "
                                             "category Pulses).")))
        << told.toStdString();

    // No category of its name at all: none, told by name.
    const QString told2 = importFile(exportChanged({"DELETE FROM category WHERE Name = 'Pulses'"}),
                                     QStringLiteral("The data it replaced is kept"));
    EXPECT_TRUE(told2.contains(QStringLiteral("GRN: Toor Dal (code 8901000000011) keeps what was typed on it, but "
                                              "its category Pulses is not in the shop's data now")))
        << told2.toStdString();
    lines = carts().getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].categoryId, QStringLiteral("0"));
}

// The save's own defence, whatever replaced the record under the screen: a distributor whose
// stored record is not the one shown, and a line whose product id now holds another name, are
// refused with words and nothing is booked; the distributor chosen again saves.
TEST_F(PurchasesAfterReplaceTest, aSaveRefusesADistributorOrProductNoLongerAsShown)
{
    GrnPosScreen *counter = holdBothCounters();
    shopFile().execute("UPDATE supplier_detail SET name = 'Kumar Distributors', mobile = '9000000001', GSTIN = '' "
                       "WHERE supplierId = 1");
    shopFile().execute("INSERT INTO supplier_detail (supplierId, shopId, name, mobile, GSTIN) VALUES "
                       "(2, '12', 'Sharma Traders', '9876543210', '29ABCDE1234F1Z5')");
    saveGrn(counter, QStringLiteral("INV-1"));
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Not saved")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("The screen shows the distributor ") + sharma
                                       + QStringLiteral(", but the shop's distributor of its id is now Kumar "
                                                        "Distributors (mobile 9000000001).")))
        << dialogTexts().toStdString();
    DialogTaps::tap(app.window(), QStringLiteral("OK"));
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM grn_Transaction").toLongLong(), 0);
    EXPECT_EQ(carts().getAllGrnCartProduct().size(), 2u);
    // The distributor not as shown has left the counter; the goods stay.
    EXPECT_TRUE(provider().selectedSupplierId().isEmpty());
    EXPECT_TRUE(Preferences::instance().getString(PrefKey::distributorId, QString()).isEmpty());

    // The return's save is refused the same way.
    Navigator &nav = app.navigator();
    nav.pop();
    auto *returnCounter = qobject_cast<PrnPosScreen *>(nav.pushNamed(QStringLiteral("/prn_pos_screen")));
    returnCounter->next();
    auto *saveReturn = qobject_cast<SavePrnPosScreen *>(nav.top());
    ASSERT_NE(saveReturn, nullptr);
    Async::startGuarded(saveReturn->save());
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Not saved")); });
    DialogTaps::tap(app.window(), QStringLiteral("OK"));
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM prn_Transaction").toLongLong(), 0);
    nav.pop();
    nav.pop();

    // Chosen again from the distributor field, with a line opened from a catalogue product whose
    // id now holds another product: that line is refused; taken out, the GRN is saved on Sharma.
    counter = qobject_cast<GrnPosScreen *>(nav.top());
    ASSERT_NE(counter, nullptr);
    pickSharma(counter);
    EXPECT_EQ(provider().selectedSupplierId(), QStringLiteral("2"));
    GrnLineValues opened = lineOf<GrnLineValues>(QStringLiteral("Toor Dal Premium"), toorCode, 1, 130, 125, 120, 18,
                                                 QStringLiteral("0713"));
    opened.catelogId = shopFile().scalar("SELECT productCatelogId FROM product WHERE barcode = ?", {toorCode}).toString();
    const qint64 openedLine = carts().insertGrnProduct(opened);
    saveGrn(counter, QStringLiteral("INV-1"));
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Not saved")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Toor Dal Premium (code 8901000000011): the product it was "
                                                      "opened from is no longer this product")))
        << dialogTexts().toStdString();
    DialogTaps::tap(app.window(), QStringLiteral("OK"));
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM grn_Transaction").toLongLong(), 0);
    nav.pop();
    carts().deleteProductInGrnCart(openedLine);
    QCoreApplication::processEvents();
    saveGrn(counter, QStringLiteral("INV-1"));
    bookTheList();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :")); });
    EXPECT_EQ(grnsOf(QStringLiteral("2")), 1);
    EXPECT_EQ(grnsOf(QStringLiteral("1")), 0);
}

// A GRN or damage save cut off by a kill in the local mode leaves its note, which names the data
// it was sent to by ids. Across a replace, the note of the counter's distributor follows that
// distributor found again; a GRN note of another distributor, and every damage note (kept by
// product id), leave, told; a return note, kept by the goods' codes, stays.
TEST_F(PurchasesAfterReplaceTest, keptNotesFollowTheDistributorFoundAgainOrLeaveTold)
{
    holdBothCounters();
    Preferences &prefs = Preferences::instance();
    const QString grnKey = PendingWrite::keyOf(GrnRules::pendingGrn, true);
    const QString damageKey = PendingWrite::keyOf(KeptWrite::damage().key, true);
    const QString returnKey = PendingWrite::keyOf(GrnRules::pendingPrn, true);
    const std::vector<GrnProductTableData> lines = carts().getAllGrnCartProduct();
    const auto keepNotes = [&] {
        PendingWrite::keep(prefs, grnKey, {PendingGrn::note(QStringLiteral("1"), QStringLiteral("INV-7"),
                                                            QStringLiteral("2026-12-18"), QStringLiteral("1700"), lines),
                                           PendingGrn::note(QStringLiteral("5"), QStringLiteral("INV-8"),
                                                            QStringLiteral("2026-12-18"), QStringLiteral("1700"), lines)});
        PendingWrite::keep(prefs, damageKey,
                           {PendingWrite::stamped(QJsonObject{{DamageData::noteProduct, QStringLiteral("2")},
                                                              {QStringLiteral("quantity"), 1},
                                                              {DamageData::noteName, QStringLiteral("Ghee 500ml")}})});
        PendingWrite::keep(prefs, returnKey, {PendingGrn::returnNote(carts().getAllPrnCartProduct())});
    };
    keepNotes();
    const QString otherNoteTold = QStringLiteral("GRN: the save of invoice INV-8 (Toor Dal ×10.0, Ghee 500ml ×2.0), sent ");
    const QString damageTold = QStringLiteral("Damage: the entry of Ghee 500ml ×1.0, sent ");

    // Sharma Traders under id 2, Kumar Distributors under its id 1.
    QString told = importFile(exportChanged(
        {"UPDATE supplier_detail SET supplierId = 2 WHERE supplierId = 1",
         "INSERT INTO supplier_detail (supplierId, shopId, name, mobile, GSTIN) VALUES "
         "(1, '12', 'Kumar Distributors', '9000000001', '')"}));
    std::vector<QJsonObject> grnNotes = PendingWrite::entries(prefs, grnKey);
    ASSERT_EQ(grnNotes.size(), 1u);
    EXPECT_EQ(PendingGrn::invoiceOf(grnNotes[0]), QStringLiteral("INV-7"));
    EXPECT_EQ(PendingGrn::distributorOf(grnNotes[0]), QStringLiteral("2"));
    EXPECT_TRUE(told.contains(otherNoteTold)) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("INV-7"))) << told.toStdString();
    EXPECT_TRUE(PendingWrite::entries(prefs, damageKey).empty());
    EXPECT_TRUE(told.contains(damageTold)) << told.toStdString();
    EXPECT_EQ(PendingWrite::entries(prefs, returnKey).size(), 1u);

    // Sharma Traders not in the data at all: its note leaves too, told.
    keepNotes();
    told = importFile(exportChanged({"DELETE FROM supplier_detail"}));
    EXPECT_TRUE(PendingWrite::entries(prefs, grnKey).empty());
    EXPECT_TRUE(told.contains(QStringLiteral("GRN: the save of invoice INV-7 (Toor Dal ×10.0, Ghee 500ml ×2.0), sent ")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(otherNoteTold)) << told.toStdString();
    EXPECT_EQ(PendingWrite::entries(prefs, returnKey).size(), 1u);
}

// In the server mode the save reads the back end's distributors first: a read that fails is
// refused with words and sends nothing; a slow one keeps SAVE off while the window goes on
// answering, and the honest save then goes through, once.
TEST_F(PurchasesAfterReplaceTest, inTheServerModeAFailedOrSlowDistributorReadSendsNothingBlind)
{
    LocalStandin standin;
    sharmaOnTheStandin(standin, "501", 4);
    useStandinShop();
    Navigator &nav = app.navigator();
    auto *counter = qobject_cast<GrnPosScreen *>(nav.pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    counter->onSupplierItemClick(GrnPicks::sharmaTraders(QStringLiteral("501")));
    GrnLineValues rice = lineOf<GrnLineValues>(QStringLiteral("Basmati Rice 1kg"), QStringLiteral("8901000000019"), 2,
                                               130, 125, 120, 5, QStringLiteral("1006"));
    rice.distributorId = QStringLiteral("4");
    carts().insertGrnProduct(rice);
    QCoreApplication::processEvents();
    const QString suppliers = QStringLiteral("/api/grn/getSupplierDetail");
    const auto uploads = [&] {
        const std::vector<StandinServer::Received> received = standin->received();
        return std::count_if(received.begin(), received.end(),
                             [](const auto &r) { return r.path.contains(QStringLiteral("/api/grn/uploadGrn")); });
    };

    standin->forceReply(suppliers, 500, R"({"message": "database down"})");
    saveGrn(counter, QStringLiteral("SRV-1"));
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Not saved")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("The distributor and goods could not be checked against the "
                                                      "shop's data (")))
        << dialogTexts().toStdString();
    DialogTaps::tap(app.window(), QStringLiteral("OK"));
    EXPECT_EQ(uploads(), 0);
    EXPECT_EQ(provider().selectedSupplierId(), QStringLiteral("4")) << "a failed read takes nothing off";
    EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);

    standin->forceReply(suppliers, 200,
                        R"({"records": [{"supplierId": "4", "shopId": "501", "name": "Sharma Traders",
                            "mobile": "9876543210", "GSTIN": "29ABCDE1234F1Z5"}], "count": 1})",
                        "application/json; charset=UTF-8", std::chrono::milliseconds(400));
    auto *save = qobject_cast<SaveGrnPosScreen *>(nav.top());
    ASSERT_NE(save, nullptr);
    Async::startGuarded(save->save());
    QElapsedTimer answering;
    answering.start();
    QTest::qWait(50);
    EXPECT_FALSE(save->saveButton()->isEnabled());
    Async::startGuarded(save->save()); // a second press while it reads sends nothing
    EXPECT_LT(answering.elapsed(), 300) << "the window answered while the read was slow";
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :")); });
    EXPECT_EQ(uploads(), 1);
}
