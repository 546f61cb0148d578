// What the goods-received and the return counters offer of a product received before, through
// the real screens with the keys stamped: each batch of a code at its own prices (the older one
// picked takes the goods), a product repriced since its delivery received again and returned as
// it is stored now, a return that would move no stock refused with words, a catalogue that cannot
// be read told, and a search of a very long reply answered with the window answering meanwhile
// and the back end asked a bounded number of times.

#include "purchasescreenfixture.h"
#include "dialogtaps.h"
#include "grnpicks.h"
#include "timedkeys.h"

#include "grn/grnlinedialog.h"
#include "grn/grnposscreen.h"
#include "grn/linetouch.h"
#include "grn/purchaselinedialog.h"
#include "grn/purchaseoffers.h"
#include "grn/savegrnposscreen.h"
#include "prn/prnlinedialog.h"
#include "prn/prnposscreen.h"
#include "prn/saveprnposscreen.h"
#include "shell/navigator.h"
#include "localstandin.h"
#include "standinstore.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>

using namespace std::chrono_literals;

namespace {
namespace LineLabel = PurchaseWidgets::LineLabel;

const QString toorCode = QStringLiteral("8901000000101");
const QString moongCode = QStringLiteral("8901000000202");

// A product of the shop as a test stores it and reads it back.
struct Stored
{
    double mrp, purchase, selling, stock;
    const char *gst = "5";
    const char *hsn = "0713";
    const char *alert = "3";
    const char *rouge = "N";
};

class BatchesTest : public PurchaseScreensTest, public ::testing::WithParamInterface<bool>
{
protected:
    BatchesTest() : PurchaseScreensTest(groceryOnly())
    {
        if (server()) {
            m_standin.emplace();
            LoginResponse session = ShopSession::restore();
            session.shopId = QStringLiteral("501"); // the stand-in's demo shop
            ShopSession::store(session);
            Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
        }
    }

    bool server() const { return GetParam(); }
    QString shop() const { return server() ? QStringLiteral("501") : QStringLiteral("12"); }

    /// Runs `sql` with `values` on the shop file, or on the stand-in's data.
    template<class... Values>
    void write(const std::string &sql, const Values &...values)
    {
        if (server())
            (*m_standin)->store().db().exec(sql.c_str(), {values...});
        else
            shopFile().execute(sql, {values...});
    }

    void addProduct(const char *name, const QString &code, const Stored &p)
    {
        write("INSERT INTO product (shopId, productName, barcode, categoryId, price, sellingPrice, purchaseprice, "
              "quantity, gstPercent, hsn, alertOnProductQuantity, rouge) VALUES (?, ?, ?, '4', ?, ?, ?, ?, ?, ?, ?, ?)",
              shop(), QString::fromLatin1(name), code, p.mrp, p.selling, p.purchase, p.stock,
              QString::fromLatin1(p.gst), QString::fromLatin1(p.hsn), QString::fromLatin1(p.alert),
              QString::fromLatin1(p.rouge));
    }

    /// A line the distributor delivered on `day`, with the values it came with.
    void delivered(const char *name, const QString &code, const Stored &p, const char *day)
    {
        write(std::string("INSERT INTO ") + (server() ? "grn_line" : "grn")
                  + " (transactionId, flag, invoiceNo, shopId, distributorId, barcode, productName, quantity, "
                    "purchasePrice, discount, mrp, sellingPrice, gst, hsnNo, categoryId, cess, alertOnProductQuantity, "
                    "rouge, entryDate) VALUES ('1', 'grn', 'INV-1', ?, ?, ?, ?, 5, ?, '0', ?, ?, ?, ?, '4', '0', ?, ?, ?)",
              shop(), server() ? QStringLiteral("4") : QStringLiteral("1"), code, QString::fromLatin1(name), p.purchase,
              p.mrp, p.selling, QString::fromLatin1(p.gst), QString::fromLatin1(p.hsn), QString::fromLatin1(p.alert),
              QString::fromLatin1(p.rouge), QString::fromLatin1(day));
    }

    /// A product as read back: its figures, and its GST, HSN, alert quantity and Rouge as texts.
    struct Row
    {
        double mrp, purchase, stock;
        QString gst, hsn, alert, rouge;
    };

