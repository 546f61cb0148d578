// A GRN line whose code is typed, or a cart line whose code is edited, is the product that
// holds the code, and a new code under a name the shop holds is that name's product: asked
// before the line reaches the cart, in both data modes, naming the product and whether it is
// on sale. Once answered, one Save puts the line into the cart, and the saved GRN leaves one
// product per code and one on sale per name, active only where the clerk made it so.

#include "purchasescreenfixture.h"
#include "grnpicks.h"

#include "catalogue/productname.h"
#include "common/async.h"
#include "grn/grnlinedialog.h"
#include "grn/grnpageprovider.h"
#include "grn/grnposscreen.h"
#include "grn/grnrules.h"
#include "grn/savegrnposscreen.h"
#include "localstandin.h"
#include "standinshop.h"
#include "shell/navigator.h"
#include "standinstore.h"

#include <QComboBox>

namespace {
namespace LineLabel = PurchaseWidgets::LineLabel;

// Barcodes of the three products each pass stores before the counter opens; the first two are
// stored active, the jaggery inactive.
const char *const toor = "7700000000026";
const char *const basmati = "7700000000033";
const char *const jaggery = "7700000000040";

class GrnTypedCodeTest : public PurchaseScreensTest
{
protected:
    GrnTypedCodeTest() : PurchaseScreensTest(groceryOnly()) {}

    // Empty means local mode, and local() reads nothing else. Once filled it stays filled for the
    // rest of the test, so the local pass has to run before the server pass.
    std::optional<LocalStandin> standin;
    bool local() const { return !standin; }
    // Read from the session at each call, not kept, so inserts and queries go to the shop the
    // session holds at that moment.
    QString shop() const { return ShopSession::restore().shopId; }

    void serverMode()
    {
        standin.emplace();
        useStandinShop();
    }

    // Writes straight to the store of the current mode, past the screens. Each product starts with
    // a stock of 10 and category 4, the id openCounter() gives Grocery; the stock check at the end
    // counts from that 10.
    void storeProduct(const char *code, const char *name, const char *active)
    {
        const char *insert = "INSERT INTO product (shopId, barcode, productName, gstPercent, hsn, price, sellingPrice, "
                             "purchaseprice, quantity, IsActive, categoryId, MeasureUnit) "
                             "VALUES (?, ?, ?, '5', '1006', 100, 90, 80, 10, ?, '4', 'U')";
        const QString values[] = {shop(), QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(active)};
        if (local())
            shopFile().execute(insert, {values[0], values[1], values[2], values[3]});
        else
            standin->server().store().db().exec(insert, {values[0], values[1], values[2], values[3]});
    }

    // barcode, productName, IsActive and quantity of every product of the shop.
    std::vector<QStringList> products()
    {
        // Both branches fill a row in this column order, and the test reads by position: p[0]
        // code, p[1] name, p[2] active, p[3] quantity.
        const char *sql = "SELECT barcode, productName, IsActive, quantity FROM product WHERE shopId = ? "
                          "ORDER BY productCatelogId";
        std::vector<QStringList> rows;
        if (local()) {
            for (const DbRow &r : shopFile().select(sql, {shop()}))
                rows.push_back({r.text(u"barcode"), r.text(u"productName"), r.text(u"IsActive"), r.text(u"quantity")});
        } else {
            for (const auto &r : standin->server().store().db().query(sql, {shop()})) {
                QStringList row;
                for (const char *c : {"barcode", "productName", "IsActive", "quantity"})
                    row.append(r.at(QLatin1String(c)).value_or(QString()));
                rows.push_back(row);
            }
        }
        return rows;
    }

    // Looks only inside the topmost overlay, so it gives null when nothing is open or when another
    // dialog, such as a question, lies over the line dialog.
    GrnLineDialog *lineDialog() const
    {
        OverlayDialog *top = OverlayDialog::top(app.window());
        return top ? top->findChild<GrnLineDialog *>() : nullptr;
    }

    // Leaves the counter ready for lines: a supplier is chosen by the route of the current mode,
    // and the global category list holds Grocery under id 4. The list is set before a line dialog
    // opens, as typeNewProduct() picks Grocery by its text.
    GrnPosScreen *openCounter()
    {
        auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
        if (local())
            chooseSharma(counter);
        else {
            sharmaOnTheStandin(*standin, "501", 4);
            counter->onSupplierItemClick(GrnPicks::sharmaTraders(shop()));
        }
        GrnPosScreen::globalCategoryList() = {GrnPicks::grocery(QStringLiteral("4"))};
        return counter;
    }

