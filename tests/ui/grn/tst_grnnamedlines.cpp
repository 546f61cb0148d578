// A GRN "New Product" whose name the cart or the shop holds already, in both data modes: "Join"
// with the cart's line of the name keeps what the two entries come to, and "Receive it" as the
// shop's product keeps what was typed and picked for the delivery; neither loses an entry. A
// line books only what was entered on it: no discount of another line, and no carried or
// default value over a stored product's own.

#include "purchasescreenfixture.h"
#include "grnpicks.h"

#include "common/comman.h"
#include "grn/grnlinedialog.h"
#include "grn/grnpageprovider.h"
#include "shell/theme.h"
#include "grn/linetouch.h"
#include "grn/grnposscreen.h"
#include "grn/savegrnposscreen.h"
#include "localstandin.h"
#include "standinshop.h"
#include "shell/navigator.h"
#include "standinstore.h"

#include "scanning/scankeybuffer.h"
#include "shell/datepicker.h"
#include "timedkeys.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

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
        if (server()) {
            sharmaOnTheStandin(*standin, "501", 4);
            counter->onSupplierItemClick(GrnPicks::sharmaTraders(QStringLiteral("501")));
        }
        else
            chooseSharma(counter);
        return counter;
    }

    GrnLineDialog *lineDialog() const
    {
        OverlayDialog *top = OverlayDialog::top(app.window());
        return top ? top->findChild<GrnLineDialog *>() : nullptr;
    }

    /// Scans `code` at the counter, as a scanner does, and waits for its line dialog.
    GrnLineDialog *scan(GrnPosScreen *counter, const QString &code)
    {
        QTest::qWait(int(ScanKeyBuffer::maxKeyGap.count()) + 50);
        TimedKeys::type(counter, code, std::chrono::milliseconds(20));
        waitUntil([&] { return lineDialog() != nullptr; });
        EXPECT_NE(lineDialog(), nullptr) << snack().toStdString() << '|' << dialogTexts().toStdString() << '|'
                                         << app.navigator().top()->metaObject()->className() << '|'
                                         << (counter == app.navigator().top());
        return lineDialog();
    }

    /// Picks `day` in the line's expiry calendar, as the clerk does.
    void pickExpiry(GrnLineDialog *dialog, QDate day)
    {
        QTest::mouseClick(dialog->expiryPicker(), Qt::LeftButton);
        QCalendarWidget *calendar = nullptr;
        waitUntil([&] {
            OverlayDialog *top = OverlayDialog::top(app.window());
            calendar = top ? top->findChild<QCalendarWidget *>() : nullptr;
            return calendar != nullptr;
        });
        ASSERT_NE(calendar, nullptr);
        calendar->setSelectedDate(day);
        DialogTaps::tap(app.window(), QStringLiteral("OK"));
        const QString shown = day.toString(QStringLiteral("dd-MM-yyyy"));
        waitUntil([&] { return lineDialog() == dialog && dialog->expiryPicker()->text() == shown; });
    }

    /// The stored expiry (a date, its time left out) and Rouge flag of Bath Soap.
    std::pair<QString, QString> soapStored()
    {
        const char *sql = "SELECT substr(expiry_date, 1, 10) AS expiry, rouge FROM product WHERE barcode = ?";
        if (server()) {
            const auto rows = (*standin)->store().db().query(sql, {soapCode});
            if (rows.size() != 1)
                return {QStringLiteral("rows: ") + QString::number(rows.size()), QString()};
            return {rows[0].at(QStringLiteral("expiry")).value_or(QString()),
                    rows[0].at(QStringLiteral("rouge")).value_or(QString())};
        }
        const auto rows = shopFile().select(sql, {soapCode});
        if (rows.size() != 1)
            return {QStringLiteral("rows: ") + QString::number(rows.size()), QString()};
        return {rows[0].text(u"expiry"), rows[0].text(u"rouge")};
    }

    /// Picks Sharma Traders again on a counter opened anew after a saved GRN.
    GrnPosScreen *openCounterAgain()
    {
        while (OverlayDialog::closeTop(app.window(), 0))
            QCoreApplication::processEvents();
        // The saved GRN's screen gives way to the carts once its number is read.
        waitUntil([&] { return !qobject_cast<SaveGrnPosScreen *>(app.navigator().top()); });
        // The carts ask for a receipt printer, whether or not the machine has one.
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Select printer to print receipt")); });
        while (OverlayDialog::closeTop(app.window(), 0))
            QCoreApplication::processEvents();
        auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
        if (!counter)
            return nullptr;
        SupplierDetail::Records sharma = GrnPicks::sharmaTraders(server() ? QStringLiteral("501") : QStringLiteral("12"));
        if (!server())
            sharma.supplierId = QStringLiteral("1");
        else
            sharmaOnTheStandin(*standin, "501", 4);
        counter->onSupplierItemClick(sharma);
        return counter;
    }

    /// "New Product" with a name, quantity, purchase price and discount typed (MRP 100, SP 90,
    /// category Grocery), the expiry `expiry` picked for the delivery.
    GrnLineDialog *typeNewProduct(GrnPosScreen *counter, const char *name, const char *quantity, const char *pp,
                                  const char *discount, const QString &expiry = QStringLiteral("2027-02-09"))
    {
        counter->newProduct();
        QCoreApplication::processEvents();
        OverlayDialog *top = OverlayDialog::top(app.window());
        auto *dialog = top ? top->findChild<GrnLineDialog *>() : nullptr;
        if (!dialog)
            return nullptr;
        pickExpiry(dialog, QDate::fromString(expiry, Qt::ISODate));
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
        const char *columns[] = {"quantity", "purchasePrice", "discount", "exp_time", "rouge", "barcode", "transactionId"};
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
                     "SELECT g.quantity, g.purchasePrice, g.discount, g.rouge, g.barcode, g.transactionId, "
                     "p.expiry_date AS exp_time "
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

    /// Saves the cart as a GRN under `invoice` and waits for its number; a list of what it books,
    /// when one is shown, is answered "Book it". The list's words, or none.
    QString saveBookingTheList(GrnPosScreen *counter, const char *invoice)
    {
        QCoreApplication::processEvents();
        buttonOf(counter, "Next ->")->click();
        auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
        EXPECT_NE(save, nullptr) << snack().toStdString() << '|' << dialogTexts().toStdString();
        if (!save)
            return {};
        QTest::keyClicks(save->invoiceField(), QString::fromUtf8(invoice));
        save->saveButton()->click();
        const QString list = bookTheList();
        waitUntil([&] { return dialogTexts().contains(QLatin1String("Grn Number :")); });
        return list;
    }

    /// Saves the cart as a GRN under `invoice` and waits for its number.
    void saveTheGrn(GrnPosScreen *counter, const char *invoice) { saveBookingTheList(counter, invoice); }

    /// Each product of Bath Soap's code, by id: "purchase price, MRP, selling price, stock, GST".
    QStringList soapRows()
    {
        const char *sql = "SELECT printf('%g %g %g %g %g', purchaseprice, price, sellingPrice, quantity, gstPercent) "
                          "AS r FROM product WHERE barcode = ? ORDER BY productCatelogId";
        QStringList rows;
        if (server()) {
            for (const auto &row : (*standin)->store().db().query(sql, {soapCode}))
                rows.append(row.at(QStringLiteral("r")).value_or(QString()));
        } else {
            for (const DbRow &row : shopFile().select(sql, {soapCode}))
                rows.append(row.text(u"r"));
        }
        return rows;
    }

    /// The shop file holds a delivery of Bath Soap at its own prices: a line of it no longer
    /// reprices it.
    void soapReceivedBefore()
    {
        shopFile().execute("INSERT INTO grn (transactionId, invoiceNo, shopId, distributorId, barcode, productName, "
                           "quantity, purchasePrice, discount, hsnNo, mrp, sellingPrice, categoryId, flag) VALUES "
                           "('900', 'ST-1', '12', '1', ?, 'Bath Soap 100g', 1, 31, '0', '3401', 45, 40, 4, 'grn')",
                           {soapCode});
    }

    /// Scans Bath Soap and saves its line of `quantity` at its own prices.
    void scanSoapInto(GrnPosScreen *counter, const char *quantity)
    {
        GrnLineDialog *dialog = scan(counter, soapCode);
        ASSERT_NE(dialog, nullptr);
        dialog->field(LineLabel::quantity)->clear();
        QTest::keyClicks(dialog->field(LineLabel::quantity), QString::fromLatin1(quantity));
        runTask(dialog->save());
        QCoreApplication::processEvents();
        ASSERT_FALSE(carts().getAllGrnCartProduct().empty()) << snack().toStdString();
    }

    /// Sets Bath Soap's GST where the data mode keeps it, as the owner at another PC does.
    void setSoapGst(const char *gst)
    {
        const char *sql = "UPDATE product SET gstPercent = ? WHERE barcode = ?";
        if (server())
            (*standin)->store().db().exec(sql, {QString::fromLatin1(gst), soapCode});
        else
            shopFile().execute(sql, {QString::fromLatin1(gst), soapCode});
    }

    /// The total, paid and due of the GRN of `invoice`, where the data mode keeps its ledger.
    QString ledgerOf(const char *invoice)
    {
        const QString sql = QStringLiteral("SELECT printf('%g %g %g', total, paidAmount, dueAmount) AS r FROM %1 "
                                           "WHERE grnInvoiceNo = ?")
                                .arg(server() ? QStringLiteral("grn_ledger") : QStringLiteral("grn_Transaction"));
        if (server()) {
            const auto rows = (*standin)->store().db().query(sql.toUtf8().constData(), {QString::fromLatin1(invoice)});
            return rows.size() == 1 ? rows[0].at(QStringLiteral("r")).value_or(QString()) : QString();
        }
        const DbRows rows = shopFile().select(sql.toStdString(), {QString::fromLatin1(invoice)});
        return rows.size() == 1 ? rows[0].text(u"r") : QString();
    }

    void editSoapAtOtherPrices(bool receivedBefore);
    void twoLinesOfSoap(bool firstDeleted);

    void receiveSoapByItsCode(bool pick, const QString &words, const QString &expiry, const QString &rouge);
    void receiveSoapAtOtherPrices(bool receivedBefore);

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

// A stored product received by its typed code: what the clerk picked on the line is named as
// the product's change before the answer, nothing changes before it ("Cancel" leaves the form
// as it was), and the saved GRN books it. Left alone, the day a new line opens without and the
// switch that opens off are nobody's choice: the product keeps its own.
void GrnNamedLineTest::receiveSoapByItsCode(bool pick, const QString &words, const QString &expiry,
                                            const QString &rouge)
{
    GrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    // A new line opens with no expiry.
    counter->newProduct();
    QCoreApplication::processEvents();
    GrnLineDialog *dialog = lineDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->form().expiryDate, QString());
    EXPECT_FALSE(dialog->rougeSwitch()->isChecked());
    QTest::keyClicks(dialog->field(LineLabel::barcode), soapCode);
    QTest::keyClicks(dialog->field(LineLabel::name), QStringLiteral("Bath Soap 100g"));
    dialog->field(LineLabel::quantity)->clear();
    QTest::keyClicks(dialog->field(LineLabel::quantity), QStringLiteral("6"));
    QTest::keyClicks(dialog->field(LineLabel::pp), QStringLiteral("31"));
    QTest::keyClicks(dialog->field(LineLabel::mrp), QStringLiteral("45"));
    QTest::keyClicks(dialog->field(LineLabel::sp), QStringLiteral("40"));
    dialog->categoryChoice()->setCurrentText(QStringLiteral("Grocery"));
    if (pick) {
        ASSERT_NO_FATAL_FAILURE(pickExpiry(dialog, QDate(2027, 2, 9)));
        EXPECT_EQ(dialog->form().expiryDate, QStringLiteral("2027-02-09"));
        // Switched on and off again: off is the clerk's choice, not the form's.
        QTest::mouseClick(dialog->rougeSwitch(), Qt::LeftButton);
        QTest::mouseClick(dialog->rougeSwitch(), Qt::LeftButton);
        EXPECT_FALSE(dialog->rougeSwitch()->isChecked());
    }
    const GrnRules::LineForm before = dialog->form();
    saveAnswering(dialog, words, QStringLiteral("Cancel"));
    EXPECT_EQ(dialog->form().expiryDate, before.expiryDate);
    EXPECT_EQ(dialog->form().rouge, before.rouge);
    EXPECT_EQ(dialog->field(LineLabel::barcode)->text(), soapCode);
    EXPECT_EQ(soapStored(), std::pair(QStringLiteral("2026-12-31"), QStringLiteral("Y")));

    saveAnswering(dialog, words, QStringLiteral("Receive it"));
    EXPECT_EQ(dialog->form().expiryDate, expiry);
    EXPECT_EQ(dialog->rougeSwitch()->isChecked(), rouge == u"Y");
    EXPECT_EQ(dialog->field(LineLabel::discount)->text(), QString());
    runTask(dialog->save());
    QCoreApplication::processEvents();
    const auto lines = carts().getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 1u) << snack().toStdString();
    EXPECT_EQ(lines[0].exp_time, expiry);
    EXPECT_EQ(lines[0].rouge, rouge);

    ASSERT_NO_FATAL_FAILURE(saveTheGrn(counter, "INV-909"));
    // What was sent and booked; the shop file's product takes it (the stand-in moves only the
    // stock of a product it holds).
    const auto saved = savedLines(QStringLiteral("Bath Soap 100g"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("quantity").toDouble(), 6);
    EXPECT_EQ(saved[0].at("exp_time").left(10), expiry);
    EXPECT_EQ(saved[0].at("rouge"), rouge);
    if (!server()) {
        EXPECT_EQ(soapStored(), std::pair(expiry, rouge));
    }
}

