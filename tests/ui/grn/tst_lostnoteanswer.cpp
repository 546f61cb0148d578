// A goods-received note or a return whose save went out and whose answer was lost is not sent
// again unchecked, also after leaving the screen and a restart: a GRN is looked up in the GRN
// history, and a return is sent again only once the user, told what to check, says so.

#include "purchasescreenfixture.h"

#include <type_traits>

#include "common/async.h"
#include "common/installsettings.h"
#include "common/pendingwrite.h"
#include "grn/addsupplierdialog.h"
#include "grn/grnpageprovider.h"
#include "grn/grnposscreen.h"
#include "grn/grnrules.h"
#include "grn/purchasenotes.h"
#include "grn/savegrnposscreen.h"
#include "lostanswer.h"
#include "prn/prnpageprovider.h"
#include "prn/prnposscreen.h"
#include "prn/saveprnposscreen.h"
#include "shell/dialogcard.h"
#include "shell/heldnote.h"
#include "shell/keptnotes.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/noconnectiondialog.h"

#include <QTableWidget>

#include <chrono>

namespace {
const QByteArray grnPath = "/api/grn/uploadGrn";
const QByteArray prnPath = "/api/prn/uploadPrn";
const QByteArray supplierHistoryPath = "/api/grn/grnTransactionInfoBySupplier";
const QString rice = QStringLiteral("8901000000019");

/// Two teas under the rice's code; a return of them goes back at the rice's own prices on the
/// stand-in (120, 110, 90), so that it lowers the stock of that product.
template<class Line>
Line underRicesCode(double quantity = 2)
{
    Line line = teaFromSharma<Line>();
    line.barcode = rice;
    line.quantity = quantity;
    if constexpr (std::is_same_v<Line, PrnLineValues>) {
        line.mrp = 120;
        line.sellingPrice = 110;
        line.purchasePrice = 90;
    }
    line.total = line.purchasePrice * quantity;
    return line;
}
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
        sharmaOnTheStandin(standin, "501");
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

    /// The shop file cannot lose an answer: the GRN cart's save is left as one that lost it
    /// would leave it, carried out (`booked`) or not.
    void keepLocalGrnWithoutAnswer(bool booked, const QString &invoiceNo = invoice)
    {
        const std::vector<GrnProductTableData> lines = carts().getAllGrnCartProduct();
        const double total = GrnRules::wholeRupees(carts().getTotalInGrnCart());
        GrnRules::SaveForm form;
        form.paid = QStringLiteral("0");
        form.invoiceNo = invoiceNo;
        form.invoiceDate = SaveGrnPosScreen::keptInvoiceDate();
        if (booked)
            runTask(Databasehelper::instance().grnActivity(GrnRules::note(form, lines, QStringLiteral("1"),
                                                                           QStringLiteral("12"), total)));
        SaveGrnPosScreen::keepNote(PendingWrite::keyOf(GrnRules::pendingGrn, true), QStringLiteral("1"), form,
                                   total, lines);
    }

    /// The counter at `route` with Sharma Traders chosen and a line of tea under the rice's
    /// code, NEXT pressed: its save screen (nullptr when none opened); `counter` is set.
    template<class Screen, class Line>
    QWidget *saveScreenOfRice(const QString &route, Screen *&counter)
    {
        counter = qobject_cast<Screen *>(app.navigator().pushNamed(route));
        if (!counter)
            return nullptr;
        chooseSharma(counter);
        Line line = underRicesCode<Line>();
        if constexpr (std::is_same_v<Line, GrnLineValues>)
            carts().insertGrnProduct(line);
        else
            carts().insertPrnProduct(line);
        QCoreApplication::processEvents();
        counter->next();
        QWidget *saveScreen = app.navigator().top();
        return saveScreen == counter ? nullptr : saveScreen;
    }

    /// The return counter with a line of two teas for Sharma Traders, whose return was booked in
    /// the server mode and its answer lost; the save screen stays on top.
    PrnPosScreen *returnSentWithoutAnswer()
    {
        PrnPosScreen *counter = nullptr;
        QWidget *saveScreen = saveScreenOfRice<PrnPosScreen, PrnLineValues>(QStringLiteral("/prn_pos_screen"), counter);
        if (!saveScreen)
            return nullptr;
        goServer();
        lost.loseTheNextAnswer(prnPath, true);
        saveWithoutAnswer(saveScreen);
        return counter;
    }

    /// Back to the first screen.
    void leaveAll()
    {
        while (app.navigator().depth() > 1)
            app.navigator().pop();
        QCoreApplication::processEvents();
    }

    /// Clicks the action of the top dialog that reads `label`; false when it has none.
    /// A GRN found not saved, its goods still in the cart the press empties: asked, with what
    /// emptying does to them, and emptied on "Empty it".
    void emptyTheGrnNotSaved()
    {
        waitUntil([&] { return dialogTexts().contains(PurchaseNotes::notSavedTitle); });
        const QString asked = dialogTexts();
        EXPECT_TRUE(asked.contains(QStringLiteral("was not saved: it is not in GRN History"))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("they are received nowhere"))) << asked.toStdString();
        ASSERT_TRUE(answerDialog(QStringLiteral("Empty it")));
    }

    bool answerDialog(const QString &label)
    {
        OverlayDialog *dialog = OverlayDialog::top(app.window());
        if (!dialog)
            return false;
        for (TappableText *action : dialog->findChildren<TappableText *>()) {
            if (action->text() == label) {
                Q_EMIT action->clicked();
                return true;
            }
        }
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == label) {
                button->click();
                return true;
            }
        }
        return false;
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
    /// `figure` (an aggregate over the GRN ledger's rows) of the GRNs of `invoiceNo`, where the
    /// data mode keeps them.
    double ofInvoice(const QString &figure, const QString &invoiceNo)
    {
        const QString sql = QStringLiteral("SELECT %1 AS v FROM %2 WHERE grnInvoiceNo = ?")
                                .arg(figure, GetParam().server ? QStringLiteral("grn_ledger") : QStringLiteral("grn_Transaction"));
        if (GetParam().server)
            return standin->store().db().query(sql.toUtf8().constData(), {invoiceNo})[0].at(QStringLiteral("v"))->toDouble();
        return shopFile().scalar(sql.toStdString(), {invoiceNo}).toDouble();
    }
    /// Notes of the invoice and the rice's stock, where the data mode keeps them.
    int notesOfInvoice(const QString &invoiceNo = invoice)
    {
        return int(ofInvoice(QStringLiteral("COUNT(DISTINCT grnTransactionId)"), invoiceNo));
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
        // Not booked by then, it is known not saved.
        if (!c.booked)
            LostAnswerFront::pastTheLanding();
    } else {
        keepLocalGrnWithoutAnswer(c.booked);
    }
    leaveAndRestart();
    if (!c.historyRead)
        front.answer(supplierHistoryPath, 500, "{}");

    saveScreen = nextFrom<GrnPosScreen>("/grn_pos_screen");
    ASSERT_NE(saveScreen, nullptr);
    QTest::keyClicks(qobject_cast<SaveGrnPosScreen *>(saveScreen)->invoiceField(), invoice);
    buttonOf(saveScreen, "SAVE")->click();
    const QString expected = !c.historyRead ? QStringLiteral("Saved already?")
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
    PrnPosScreen *counter = returnSentWithoutAnswer();
    ASSERT_NE(counter, nullptr);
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
/// A save cut short: the program killed, or its window closed, while the answer was on its way.
class CutShort : public GrnSavedAgain
{
protected:
    /// SAVE of `saveScreen`, carried out by the stand-in with its answer held; then the kill:
    /// nothing of the running save goes on, the screens are gone and the preferences are read
    /// from their file again. The held call is let go when the test ends.
    void saveThenKill(QWidget *saveScreen, const QByteArray &path)
    {
        lost.loseTheNextAnswer(path, true);
        ApiClient::setWriteTimeout(std::chrono::minutes(5));
        buttonOf(saveScreen, "SAVE")->click();
        waitUntil([&] { return front.requestsTo(path).size() == 1; });
        QTest::qWait(100);
        leaveAndRestart();
        LoadingOverlay::dismiss(app.window());
        ApiClient::setWriteTimeout(std::chrono::milliseconds(400));
    }
    ~CutShort() override
    {
        front.dropHeld();
        QTest::qWait(200);
    }
};
}