    /// The products of the code, oldest first, as they are stored.
    std::vector<Row> products(const QString &code)
    {
        std::vector<Row> rows;
        const char *sql = "SELECT price, purchaseprice, quantity, gstPercent, hsn, alertOnProductQuantity, rouge "
                          "FROM product WHERE barcode = ? ORDER BY productCatelogId";
        const auto add = [&](const std::function<QString(const char *)> &text) {
            rows.push_back({text("price").toDouble(), text("purchaseprice").toDouble(), text("quantity").toDouble(),
                            text("gstPercent"), text("hsn"), text("alertOnProductQuantity"), text("rouge")});
        };
        if (server()) {
            for (const auto &row : (*m_standin)->store().db().query(sql, {code}))
                add([&](const char *c) { return row.at(QString::fromLatin1(c)).value_or(QString()); });
        } else {
            for (const DbRow &row : shopFile().select(sql, {code}))
                add([&](const char *c) { return row.text(QString::fromLatin1(c)); });
        }
        return rows;
    }

    template<class Counter>
    Counter *openCounter(const char *route)
    {
        auto *counter = qobject_cast<Counter *>(app.navigator().pushNamed(QString::fromLatin1(route)));
        if (!counter)
            return nullptr;
        if (server()) {
            sharmaOnTheStandin(*m_standin, "501", 4);
            counter->onSupplierItemClick(GrnPicks::sharmaTraders(QStringLiteral("501")));
        } else if (shopFile().select("SELECT 1 FROM supplier_detail").empty()) {
            chooseSharma(counter);
        } else {
            QTest::keyClicks(counter->supplierField(), QStringLiteral("sharma"));
            waitUntil([&] { return counter->supplierResults()->count() == 1; });
            counter->supplierResults()->itemClicked(counter->supplierResults()->item(0));
        }
        return counter;
    }

    /// A scanner's burst into the focused field: the code and Enter, 20 ms apart, a while after
    /// the last key or click of the person.
    static void scan(QWidget *field, const QString &code)
    {
        field->setFocus();
        QTest::qWait(300);
        TimedKeys::type(nullptr, code, 20ms);
    }

    /// Types the quantity over the line dialog's and saves it into the cart.
    void saveQuantity(const char *quantity, size_t linesAfter, bool grn)
    {
        PurchaseLineDialog *line = lineDialog();
        ASSERT_NE(line, nullptr);
        line->field(LineLabel::quantity)->selectAll();
        TimedKeys::type(line->field(LineLabel::quantity), QString::fromLatin1(quantity), 150ms, false);
        line->saveButton()->click();
        waitUntil([&] {
            return (grn ? carts().getAllGrnCartProduct().size() : carts().getAllPrnCartProduct().size()) == linesAfter
                   && lineDialog() == nullptr;
        });
    }

    void saveGrn(QWidget *counter, const char *invoice)
    {
        QCoreApplication::processEvents();
        buttonOf(counter, "Next ->")->click();
        auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
        ASSERT_NE(save, nullptr);
        TimedKeys::type(save->invoiceField(), QString::fromLatin1(invoice), 150ms, false);
        save->saveButton()->click();
        waitUntil([&] { return dialogTexts().contains(QLatin1String("Grn Number :")); });
    }

    void savePrn(QWidget *counter)
    {
        QCoreApplication::processEvents();
        buttonOf(counter, "Next ->")->click();
        auto *save = qobject_cast<SavePrnPosScreen *>(app.navigator().top());
        ASSERT_NE(save, nullptr);
        save->saveButton()->click();
    }

    /// Back from a saved note's dialog to an empty screen stack.
    void leaveSaved()
    {
        while (OverlayDialog::closeTop(app.window(), 0))
            QTest::qWait(20);
        while (app.navigator().depth() > 1)
            app.navigator().pop();
        QCoreApplication::processEvents();
    }

    std::optional<LocalStandin> m_standin;
};

const Stored olderToor{160, 128, 150, 36};
const Stored newerToor{165, 125, 155, 10};
// Moong Dal as the owner holds it now, and as it came before the owner repriced and corrected it.
const Stored moongNow{130, 95, 120, 20};
const Stored moongThen{120, 90, 110, 5, "0", "07133100", "8", "Y"};

std::string rowsText(const QListWidget *list)
{
    std::string text;
    for (int i = 0; i < list->count(); ++i)
        text += list->item(i)->text().toStdString() + "\n";
    return text;
}

int rowStarting(const QListWidget *list, const QString &start)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().contains(start))
            return i;
    }
    return -1;
}
}

