// A goods-received note or a return whose save went out and whose answer was lost is not sent
// again unchecked, also after leaving the screen and a restart: a GRN is looked up in the GRN
// history, and a return is sent again only once the user, told what to check, says so.

#include "purchasescreenfixture.h"

#include "common/installsettings.h"
#include "common/pendingwrite.h"
#include "grn/addsupplierdialog.h"
#include "grn/grnpageprovider.h"
#include "grn/grnposscreen.h"
#include "grn/grnrules.h"
#include "grn/savegrnposscreen.h"
#include "lostanswer.h"
#include "prn/prnpageprovider.h"
#include "prn/prnposscreen.h"
#include "prn/saveprnposscreen.h"
#include "shell/dialogcard.h"
#include "shell/navigator.h"

namespace {
const QByteArray grnPath = "/api/grn/uploadGrn";
const QByteArray prnPath = "/api/prn/uploadPrn";
const QByteArray supplierHistoryPath = "/api/grn/grnTransactionInfoBySupplier";
const QString rice = QStringLiteral("8901000000019");
const QString invoice = QStringLiteral("FT-101");

/// The purchase screens, in the server mode against the stand-in's demo shop behind a relay of
/// our own that can lose a save's answer, or in the local mode over shop "12".
class LostNoteAnswer : public PurchaseScreensTest
{
protected:
    LostNoteAnswer() : PurchaseScreensTest(groceryOnly()) {}
    ~LostNoteAnswer() override { InstallSettings::set(m_settings); }

    /// From here on the server mode of the stand-in's demo shop, through the front.
    void goServer()
    {
        LoginResponse session = ShopSession::restore();
        session.shopId = QStringLiteral("501");
        ShopSession::store(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
        lost.serveAsBackEnd();
    }

    /// Opens the counter at `route` and goes on to its save screen.
    template<class Counter>
    QWidget *nextFrom(const char *route)
    {
        auto *counter = qobject_cast<Counter *>(app.navigator().pushNamed(QString::fromLatin1(route)));
        EXPECT_NE(counter, nullptr);
        if (!counter)
            return nullptr;
        QCoreApplication::processEvents();
        counter->next();
        QWidget *save = app.navigator().top();
        EXPECT_NE(save, counter);
        return save;
    }

    /// Presses SAVE of a save screen that got no answer and closes what it says.
    void saveWithoutAnswer(QWidget *saveScreen)
    {
        buttonOf(saveScreen, "SAVE")->click();
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("No reply from the server")); });
        QTest::qWait(200);
        told = dialogTexts();
        OverlayDialog::closeTop(app.window(), 0);
    }

    /// Leaves the save screen and its counter, and starts again as after a restart: the
    /// preferences read anew from their file and the counters' state holders emptied.
    void leaveAndRestart()
    {
        app.navigator().pop();
        app.navigator().pop();
        QCoreApplication::processEvents();
        Preferences::reset();
        app.registry().get<GrnPageProvider>().reset();
        app.registry().get<PrnPageProvider>().reset();
    }

    double standinStock()
    {
        return standin->store()
            .db()
            .query("SELECT quantity FROM product WHERE shopId = '501' AND barcode = ?", {rice})[0]
            .at(QStringLiteral("quantity"))
            ->toDouble();
    }

    InstallSettings m_settings = InstallSettings::get();
    LocalStandin standin;
    LostAnswerFront lost{standin};
    ScriptedServer &front = lost.front;
    QString told;
};

struct GrnCase
{
    const char *name;
    bool server;
    /// The lost save was carried out.
    bool booked;
    /// The GRN history answers.
    bool historyRead;
};

void PrintTo(const GrnCase &c, std::ostream *os)
{
    *os << c.name;
}

class GrnSavedAgain : public LostNoteAnswer, public ::testing::WithParamInterface<GrnCase>
{
protected:
    /// Notes of the invoice and the rice's stock, where the data mode keeps them.
    int notesOfInvoice()
    {
        if (GetParam().server)
            return standin->store()
                .db()
                .query("SELECT COUNT(DISTINCT grnTransactionId) AS n FROM grn_ledger WHERE grnInvoiceNo = ?", {invoice})[0]
                .at(QStringLiteral("n"))
                ->toInt();
        return shopFile()
            .scalar("SELECT COUNT(DISTINCT grnTransactionId) FROM grn_Transaction WHERE grnInvoiceNo = ?", {invoice})
            .toInt();
    }
    double stock()
    {
        if (GetParam().server)
            return standinStock();
        return shopFile().scalar("SELECT quantity FROM product WHERE barcode = ?", {rice}).toDouble();
    }
};
}