TEST_P(GrnNamedLineTest, aStoredProductReceivedByItsCodeKeepsTheExpiryAndRougeLeftAlone)
{
    receiveSoapByItsCode(false, QStringLiteral("The product keeps its stored values."), QStringLiteral("2026-12-31"),
                         QStringLiteral("Y"));
}

TEST_P(GrnNamedLineTest, aStoredProductReceivedByItsCodeTakesThePickedExpiryAndRougeNamed)
{
    receiveSoapByItsCode(true,
                         QStringLiteral("Changed on the product, as typed or picked here: expiry 09-02-2027 (the "
                                        "product holds 31-12-2026), Rouge off (the product has it on)."),
                         QStringLiteral("2027-02-09"), QStringLiteral("N"));
}

// A rupee discount is the one line's it was typed on: the next line of another product, the
// "New Product" form and the next GRN's first line open with none, and each is booked at its
// quantity × price. A scanned stored product's line opens on its own expiry, Rouge and alert
// quantity, never on the last line's, and leaves them as they were.
TEST_P(GrnNamedLineTest, aDiscountIsBookedOnlyOnTheLineItWasTypedOn)
{
    GrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    GrnLineDialog *dialog = typeNewProduct(counter, "Kala Chana", "5", "80", "30");
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->field(LineLabel::alert), QStringLiteral("3"));
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u) << snack().toStdString() << dialogTexts().toStdString();

    dialog = scan(counter, soapCode);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field(LineLabel::name)->text(), QStringLiteral("Bath Soap 100g"));
    EXPECT_EQ(dialog->field(LineLabel::discount)->text(), QString());
    EXPECT_EQ(dialog->form().expiryDate.left(10), QStringLiteral("2026-12-31"));
    EXPECT_TRUE(dialog->rougeSwitch()->isChecked());
    EXPECT_NE(dialog->field(LineLabel::alert)->text(), QStringLiteral("3"));
    dialog->field(LineLabel::quantity)->clear();
    QTest::keyClicks(dialog->field(LineLabel::quantity), QStringLiteral("10"));
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 2u);

    // "New Product" opens without it too, and without the last line's alert quantity and day:
    // a product made from it stores only what is entered on it.
    counter->newProduct();
    QCoreApplication::processEvents();
    ASSERT_NE(lineDialog(), nullptr);
    EXPECT_EQ(lineDialog()->field(LineLabel::discount)->text(), QString());
    EXPECT_EQ(lineDialog()->field(LineLabel::alert)->text(), QString());
    EXPECT_EQ(lineDialog()->form().expiryDate, QString());
    EXPECT_EQ(lineDialog()->expiryPicker()->text(), QStringLiteral("No date"));
    // Saved as a new product with quantity 2 (below the alert quantity typed on Kala Chana).
    dialog = lineDialog();
    const std::pair<QString, const char *> rajma[] = {{LineLabel::name, "Rajma 1kg"}, {LineLabel::quantity, "2"},
                                                      {LineLabel::mrp, "150"},        {LineLabel::pp, "120"},
                                                      {LineLabel::sp, "140"}};
    for (const auto &[label, text] : rajma) {
        dialog->field(label)->clear();
        QTest::keyClicks(dialog->field(label), QString::fromLatin1(text));
    }
    dialog->categoryChoice()->setCurrentText(QStringLiteral("Grocery"));
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 3u) << snack().toStdString() << '|' << dialogTexts().toStdString();

    ASSERT_NO_FATAL_FAILURE(saveTheGrn(counter, "INV-D1"));
    {
        // The new product stores no date (none is the stored 2099-01-01) and no alert quantity.
        const char *sql = "SELECT substr(expiry_date, 1, 10) AS expiry, alertOnProductQuantity AS alert FROM product "
                          "WHERE productName = 'Rajma 1kg'";
        QString expiry, alert;
        if (server()) {
            const auto rows = (*standin)->store().db().query(sql, {});
            ASSERT_EQ(rows.size(), 1u);
            expiry = rows[0].at(QStringLiteral("expiry")).value_or(QString());
            alert = rows[0].at(QStringLiteral("alert")).value_or(QString());
        } else {
            const auto rows = shopFile().select(sql, {});
            ASSERT_EQ(rows.size(), 1u);
            expiry = rows[0].text(u"expiry");
            alert = rows[0].text(u"alert");
        }
        EXPECT_TRUE(expiry.isEmpty() || expiry == u"2099-01-01") << expiry.toStdString();
        EXPECT_EQ(Comman::tryParseDouble(alert).value_or(0), 0) << alert.toStdString();
    }
    EXPECT_EQ(soapStored(), std::pair(QStringLiteral("2026-12-31"), QStringLiteral("Y")));
    counter = openCounterAgain();
    ASSERT_NE(counter, nullptr);
    dialog = scan(counter, soapCode);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field(LineLabel::discount)->text(), QString());
    dialog->field(LineLabel::quantity)->clear();
    QTest::keyClicks(dialog->field(LineLabel::quantity), QStringLiteral("2"));
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u) << snack().toStdString() << '|' << dialogTexts().toStdString();
    ASSERT_NO_FATAL_FAILURE(saveTheGrn(counter, "INV-D2"));

    const auto chana = savedLines(QStringLiteral("Kala Chana"));
    ASSERT_EQ(chana.size(), 1u);
    EXPECT_EQ(chana[0].at("discount").toDouble(), 30);
    const auto soap = savedLines(QStringLiteral("Bath Soap 100g"));
    ASSERT_EQ(soap.size(), 2u);
    for (const auto &line : soap) {
        SCOPED_TRACE(line.at("transactionId").toStdString());
        EXPECT_EQ(line.at("purchasePrice").toDouble(), 31);
        EXPECT_EQ(line.at("discount").toDouble(), 0);
    }
    EXPECT_EQ(soap[0].at("quantity").toDouble() + soap[1].at("quantity").toDouble(), 12);
    for (const auto &line : soap) {
        EXPECT_EQ(line.at("exp_time").left(10), QStringLiteral("2026-12-31"));
        EXPECT_EQ(line.at("rouge"), QStringLiteral("Y"));
    }
    EXPECT_EQ(soapStored(), std::pair(QStringLiteral("2026-12-31"), QStringLiteral("Y")));
}