    // Fills the dialog but doesn't save it; the caller hands it to saveAnswering(). Null means no
    // line dialog was on top after newProduct().
    GrnLineDialog *typeNewProduct(GrnPosScreen *counter, const char *name, const char *code)
    {
        counter->newProduct();
        QCoreApplication::processEvents();
        GrnLineDialog *dialog = lineDialog();
        if (!dialog)
            return nullptr;
        QTest::keyClicks(dialog->field(LineLabel::name), QString::fromLatin1(name));
        QTest::keyClicks(dialog->field(LineLabel::barcode), QString::fromLatin1(code));
        dialog->categoryChoice()->setCurrentText(QStringLiteral("Grocery"));
        // Key clicks add to the text a field already has, so the quantity is cleared to make it
        // exactly 5.
        dialog->field(LineLabel::quantity)->clear();
        QTest::keyClicks(dialog->field(LineLabel::quantity), QStringLiteral("5"));
        QTest::keyClicks(dialog->field(LineLabel::mrp), QStringLiteral("100"));
        QTest::keyClicks(dialog->field(LineLabel::pp), QStringLiteral("80"));
        QTest::keyClicks(dialog->field(LineLabel::sp), QStringLiteral("90"));
        return dialog;
    }

    /// Saves the dialog: when `question` is not empty, waits for it, answers `answer` and, unless
    /// that was "Cancel", saves once more, which must put the line into the cart unasked.
    void saveAnswering(GrnLineDialog *dialog, const QString &question, const QString &answer)
    {
        // Turns null when the dialog is destroyed, which is how the steps below tell a closed line
        // from one still open.
        QPointer<GrnLineDialog> line(dialog);
        // With no question expected, the save simply runs to its end; the caller's count of cart
        // lines shows whether it worked.
        if (question.isEmpty()) {
            runTask(dialog->save());
            QCoreApplication::processEvents();
            return;
        }
        // The save can't be run to its end here, because it waits for the answer. The task is held
        // while the question is found and tapped, and finished only after that.
        auto saving = dialog->save();
        waitUntil([&] { return dialogTexts().contains(question); });
        EXPECT_TRUE(dialogTexts().contains(question)) << dialogTexts().toStdString();
        DialogTaps::tap(app.window(), answer);
        runTask(std::move(saving));
        QCoreApplication::processEvents();
        // Cancel must leave the line dialog open. It is closed here by hand so that the next row
        // starts from the bare counter.
        if (answer == u"Cancel") {
            ASSERT_TRUE(line);
            OverlayDialog::closeTop(app.window(), 0);
            QCoreApplication::processEvents();
            return;
        }
        ASSERT_TRUE(line);
        // The answer alone doesn't close the dialog; this second save must. If it asked again, the
        // dialog would stay open and the check below would print the question.
        runTask(line->save());
        waitUntil([&] { return !line; });
        EXPECT_FALSE(line) << "asked again: " << dialogTexts().toStdString();
        while (OverlayDialog::closeTop(app.window(), 0))
            QCoreApplication::processEvents();
    }
};
}

