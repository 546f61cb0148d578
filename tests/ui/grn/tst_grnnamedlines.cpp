// A GRN "New Product" whose name the cart or the shop holds already, in both data modes: "Join"
// with the cart's line of the name keeps what the two entries come to, and "Receive it" as the
// shop's product keeps what was typed and picked for the delivery; neither loses an entry.

#include "purchasescreenfixture.h"
#include "grnpicks.h"

#include "grn/grnlinedialog.h"
#include "grn/grnposscreen.h"
#include "grn/savegrnposscreen.h"
#include "localstandin.h"
#include "standinshop.h"
#include "shell/navigator.h"
#include "standinstore.h"

#include <QCheckBox>
#include <QComboBox>

namespace {
namespace LineLabel = PurchaseWidgets::LineLabel;

const QString soapCode = QStringLiteral("8901000000057");

struct Mode
{
    const char *name;
    bool server;
};

void PrintTo(const Mode &m, std::ostream *out)
{
    *out << m.name;
}

class GrnNamedLineTest : public PurchaseScreensTest, public ::testing::WithParamInterface<Mode>
{
protected:
    GrnNamedLineTest() : PurchaseScreensTest(groceryOnly()) {}

    bool server() const { return GetParam().server; }

    /// The counter with Sharma Traders chosen; the shop sells Bath Soap 100g (code soapCode,
    /// category Grocery, GST 18, HSN 3401, MRP 45, SP 40, PP 31), Rouge on, expiring 31-12-2026.
    GrnPosScreen *openCounter()
    {
        if (server()) {
            standin.emplace();
            useStandinShop();
            (*standin)->store().db().exec(
                "UPDATE product SET rouge = 'Y', expiry_date = '2026-12-31' WHERE barcode = ?", {soapCode});
        } else {
            shopFile().execute("INSERT INTO product (shopId, productName, barcode, categoryId, gstPercent, hsn, "
                               "MeasureUnit, price, sellingPrice, purchaseprice, quantity, rouge, expiry_date) VALUES "
                               "('12', 'Bath Soap 100g', ?, 4, 18, '3401', 'U', 45, 40, 31, 50, 'Y', '2026-12-31')",
                               {soapCode});
        }
        auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
        if (!counter)
            return nullptr;
        if (server())
            counter->onSupplierItemClick(GrnPicks::sharmaTraders(QStringLiteral("501")));
        else
            chooseSharma(counter);
        GrnLineDialog::keptDiscount().clear();
        GrnLineDialog::keptAlertQuantity().clear();
        return counter;
    }

    /// "New Product" with a name, quantity, purchase price and discount typed (MRP 100, SP 90,
    /// category Grocery), the expiry `expiry` picked for the delivery.
    GrnLineDialog *typeNewProduct(GrnPosScreen *counter, const char *name, const char *quantity, const char *pp,
                                  const char *discount, const QString &expiry = QStringLiteral("2027-02-09"))
    {
        GrnLineDialog::keptExpiryDate() = expiry;
        counter->newProduct();
        QCoreApplication::processEvents();
        OverlayDialog *top = OverlayDialog::top(app.window());
        auto *dialog = top ? top->findChild<GrnLineDialog *>() : nullptr;
        if (!dialog)
            return nullptr;
        const std::pair<QString, const char *> typed[] = {{LineLabel::name, name},   {LineLabel::quantity, quantity},
                                                          {LineLabel::discount, discount}, {LineLabel::mrp, "100"},
                                                          {LineLabel::pp, pp},       {LineLabel::sp, "90"}};
        for (const auto &[label, text] : typed) {
            dialog->field(label)->clear();
            QTest::keyClicks(dialog->field(label), QString::fromLatin1(text));
        }
        dialog->categoryChoice()->setCurrentText(QStringLiteral("Grocery"));
        return dialog;
    }

    /// The GRN's saved lines of `name` (letter case aside) as the shop file or the back end holds them.
    std::vector<std::map<QString, QString>> savedLines(const QString &name)
    {
        const char *columns[] = {"quantity", "purchasePrice", "discount", "exp_time", "rouge", "barcode"};
        std::vector<std::map<QString, QString>> lines;
        if (server()) {
            for (const auto &row : (*standin)->store().db().query(
                     "SELECT * FROM grn_line WHERE lower(productName) = lower(?)", {name})) {
                std::map<QString, QString> line;
                for (const char *c : columns)
                    line[QString::fromLatin1(c)] = row.at(QString::fromLatin1(c)).value_or(QString());
                lines.push_back(line);
            }
        } else {
            // The shop file keeps a received line's expiry on its product.
            for (const DbRow &row : shopFile().select(
                     "SELECT g.quantity, g.purchasePrice, g.discount, g.rouge, g.barcode, p.expiry_date AS exp_time "
                     "FROM grn g JOIN product p ON p.barcode = g.barcode WHERE lower(g.productName) = lower(?)",
                     {name})) {
                std::map<QString, QString> line;
                for (const char *c : columns)
                    line[QString::fromLatin1(c)] = row.text(QString::fromLatin1(c));
                lines.push_back(line);
            }
        }
        return lines;
    }

    /// Saves the cart as a GRN under `invoice` and waits for its number.
    void saveTheGrn(GrnPosScreen *counter, const char *invoice)
    {
        QCoreApplication::processEvents();
        buttonOf(counter, "Next ->")->click();
        auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
        ASSERT_NE(save, nullptr);
        QTest::keyClicks(save->invoiceField(), QString::fromUtf8(invoice));
        save->saveButton()->click();
        waitUntil([&] { return dialogTexts().contains(QLatin1String("Grn Number :")); });
    }