// A product received before and corrected since on the edit screen (expiry, Rouge; in the shop
// file its GST, HSN and alert quantity too) opens its next scanned line as it is stored now, not
// as its last delivery left it; with only a quantity typed, the saved GRN changes its stock alone
// and sends the product's own values.
TEST_P(GrnNamedLineTest, aProductCorrectedSinceItsLastDeliveryOpensAndStaysAsStoredNow)
{
    GrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    GrnLineDialog *dialog = scan(counter, soapCode);
    ASSERT_NE(dialog, nullptr);
    dialog->field(LineLabel::quantity)->clear();
    QTest::keyClicks(dialog->field(LineLabel::quantity), QStringLiteral("4"));
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u) << snack().toStdString() << '|' << dialogTexts().toStdString();
    ASSERT_NO_FATAL_FAILURE(saveTheGrn(counter, "INV-C1"));

    const char *corrected = "UPDATE product SET rouge = 'N', expiry_date = '2027-12-31' WHERE barcode = ?";
    const char *taxSql = "SELECT gstPercent, hsn, alertOnProductQuantity FROM product WHERE barcode = ?";
    if (server()) {
        (*standin)->store().db().exec(corrected, {soapCode});
    } else {
        shopFile().execute(corrected, {soapCode});
        shopFile().execute("UPDATE product SET gstPercent = 0, hsn = '34019999', alertOnProductQuantity = '10' "
                           "WHERE barcode = ?",
                           {soapCode});
    }
    const QVariantList taxBefore = server() ? QVariantList() : shopFile().select(taxSql, {soapCode}).at(0).values();

    counter = openCounterAgain();
    ASSERT_NE(counter, nullptr);
    dialog = scan(counter, soapCode);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->form().expiryDate.left(10), QStringLiteral("2027-12-31"));
    EXPECT_FALSE(dialog->rougeSwitch()->isChecked());
    if (!server()) {
        EXPECT_EQ(dialog->field(LineLabel::hsn)->text(), QStringLiteral("34019999"));
        EXPECT_EQ(dialog->field(LineLabel::alert)->text(), QStringLiteral("10"));
        EXPECT_EQ(Comman::tryParseDouble(dialog->form().gst), 0.0);
    }
    dialog->field(LineLabel::quantity)->clear();
    QTest::keyClicks(dialog->field(LineLabel::quantity), QStringLiteral("10"));
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u) << snack().toStdString() << '|' << dialogTexts().toStdString();
    ASSERT_NO_FATAL_FAILURE(saveTheGrn(counter, "INV-C2"));

    EXPECT_EQ(soapStored(), std::pair(QStringLiteral("2027-12-31"), QStringLiteral("N")));
    if (!server()) {
        EXPECT_EQ(shopFile().select(taxSql, {soapCode}).at(0).values(), taxBefore);
    } else {
        // What was sent for the second delivery is the product's as stored now.
        const auto rows = (*standin)->store().db().query(
            "SELECT exp_time, rouge FROM grn_line WHERE barcode = ? ORDER BY rowid DESC LIMIT 1", {soapCode});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at(QStringLiteral("exp_time")).value_or(QString()).left(10), QStringLiteral("2027-12-31"));
        EXPECT_EQ(rows[0].at(QStringLiteral("rouge")).value_or(QString()), QStringLiteral("N"));
    }
}