// The GRN's and the return's SAVE cut short by a kill while the answer was held: the note was
// kept before the save went out, so after the restart the same SAVE books nothing again. The
// GRN is found in GRN History and ends as after its save; the return cannot be looked up and is
// asked about, and Cancel sends nothing.
TEST_P(CutShort, theSameSaveAfterTheRestartBooksItOnce)
{
    GrnPosScreen *counter = nullptr;
    QWidget *saveScreen = saveScreenOfRice<GrnPosScreen, GrnLineValues>(QStringLiteral("/grn_pos_screen"), counter);
    ASSERT_NE(saveScreen, nullptr);
    goServer();
    const double stockBefore = stock();
    QTest::keyClicks(qobject_cast<SaveGrnPosScreen *>(saveScreen)->invoiceField(), invoice);
    saveThenKill(saveScreen, grnPath);
    ASSERT_EQ(notesOfInvoice(), 1);

    saveScreen = nextFrom<GrnPosScreen>("/grn_pos_screen");
    ASSERT_NE(saveScreen, nullptr);
    QTest::keyClicks(qobject_cast<SaveGrnPosScreen *>(saveScreen)->invoiceField(), invoice);
    buttonOf(saveScreen, "SAVE")->click();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("This GRN was already saved: GRN ")); });
    EXPECT_EQ(front.requestsTo(grnPath).size(), 1);
    EXPECT_EQ(notesOfInvoice(), 1);
    EXPECT_DOUBLE_EQ(stock(), stockBefore + 2);
    EXPECT_TRUE(carts().getAllGrnCartProduct().empty());
    OverlayDialog::closeTop(app.window(), 0);
    QTest::qWait(100);
    leaveAll();

    // The return of the same two.
    carts().insertPrnProduct(underRicesCode<PrnLineValues>());
    app.registry().get<PrnPageProvider>().setSelectedSupplierId(QStringLiteral("1"));
    saveScreen = nextFrom<PrnPosScreen>("/prn_pos_screen");
    ASSERT_NE(saveScreen, nullptr);
    const auto returned = [&] {
        return standin->store()
            .db()
            .query("SELECT COALESCE(SUM(CAST(quantity AS REAL)), 0) AS q FROM prn_line WHERE barcode = ?", {rice})[0]
            .at(QStringLiteral("q"))
            ->toDouble();
    };
    saveThenKill(saveScreen, prnPath);
    ASSERT_DOUBLE_EQ(returned(), 2);

    // The distributor was chosen without its preferences.
    app.registry().get<PrnPageProvider>().setSelectedSupplierId(QStringLiteral("1"));
    saveScreen = nextFrom<PrnPosScreen>("/prn_pos_screen");
    ASSERT_NE(saveScreen, nullptr);
    buttonOf(saveScreen, "SAVE")->click();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Saved already?")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Tea ×2"))) << dialogTexts().toStdString();
    ASSERT_TRUE(answerDialog(QStringLiteral("Cancel")));
    QTest::qWait(200);
    EXPECT_EQ(front.requestsTo(prnPath).size(), 1);
    EXPECT_DOUBLE_EQ(returned(), 2);
    EXPECT_EQ(carts().getAllPrnCartProduct().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutShort, ::testing::Values(GrnCase{"Server", true, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
/// The GRN counter with Sharma Traders chosen and a line of `quantity` kg of rice at 50.
class KeptGrn : public GrnSavedAgain
{
protected:
    GrnPosScreen *counterWithRice(double quantity)
    {
        auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
        EXPECT_NE(counter, nullptr);
        if (!counter)
            return nullptr;
        chooseSharma(counter);
        carts().insertGrnProduct(riceLine(quantity));
        QCoreApplication::processEvents();
        return counter;
    }

    static GrnLineValues riceLine(double quantity)
    {
        GrnLineValues line = teaFromSharma<GrnLineValues>();
        line.productName = QStringLiteral("Rice");
        line.barcode = rice;
        line.quantity = quantity;
        line.total = 50 * quantity;
        line.measureUnit = QStringLiteral("K");
        return line;
    }

    /// NEXT from the counter, the invoice number typed in the save screen.
    QWidget *saveScreenOf(GrnPosScreen *counter, const QString &invoiceNo)
    {
        counter->next();
        auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
        EXPECT_NE(save, nullptr);
        if (save)
            QTest::keyClicks(save->invoiceField(), invoiceNo);
        return save;
    }

    /// SAVE of the cart, carried out with its answer lost (`booked`) or not carried out.
    void saveWithAnswerLost(QWidget *saveScreen, bool booked, const QString &invoiceNo = invoice)
    {
        if (GetParam().server) {
            lost.loseTheNextAnswer(grnPath, booked);
            saveWithoutAnswer(saveScreen);
            if (!booked)
                LostAnswerFront::pastTheLanding();
        } else {
            keepLocalGrnWithoutAnswer(booked, invoiceNo);
        }
    }

    /// The counter with 10 kg of rice whose SAVE of `invoice` lost its answer (carried out when
    /// `booked`), back from the save screen; `stockBefore` is the rice's stock before it.
    GrnPosScreen *counterAfterALostSave(bool booked, double &stockBefore)
    {
        GrnPosScreen *counter = counterWithRice(10);
        QWidget *saveScreen = counter ? saveScreenOf(counter, invoice) : nullptr;
        if (!saveScreen)
            return nullptr;
        if (GetParam().server)
            goServer();
        stockBefore = GetParam().server ? stock() : 0;
        saveWithAnswerLost(saveScreen, booked);
        app.navigator().pop();
        return counter;
    }

    /// SAVE answered; its "Grn Saved" dialog closed.
    void saveAnswered(QWidget *saveScreen)
    {
        buttonOf(saveScreen, "SAVE")->click();
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :")); });
        OverlayDialog::closeTop(app.window(), 0);
        QTest::qWait(100);
    }

    QString grnNote() const
    {
        const auto notes = PendingWrite::entries(Preferences::instance(), PendingWrite::keyInDataMode(GrnRules::pendingGrn));
        return notes.empty() ? QString() : notes.front().value(QStringLiteral("invoiceNo")).toString();
    }

    /// The kilograms of rice received under `invoiceNo`, over all its GRNs.
    double riceReceived(const QString &invoiceNo)
    {
        if (GetParam().server)
            return standin->store()
                .db()
                .query("SELECT COALESCE(SUM(CAST(quantity AS REAL)), 0) AS q FROM grn_line WHERE barcode = ? "
                       "AND invoiceNo = ?",
                       {rice, invoiceNo})[0]
                .at(QStringLiteral("q"))
                ->toDouble();
        return shopFile()
            .scalar("SELECT COALESCE(SUM(quantity), 0) FROM grn WHERE barcode = ? AND invoiceNo = ?", {rice, invoiceNo})
            .toDouble();
    }
};
}

// Reset Supplier with a GRN whose answer was lost looks it up before the form is emptied:
// found, the user is told its number; missing, the note ends and the invoice entered again is
// sent once; the history unread, the user is asked, and "Keep it" keeps the note and the form.
TEST_P(KeptGrn, resetSupplierLooksTheGrnUpBeforeItIsForgotten)
{
    const GrnCase &c = GetParam();
    double stockBefore = 0;
    GrnPosScreen *counter = counterAfterALostSave(c.booked, stockBefore);
    ASSERT_NE(counter, nullptr);
    if (!c.historyRead)
        front.answer(supplierHistoryPath, 500, "{}");

    counter->resetSupplier();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Reset Data")); });
    ASSERT_TRUE(answerDialog(QStringLiteral("OK")));
    if (!c.historyRead) {
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Saved already?")); });
        EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Rice ×10"))) << dialogTexts().toStdString();
        ASSERT_TRUE(answerDialog(HeldNote::keepChoice));
        QTest::qWait(200);
        EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);
        EXPECT_FALSE(app.registry().get<GrnPageProvider>().selectedSupplierId().isEmpty());
        EXPECT_EQ(grnNote(), invoice);
        EXPECT_EQ(notesOfInvoice(), 1);
        return;
    }
    if (c.booked) {
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("This GRN was already saved: GRN ")); });
        OverlayDialog::closeTop(app.window(), 0);
    } else {
        emptyTheGrnNotSaved();
    }
    QTest::qWait(200);
    EXPECT_TRUE(carts().getAllGrnCartProduct().empty());
    EXPECT_TRUE(app.registry().get<GrnPageProvider>().selectedSupplierId().isEmpty());
    EXPECT_TRUE(grnNote().isEmpty());
    if (!c.booked) {
        // Not booked: the delivery entered again is received, once.
        app.registry().get<GrnPageProvider>().setSelectedSupplierId(QStringLiteral("1"));
        carts().insertGrnProduct(riceLine(10));
        QCoreApplication::processEvents();
        QWidget *again = saveScreenOf(counter, invoice);
        ASSERT_NE(again, nullptr);
        saveAnswered(again);
    }
    EXPECT_EQ(notesOfInvoice(), 1);
    EXPECT_DOUBLE_EQ(stock(), stockBefore + 10);
}

