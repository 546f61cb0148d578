#include "checkout/pdfconverterprovider.h"
#include "common/preferences.h"
#include "invoice/pdfconverterscreen.h"
#include "lastbill.h"
#include "pdftools.h"
#include "shell/snackbar.h"
#include "temphome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
class PdfConverterScreenTest : public ::testing::Test
{
protected:
    PdfConverterScreenTest()
    {
        CheckoutResponse reply;
        reply.orderId = QStringLiteral("INV-7");
        reply.date = QStringLiteral("2026-12-14 09:00:00");
        reply.mobile = QStringLiteral("9000000009");
        reply.gst_detail.emplace();
        reply.gst_detail->inclusive.emplace();
        reply.gst_detail->inclusive->totalAmountWithInclusiveGst = 1180;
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
        PdfConverterScreen::openFile = [this](const QUrl &url) {
            opened = url;
            return true;
        };
        window.resize(1000, 700);
        window.show();
    }
    ~PdfConverterScreenTest() override { PdfConverterScreen::openFile = nullptr; }

    static bool exportOffered(const PdfConverterScreen &screen)
    {
        for (auto *button : screen.findChildren<QToolButton *>()) {
            if (button->text() == u"Export")
                return !button->isHidden();
        }
        return false;
    }

    TempHome home;
    PdfConverterProvider provider;
    SellerProductlist args;
    QWidget window;
    QUrl opened;
};
}

TEST_F(PdfConverterScreenTest, ExportWritesTheA4PdfAndOpensIt)
{
    auto *screen = new PdfConverterScreen(provider, args, &window);
    ASSERT_TRUE(screen->isLoaded()) << screen->loadError().toStdString();
    EXPECT_TRUE(exportOffered(*screen));
    EXPECT_EQ(provider.figures().invoiceNo, QStringLiteral("INV-7"));

    const QString path = home.documents() + QStringLiteral("/document.pdf");
    ASSERT_TRUE(screen->exportTo(path));
    EXPECT_EQ(opened, QUrl::fromLocalFile(path));
    const QString text = PdfTools::text(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Velno Traders")));
    EXPECT_TRUE(text.contains(QStringLiteral("1000.0")));
    EXPECT_TRUE(text.contains(QStringLiteral("INV-7")));
}

TEST_F(PdfConverterScreenTest, FailedLoadShowsWhyOffersNoExportAndKeepsNoOldFigures)
{
    delete new PdfConverterScreen(provider, args, &window);
    ASSERT_EQ(provider.figures().invoiceNo, QStringLiteral("INV-7"));

    Preferences::instance().remove(QStringLiteral("contactone"));
    auto *screen = new PdfConverterScreen(provider, args, &window);
    EXPECT_FALSE(screen->isLoaded());
    EXPECT_FALSE(exportOffered(*screen));
    EXPECT_FALSE(screen->loadError().isEmpty());
    EXPECT_EQ(provider.figures(), InvoiceFigures{});
}

TEST_F(PdfConverterScreenTest, SaveFailureIsShown)
{
    auto *screen = new PdfConverterScreen(provider, args, &window);
    EXPECT_FALSE(screen->exportTo(home.path() + QStringLiteral("/missing/folder/document.pdf")));
    ASSERT_NE(SnackBar::current(&window), nullptr);
    EXPECT_TRUE(SnackBar::current(&window)->text().startsWith(QStringLiteral("The invoice could not be saved")));
    EXPECT_TRUE(opened.isEmpty());
}