// The shop holds two batches of Toor Dal (the regular one at 128/160/150 and a newer one at
// 125/165/155). A scan and a search by name offer both, each with its prices; the older batch
// picked takes the goods, and no product is made. The back end holds one product per code, so
// the road is the shop file's.
TEST_P(BatchesTest, everyBatchOfACodeIsOfferedAndTheOnePickedTakesTheGoods)
{
    if (server())
        GTEST_SKIP() << "the back end holds one product per code";
    addProduct("Toor Dal 1kg", toorCode, olderToor);
    addProduct("Toor Dal 1kg", toorCode, newerToor);
    delivered("Toor Dal 1kg", toorCode, olderToor, "2026-11-01 10:00:00");
    delivered("Toor Dal 1kg", toorCode, newerToor, "2026-12-01 10:00:00");
    auto *counter = openCounter<GrnPosScreen>("/grn_pos_screen");
    ASSERT_NE(counter, nullptr);

    TimedKeys::type(counter->productField(), QStringLiteral("toor"), 150ms, false);
    QListWidget *results = counter->productResults();
    waitUntil([&] { return results->count() == 2; });
    EXPECT_NE(rowStarting(results, QStringLiteral("MRP 160")), -1) << rowsText(results);
    EXPECT_NE(rowStarting(results, QStringLiteral("MRP 165")), -1) << rowsText(results);
    counter->productField()->clear();
    QCoreApplication::processEvents();

    scan(counter->productField(), toorCode);
    waitUntil([&] { return results->count() == 2 && results->isVisible(); });
    const int older = rowStarting(results, QStringLiteral("MRP 160"));
    ASSERT_NE(older, -1) << rowsText(results);
    EXPECT_TRUE(results->item(older)->text().contains(QStringLiteral("PP 128"))) << rowsText(results);
    EXPECT_NE(rowStarting(results, QStringLiteral("MRP 165")), -1) << rowsText(results);
    results->itemClicked(results->item(older));
    waitUntil([&] { return lineDialog() != nullptr; });
    ASSERT_NE(lineDialog(), nullptr);
    EXPECT_EQ(lineDialog()->field(LineLabel::pp)->text().toDouble(), 128);
    ASSERT_NO_FATAL_FAILURE(saveQuantity("5", 1, true));
    ASSERT_NO_FATAL_FAILURE(saveGrn(counter, "INV-31"));

    const std::vector<Row> after = products(toorCode);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].stock, 41);
    EXPECT_EQ(after[0].purchase, 128);
    EXPECT_EQ(after[1].stock, 10);
}

// Moong Dal came at 90/120/110 with GST 0, HSN 07133100, alert 8 and Rouge on; the owner has
// since repriced it to 95/130/120 and corrected it to GST 5, HSN 0713, alert 3, Rouge off. A
// scan offers the product as stored now, never a product of the old values: received again, it
// takes the goods, one product of the code; returned, its stock goes down by what went back.
TEST_P(BatchesTest, aProductRepricedSinceItsDeliveryIsReceivedAndReturnedAsStoredNow)
{
    addProduct("Moong Dal 500g", moongCode, moongNow);
    delivered("Moong Dal 500g", moongCode, moongThen, "2026-11-01 10:00:00");
    auto *grn = openCounter<GrnPosScreen>("/grn_pos_screen");
    ASSERT_NE(grn, nullptr);
    scan(grn->productField(), moongCode);
    waitUntil([&] { return lineDialog() != nullptr; });
    ASSERT_NE(lineDialog(), nullptr) << rowsText(grn->productResults()) << snack().toStdString();
    EXPECT_EQ(lineDialog()->field(LineLabel::mrp)->text().toDouble(), 130);
    EXPECT_EQ(lineDialog()->field(LineLabel::pp)->text().toDouble(), 95);
    EXPECT_EQ(lineDialog()->field(LineLabel::hsn)->text(), QStringLiteral("0713"));
    EXPECT_EQ(lineDialog()->gstChoice()->currentText(), QStringLiteral("5"));
    ASSERT_NO_FATAL_FAILURE(saveQuantity("4", 1, true));
    ASSERT_NO_FATAL_FAILURE(saveGrn(grn, "INV-32"));

    std::vector<Row> after = products(moongCode);
    ASSERT_EQ(after.size(), 1u) << "no second product of the old values";
    EXPECT_EQ(after[0].stock, 24);
    EXPECT_EQ(after[0].mrp, 130);
    EXPECT_EQ(after[0].purchase, 95);
    EXPECT_EQ(after[0].gst.toDouble(), 5);
    EXPECT_EQ(after[0].hsn, QStringLiteral("0713"));
    EXPECT_EQ(after[0].alert.toDouble(), 3);
    EXPECT_EQ(after[0].rouge, QStringLiteral("N"));
    leaveSaved();

    auto *prn = openCounter<PrnPosScreen>("/prn_pos_screen");
    ASSERT_NE(prn, nullptr);
    scan(prn->productField(), moongCode);
    waitUntil([&] { return lineDialog() != nullptr; });
    ASSERT_NE(lineDialog(), nullptr) << rowsText(prn->productResults()) << snack().toStdString();
    EXPECT_EQ(lineDialog()->field(LineLabel::pp)->text().toDouble(), 95);
    ASSERT_NO_FATAL_FAILURE(saveQuantity("2", 1, false));
    ASSERT_NO_FATAL_FAILURE(savePrn(prn));
    waitUntil([&] { return dialogTexts().contains(QLatin1String("Prn Number :")); });
    after = products(moongCode);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].stock, 22);
}