// A product received before and corrected since, found by a typed search: its line opens as the
// product is stored now. A value typed on the line (the alert quantity) is kept on the cart line;
// the product corrected again while the line waits in the cart, the line's Edit opens on the
// product as stored now with the typed value kept, and the saved GRN writes onto the product
// only what was typed, reading the product again when the GRN is saved.
TEST_P(GrnNamedLineTest, aSearchedLineAndItsEditOpenOnTheProductAsStoredNowKeepingWhatWasTyped)
{
    GrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    GrnLineDialog *dialog = scan(counter, soapCode);
    ASSERT_NE(dialog, nullptr);
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u) << snack().toStdString() << '|' << dialogTexts().toStdString();
    ASSERT_NO_FATAL_FAILURE(saveTheGrn(counter, "INV-S1"));

    const auto correct = [&](const char *expiry, const char *hsn) {
        const std::string dated = std::string("UPDATE product SET rouge = 'N', expiry_date = '") + expiry
                                  + "' WHERE barcode = ?";
        if (server()) {
            (*standin)->store().db().exec(dated.c_str(), {soapCode});
            return;
        }
        shopFile().execute(dated.c_str(), {soapCode});
        shopFile().execute("UPDATE product SET gstPercent = 0, hsn = ?, alertOnProductQuantity = '10' WHERE barcode = ?",
                           {QString::fromLatin1(hsn), soapCode});
    };
    correct("2027-12-31", "34019999");

    counter = openCounterAgain();
    ASSERT_NE(counter, nullptr);
    QTest::keyClicks(counter->productField(), QStringLiteral("Bath"));
    waitUntil([&] { return counter->productResults()->count() >= 1 && counter->productResults()->isVisible(); });
    ASSERT_EQ(counter->productResults()->count(), 1) << dialogTexts().toStdString();
    counter->productResults()->itemClicked(counter->productResults()->item(0));
    waitUntil([&] { return lineDialog() != nullptr; });
    dialog = lineDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->form().expiryDate.left(10), QStringLiteral("2027-12-31"));
    EXPECT_FALSE(dialog->rougeSwitch()->isChecked());
    if (!server()) {
        EXPECT_EQ(dialog->field(LineLabel::hsn)->text(), QStringLiteral("34019999"));
        EXPECT_EQ(dialog->field(LineLabel::alert)->text(), QStringLiteral("10"));
        EXPECT_EQ(Comman::tryParseDouble(dialog->form().gst), 0.0);
    }
    const std::pair<QString, QString> typed[] = {{LineLabel::quantity, QStringLiteral("10")},
                                                 {LineLabel::alert, QStringLiteral("3")}};
    for (const auto &[label, text] : typed) {
        dialog->field(label)->clear();
        QTest::keyClicks(dialog->field(label), text);
    }
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u) << snack().toStdString() << '|' << dialogTexts().toStdString();

    // Corrected again while the line waits in the cart: its Edit opens on the product as it is
    // now, with the alert quantity typed on it kept.
    correct("2028-06-30", "34011111");
    ASSERT_EQ(counter->cartTable()->rowCount(), 1);
    auto *edit = qobject_cast<QPushButton *>(counter->cartTable()->cellWidget(0, 9));
    ASSERT_NE(edit, nullptr);
    edit->click();
    waitUntil([&] { return lineDialog() != nullptr; });
    dialog = lineDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Comman::tryParseDouble(dialog->field(LineLabel::quantity)->text()), 10.0);
    EXPECT_EQ(dialog->field(LineLabel::alert)->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog->form().expiryDate.left(10), QStringLiteral("2028-06-30"));
    EXPECT_FALSE(dialog->rougeSwitch()->isChecked());
    if (!server()) {
        EXPECT_EQ(dialog->field(LineLabel::hsn)->text(), QStringLiteral("34011111"));
    }
    runTask(dialog->save());
    QCoreApplication::processEvents();
    const auto lines = carts().getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].exp_time.left(10), QStringLiteral("2028-06-30"));
    EXPECT_EQ(lines[0].alertOnProductQuantity, QStringLiteral("3"));

    // Corrected once more before the GRN is saved: the note books it as it is stored then.
    correct("2029-01-31", "34012222");
    ASSERT_NO_FATAL_FAILURE(saveTheGrn(counter, "INV-S2"));

    EXPECT_EQ(soapStored(), std::pair(QStringLiteral("2029-01-31"), QStringLiteral("N")));
    if (!server()) {
        const DbRow product =
            shopFile().select("SELECT gstPercent, hsn, alertOnProductQuantity FROM product WHERE barcode = ?", {soapCode}).at(0);
        EXPECT_EQ(Comman::tryParseDouble(product.text(u"gstPercent")), 0.0);
        EXPECT_EQ(product.text(u"hsn"), QStringLiteral("34012222"));
        EXPECT_EQ(Comman::tryParseDouble(product.text(u"alertOnProductQuantity")), 3.0);
    } else {
        const auto rows = (*standin)->store().db().query(
            "SELECT exp_time, rouge, alertOnProductQuantity FROM grn_line WHERE barcode = ? ORDER BY rowid DESC LIMIT 1",
            {soapCode});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at(QStringLiteral("exp_time")).value_or(QString()).left(10), QStringLiteral("2029-01-31"));
        EXPECT_EQ(rows[0].at(QStringLiteral("rouge")).value_or(QString()), QStringLiteral("N"));
        EXPECT_EQ(Comman::tryParseDouble(rows[0].at(QStringLiteral("alertOnProductQuantity")).value_or(QString())), 3.0);
    }
}