// A line added to the cart of a GRN whose answer was lost: the GRN is looked up before the line
// dialog opens. Found, the cart and its distributor end as after its save; missing, the note ends
// and the dialog opens on the cart as it was; unread, "Keep it" changes nothing and "Drop it"
// lets the line in. Whatever the road, the rest of the delivery saved under the same invoice
// receives every kilogram of rice once.
class LineAdded : public KeptGrn
{
protected:
    bool lineDialogOpen() const
    {
        OverlayDialog *top = OverlayDialog::top(app.window());
        return top && !top->findChildren<EditTextWithValue *>().isEmpty();
    }
};

TEST_P(LineAdded, looksTheGrnUpFirstAndReceivesEachKiloOnce)
{
    const GrnCase &c = GetParam();
    double stockBefore = 0;
    GrnPosScreen *counter = counterAfterALostSave(c.booked, stockBefore);
    ASSERT_NE(counter, nullptr);
    if (!c.historyRead)
        front.answer(supplierHistoryPath, 500, "{}");

    counter->newProduct();
    if (!c.historyRead) {
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Saved already?")); });
        ASSERT_TRUE(answerDialog(HeldNote::keepChoice));
        QTest::qWait(200);
        EXPECT_FALSE(lineDialogOpen());
        EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);
        EXPECT_EQ(grnNote(), invoice);
        counter->newProduct();
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Saved already?")); });
        ASSERT_TRUE(answerDialog(HeldNote::dropChoice));
    } else if (c.booked) {
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("This GRN was already saved: GRN ")); });
        OverlayDialog::closeTop(app.window(), 0);
        waitUntil([&] { return snack() == QStringLiteral("First add distributor"); });
        EXPECT_FALSE(lineDialogOpen());
        EXPECT_TRUE(carts().getAllGrnCartProduct().empty());
        EXPECT_TRUE(app.registry().get<GrnPageProvider>().selectedSupplierId().isEmpty());
    } else if (c.server) {
        // Found not saved: told, before the line goes on, that its goods stay in the cart.
        waitUntil([&] { return dialogTexts().contains(PurchaseNotes::notSavedTitle); });
        EXPECT_FALSE(lineDialogOpen());
        EXPECT_TRUE(dialogTexts().contains(QStringLiteral("was not saved: it is not in GRN History. Its goods stay in "
                                                          "the GRN cart")))
            << dialogTexts().toStdString();
        OverlayDialog::closeTop(app.window(), 0);
    }
    if (!c.booked || !c.historyRead) {
        waitUntil([&] { return lineDialogOpen(); });
        OverlayDialog::closeTop(app.window(), 0);
        QTest::qWait(100);
        EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);
    }
    EXPECT_TRUE(grnNote().isEmpty());
    EXPECT_EQ(notesOfInvoice(), c.booked ? 1 : 0);

    // The rest of the delivery: 15 kg of rice in all, and 4 of sugar.
    app.registry().get<GrnPageProvider>().setSelectedSupplierId(QStringLiteral("1"));
    const double riceLeft = c.booked ? 5 : 15;
    if (carts().getAllGrnCartProduct().empty())
        carts().insertGrnProduct(riceLine(riceLeft));
    else
        carts().updateGrnProduct(riceLine(riceLeft), carts().getAllGrnCartProduct().front().id);
    GrnLineValues sugar = riceLine(4);
    sugar.productName = QStringLiteral("Sugar");
    sugar.barcode = QStringLiteral("8901000000026");
    carts().insertGrnProduct(sugar);
    QCoreApplication::processEvents();
    QWidget *rest = saveScreenOf(counter, invoice);
    ASSERT_NE(rest, nullptr);
    if (c.booked || !c.historyRead) {
        // The invoice's first part is in GRN History (or the history cannot be read): asked
        // before the second part goes.
        buttonOf(rest, "SAVE")->click();
        const QString asked = c.historyRead ? QStringLiteral("Invoice received already") : QStringLiteral("Received already?");
        waitUntil([&] { return dialogTexts().contains(asked); });
        ASSERT_TRUE(answerDialog(c.historyRead ? QStringLiteral("Save another") : QStringLiteral("Save anyway")));
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :")); });
        OverlayDialog::closeTop(app.window(), 0);
        QTest::qWait(100);
    } else {
        saveAnswered(rest);
    }
    EXPECT_DOUBLE_EQ(riceReceived(invoice), 15);
    EXPECT_DOUBLE_EQ(stock(), stockBefore + 15);
    if (c.server) {
        EXPECT_EQ(front.requestsTo(grnPath).size(), 2);
    }
}