TEST_F(GrnTypedCodeTest, aTypedOrEditedCodeIsTheProductThatHoldsItInBothModes)
{
    for (const bool inLocalMode : {true, false}) {
        SCOPED_TRACE(inLocalMode ? "local" : "server");
        if (!inLocalMode)
            serverMode();
        // Each pass starts from an empty cart, so the line counts and lines.back() speak of this
        // pass only.
        carts().clearProductInGrnCart();
        storeProduct(toor, "Chana Dal 2kg", "Y");
        storeProduct(basmati, "Kolam Rice 5kg", "Y");
        storeProduct(jaggery, "Palm Jaggery 1kg", "N");
        GrnPosScreen *counter = openCounter();
        ASSERT_NE(counter, nullptr);

        const struct
        {
            // The rows share one cart and run in order: the first adds nothing and the other four
            // add a line each. The last row's line, 7700000000057, is the one edited afterwards.
            const char *what, *name, *code;
            QString question;
            const char *answer;
            const char *inCart; // the code of the line the cart gains, else none
        } rows[] = {
            {"another product's code under another name", "Arhar Dal 1kg", toor,
             QStringLiteral("The barcode 7700000000026 belongs to Chana Dal 2kg (barcode 7700000000026, active)"),
             "Cancel", nullptr},
            {"a stored product's code under its own name", "chana DAL 2KG", toor,
             QStringLiteral("Chana Dal 2kg (barcode 7700000000026, active) is already in the catalogue"), "Receive it",
             toor},
            {"a new code under a stored name", "kolam rice 5KG", "7700000000999",
             QStringLiteral("the barcode 7700000000999 typed here is not kept"), "Receive it", basmati},
            {"an inactive product's code", "Gur", jaggery,
             QStringLiteral("Palm Jaggery 1kg (barcode 7700000000040, inactive) is in the catalogue but inactive"),
             "Make Active, Receive It", jaggery},
            {"a new code under a new name", "Rajma Chitra 1kg", "7700000000057", QString(), "", "7700000000057"},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.what);
            const size_t before = carts().getAllGrnCartProduct().size();
            GrnLineDialog *dialog = typeNewProduct(counter, row.name, row.code);
            ASSERT_NE(dialog, nullptr);
            // An ASSERT inside the helper returns only from the helper; this wrapper stops the
            // test as well.
            ASSERT_NO_FATAL_FAILURE(saveAnswering(dialog, row.question, QString::fromLatin1(row.answer)));
            const auto lines = carts().getAllGrnCartProduct();
            // A cancelled row must leave the count as it was, an answered one must raise it by
            // exactly one.
            ASSERT_EQ(lines.size(), before + (row.inCart ? 1 : 0));
            if (row.inCart) {
                EXPECT_EQ(lines.back().barcode, QLatin1String(row.inCart));
            }
        }

        // A cart line's code edited to another product's is asked about too; Cancel keeps the line.
        const GrnProductTableData chana = carts().getAllGrnCartProduct().back();
        // The coroutine reaches its captures through this lambda object, so the lambda is a named
        // local that outlives the dialog's work; a temporary would be gone after the first
        // suspension.
        auto opening = [&]() -> QCoro::Task<> {
            co_await GrnLineDialog::open(counter, app.registry().get<GrnPageProvider>(), carts(),
                                         GrnRules::recordOfLine(chana, QStringLiteral("4")), chana.id);
        };
        // Started without waiting for its end, as the steps below work in the dialog it opens.
        Async::startGuarded(opening());
        waitUntil([&] { return lineDialog() != nullptr; });
        GrnLineDialog *edit = lineDialog();
        ASSERT_NE(edit, nullptr);
        edit->field(LineLabel::barcode)->clear();
        QTest::keyClicks(edit->field(LineLabel::barcode), QString::fromLatin1(toor));
        ASSERT_NO_FATAL_FAILURE(saveAnswering(
            edit, QStringLiteral("The barcode 7700000000026 belongs to Chana Dal 2kg (barcode 7700000000026, active)"),
            QStringLiteral("Cancel")));
        EXPECT_EQ(carts().getAllGrnCartProduct().back().barcode, QStringLiteral("7700000000057"));

        // Saved, each code and each name on sale is one product's; the stock went where the
        // answers sent it.
        QCoreApplication::processEvents();
        buttonOf(counter, "Next ->")->click();
        auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
        ASSERT_NE(save, nullptr);
        // The invoice number differs between the passes, so neither save repeats the other's.
        QTest::keyClicks(save->invoiceField(), inLocalMode ? QStringLiteral("ST-1") : QStringLiteral("ST-2"));
        save->saveButton()->click();
        waitUntil([&] { return dialogTexts().contains(QLatin1String("Grn Number :")); });
        QSet<QString> codes, names;
        std::map<QString, QStringList> byCode;
        for (const QStringList &p : products()) {
            // Codes are compared without case over all products, active or not.
            EXPECT_FALSE(codes.contains(p[0].toLower())) << p[0].toStdString();
            codes.insert(p[0].toLower());
            byCode[p[0]] = p;
            // Only products on sale must have a name of their own, so an inactive one may share
            // its name and is left out of the name check.
            if (p[2] == u"N")
                continue;
            const QString key = ProductName::key(p[1]);
            EXPECT_FALSE(names.contains(key)) << p[1].toStdString();
            names.insert(key);
        }
        for (const char *code : {toor, basmati, jaggery}) {
            SCOPED_TRACE(code);
            ASSERT_TRUE(byCode.count(QLatin1String(code)));
            // Each of the three took one receipt of 5 on its stored 10, giving 15. The cancelled
            // rows added nothing to Chana Dal, and the Kolam Rice typed under 7700000000999 was
            // counted under its stored code.
            EXPECT_DOUBLE_EQ(byCode[QLatin1String(code)][3].toDouble(), 15);
            // For the jaggery this shows the change from N to Y that "Make Active, Receive It"
            // asked for.
            EXPECT_EQ(byCode[QLatin1String(code)][2], QStringLiteral("Y"));
        }
        EXPECT_FALSE(codes.contains(QStringLiteral("7700000000999")));
        EXPECT_TRUE(codes.contains(QStringLiteral("7700000000057")));
        while (OverlayDialog::closeTop(app.window(), 0))
            QCoreApplication::processEvents();
        // Goes back to the bottom screen, after the overlays are closed, so the next pass opens a
        // counter of its own.
        while (app.navigator().depth() > 1)
            app.navigator().pop();
        QCoreApplication::processEvents();
    }
    // Preferences are one shared instance, so the mode is left at local for whatever runs next in
    // this process.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
}
