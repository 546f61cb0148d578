// Goods received, returns and due payments on a back end that takes a write in and never
// answers: past the write limit each screen says the change may have been made and where to
// look, never "not saved" or "try again", and a second press sends nothing.

#include "purchasescreenfixture.h"

#include "backend/apiclient.h"
#include "common/async.h"
#include "common/installsettings.h"
#include "grn/grnhistoryscreens.h"
#include "grn/grnpageprovider.h"
#include "grn/grnposscreen.h"
#include "grn/savegrnposscreen.h"
#include "prn/prnpageprovider.h"
#include "prn/prnposscreen.h"
#include "prn/saveprnposscreen.h"
#include "scriptedserver.h"
#include "shell/navigator.h"

#include <QTableWidget>

#include <chrono>

namespace {
const QString noReplyTitle = QStringLiteral("No reply from the server");

class NoReplyInTime : public PurchaseScreensTest
{
protected:
    NoReplyInTime() : PurchaseScreensTest(groceryOnly()) {}

    ~NoReplyInTime() override
    {
        ApiClient::setWriteTimeout(m_writeLimit);
        InstallSettings::set(m_settings);
    }

    /// From here on the server mode, against `silent`, with a write limit of a few tenths.
    void goSilent()
    {
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
        // The catalogue answers: the return's SAVE reads the product each line goes back from.
        silent.answer("/api/product/get_product_detail", 200,
                      R"({"products": [{"productCatelogId": "7", "shopId": "12", "productName": "Tea", "barcode": "8901",
                          "price": "60", "sellingPrice": "55", "purchaseprice": "50", "discount": "0",
                          "openStock": "N", "isMeasurable": "N", "MeasureUnit": "U"}]})");
        silent.serveAsBackEnd();
        ApiClient::setWriteTimeout(std::chrono::milliseconds(400));
    }

    /// Waits out the write limit and a margin in which a second request would arrive.
    void settle()
    {
        waitUntil([&] { return dialogTexts().contains(noReplyTitle); });
        QTest::qWait(300);
    }

    void expectToldWhereToLook(const QString &where, const QString &notSaved)
    {
        const QString texts = dialogTexts();
        EXPECT_TRUE(texts.contains(QStringLiteral("it is not known whether"))) << texts.toStdString();
        EXPECT_TRUE(texts.contains(where)) << texts.toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("not saved"), Qt::CaseInsensitive)) << texts.toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("try again"), Qt::CaseInsensitive)) << texts.toStdString();
        if (!notSaved.isEmpty()) {
            EXPECT_NE(snack(), notSaved);
        }
    }

    ScriptedServer silent;

private:
    InstallSettings m_settings = InstallSettings::get();
    std::chrono::milliseconds m_writeLimit = ApiClient::writeTimeout();
};

// The two note saves differ only in their counter, their cart and their words.
struct NoteCase
{
    const char *name;
    const char *counterRoute;
    QByteArray path;
    QString where;
    QString notSaved;
    /// Puts one line into the counter's cart from distributor 1.
    std::function<void(Database &)> addLine;
    std::function<std::size_t(Database &)> cartLines;
    std::function<QString(ZandrelApp &)> distributor;
};

void PrintTo(const NoteCase &c, std::ostream *os)
{
    *os << c.name;
}

const NoteCase noteCases[] = {
    {"Grn", "/grn_pos_screen", "/api/grn/uploadGrn", QStringLiteral("GRN History"), QStringLiteral("Grn not saved"),
     [](Database &carts) {
         GrnLineValues v = teaFromSharma<GrnLineValues>();
         v.measureUnit = QStringLiteral("U");
         carts.insertGrnProduct(v);
     },
     [](Database &carts) { return carts.getAllGrnCartProduct().size(); },
     [](ZandrelApp &app) { return app.registry().get<GrnPageProvider>().selectedSupplierId(); }},
    {"Prn", "/prn_pos_screen", "/api/prn/uploadPrn", QStringLiteral("returned products' stock in Product Info"),
     QStringLiteral("Prn not saved, try again"),
     [](Database &carts) { carts.insertPrnProduct(teaFromSharma<PrnLineValues>()); },
     [](Database &carts) { return carts.getAllPrnCartProduct().size(); },
     [](ZandrelApp &app) { return app.registry().get<PrnPageProvider>().selectedSupplierId(); }},
};

class NoteSaveWithoutReply : public NoReplyInTime, public ::testing::WithParamInterface<NoteCase>
{
};
}