// "Receive it" of a stored code typed under "New Product" at the invoice's prices (PP 30, MRP 46,
// SP 41 where Bath Soap holds 31 / 45 / 40), after 4 scanned at its own prices: what the words say
// the save does with the prices is what the product rows hold after the GRN is saved. In the shop
// file the product is received at its own prices first, by an earlier GRN or by the scanned line
// of the same one, so the save makes a second product of the code at the typed prices, the first
// keeping its prices and stock; the back end keeps the product's own prices. (A product never
// received that takes the typed prices is tested with the lines of counter-added products.)
void GrnNamedLineTest::receiveSoapAtOtherPrices(bool receivedBefore)
{
    GrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    // 4 scanned at the product's own prices, received before or in the same GRN.
    GrnLineDialog *first = scan(counter, soapCode);
    ASSERT_NE(first, nullptr);
    first->field(LineLabel::quantity)->clear();
    QTest::keyClicks(first->field(LineLabel::quantity), QStringLiteral("4"));
    runTask(first->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u) << snack().toStdString();
    if (receivedBefore) {
        ASSERT_NO_FATAL_FAILURE(saveTheGrn(counter, "INV-P1"));
        counter = openCounterAgain();
        ASSERT_NE(counter, nullptr);
    }
    counter->newProduct();
    QCoreApplication::processEvents();
    GrnLineDialog *dialog = lineDialog();
    ASSERT_NE(dialog, nullptr);
    const std::pair<QString, const char *> typed[] = {{LineLabel::barcode, "8901000000057"},
                                                      {LineLabel::name, "Bath Soap 100g"},
                                                      {LineLabel::quantity, "6"},
                                                      {LineLabel::pp, "30"},
                                                      {LineLabel::mrp, "46"},
                                                      {LineLabel::sp, "41"}};
    for (const auto &[label, text] : typed) {
        dialog->field(label)->clear();
        QTest::keyClicks(dialog->field(label), QString::fromLatin1(text));
    }
    dialog->categoryChoice()->setCurrentText(QStringLiteral("Grocery"));
    const QString said = server() ? QStringLiteral("The prices are this delivery's: the product keeps its own")
                                  : QStringLiteral("the save makes a second product Bath Soap 100g of barcode ") + soapCode;
    saveAnswering(dialog, said, QStringLiteral("Receive it"));
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), receivedBefore ? 1u : 2u)
        << snack().toStdString() << '|' << dialogTexts().toStdString();
    ASSERT_NO_FATAL_FAILURE(saveTheGrn(counter, "INV-P2"));

    // Each product row of the code.
    if (!server())
        EXPECT_EQ(soapRows(), (QStringList{QStringLiteral("31 45 40 54 18"), QStringLiteral("30 46 41 6 18")}));
    else
        EXPECT_EQ(soapRows(), QStringList{QStringLiteral("31 45 40 60 18")});
}

