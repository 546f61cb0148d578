/*
 * Checks the invoice screen of a finished bill against a scripted order-history server: which
 * figures it loads, when it offers Export and what the PDF holds. The fixture stores a bill, a
 * product, a seller and a shop session, and each test builds its screens on the fixture's window.
 * A screen fills the shared provider's figures while it is constructed, then asks the server for
 * the invoice number, which needs the event loop to arrive. Tests that depend on the outcome
 * therefore wait for isLookingUp() to turn false before they check it.
 */
#include "backend/shopsession.h"
#include "checkout/pdfconverterprovider.h"
#include "common/preferences.h"
#include "invoice/pdfconverterscreen.h"
#include "lastbill.h"
#include "pdftools.h"
#include "records/orders.h"
#include "scriptedserver.h"
#include "shell/snackbar.h"
#include "temphome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {
class PdfConverterScreenTest : public ::testing::Test
{
protected:
    // The members are complete before this body runs, so the temporary home is in place before the
    // bill and the session are stored.
    PdfConverterScreenTest()
    {
        CheckoutResponse reply;
        reply.orderId = QStringLiteral("Z1_DKS_7");
        reply.date = QStringLiteral("2026-12-14 09:00:00");
        reply.mobile = QStringLiteral("9000000009");
        reply.gst_detail.emplace();
        reply.gst_detail->inclusive.emplace();
        reply.gst_detail->inclusive->totalAmountWithInclusiveGst = 1180;
        // The amounts agree with each other: 1000 before tax plus 18 percent of it, 180, makes the
        // inclusive total of 1180, which is also the selling price of the single kettle.
        CheckoutWithregisterModel::GstInPercentages row;
        row.gst_percentage = 18;
        row.total_amount_without_gst = 1000;
        row.gst_amount = 180;
        reply.gst_detail->inclusive->gstInPercentages = std::vector{row};
        storeLastBill(reply);

        Product kettle;
        kettle.productName = QStringLiteral("Steel Kettle");
        kettle.selling_price = QStringLiteral("1180");
        kettle.price = QStringLiteral("1500");
        kettle.quantity = 1;
        kettle.weight = QStringLiteral("1");
        kettle.gst_percentage = 18;
        args.productForCheckout = {kettle};
        BusinessBillingSellerDetails seller;
        seller.companyName = QStringLiteral("Velno Traders");
        args.sellerlist = {seller};
        // The hook is static and so serves every screen a test makes; it records the URL and
        // reports success without starting a viewer.
        PdfConverterScreen::openFile = [this](const QUrl &url) {
            opened = url;
            return true;
        };
        // The back end's order history holds the bill under its invoice number.
        history.answerWith("/api/booking/shop_history", [](const ScriptedServer::Request &request) {
            const auto body = nlohmann::json::parse(request.body.toStdString());
            nlohmann::ordered_json bills = nlohmann::ordered_json::array();
            // Only offset "1" returns the bill. Any other offset gets an empty list, so a reader
            // that goes on to further pages finds the end of the history.
            if (body["info"]["offSet"] == "1") {
                OrderHistoryModel::History bill;
                bill.order.emplace();
                bill.order->id = Json::Value(nlohmann::ordered_json("Z1_DKS_7"));
                bill.order->invoice = Json::Value(nlohmann::ordered_json("202612007"));
                bills.push_back(Json::write(bill));
            }
            const nlohmann::ordered_json reply{{"history", bills}};
            return QPair<int, QByteArray>{200, QByteArray::fromStdString(reply.dump())};
        });
        history.serveAsBackEnd();
        LoginResponse session;
        session.shopId = QStringLiteral("12");
        ShopSession::store(session);
        window.resize(1000, 700);
        window.show();
    }
    // The hook captures this fixture, so it must be cleared before the fixture is gone.
    ~PdfConverterScreenTest() override { PdfConverterScreen::openFile = nullptr; }

    // Finds the button by its text. isHidden() reads the button's own state, whereas isVisible()
    // would also be false whenever a parent is not shown.
    static bool exportOffered(const PdfConverterScreen &screen)
    {
        for (auto *button : screen.findChildren<QToolButton *>()) {
            if (button->text() == u"Export")
                return !button->isHidden();
        }
        // A screen without such a button counts the same as one that hides it.
        return false;
    }