// The cart of a GRN whose answer was lost emptied by hand, line by line: the GRN is looked up
// first. The next delivery of the same goods, saved under another invoice number, is a GRN of its
// own: each is received once, in the stock and in the distributor's due.
class EmptiedByHand : public KeptGrn
{
protected:
    double dueOf(const QString &invoiceNo)
    {
        return ofInvoice(QStringLiteral("COALESCE(SUM(CAST(dueAmount AS REAL)), 0)"), invoiceNo);
    }
};

TEST_P(EmptiedByHand, theNextDeliveryUnderAnotherInvoiceIsReceivedToo)
{
    const GrnCase &c = GetParam();
    const QString next = QStringLiteral("INV-2");
    double stockBefore = 0;
    GrnPosScreen *counter = counterAfterALostSave(c.booked, stockBefore);
    ASSERT_NE(counter, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(counter->cartTable()->rowCount(), 1);
    auto *remove = qobject_cast<QPushButton *>(counter->cartTable()->cellWidget(0, 10));
    ASSERT_NE(remove, nullptr);
    remove->click();
    if (c.booked) {
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("This GRN was already saved: GRN ")); });
        OverlayDialog::closeTop(app.window(), 0);
    } else {
        emptyTheGrnNotSaved();
    }
    waitUntil([&] { return carts().getAllGrnCartProduct().empty(); });
    EXPECT_TRUE(grnNote().isEmpty());

    app.registry().get<GrnPageProvider>().setSelectedSupplierId(QStringLiteral("1"));
    carts().insertGrnProduct(riceLine(20));
    QCoreApplication::processEvents();
    saveAnswered(saveScreenOf(counter, next));
    EXPECT_FALSE(dialogTexts().contains(QStringLiteral("already saved"))) << dialogTexts().toStdString();
    EXPECT_EQ(notesOfInvoice(), c.booked ? 1 : 0);
    EXPECT_EQ(notesOfInvoice(next), 1);
    EXPECT_DOUBLE_EQ(riceReceived(next), 20);
    EXPECT_DOUBLE_EQ(stock(), stockBefore + (c.booked ? 10 : 0) + 20);
    EXPECT_DOUBLE_EQ(dueOf(invoice), c.booked ? 500 : 0);
    EXPECT_DOUBLE_EQ(dueOf(next), 1000);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptGrn,
                         ::testing::Values(GrnCase{"ServerFound", true, true, true},
                                           GrnCase{"ServerMissing", true, false, true},
                                           GrnCase{"ServerHistoryUnread", true, true, false},
                                           GrnCase{"LocalFound", false, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Cases, LineAdded,
                         ::testing::Values(GrnCase{"ServerFound", true, true, true},
                                           GrnCase{"ServerMissing", true, false, true},
                                           GrnCase{"ServerHistoryUnread", true, true, false},
                                           GrnCase{"LocalFound", false, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Cases, EmptiedByHand,
                         ::testing::Values(GrnCase{"ServerFound", true, true, true},
                                           GrnCase{"ServerMissing", true, false, true},
                                           GrnCase{"LocalFound", false, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The held cart's GRN found saved at SAVE while another invoice number is typed: the user is told
// the GRN's number and the invoice it was saved with, in the one dialog; the invoice typed now
// receives nothing.
class FoundAtSave : public KeptGrn
{
};

TEST_P(FoundAtSave, namesTheInvoiceItWasSavedWithAndNothingFollows)
{
    double stockBefore = 0;
    GrnPosScreen *counter = counterAfterALostSave(true, stockBefore);
    ASSERT_NE(counter, nullptr);
    QWidget *saveScreen = saveScreenOf(counter, QStringLiteral("INV-K"));
    ASSERT_NE(saveScreen, nullptr);
    buttonOf(saveScreen, "SAVE")->click();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("This GRN was already saved: GRN ")); });
    const QString told = dialogTexts();
    EXPECT_TRUE(told.contains(QStringLiteral(", invoice ") + invoice)) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("INV-K"))) << told.toStdString();
    QTest::qWait(300);
    EXPECT_EQ(dialogTexts(), told);
    answerDialog(QStringLiteral("OK"));
    QTest::qWait(300);
    EXPECT_FALSE(snack().contains(QStringLiteral("Add Distributor First"))) << snack().toStdString();
    EXPECT_EQ(notesOfInvoice(), 1);
    EXPECT_EQ(notesOfInvoice(QStringLiteral("INV-K")), 0);
    EXPECT_DOUBLE_EQ(stock(), stockBefore + 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoundAtSave,
                         ::testing::Values(GrnCase{"Server", true, true, true}, GrnCase{"Local", false, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The held cart's GRN found saved at SAVE with another paid amount typed than it was booked with:
// the words name the total, paid and due it was booked with, and that this paid was not booked.
class FoundAtSaveWithOtherPaid : public KeptGrn
{
};

TEST_P(FoundAtSaveWithOtherPaid, namesThePaidAndDueItWasBookedWith)
{
    GrnPosScreen *counter = counterWithRice(10);
    ASSERT_NE(counter, nullptr);
    auto *first = qobject_cast<SaveGrnPosScreen *>(saveScreenOf(counter, invoice));
    ASSERT_NE(first, nullptr);
    goServer();
    QTest::keyClicks(first->paidField(), QStringLiteral("20"));
    saveWithAnswerLost(first, true);
    app.navigator().pop();
    auto *again = qobject_cast<SaveGrnPosScreen *>(saveScreenOf(counter, invoice));
    ASSERT_NE(again, nullptr);
    QTest::keyClicks(again->paidField(), QStringLiteral("58"));
    buttonOf(again, "SAVE")->click();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("This GRN was already saved: GRN ")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral(u"booked with total \u20B9500.00, paid \u20B920.00, due "
                                                      u"\u20B9480.00. The \u20B958.00 paid on this screen was not "
                                                      u"booked")))
        << dialogTexts().toStdString();
    answerDialog(QStringLiteral("OK"));
    EXPECT_EQ(notesOfInvoice(), 1);
    EXPECT_DOUBLE_EQ(ofInvoice(QStringLiteral("paidAmount"), invoice), 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoundAtSaveWithOtherPaid, ::testing::Values(GrnCase{"Server", true, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The GRN history's link drops at SAVE after a lost save: the look-up asks its one question, and
// after "Keep it" or "Drop it" no no-connection dialog of its read follows. Kept, nothing is
// sent; dropped, the cart is sent once.
class HistoryUnreachable : public KeptGrn
{
};

TEST_P(HistoryUnreachable, theQuestionIsTheOneDialogAtSave)
{
    NoConnectionDialog notice;
    setConnectionNotice(&notice);
    double stockBefore = 0;
    GrnPosScreen *counter = counterAfterALostSave(false, stockBefore);
    ASSERT_NE(counter, nullptr);
    front.answerWith(supplierHistoryPath, [](const ScriptedServer::Request &) {
        return qMakePair(int(ScriptedServer::dropLink), QByteArray());
    });
    QWidget *saveScreen = saveScreenOf(counter, invoice);
    ASSERT_NE(saveScreen, nullptr);
    for (const QString &answer : {HeldNote::keepChoice, HeldNote::dropChoice}) {
        if (answer == HeldNote::dropChoice) {
            // Kept, SAVE is on again for the next try.
            waitUntil([&] { return buttonOf(saveScreen, "SAVE")->isEnabled(); });
        }
        buttonOf(saveScreen, "SAVE")->click();
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Saved already?")); });
        ASSERT_TRUE(answerDialog(answer));
        QTest::qWait(400);
        EXPECT_FALSE(dialogTexts().contains(QStringLiteral("No internate connection"))) << dialogTexts().toStdString();
        if (answer == HeldNote::keepChoice) {
            EXPECT_EQ(dialogTexts(), QString());
            EXPECT_EQ(front.requestsTo(grnPath).size(), 1);
            EXPECT_EQ(grnNote(), invoice);
        }
    }
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :")); });
    EXPECT_EQ(front.requestsTo(grnPath).size(), 2);
    EXPECT_EQ(notesOfInvoice(), 1);
    EXPECT_DOUBLE_EQ(stock(), stockBefore + 10);
    setConnectionNotice(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, HistoryUnreachable, ::testing::Values(GrnCase{"Server", true, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
struct OlderGrnCase
{
    const char *name;
    bool server;
    /// The older GRN received the same goods (on another invoice date).
    bool sameGoods;
};

void PrintTo(const OlderGrnCase &c, std::ostream *os)
{
    *os << c.name;
}

class OlderGrnOfTheInvoice : public LostNoteAnswer, public ::testing::WithParamInterface<OlderGrnCase>
{
};
}

// A shop that types "NA" for every invoice: an older GRN of the distributor with that number is
// not the one whose answer was lost (other goods, or the same goods on another invoice date).
// The lost one, never booked, is sent by the next SAVE.
TEST_P(OlderGrnOfTheInvoice, isNotTakenForTheKeptOne)
{
    const OlderGrnCase &c = GetParam();
    const QString na = QStringLiteral("NA");
    const QString today = SaveGrnPosScreen::keptInvoiceDate();
    auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    chooseSharma(counter);
    if (c.server)
        goServer();
    const auto fillCart = [&](double quantity) {
        GrnLineValues line = teaFromSharma<GrnLineValues>();
        line.barcode = rice;
        line.quantity = quantity;
        line.measureUnit = QStringLiteral("K");
        carts().insertGrnProduct(line);
        app.registry().get<GrnPageProvider>().setSelectedSupplierId(QStringLiteral("1"));
        QCoreApplication::processEvents();
    };
    // The older GRN, saved and answered.
    fillCart(c.sameGoods ? 10 : 3);
    if (c.sameGoods)
        SaveGrnPosScreen::keptInvoiceDate() = QStringLiteral("2026-11-02");
    QWidget *saveScreen = nextFrom<GrnPosScreen>("/grn_pos_screen");
    ASSERT_NE(saveScreen, nullptr);
    QTest::keyClicks(qobject_cast<SaveGrnPosScreen *>(saveScreen)->invoiceField(), na);
    buttonOf(saveScreen, "SAVE")->click();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :")); });
    OverlayDialog::closeTop(app.window(), 0);
    QTest::qWait(100);
    SaveGrnPosScreen::keptInvoiceDate() = today;
    leaveAll();

    // Today's delivery under the same number, its save lost before it was booked.
    fillCart(10);
    saveScreen = nextFrom<GrnPosScreen>("/grn_pos_screen");
    ASSERT_NE(saveScreen, nullptr);
    QTest::keyClicks(qobject_cast<SaveGrnPosScreen *>(saveScreen)->invoiceField(), na);
    if (c.server) {
        lost.loseTheNextAnswer(grnPath, false);
        buttonOf(saveScreen, "SAVE")->click();
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Invoice received already")); });
        ASSERT_TRUE(answerDialog(QStringLiteral("Save another")));
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("No reply from the server")); });
        QTest::qWait(200);
        OverlayDialog::closeTop(app.window(), 0);
        LostAnswerFront::pastTheLanding();
    } else {
        const std::vector<GrnProductTableData> lines = carts().getAllGrnCartProduct();
        GrnRules::SaveForm form;
        form.invoiceNo = na;
        form.invoiceDate = today;
        SaveGrnPosScreen::keepNote(PendingWrite::keyOf(GrnRules::pendingGrn, true), QStringLiteral("1"), form,
                                   GrnRules::wholeRupees(carts().getTotalInGrnCart()), lines);
    }
    leaveAndRestart();

    app.registry().get<GrnPageProvider>().setSelectedSupplierId(QStringLiteral("1"));
    saveScreen = nextFrom<GrnPosScreen>("/grn_pos_screen");
    ASSERT_NE(saveScreen, nullptr);
    QTest::keyClicks(qobject_cast<SaveGrnPosScreen *>(saveScreen)->invoiceField(), na);
    buttonOf(saveScreen, "SAVE")->click();
    // The older GRN of the number is named and asked about, never taken for the lost one.
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Invoice received already")); });
    EXPECT_FALSE(dialogTexts().contains(QStringLiteral("already saved"))) << dialogTexts().toStdString();
    ASSERT_TRUE(answerDialog(QStringLiteral("Save another")));
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :")); });
    const double received =
        c.server ? standin->store()
                       .db()
                       .query("SELECT COALESCE(SUM(CAST(quantity AS REAL)), 0) AS q FROM grn_line WHERE barcode = ?", {rice})[0]
                       .at(QStringLiteral("q"))
                       ->toDouble()
                 : shopFile().scalar("SELECT COALESCE(SUM(quantity), 0) FROM grn WHERE barcode = ?", {rice}).toDouble();
    EXPECT_DOUBLE_EQ(received, (c.sameGoods ? 10 : 3) + 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, OlderGrnOfTheInvoice,
                         ::testing::Values(OlderGrnCase{"ServerOtherGoods", true, false},
                                           OlderGrnCase{"ServerSameGoodsOtherDate", true, true},
                                           OlderGrnCase{"LocalOtherGoods", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The return counter's reset with a return whose answer was lost: nothing can look a return up,
// so the user is asked with its goods. "Keep it" keeps the note and the form; "Drop it" forgets it.
TEST_F(LostNoteAnswer, theReturnResetAsksBeforeItDropsTheNote)
{
    PrnPosScreen *counter = returnSentWithoutAnswer();
    ASSERT_NE(counter, nullptr);
    app.navigator().pop();
    const QString key = PendingWrite::keyInDataMode(GrnRules::pendingPrn);

    const auto resetAndAnswer = [&](const QString &answer) {
        counter->resetSupplier();
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Reset Data")); });
        ASSERT_TRUE(answerDialog(QStringLiteral("OK")));
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Saved already?")); });
        EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Tea ×2"))) << dialogTexts().toStdString();
        EXPECT_TRUE(dialogTexts().contains(QStringLiteral("returned products' stock"))) << dialogTexts().toStdString();
        ASSERT_TRUE(answerDialog(answer));
        QTest::qWait(200);
    };
    resetAndAnswer(HeldNote::keepChoice);
    EXPECT_EQ(carts().getAllPrnCartProduct().size(), 1u);
    EXPECT_EQ(PendingWrite::entries(Preferences::instance(), key).size(), 1u);

    resetAndAnswer(QStringLiteral("Drop it"));
    EXPECT_TRUE(carts().getAllPrnCartProduct().empty());
    EXPECT_TRUE(PendingWrite::entries(Preferences::instance(), key).empty());
    EXPECT_EQ(front.requestsTo(prnPath).size(), 1);
}

// The kept return is tied to its goods: a return of other goods is sent without a question
// about the earlier one, which stays kept; the same goods again are asked about.
TEST_F(LostNoteAnswer, onlyAReturnOfTheSameGoodsIsAskedAbout)
{
    const auto returnOf = [&](double quantity) {
        carts().insertPrnProduct(underRicesCode<PrnLineValues>(quantity));
        app.registry().get<PrnPageProvider>().setSelectedSupplierId(QStringLiteral("1"));
        QCoreApplication::processEvents();
        return nextFrom<PrnPosScreen>("/prn_pos_screen");
    };
    goServer();
    QWidget *saveScreen = returnOf(2);
    ASSERT_NE(saveScreen, nullptr);
    lost.loseTheNextAnswer(prnPath, true);
    saveWithoutAnswer(saveScreen);
    leaveAndRestart();
    carts().clearProductInPrnCart();

    saveScreen = returnOf(1);
    ASSERT_NE(saveScreen, nullptr);
    buttonOf(saveScreen, "SAVE")->click();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Prn Number :")); });
    EXPECT_EQ(front.requestsTo(prnPath).size(), 2);
    const QString key = PendingWrite::keyInDataMode(GrnRules::pendingPrn);
    EXPECT_EQ(PendingWrite::entries(Preferences::instance(), key).size(), 1u);
    OverlayDialog::closeTop(app.window(), 0);
    QTest::qWait(100);
    leaveAll();

    saveScreen = returnOf(2);
    ASSERT_NE(saveScreen, nullptr);
    buttonOf(saveScreen, "SAVE")->click();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Saved already?")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Tea ×2"))) << dialogTexts().toStdString();
    EXPECT_EQ(front.requestsTo(prnPath).size(), 2);
}

namespace {
QCoro::Task<> settleGrnNotesInto(QWidget *context, std::optional<bool> *settled)
{
    auto settling = PurchaseNotes::settleGrnNotes(context);
    *settled = co_await std::move(settling);
}
}

// Before logout: a GRN note of the data mode is looked up (found: told, ended); one that cannot
// be looked up is asked about, and Stay stops the logout with the note kept.
TEST_F(LostNoteAnswer, settlingGrnNotesLooksThemUpOrAsks)
{
    GrnPosScreen *counter = nullptr;
    QWidget *saveScreen = saveScreenOfRice<GrnPosScreen, GrnLineValues>(QStringLiteral("/grn_pos_screen"), counter);
    ASSERT_NE(saveScreen, nullptr);
    QTest::keyClicks(qobject_cast<SaveGrnPosScreen *>(saveScreen)->invoiceField(), invoice);
    goServer();
    lost.loseTheNextAnswer(grnPath, true);
    saveWithoutAnswer(saveScreen);
    const QString key = PendingWrite::keyInDataMode(GrnRules::pendingGrn);
    const std::vector<QJsonObject> kept = PendingWrite::entries(Preferences::instance(), key);
    ASSERT_EQ(kept.size(), 1u);

    // Unreadable history: asked; Stay stops.
    front.answer(supplierHistoryPath, 500, "{}");
    std::optional<bool> settled;
    const auto settle = [&] {
        settled.reset();
        Async::startGuarded(settleGrnNotesInto(app.window(), &settled));
    };
    settle();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Saved already?")); });
    ASSERT_TRUE(answerDialog(QStringLiteral("Stay")));
    waitUntil([&] { return settled.has_value(); });
    EXPECT_EQ(settled, false);
    EXPECT_EQ(PendingWrite::entries(Preferences::instance(), key).size(), 1u);

    // A note of the other data mode cannot be looked up now: asked, and dropped on "Drop it".
    PendingWrite::keep(Preferences::instance(), PendingWrite::keyOf(GrnRules::pendingGrn, true), kept);
    front.answerWith(supplierHistoryPath, [this](const ScriptedServer::Request &r) { return lost.relay(r); });
    settle();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Found saved: the GRN of invoice ") + invoice); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral(": GRN "))) << dialogTexts().toStdString();
    // Its goods, still in the GRN cart, were received with it: the cart ends as after that save,
    // whatever a later answer does to the logout.
    EXPECT_TRUE(carts().getAllGrnCartProduct().empty());
    OverlayDialog::closeTop(app.window(), 0);
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("other data mode")); });
    ASSERT_TRUE(answerDialog(QStringLiteral("Drop it")));
    waitUntil([&] { return settled.has_value(); });
    EXPECT_EQ(settled, true);
    EXPECT_TRUE(PendingWrite::entries(Preferences::instance(), key).empty());
    EXPECT_TRUE(PendingWrite::entries(Preferences::instance(), PendingWrite::keyOf(GrnRules::pendingGrn, true)).empty());
    EXPECT_EQ(front.requestsTo(grnPath).size(), 1);
}

// Before logout, a GRN found not saved whose goods the GRN cart still holds is told rather than
// dropped unseen, for the logout empties that cart: "Save it now" stops the logout with the cart
// and its note as they are, for that save to look it up once more; "Log out" ends the note and
// lets the logout go on with the cart emptied at once, so that a later answer that stops the
// logout leaves no goods told they would go.
TEST_F(LostNoteAnswer, aGrnFoundNotSavedAtLogoutIsToldBeforeItsCartGoes)
{
    GrnPosScreen *counter = nullptr;
    QWidget *saveScreen = saveScreenOfRice<GrnPosScreen, GrnLineValues>(QStringLiteral("/grn_pos_screen"), counter);
    ASSERT_NE(saveScreen, nullptr);
    QTest::keyClicks(qobject_cast<SaveGrnPosScreen *>(saveScreen)->invoiceField(), invoice);
    goServer();
    lost.loseTheNextAnswer(grnPath, false);
    saveWithoutAnswer(saveScreen);
    LostAnswerFront::pastTheLanding();
    const QString key = PendingWrite::keyInDataMode(GrnRules::pendingGrn);
    const std::vector<QJsonObject> kept = PendingWrite::entries(Preferences::instance(), key);
    ASSERT_EQ(kept.size(), 1u);
    const std::vector<GrnProductTableData> goods = carts().getAllGrnCartProduct();
    ASSERT_EQ(goods.size(), 1u);

    for (const QString &answer : {PurchaseNotes::saveNowChoice, PurchaseNotes::letGoChoice}) {
        SCOPED_TRACE(answer.toStdString());
        PendingWrite::keep(Preferences::instance(), key, kept);
        std::optional<bool> settled;
        Async::startGuarded(settleGrnNotesInto(app.window(), &settled));
        waitUntil([&] { return settled.has_value() || dialogTexts().contains(PurchaseNotes::notSavedTitle); });
        const QString text = dialogTexts();
        EXPECT_TRUE(text.contains(QStringLiteral("The GRN of invoice ") + invoice + QStringLiteral(" ("))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("was not saved: it is not in GRN History. Its goods are still in the GRN cart.")))
            << text.toStdString();
        ASSERT_TRUE(answerDialog(answer));
        waitUntil([&] { return settled.has_value(); });
        EXPECT_EQ(settled, answer == PurchaseNotes::letGoChoice);
        EXPECT_EQ(PendingWrite::entries(Preferences::instance(), key).empty(), answer == PurchaseNotes::letGoChoice);
        if (answer == PurchaseNotes::saveNowChoice) {
            EXPECT_EQ(carts().getAllGrnCartProduct(), goods);
        } else {
            EXPECT_TRUE(carts().getAllGrnCartProduct().empty());
            EXPECT_TRUE(app.registry().get<GrnPageProvider>().selectedSupplierId().isEmpty());
        }
    }
    EXPECT_EQ(front.requestsTo(grnPath).size(), 1);
}

namespace {
/// The GRN cart of rice for Sharma Traders saved under `invoice` in the server mode, the save
/// still being booked by the back end when the program stopped waiting for its answer: it lands
/// at `lost.land()`. The write limit leaves time to touch the GRN while it may still land.
class LateGrn : public LostNoteAnswer
{
protected:
    void SetUp() override
    {
        LostNoteAnswer::SetUp();
        QWidget *saveScreen = saveScreenOfRice<GrnPosScreen, GrnLineValues>(QStringLiteral("/grn_pos_screen"), counter);
        ASSERT_NE(saveScreen, nullptr);
        QTest::keyClicks(qobject_cast<SaveGrnPosScreen *>(saveScreen)->invoiceField(), invoice);
        goServer();
        ApiClient::setWriteTimeout(std::chrono::milliseconds(2500));
        stockBefore = standinStock();
        received = carts().getAllGrnCartProduct().front().quantity;
        lost.landTheNextLate(grnPath);
        saveWithoutAnswer(saveScreen);
        // Left and opened again: SAVE is on.
        app.navigator().pop();
        QCoreApplication::processEvents();
    }

    /// NEXT from the counter and SAVE of the same invoice.
    void saveAgain()
    {
        counter->next();
        auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
        ASSERT_NE(save, nullptr);
        QTest::keyClicks(save->invoiceField(), invoice);
        buttonOf(save, "SAVE")->click();
    }

    int grnsOfInvoice()
    {
        return standin->store()
            .db()
            .query("SELECT COUNT(DISTINCT grnTransactionId) AS n FROM grn_ledger WHERE grnInvoiceNo = ?", {invoice})[0]
            .at(QStringLiteral("n"))
            ->toInt();
    }

    /// Once it landed, the next SAVE finds it saved: one GRN, its goods received once.
    void landedAndFoundAtSave()
    {
        lost.land();
        LostAnswerFront::pastTheLanding();
        while (app.navigator().top() != counter)
            app.navigator().pop();
        saveAgain();
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("This GRN was already saved: GRN ")); });
        QTest::qWait(200);
        EXPECT_EQ(front.requestsTo(grnPath).size(), 1);
        EXPECT_EQ(grnsOfInvoice(), 1);
        EXPECT_DOUBLE_EQ(standinStock(), stockBefore + received);
        EXPECT_TRUE(carts().getAllGrnCartProduct().empty());
        EXPECT_TRUE(PendingWrite::entries(Preferences::instance(), PendingWrite::keyInDataMode(GrnRules::pendingGrn)).empty());
    }

    GrnPosScreen *counter = nullptr;
    double stockBefore = 0;
    double received = 0;
};
}

// SAVE pressed again before the GRN lands finds it not yet in GRN History: told so, "Keep it"
// sends nothing and leaves the cart as sent; a line added meanwhile is asked about the same way.
TEST_F(LateGrn, savedAgainBeforeItLandsIsBookedOnce)
{
    saveAgain();
    waitUntil([&] { return dialogTexts().contains(HeldNote::notFoundYetTitle); });
    const QString asked = dialogTexts();
    EXPECT_TRUE(asked.contains(QStringLiteral("not in GRN History yet"))) << asked.toStdString();
    // "Drop it" here sends the GRN at once, and says so.
    EXPECT_TRUE(asked.contains(QStringLiteral("Dropping it sends this GRN now: if that earlier save went through, it "
                                              "is then saved twice.")))
        << asked.toStdString();
    ASSERT_TRUE(answerDialog(HeldNote::keepChoice));
    QTest::qWait(200);
    EXPECT_EQ(front.requestsTo(grnPath).size(), 1);
    EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);

    app.navigator().pop();
    counter->newProduct();
    waitUntil([&] { return dialogTexts().contains(HeldNote::notFoundYetTitle); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("lets this change go on in the GRN cart, whose next save is sent "
                                                      "with no look-up")))
        << dialogTexts().toStdString();
    ASSERT_TRUE(answerDialog(HeldNote::keepChoice));
    QTest::qWait(200);
    EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);
    EXPECT_FALSE(PendingWrite::entries(Preferences::instance(), PendingWrite::keyInDataMode(GrnRules::pendingGrn)).empty());

    landedAndFoundAtSave();
}