TEST_P(GrnNamedLineTest, receiveItAtOtherPricesAfterALineOfItInTheSameGrnDoesWhatItsWordsSay)
{
    receiveSoapAtOtherPrices(false);
}

TEST_P(GrnNamedLineTest, receiveItAtOtherPricesOfAProductReceivedBeforeDoesWhatItsWordsSay)
{
    receiveSoapAtOtherPrices(true);
}

// What a GRN's SAVE books is decided there, from the products as stored then, and named in one
// list before it is booked wherever it does more than add stock or its figures are not the
// screen's; the product rows after the save are what the list named, whatever road the line's
// prices came by.

// A cart line's Edit at other prices (MRP 50, SP 45 where Bath Soap holds 45 / 40). In the shop
// file a product never received takes them, one received before gets a second product at them;
// the back end keeps the product's own, and there is nothing to ask.
void GrnNamedLineTest::editSoapAtOtherPrices(bool receivedBefore)
{
    GrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    if (receivedBefore && !server())
        soapReceivedBefore();
    ASSERT_NO_FATAL_FAILURE(scanSoapInto(counter, "10"));
    qobject_cast<QPushButton *>(counter->cartTable()->cellWidget(0, 9))->click();
    waitUntil([&] { return lineDialog() != nullptr; });
    GrnLineDialog *dialog = lineDialog();
    ASSERT_NE(dialog, nullptr);
    for (const auto &[label, text] : {std::pair{LineLabel::mrp, "50"}, std::pair{LineLabel::sp, "45"}}) {
        dialog->field(label)->clear();
        QTest::keyClicks(dialog->field(label), QString::fromLatin1(text));
    }
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u);

    const QString list = saveBookingTheList(counter, "ST-201");
    const QString named = QStringLiteral("Bath Soap 100g (") + soapCode + u')';
    if (server()) {
        EXPECT_TRUE(list.isEmpty()) << list.toStdString();
        EXPECT_EQ(soapRows(), QStringList{QStringLiteral("31 45 40 60 18")});
    } else if (receivedBefore) {
            EXPECT_TRUE(list.contains(QStringLiteral("A second product ") + named
                                      + QStringLiteral(" is made beside the one stored, stock +10: purchase price 31, "
                                                       "MRP 50, selling price 45")))
            << list.toStdString();
        EXPECT_EQ(soapRows(), (QStringList{QStringLiteral("31 45 40 50 18"), QStringLiteral("31 50 45 10 18")}));
    } else {
            EXPECT_TRUE(list.contains(named + QStringLiteral(": stock +10; changes MRP 45 \u2192 50, selling price 40 "
                                                             "\u2192 45")))
            << list.toStdString();
        EXPECT_EQ(soapRows(), QStringList{QStringLiteral("31 50 45 60 18")});
    }
}