    std::optional<LocalStandin> standin;
};
}

// Two entries of one new name, each with its own price and discount (5 × 80 less 10 and
// 5 × 82 less 20, the invoice's 780), join into one line that comes to 780 before tax, said
// before the answer; the joined line is in the cart at the answer, so closing the form after it
// loses nothing, and the saved GRN books 780. An entry at another GST rate is not joined: the
// words say why and the entry stays in its form.
TEST_P(GrnNamedLineTest, joinedEntriesKeepTheirDiscountsAndAClosedFormKeepsTheJoin)
{
    GrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    GrnLineDialog *dialog = typeNewProduct(counter, "Kala Chana", "5", "80", "10");
    ASSERT_NE(dialog, nullptr);
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u);

    dialog = typeNewProduct(counter, "kala  CHANA", "5", "82", "20");
    ASSERT_NE(dialog, nullptr);
    saveAnswering(dialog,
                  QStringLiteral("quantity 10.0 (5.0 + 5.0) at purchase price 81.0, the prices 80.0 and 82.0 averaged "
                                 "by quantity, less a discount of 30.0, so the line comes to 780.00 before tax, as the "
                                 "two entries do (780.00)."),
                  QStringLiteral("Join"));
    auto lines = carts().getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].quantity, 10);
    EXPECT_EQ(lines[0].purchasePrice, 81);
    EXPECT_EQ(lines[0].discount, 30);
    EXPECT_EQ(dialog->field(LineLabel::discount)->text(), QStringLiteral("30.0"));
    // The cancel icon now closes the edit of the joined line: the join stays.
    dialog->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    QCoreApplication::processEvents();
    lines = carts().getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].quantity, 10);
    EXPECT_DOUBLE_EQ(lines[0].purchasePrice * lines[0].quantity - lines[0].discount, 780);

    dialog = typeNewProduct(counter, "Kala Chana", "2", "80", "");
    ASSERT_NE(dialog, nullptr);
    dialog->gstChoice()->setCurrentText(QStringLiteral("12"));
    runTask(dialog->save());
    QCoreApplication::processEvents();
    EXPECT_TRUE(snack().startsWith(QStringLiteral("Not joined: the line of Kala Chana is at GST 0, this entry at 12")))
        << snack().toStdString();
    EXPECT_EQ(OverlayDialog::top(app.window())->findChild<GrnLineDialog *>(), dialog);
    EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);
    dialog->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    QCoreApplication::processEvents();

    ASSERT_NO_FATAL_FAILURE(saveTheGrn(counter, "INV-780"));
    const auto saved = savedLines(QStringLiteral("kala chana"));
    ASSERT_EQ(saved.size(), 1u);
    const double amount = saved[0].at("quantity").toDouble() * saved[0].at("purchasePrice").toDouble()
                          - saved[0].at("discount").toDouble();
    EXPECT_DOUBLE_EQ(amount, 780) << saved[0].at("quantity").toStdString() << " x "
                                  << saved[0].at("purchasePrice").toStdString() << " less "
                                  << saved[0].at("discount").toStdString();
}

// "Receive it" keeps the expiry picked for the delivery and the Rouge switch (off, where the
// product has it on), and names the product's beside them; nothing changes before the answer,
// so "Cancel" leaves the picked date. The saved GRN books the delivery's expiry and Rouge.
TEST_P(GrnNamedLineTest, receivingAsTheShopsProductKeepsThePickedExpiryAndRouge)
{
    GrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    GrnLineDialog *dialog = typeNewProduct(counter, "bath SOAP 100g", "6", "30", "");
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(dialog->rougeSwitch()->isChecked());
    const QString question = QStringLiteral("Kept as typed for this delivery: quantity 6, expiry 09-02-2027 (the "
                                            "product holds 31-12-2026), Rouge off (the product has it on), purchase "
                                            "price 30");
    saveAnswering(dialog, question, QStringLiteral("Cancel"));
    EXPECT_EQ(dialog->form().expiryDate, QStringLiteral("2027-02-09"));
    EXPECT_EQ(dialog->field(LineLabel::barcode)->text(), QString());

    saveAnswering(dialog, question, QStringLiteral("Receive it"));
    EXPECT_EQ(dialog->field(LineLabel::barcode)->text(), soapCode);
    EXPECT_EQ(dialog->field(LineLabel::name)->text(), QStringLiteral("Bath Soap 100g"));
    EXPECT_EQ(dialog->form().expiryDate, QStringLiteral("2027-02-09"));
    EXPECT_FALSE(dialog->rougeSwitch()->isChecked());
    runTask(dialog->save());
    QCoreApplication::processEvents();
    const auto lines = carts().getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].exp_time, QStringLiteral("2027-02-09"));
    EXPECT_EQ(lines[0].rouge, QStringLiteral("N"));

    ASSERT_NO_FATAL_FAILURE(saveTheGrn(counter, "INV-909"));
    const auto saved = savedLines(QStringLiteral("Bath Soap 100g"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("barcode"), soapCode);
    EXPECT_EQ(saved[0].at("exp_time"), QStringLiteral("2027-02-09"));
    EXPECT_EQ(saved[0].at("rouge"), QStringLiteral("N"));
}

INSTANTIATE_TEST_SUITE_P(Modes, GrnNamedLineTest,
                         ::testing::Values(Mode{"local", false}, Mode{"server", true}),
                         [](const ::testing::TestParamInfo<Mode> &info) { return std::string(info.param.name); });