// A logout while the GRN may still land asks about it as one not yet known, and Stay stays.
// Later, still not booked, "GRN not saved ... Save it now" stops the logout with its note kept:
// the SAVE that follows looks the GRN up first, and finds it booked meanwhile by the slow back end.
TEST_F(LateGrn, saveItNowAtLogoutLooksTheGrnUpBeforeSending)
{
    const QString key = PendingWrite::keyInDataMode(GrnRules::pendingGrn);
    std::optional<bool> settled;
    Async::startGuarded(settleGrnNotesInto(app.window(), &settled));
    waitUntil([&] { return settled.has_value() || dialogTexts().contains(HeldNote::notFoundYetTitle); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("it is not in GRN History yet"))) << dialogTexts().toStdString();
    ASSERT_TRUE(answerDialog(QStringLiteral("Stay")));
    waitUntil([&] { return settled.has_value(); });
    EXPECT_EQ(settled, false);
    EXPECT_EQ(PendingWrite::entries(Preferences::instance(), key).size(), 1u);

    LostAnswerFront::pastTheLanding();
    settled.reset();
    Async::startGuarded(settleGrnNotesInto(app.window(), &settled));
    waitUntil([&] { return settled.has_value() || dialogTexts().contains(PurchaseNotes::notSavedTitle); });
    ASSERT_TRUE(answerDialog(PurchaseNotes::saveNowChoice));
    waitUntil([&] { return settled.has_value(); });
    EXPECT_EQ(settled, false);
    EXPECT_EQ(PendingWrite::entries(Preferences::instance(), key).size(), 1u);
    EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);

    landedAndFoundAtSave();
}