TEST_P(GrnNamedLineTest, aCartLineEditedToOtherPricesIsNamedAtSaveAndBookedAsNamed)
{
    editSoapAtOtherPrices(false);
}

TEST_P(GrnNamedLineTest, aCartLineEditedToOtherPricesOfAProductReceivedBeforeIsNamedAsASecondProduct)
{
    editSoapAtOtherPrices(true);
}

// Two lines of Bath Soap opened from it while it was never received: 4 at the invoice's new
// prices (30 / 48 / 44), then 2 at its own. Both saved, the shop file reprices it with the first
// and makes a second product of the other, both named; with the first line deleted before SAVE,
// the second only adds stock and nothing is asked.
void GrnNamedLineTest::twoLinesOfSoap(bool firstDeleted)
{
    GrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    const char *idOf = "SELECT productCatelogId AS id FROM product WHERE barcode = ?";
    const QString id = server() ? (*standin)->store().db().query(idOf, {soapCode}).at(0).at(QStringLiteral("id")).value_or(QString())
                                : shopFile().scalar(idOf, {soapCode}).toString();
    for (const auto &[quantity, pp, mrp, sp] : {std::tuple{4.0, 30.0, 48.0, 44.0}, std::tuple{2.0, 31.0, 45.0, 40.0}}) {
        GrnLineValues line = teaFromSharma<GrnLineValues>();
        line.productName = QStringLiteral("Bath Soap 100g");
        line.barcode = soapCode;
        line.gst = QStringLiteral("18");
        line.distributorId = app.registry().get<GrnPageProvider>().selectedSupplierId();
        line.quantity = quantity;
        line.purchasePrice = pp;
        line.mrp = mrp;
        line.sellingPrice = sp;
        line.total = quantity * pp;
        line.measureUnit = QStringLiteral("U");
        line.catelogId = id;
        line.touched = LineTouch::text(0);
        carts().insertGrnProduct(line);
    }
    waitUntil([&] { return counter->cartTable()->rowCount() == 2; });
    if (firstDeleted) {
        qobject_cast<QPushButton *>(counter->cartTable()->cellWidget(0, 10))->click();
        waitUntil([&] { return counter->cartTable()->rowCount() == 1; });
    }
    const QString list = saveBookingTheList(counter, "ST-202");
    const QString named = QStringLiteral("Bath Soap 100g (") + soapCode + u')';
    if (server() || firstDeleted) {
        EXPECT_TRUE(list.isEmpty()) << list.toStdString();
        EXPECT_EQ(soapRows(), QStringList{firstDeleted ? QStringLiteral("31 45 40 52 18") : QStringLiteral("31 45 40 56 18")});
        return;
    }
    EXPECT_TRUE(list.contains(named + QStringLiteral(": stock +4; changes purchase price 31 \u2192 30, MRP 45 \u2192 "
                                                         "48, selling price 40 \u2192 44")))
        << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("A second product ") + named
                                  + QStringLiteral(" is made beside the one stored, stock +2: purchase price 31, MRP 45, "
                                                   "selling price 40")))
        << list.toStdString();
    EXPECT_EQ(soapRows(), (QStringList{QStringLiteral("30 48 44 54 18"), QStringLiteral("31 45 40 2 18")}));
}

TEST_P(GrnNamedLineTest, twoLinesOfAProductNeverReceivedAreBothNamedAtSave)
{
    twoLinesOfSoap(false);
}

TEST_P(GrnNamedLineTest, theLineLeftAfterTheRepricingLineIsDeletedOnlyAddsStock)
{
    twoLinesOfSoap(true);
}