    // Members are destroyed in reverse order, so the window and the screens it owns go before the
    // provider, the server and the home.
    TempHome home;
    ScriptedServer history;
    PdfConverterProvider provider;
    SellerProductlist args;
    QWidget window;
    QUrl opened;
};
}

// The invoice carries the bill's invoice number, read from the order history, never its
// order id: Export is offered once the number is there.
TEST_F(PdfConverterScreenTest, ExportWritesTheA4PdfUnderTheBillsInvoiceNumberAndOpensIt)
{
    auto *screen = new PdfConverterScreen(provider, args, &window);
    EXPECT_FALSE(exportOffered(*screen));
    // Waiting runs the event loop, without which the server's answer could not be handled; it
    // gives up after five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isLookingUp(); }, 5000));
    ASSERT_TRUE(screen->isLoaded()) << screen->loadError().toStdString();
    EXPECT_TRUE(exportOffered(*screen));
    EXPECT_EQ(provider.figures().invoiceNo, QStringLiteral("202612007"));

    const QString path = home.documents() + QStringLiteral("/document.pdf");
    ASSERT_TRUE(screen->exportTo(path));
    EXPECT_EQ(opened, QUrl::fromLocalFile(path));
    const QString text = PdfTools::text(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Velno Traders")));
    // This is the taxable amount of the 18 percent row, printed with one decimal.
    EXPECT_TRUE(text.contains(QStringLiteral("1000.0")));
    EXPECT_TRUE(text.contains(QStringLiteral("202612007"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Z1_DKS_7"))) << text.toStdString();
}

// Offline, or a history that does not hold the bill: the figures are shown, the screen says
// the number could not be read, and no invoice goes out under another number.
TEST_F(PdfConverterScreenTest, WithoutItsInvoiceNumberTheInvoiceSaysSoAndOffersNoExport)
{
    // Status 500 is a lookup that fails; status 200 with an empty list is one that succeeds
    // without finding the bill. Both must end in the same message.
    for (const int status : {500, 200}) {
        SCOPED_TRACE(status);
        history.answerWith("/api/booking/shop_history", [status](const ScriptedServer::Request &) {
            return QPair<int, QByteArray>{status, QByteArrayLiteral(R"({"history":[]})")};
        });
        auto *screen = new PdfConverterScreen(provider, args, &window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isLookingUp(); }, 5000));
        EXPECT_FALSE(screen->isLoaded());
        EXPECT_FALSE(exportOffered(*screen));
        EXPECT_TRUE(screen->loadError().startsWith(QStringLiteral("The invoice number of this bill could not be read")))
            << screen->loadError().toStdString();
        EXPECT_TRUE(provider.figures().invoiceNo.isEmpty());
        EXPECT_EQ(provider.figures().orderId, QStringLiteral("Z1_DKS_7"));
        // At least one request must have arrived, so the message follows a lookup that was really
        // tried.
        EXPECT_FALSE(history.requestsTo("/api/booking/shop_history").isEmpty());
        delete screen;
    }
}

TEST_F(PdfConverterScreenTest, FailedLoadShowsWhyOffersNoExportAndKeepsNoOldFigures)
{
    // No event loop runs between construction and the check below, so the order id must be set by
    // the constructor itself. This leaves figures in the provider that the failing screen has to
    // clear.
    delete new PdfConverterScreen(provider, args, &window);
    ASSERT_EQ(provider.figures().orderId, QStringLiteral("Z1_DKS_7"));

    Preferences::instance().remove(QStringLiteral("contactone"));
    auto *screen = new PdfConverterScreen(provider, args, &window);
    EXPECT_FALSE(screen->isLoaded());
    // There is no wait here: a load that fails must not leave a lookup running.
    EXPECT_FALSE(screen->isLookingUp());
    EXPECT_FALSE(exportOffered(*screen));
    EXPECT_FALSE(screen->loadError().isEmpty());
    EXPECT_EQ(provider.figures(), InvoiceFigures{});
}

TEST_F(PdfConverterScreenTest, SaveFailureIsShown)
{
    auto *screen = new PdfConverterScreen(provider, args, &window);
    EXPECT_FALSE(screen->exportTo(home.path() + QStringLiteral("/missing/folder/document.pdf")));
    // ASSERT stops the test on a null bar, which the next line would dereference.
    ASSERT_NE(SnackBar::current(&window), nullptr);
    EXPECT_TRUE(SnackBar::current(&window)->text().startsWith(QStringLiteral("The invoice could not be saved")));
    EXPECT_TRUE(opened.isEmpty());
}