// The note went out and no answer came: it may be booked. The screen says where to look, its
// SAVE stays off (pressed while the call runs and after it, nothing more is sent), and the
// cart and the distributor stay for a save once the note is found missing.
TEST_P(NoteSaveWithoutReply, saysWhereToLookAndNeverSendsTheNoteTwice)
{
    const NoteCase &c = GetParam();
    Navigator &nav = app.navigator();
    QWidget *counter = nav.pushNamed(QString::fromLatin1(c.counterRoute));
    ASSERT_NE(counter, nullptr);
    if (auto *grn = qobject_cast<GrnPosScreen *>(counter))
        chooseSharma(grn);
    else
        chooseSharma(qobject_cast<PrnPosScreen *>(counter));
    c.addLine(carts());
    QCoreApplication::processEvents();
    if (auto *grn = qobject_cast<GrnPosScreen *>(counter))
        grn->next();
    else if (auto *prn = qobject_cast<PrnPosScreen *>(counter))
        prn->next();
    QWidget *saveScreen = nav.top();
    ASSERT_NE(saveScreen, counter);
    if (auto *grnSave = qobject_cast<SaveGrnPosScreen *>(saveScreen))
        QTest::keyClicks(grnSave->invoiceField(), QStringLiteral("A1"));
    QPushButton *save = buttonOf(saveScreen, "SAVE");
    ASSERT_NE(save, nullptr);

    silent.holdAnswer(c.path);
    // The distributor (alone under its GSTIN, as the counter shows it) has no GRN of the invoice yet.
    silent.answer("/api/grn/getSupplierDetail", 200,
                  R"({"records": [{"supplierId": "1", "shopId": "12", "name": "Sharma Traders", "mobile": "9876543210",
                      "GSTIN": "29ABCDE1234F1Z5"}], "count": 1})");
    silent.answer("/api/grn/grnTransactionInfoBySupplier", 200, R"({"records": [], "count": 0})");
    goSilent();
    save->click();
    EXPECT_FALSE(save->isEnabled());
    save->click();
    settle();

    expectToldWhereToLook(c.where, c.notSaved);
    EXPECT_FALSE(save->isEnabled());
    OverlayDialog::closeTop(app.window(), 0);
    save->click();
    QTest::qWait(200);
    EXPECT_EQ(silent.requestsTo(c.path).size(), 1);
    EXPECT_EQ(c.cartLines(carts()), 1u);
    EXPECT_EQ(c.distributor(app), QStringLiteral("1"));
    EXPECT_EQ(nav.top(), saveScreen);
}

INSTANTIATE_TEST_SUITE_P(Notes, NoteSaveWithoutReply, ::testing::ValuesIn(noteCases),
                         [](const ::testing::TestParamInfo<NoteCase> &info) { return std::string(info.param.name); });

// A due payment that got no answer may have been taken: PAY stays off in its dialog, and the
// dialog's close loads the list again so that the due shown is the back end's.
TEST_F(NoReplyInTime, aDuePaymentSaysWhereToLookAndIsNotPaidTwice)
{
    const QByteArray list = "/api/grn/updateGrnTransactionInfo";
    const QByteArray payment = "/api/grn/payDueAmount";
    const QByteArray rows = R"({"records": [{"grnTransactionId": "7", "billing_Date": "2026-12-01", "grnInvoiceNo": "A1",
                      "total": "354.0", "dueAmount": "154.0", "distributorId": "1", "status": "1",
                      "settledId": "0", "name": "Sharma Traders"}], "count": 1})";
    silent.answer(list, 200, rows);
    // The due read again just before the payment is sent.
    silent.answer("/api/grn/grnTransactionInfoBySupplier", 200, rows);
    silent.answer("/api/grn/get_grn_products_by_shop", 200, R"({"Total_Item_In_GRN": "1"})");
    silent.holdAnswer(payment);
    goSilent();
    auto *history = qobject_cast<GrnTransactionHistory *>(app.navigator().pushNamed(QStringLiteral("/grn_history_screen")));
    ASSERT_NE(history, nullptr);
    waitUntil([&] { return history->table()->rowCount() == 1 && history->table()->cellWidget(0, 6); });

    OverlayDialog *dialog = openPayDue(history);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->findChildren<EditTextWithValue *>().value(0), QStringLiteral("100"));
    QPushButton *pay = buttonOf(dialog, "PAY");
    ASSERT_NE(pay, nullptr);
    pay->click();
    pay->click();
    settle();

    expectToldWhereToLook(QStringLiteral("GRN History"), {});
    EXPECT_FALSE(pay->isEnabled());
    OverlayDialog::closeTop(app.window(), 0);
    pay->click();
    QTest::qWait(200);
    EXPECT_EQ(silent.requestsTo(payment).size(), 1);
    EXPECT_EQ(history->table()->item(0, 5)->text(), QStringLiteral("154.00"));

    const auto loads = silent.requestsTo(list).size();
    auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancel"));
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    waitUntil([&] { return silent.requestsTo(list).size() == loads + 1; });
    EXPECT_EQ(OverlayDialog::top(app.window()), nullptr);
}