// "Join" of a New Product entry at another purchase price (5 at 35) onto the cart's line of Bath
// Soap (5 at 31, received before): the joined line's averaged price 33 is a new price combination,
// which the shop file books as a second product, named at SAVE; the back end adds the stock.
TEST_P(GrnNamedLineTest, aJoinAtAnotherPriceNamesTheProductItMakesAtSave)
{
    GrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    if (!server())
        soapReceivedBefore();
    ASSERT_NO_FATAL_FAILURE(scanSoapInto(counter, "5"));
    GrnLineDialog *dialog = typeNewProduct(counter, "Bath Soap 100g", "5", "35", "");
    ASSERT_NE(dialog, nullptr);
    dialog->gstChoice()->setCurrentText(QStringLiteral("18"));
    saveAnswering(dialog, QStringLiteral("at purchase price 33"), QStringLiteral("Join"));
    OverlayDialog::closeTop(app.window(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u);
    EXPECT_EQ(carts().getAllGrnCartProduct()[0].purchasePrice, 33);

    const QString list = saveBookingTheList(counter, "ST-203");
    if (server()) {
        EXPECT_TRUE(list.isEmpty()) << list.toStdString();
        EXPECT_EQ(soapRows(), QStringList{QStringLiteral("31 45 40 60 18")});
        return;
    }
    EXPECT_TRUE(list.contains(QStringLiteral("A second product Bath Soap 100g (") + soapCode
                                  + QStringLiteral(") is made beside the one stored, stock +10: purchase price 33, MRP "
                                                   "45, selling price 40")))
        << list.toStdString();
    EXPECT_EQ(soapRows(), (QStringList{QStringLiteral("31 45 40 50 18"), QStringLiteral("33 45 40 10 18")}));
}

// Bath Soap's GST changed at another PC while its line (GST 18 left alone) waits in the cart:
// the SAVE shows the line at the rate stored now and the total and due from it; changed again
// while that list is open, the booking shows the new figures instead, and what is booked is the
// last list's: the line's rate, the total and the due.
TEST_P(GrnNamedLineTest, aGstChangedBetweenCartAndSaveIsBookedWithTheTotalAndDueOfTheLinesAsBooked)
{
    GrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    ASSERT_NO_FATAL_FAILURE(scanSoapInto(counter, "5"));
    setSoapGst("5");
    QCoreApplication::processEvents();
    buttonOf(counter, "Next ->")->click();
    auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->totalLabel()->text(), Theme::INR_SYM + QStringLiteral(" 183.00"));
    QTest::keyClicks(save->invoiceField(), QStringLiteral("ST-108"));
    QTest::keyClicks(save->paidField(), QStringLiteral("50"));
    save->saveButton()->click();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("What this GRN books")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Bath Soap 100g is booked at its tax as stored now: GST 5 (the "
                                                      "cart showed GST 18)")))
        << dialogTexts().toStdString();
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral(u"Total \u20B9163.00, paid \u20B950.00, due \u20B9113.00. The "
                                                      u"screen showed a total of \u20B9183.00.")))
        << dialogTexts().toStdString();

    setSoapGst("12");
    DialogTaps::tap(app.window(), QStringLiteral("Book it"));
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Changed since the list was shown")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("GST 12 (the cart showed GST 18)"))) << dialogTexts().toStdString();
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral(u"Total \u20B9174.00, paid \u20B950.00, due \u20B9124.00.")))
        << dialogTexts().toStdString();
    EXPECT_EQ(ledgerOf("ST-108"), QString());
    DialogTaps::tap(app.window(), QStringLiteral("Book it"));
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :")); });
    EXPECT_EQ(ledgerOf("ST-108"), QStringLiteral("174 50 124"));
    const char *gstOfLine = "SELECT gst FROM %1 WHERE invoiceNo = 'ST-108'";
    EXPECT_EQ(server() ? (*standin)->store().db().query(QString::fromLatin1(gstOfLine).arg(QStringLiteral("grn_line")).toUtf8().constData())
                             .at(0).at(QStringLiteral("gst")).value_or(QString())
                       : shopFile().scalar(QString::fromLatin1(gstOfLine).arg(QStringLiteral("grn")).toStdString()).toString(),
              QStringLiteral("12"));
}

// Keyboard only, keys stamped with their time: the first Tab after a scan reaches the quantity,
// and each figure Tab reaches is typed over, never joined (a barcode or purchase price never
// takes the next figure's digits). On "Save Grn", Tab goes from Paid to the invoice number,
// which takes what is typed next, and the payment mode stays as it was.
TEST_P(GrnNamedLineTest, tabReachesTheQuantityFirstAfterAScanAndEachFigureSelected)
{
    using namespace std::chrono_literals;
    GrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    GrnLineDialog *dialog = scan(counter, soapCode);
    ASSERT_NE(dialog, nullptr);
    const auto tab = [] {
        TimedKeys::press(nullptr, Qt::Key_Tab, 300ms);
        QCoreApplication::processEvents();
    };
    const auto keys = [](const char *typed) { TimedKeys::type(nullptr, QString::fromLatin1(typed), 300ms, false); };
    tab();
    EXPECT_EQ(QApplication::focusWidget(), dialog->field(LineLabel::quantity));
    keys("6");
    tab();
    EXPECT_EQ(QApplication::focusWidget(), dialog->field(LineLabel::discount));
    keys("0");
    tab();
    EXPECT_EQ(QApplication::focusWidget(), dialog->field(LineLabel::pp));
    // The stored purchase price typed again: "31.0" joined would read 31.031.
    keys("31");
    EXPECT_EQ(dialog->field(LineLabel::barcode)->text(), soapCode);
    EXPECT_EQ(dialog->field(LineLabel::quantity)->text(), QStringLiteral("6"));
    EXPECT_EQ(dialog->field(LineLabel::discount)->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog->field(LineLabel::pp)->text(), QStringLiteral("31"));
    // Back with Shift+Tab: the quantity is selected whole too.
    TimedKeys::press(nullptr, Qt::Key_Backtab, 300ms, Qt::ShiftModifier);
    TimedKeys::press(nullptr, Qt::Key_Backtab, 300ms, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), dialog->field(LineLabel::quantity));
    keys("8");
    EXPECT_EQ(dialog->field(LineLabel::quantity)->text(), QStringLiteral("8"));
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u) << snack().toStdString() << dialogTexts().toStdString();
    EXPECT_EQ(carts().getAllGrnCartProduct().front().quantity, 8.0);

    buttonOf(counter, "Next ->")->click();
    auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
    ASSERT_NE(save, nullptr);
    waitUntil([&] { return save->paidField()->hasFocus(); });
    const QString mode = save->paymentChoice()->currentText();
    keys("100");
    tab();
    EXPECT_EQ(QApplication::focusWidget(), save->invoiceField());
    keys("INV77");
    EXPECT_EQ(save->paidField()->text(), QStringLiteral("100"));
    EXPECT_EQ(save->invoiceField()->text(), QStringLiteral("INV77"));
    EXPECT_EQ(save->paymentChoice()->currentText(), mode);
    tab();
    EXPECT_EQ(QApplication::focusWidget(), save->paymentChoice());
}

INSTANTIATE_TEST_SUITE_P(Modes, GrnNamedLineTest,
                         ::testing::Values(Mode{"local", false}, Mode{"server", true}),
                         [](const ::testing::TestParamInfo<Mode> &info) { return std::string(info.param.name); });