// A return line at prices no product holds now (written before the owner repriced it) would be
// saved with no stock moved: SAVE refuses it, naming the line, and nothing is booked.
TEST_P(BatchesTest, aReturnThatWouldMoveNoStockIsRefusedWithWords)
{
    addProduct("Moong Dal 500g", moongCode, moongNow);
    auto *prn = openCounter<PrnPosScreen>("/prn_pos_screen");
    ASSERT_NE(prn, nullptr);
    PrnLineValues old = teaFromSharma<PrnLineValues>();
    old.productName = QStringLiteral("Moong Dal 500g");
    old.barcode = moongCode;
    old.distributorId = server() ? QStringLiteral("4") : QStringLiteral("1");
    old.mrp = moongThen.mrp;
    old.purchasePrice = moongThen.purchase;
    old.sellingPrice = moongThen.selling;
    old.total = 2 * moongThen.purchase;
    carts().insertPrnProduct(old);
    ASSERT_NO_FATAL_FAILURE(savePrn(prn));
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Return not saved")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Moong Dal 500g (barcode 8901000000202) at MRP 120")))
        << dialogTexts().toStdString();
    EXPECT_FALSE(dialogTexts().contains(QStringLiteral("Prn Saved")));
    EXPECT_EQ(products(moongCode).at(0).stock, 20);
    EXPECT_EQ(carts().getAllPrnCartProduct().size(), 1u);
    if (server())
        EXPECT_TRUE((*m_standin)->store().db().query("SELECT 1 FROM prn_line").empty());
    else
        EXPECT_TRUE(shopFile().select("SELECT 1 FROM PRN").empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, BatchesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "server" : "local");
                         });

namespace {
class UnreadCatalogueTest : public BatchesTest
{};
}

// The back end's catalogue answers 500: a scan of a code delivered before, a typed search and
// the GRN's SAVE each say the catalogue could not be read, and nothing is opened, listed or
// booked from the delivery as it came.
TEST_P(UnreadCatalogueTest, aCatalogueThatCannotBeReadIsToldAndNothingStaleIsOfferedOrBooked)
{
    addProduct("Moong Dal 500g", moongCode, moongNow);
    delivered("Moong Dal 500g", moongCode, moongThen, "2026-11-01 10:00:00");
    auto *grn = openCounter<GrnPosScreen>("/grn_pos_screen");
    ASSERT_NE(grn, nullptr);
    (*m_standin)->forceReply(QStringLiteral("/api/product/get_product_detail"), 500, "{}");

    scan(grn->productField(), moongCode);
    waitUntil([&] { return snack().contains(QStringLiteral("The catalogue could not be read")); });
    EXPECT_EQ(lineDialog(), nullptr);
    EXPECT_EQ(grn->productResults()->count(), 0);

    (*m_standin)->clearReceived();
    TimedKeys::type(grn->productField(), QStringLiteral("moong"), 150ms, false);
    const auto catalogueAsked = [&] {
        for (const auto &r : (*m_standin)->received()) {
            if (r.path == QStringLiteral("/api/product/get_product_detail"))
                return true;
        }
        return false;
    };
    waitUntil(catalogueAsked);
    QTest::qWait(100);
    EXPECT_TRUE(snack().contains(QStringLiteral("The catalogue could not be read"))) << snack().toStdString();
    EXPECT_EQ(grn->productResults()->count(), 0);
    EXPECT_FALSE(snack().contains(QStringLiteral("No Product Found."))) << snack().toStdString();

    // A line of the product written before the catalogue stopped answering: the SAVE reads it
    // again, and cannot.
    GrnLineValues line = teaFromSharma<GrnLineValues>();
    line.productName = QStringLiteral("Moong Dal 500g");
    line.barcode = moongCode;
    line.distributorId = QStringLiteral("4");
    line.mrp = moongNow.mrp;
    line.purchasePrice = moongNow.purchase;
    line.sellingPrice = moongNow.selling;
    line.touched = LineTouch::text(0);
    carts().insertGrnProduct(line);
    QCoreApplication::processEvents();
    buttonOf(grn, "Next ->")->click();
    auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
    ASSERT_NE(save, nullptr);
    TimedKeys::type(save->invoiceField(), QStringLiteral("INV-33"), 150ms, false);
    save->saveButton()->click();
    waitUntil([&] {
        return snack().contains(QStringLiteral("Grn not saved: the products of this GRN could not be read"));
    });
    EXPECT_TRUE((*m_standin)->store().db().query("SELECT 1 FROM grn_line WHERE transactionId <> '1'").empty());
    EXPECT_EQ(products(moongCode).at(0).stock, 20);
}