// The GRN's save went out and its answer was lost. Left, started again and saved: the GRN
// history decides. Found, the save ends as its own would have; missing, the cart is sent once;
// unread, nothing is sent. The distributor's invoice is received once either way.
TEST_P(GrnSavedAgain, isLookedUpInTheGrnHistoryFirst)
{
    const GrnCase &c = GetParam();
    auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    chooseSharma(counter);
    GrnLineValues line = teaFromSharma<GrnLineValues>();
    line.barcode = rice;
    line.quantity = 10;
    line.measureUnit = QStringLiteral("K");
    carts().insertGrnProduct(line);
    QCoreApplication::processEvents();
    counter->next();
    QWidget *saveScreen = app.navigator().top();
    ASSERT_NE(saveScreen, counter);
    QTest::keyClicks(qobject_cast<SaveGrnPosScreen *>(saveScreen)->invoiceField(), invoice);

    double stockBefore = 0;
    if (c.server) {
        goServer();
        stockBefore = stock();
        lost.loseTheNextAnswer(grnPath, c.booked);
        saveWithoutAnswer(saveScreen);
        EXPECT_TRUE(told.contains(QStringLiteral("GRN History"))) << told.toStdString();
        EXPECT_FALSE(buttonOf(saveScreen, "SAVE")->isEnabled());
    } else {
        // The shop file cannot lose an answer: the save is left as one that lost it would leave it.
        const std::vector<GrnProductTableData> lines = carts().getAllGrnCartProduct();
        GrnRules::SaveForm form;
        form.paid = QStringLiteral("0");
        form.invoiceNo = invoice;
        form.invoiceDate = QStringLiteral("2026-12-01");
        if (c.booked)
            runTask(Databasehelper::instance().grnActivity(GrnRules::note(form, lines, QStringLiteral("1"),
                                                                           QStringLiteral("12"), 100)));
        SaveGrnPosScreen::keepUnanswered(PendingWrite::keyOf(GrnRules::pendingGrn, true), QStringLiteral("1"),
                                         invoice, lines);
    }
    leaveAndRestart();
    if (!c.historyRead)
        front.answer(supplierHistoryPath, 500, "{}");

    saveScreen = nextFrom<GrnPosScreen>("/grn_pos_screen");
    ASSERT_NE(saveScreen, nullptr);
    QTest::keyClicks(qobject_cast<SaveGrnPosScreen *>(saveScreen)->invoiceField(), invoice);
    buttonOf(saveScreen, "SAVE")->click();
    const QString expected = !c.historyRead ? QStringLiteral("GRN History could not be read")
                             : c.booked     ? QStringLiteral("This GRN was already saved: GRN ")
                                            : QStringLiteral("Grn Number :");
    waitUntil([&] { return dialogTexts().contains(expected); });
    QTest::qWait(200);

    EXPECT_EQ(notesOfInvoice(), 1);
    if (c.server) {
        EXPECT_EQ(front.requestsTo(grnPath).size(), c.booked ? 1 : 2);
        EXPECT_DOUBLE_EQ(stock(), stockBefore + 10);
    } else {
        EXPECT_DOUBLE_EQ(stock(), 10);
    }
    const bool settled = c.historyRead;
    EXPECT_EQ(carts().getAllGrnCartProduct().size(), settled ? 0u : 1u);
    EXPECT_EQ(app.registry().get<GrnPageProvider>().selectedSupplierId().isEmpty(), settled);
    EXPECT_EQ(PendingWrite::entries(Preferences::instance(), PendingWrite::keyInDataMode(GrnRules::pendingGrn)).empty(),
              settled);
    if (c.booked && settled) {
        const QString number = dialogTexts().section(QStringLiteral("GRN "), 1).section(u'|', 0, 0);
        EXPECT_FALSE(number.isEmpty());
        EXPECT_FALSE(number.contains(QStringLiteral("Number")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GrnSavedAgain,
                         ::testing::Values(GrnCase{"ServerFound", true, true, true},
                                           GrnCase{"ServerMissing", true, false, true},
                                           GrnCase{"ServerHistoryUnread", true, true, false},
                                           GrnCase{"LocalFound", false, true, true},
                                           GrnCase{"LocalMissing", false, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A return's save went out and its answer was lost; no screen lists returns. Its text names the
// stock to look at, and after leaving and a restart SAVE asks first: cancelled, nothing is sent;
// confirmed, it is sent once more.
TEST_F(LostNoteAnswer, aReturnIsSentAgainOnlyAfterTheUserWasAsked)
{
    auto *counter = qobject_cast<PrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/prn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    chooseSharma(counter);
    PrnLineValues line = teaFromSharma<PrnLineValues>();
    line.barcode = rice;
    carts().insertPrnProduct(line);
    QCoreApplication::processEvents();
    counter->next();
    QWidget *saveScreen = app.navigator().top();
    ASSERT_NE(saveScreen, counter);
    goServer();
    lost.loseTheNextAnswer(prnPath, true);
    saveWithoutAnswer(saveScreen);
    EXPECT_TRUE(told.contains(QStringLiteral("stock in Product Info"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("distributor's history"))) << told.toStdString();
    leaveAndRestart();

    const auto pressSaveAndAnswer = [&](const QString &answer) {
        QWidget *screen = nextFrom<PrnPosScreen>("/prn_pos_screen");
        ASSERT_NE(screen, nullptr);
        buttonOf(screen, "SAVE")->click();
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Saved already?")); });
        EXPECT_TRUE(dialogTexts().contains(QStringLiteral("returned products' stock in Product Info")))
            << dialogTexts().toStdString();
        for (TappableText *action : OverlayDialog::top(app.window())->findChildren<TappableText *>()) {
            if (action->text() == answer)
                Q_EMIT action->clicked();
        }
        QTest::qWait(300);
    };
    pressSaveAndAnswer(QStringLiteral("Cancel"));
    EXPECT_EQ(front.requestsTo(prnPath).size(), 1);
    EXPECT_EQ(OverlayDialog::top(app.window()), nullptr);
    EXPECT_EQ(carts().getAllPrnCartProduct().size(), 1u);
    app.navigator().pop();
    app.navigator().pop();

    pressSaveAndAnswer(QStringLiteral("Send again"));
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Prn Number :")); });
    EXPECT_EQ(front.requestsTo(prnPath).size(), 2);
    EXPECT_TRUE(carts().getAllPrnCartProduct().empty());
    EXPECT_TRUE(PendingWrite::entries(Preferences::instance(), PendingWrite::keyInDataMode(GrnRules::pendingPrn)).empty());
}

namespace {
class DistributorAddedAgain : public LostNoteAnswer, public ::testing::WithParamInterface<bool>
{
protected:
    int distributorsOfMobile(const QString &number)
    {
        return standin->store()
            .db()
            .query("SELECT COUNT(*) AS n FROM grn_supplier WHERE shopId = '501' AND mobile = ?", {number})[0]
            .at(QStringLiteral("n"))
            ->toInt();
    }
};
}

// A new distributor was added (or not) and the answer lost. DONE pressed again looks it up by its
// mobile among the shop's distributors: found, it is not sent again and becomes the counter's
// distributor; missing, it is sent once.
TEST_P(DistributorAddedAgain, isLookedUpByItsMobileFirst)
{
    const bool booked = GetParam();
    goServer();
    auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    const QString number = QStringLiteral("9811100011");
    QPointer<AddSupplierDialog> form =
        openAddSupplier(counter, {"Gupta Agencies", number, "", "07AAAAA1111A1Z1", "", "Chandni Chowk"});
    const QByteArray addPath = "/api/grn/addSuppliers";
    lost.loseTheNextAnswer(addPath, booked);
    QTest::mouseClick(form->doneButton(), Qt::LeftButton);
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("No reply from the server")); });
    OverlayDialog::closeTop(app.window(), 0);
    QTest::qWait(100);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->doneButton()->isEnabled());

    QTest::mouseClick(form->doneButton(), Qt::LeftButton);
    waitUntil([&] { return !form && !app.registry().get<GrnPageProvider>().selectedSupplierId().isEmpty(); });
    QTest::qWait(100);
    EXPECT_EQ(dialogTexts().contains(QStringLiteral("already added")), booked) << dialogTexts().toStdString();
    EXPECT_EQ(distributorsOfMobile(number), 1);
    EXPECT_EQ(front.requestsTo(addPath).size(), booked ? 1 : 2);
    const QString chosen = app.registry().get<GrnPageProvider>().selectedSupplierId();
    EXPECT_EQ(chosen, standin->store()
                          .db()
                          .query("SELECT supplierId FROM grn_supplier WHERE mobile = ?", {number})[0]
                          .at(QStringLiteral("supplierId"))
                          .value_or(QString()));
    EXPECT_EQ(Preferences::instance().getString(GrnPrefKey::distributorMobile), number);
}

INSTANTIATE_TEST_SUITE_P(Answers, DistributorAddedAgain, ::testing::Values(true, false),
                         [](const auto &info) { return std::string(info.param ? "Booked" : "NotBooked"); });