namespace {
QCoro::Task<> settleForLogoutInto(QWidget *context, std::optional<bool> *settled)
{
    auto settling = KeptNotes::settleBeforeLogout(context);
    *settled = co_await std::move(settling);
}
}

// A logout while the GRN may still land: "Drop it" lets its goods go, and the GRN cart is
// emptied there and then, for a later answer (Stay over a damage entry also unanswered) stops
// the logout, and a GRN cart left full with no note would send them again with no look-up.
TEST_F(LateGrn, dropItAtALogoutThatALaterAnswerStopsEmptiesTheGrnCart)
{
    const QString grnKey = PendingWrite::keyInDataMode(GrnRules::pendingGrn);
    const QString damageKey = PendingWrite::keyInDataMode(PurchaseNotes::pendingDamage);
    PendingWrite::add(Preferences::instance(), damageKey,
                      PendingWrite::stamped(QJsonObject{{PurchaseNotes::damageProduct, QStringLiteral("1")},
                                                        {QStringLiteral("quantity"), 2},
                                                        {PurchaseNotes::damageName, QStringLiteral("Tea")}}),
                      PurchaseNotes::damageProduct);
    std::optional<bool> settled;
    Async::startGuarded(settleForLogoutInto(app.window(), &settled));
    waitUntil([&] { return settled.has_value() || dialogTexts().contains(QStringLiteral("it is not in GRN History yet")); });
    // What each answer does: dropped, the goods leave the GRN cart, received nowhere if that save
    // did not go through.
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Drop it: the logout goes on and forgets it, and empties the GRN "
                                                      "cart: if that save did not go through, its goods are then "
                                                      "received nowhere")))
        << dialogTexts().toStdString();
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Stay: the logout stops, and it is kept."))) << dialogTexts().toStdString();
    ASSERT_TRUE(answerDialog(QStringLiteral("Drop it")));
    waitUntil([&] { return settled.has_value() || dialogTexts().contains(QStringLiteral("the damage of Tea")); });
    EXPECT_TRUE(carts().getAllGrnCartProduct().empty());
    EXPECT_TRUE(PendingWrite::entries(Preferences::instance(), grnKey).empty());
    ASSERT_TRUE(answerDialog(QStringLiteral("Stay")));
    waitUntil([&] { return settled.has_value(); });
    EXPECT_EQ(settled, false);
    EXPECT_TRUE(carts().getAllGrnCartProduct().empty());
    EXPECT_TRUE(app.registry().get<GrnPageProvider>().selectedSupplierId().isEmpty());
    EXPECT_EQ(PendingWrite::entries(Preferences::instance(), damageKey).size(), 1u);
    EXPECT_EQ(front.requestsTo(grnPath).size(), 1);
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
    if (!booked)
        LostAnswerFront::pastTheLanding();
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
    EXPECT_EQ(Preferences::instance().getString(PrefKey::distributorMobile), number);
}

INSTANTIATE_TEST_SUITE_P(Answers, DistributorAddedAgain, ::testing::Values(true, false),
                         [](const auto &info) { return std::string(info.param ? "Booked" : "NotBooked"); });