INSTANTIATE_TEST_SUITE_P(Server, UnreadCatalogueTest, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool> &) { return std::string("server"); });

namespace {
class LongReplyTest : public BatchesTest
{
protected:
    /// How many requests the stand-in received at `path`.
    qsizetype requestsTo(const char *path)
    {
        qsizetype n = 0;
        for (const auto &r : (*m_standin)->received())
            n += r.path == QLatin1String(path);
        return n;
    }
};
}

// A typed search whose reply holds 200,000 lines received before (years of deliveries, or a
// hostile back end): it is answered with the window answering throughout, and it asks the back
// end for the search and a bounded number of catalogue reads, never one per line or code.
TEST_P(LongReplyTest, aSearchOf200000LinesIsAnsweredWithTheWindowAnsweringAndBoundedCalls)
{
    constexpr int lines = 200000;
    QByteArray reply = "{\"records\":[";
    for (int i = 0; i < lines; ++i) {
        reply += (i ? ",{" : "{");
        reply += "\"barcode\":\"89" + QByteArray::number(i).rightJustified(11, '0')
                 + "\",\"productName\":\"Dal " + QByteArray::number(i)
                 + "\",\"mrp\":\"120\",\"purchasePrice\":\"90\",\"sellingPrice\":\"110\",\"gst\":\"5\"}";
    }
    reply += "],\"count\":" + QByteArray::number(lines) + "}";
    // The catalogue's own search finds the first thousand of them as they are stored now.
    QByteArray catalogue = "{\"products\":[";
    for (int i = 0; i < 1000; ++i) {
        catalogue += (i ? ",{" : "{");
        catalogue += "\"productCatelogId\":\"" + QByteArray::number(i + 1) + "\",\"shopId\":\"501\",\"barcode\":\"89"
                     + QByteArray::number(i).rightJustified(11, '0') + "\",\"productName\":\"Dal " + QByteArray::number(i)
                     + "\",\"price\":\"120\",\"sellingPrice\":\"110\",\"purchaseprice\":\"90\",\"MeasureUnit\":\"U\","
                       "\"gstPercent\":\"5\",\"discount\":\"0\",\"openStock\":\"N\",\"isMeasurable\":\"N\"}";
    }
    catalogue += "]}";

    // The stand-in serves on a thread of its own: the window's thread does only the program's work.
    (*m_standin)->forceReply(QStringLiteral("/api/grn/getGrnProduct"), 200, reply);
    (*m_standin)->forceReply(QStringLiteral("/api/product/get_product_detail"), 200, catalogue);
    auto *grn = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(grn, nullptr);
    grn->onSupplierItemClick(GrnPicks::sharmaTraders(QStringLiteral("501")));
    QCoreApplication::processEvents();
    (*m_standin)->clearReceived();

    // The window's event loop ticks every 20 ms; the longest gap between ticks is what a clerk
    // would feel.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    TimedKeys::type(grn->productField(), QStringLiteral("dal"), 150ms, false);
    sinceTick.start();
    tick.start(20);
    QElapsedTimer waited;
    waited.start();
    while (grn->productResults()->count() == 0 && snack().isEmpty() && waited.elapsed() < 60000)
        QTest::qWait(20);
    tick.stop();

    EXPECT_GT(grn->productResults()->count(), 0) << snack().toStdString();
    EXPECT_LT(longestGap, 2000) << "the window held for " << longestGap << " ms";
    EXPECT_EQ(requestsTo("/api/grn/getGrnProduct"), 1);
    EXPECT_LE(requestsTo("/api/product/get_product_detail"), 1 + PurchaseOffers::codesReadBySearch);
    RecordProperty("searchAnsweredMs", int(waited.elapsed()));
    RecordProperty("longestGapMs", int(longestGap));
}

INSTANTIATE_TEST_SUITE_P(Server, LongReplyTest, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool> &) { return std::string("server"); });
