/*
 * Checks the barcode label screen with a fake print service, so that printer picks and finished
 * jobs can be counted and read back. Each test builds a screen for a product, sets the size and
 * copies, and runs callToPrint(), which ends in one recorded job per copy or in none. Size, copies
 * and the picked printer are static members of the screen class and outlive a single screen, so
 * the fixture sets them afresh for each test. Recorded documents are written out as PDF files and
 * read back for their text and barcodes.
 */
#include "backend/shopsession.h"
#include "common/preferences.h"
#include "labels/barcodelabel.h"
#include "labels/barcodeprint.h"
#include "labels/labelprintservice.h"
#include "pdftools.h"
#include "runtask.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "temphome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Takes the place of a real printer: it answers a pick with a preset name and keeps what it is
// told to print, reporting success each time.
class FakeLabelPrinter : public LabelPrintService
{
public:
    struct Job
    {
        QString printer;
        QString name;
        BarcodeLabel::JobPage page;
        QByteArray document;
    };

    QCoro::Task<std::optional<QString>> pickPrinter(QWidget *) override
    {
        // Counted before the answer is given, so a cancelled pick counts too.
        ++picks;
        co_return answer;
    }
    QCoro::Task<bool> print(QString printer, QString jobName, BarcodeLabel::JobPage page,
                            std::function<QByteArray()> document) override
    {
        // The document callback runs here, so the job keeps finished bytes that can be checked
        // after the screen's print task has ended.
        jobs.push_back({printer, jobName, page, document()});
        co_return true;
    }

    int picks = 0;
    // Resetting this to no value plays a user who cancels the choice of printer.
    std::optional<QString> answer = QStringLiteral("Labels");
    std::vector<Job> jobs;
};

// Has no expiry date, which the label is expected to show as 2099-01-01.
BillingPage::Products tea()
{
    BillingPage::Products p;
    p.productCatelogId = QStringLiteral("7");
    p.shopId = QStringLiteral("12");
    p.productName = QStringLiteral("Masala Tea");
    p.barcode = QStringLiteral("8901234567897");
    p.price = QStringLiteral("50");
    p.sellingPrice = QStringLiteral("45");
    return p;
}

class BarcodePrintTest : public ::testing::Test
{
protected:
    BarcodePrintTest()
    {
        LabelPrintService::setCurrent(printer);
        // A printer picked in an earlier test would otherwise be reused, and the pick counts would
        // be wrong.
        BarcodePrint::labelPrinter.reset();
        BarcodePrint::selectedSize = BarcodeLabel::size58x100;
        BarcodePrint::copycontroller().setText(QStringLiteral("1"));
        Preferences::instance().setString(PrefKey::printerSize, QStringLiteral("58"));
        LoginResponse session;
        session.shopId = QStringLiteral("12");
        session.name = QStringLiteral("Corner Store");
        ShopSession::store(session);
        window.resize(800, 600);
        window.show();
    }
    // Takes the fake out of the global slot so that it does not stay current after the test.
    ~BarcodePrintTest() override { LabelPrintService::setCurrent(nullptr); }

    QString snack() const
    {
        // The cast is needed because this method is const, which makes the window member const as
        // well. Without a bar the result is an empty string.
        SnackBar *bar = SnackBar::current(const_cast<QWidget *>(&window));
        return bar ? bar->text() : QString();
    }

    TempHome home;
    std::shared_ptr<FakeLabelPrinter> printer = std::make_shared<FakeLabelPrinter>();
    QWidget window;
};
}

TEST_F(BarcodePrintTest, EachCopyIsOneJobWhoseLabelDecodesToTheBarcode)
{
    auto *screen = new BarcodePrint(tea(), &window);
    BarcodePrint::copycontroller().setText(QStringLiteral("3"));
    runTask(screen->callToPrint());
    ASSERT_EQ(printer->jobs.size(), 3u);
    for (const auto &job : printer->jobs) {
        // The job name is built from the printerSize preference, which the fixture sets to 58.
        EXPECT_EQ(job.name, QStringLiteral("POS-58"));
        EXPECT_EQ(job.printer, QStringLiteral("Labels"));
        // 283.465 points are 100 mm (283.465 / 72 * 25.4). This size gives no height of its own in
        // the job page.
        EXPECT_EQ(job.page, (BarcodeLabel::JobPage{283.465, std::nullopt}));
    }
    EXPECT_TRUE(QFile::exists(home.documents() + QStringLiteral("/barcodeimg9090.png")));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    PdfTools::write(pdf, printer->jobs.back().document);
    EXPECT_EQ(PdfTools::barcodes(pdf), QStringList{QStringLiteral("8901234567897")});
    const QString text = PdfTools::text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Exp date : 2099-01-01"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("MRP : 50 rs"))) << text.toStdString();

    // The printer picked first serves the rest of the run.
    runTask(screen->callToPrint());
    // The second run adds three jobs to the first three but asks for no printer, because the
    // choice is kept in labelPrinter.
    EXPECT_EQ(printer->picks, 1);
    EXPECT_EQ(printer->jobs.size(), 6u);
}

TEST_F(BarcodePrintTest, CopiesThatAreNoPositiveNumberPrintNothing)
{
    auto *screen = new BarcodePrint(tea(), &window);
    // An empty field, a zero and a text that is no number all lead to the same message.
    for (const char *copies : {"", "0", "abc"}) {
        BarcodePrint::copycontroller().setText(QString::fromLatin1(copies));
        runTask(screen->callToPrint());
        EXPECT_EQ(snack(), QStringLiteral("Number of copies can't be zero")) << copies;
    }
    SnackBar::current(&window)->deleteLater();
    BarcodePrint::copycontroller().setText(QStringLiteral("-1"));
    runTask(screen->callToPrint());
    EXPECT_TRUE(printer->jobs.empty());
}

TEST_F(BarcodePrintTest, CancelledPickAndMissingPrinterSizePrintNothing)
{
    auto *screen = new BarcodePrint(tea(), &window);
    // A cancelled pick stores no printer and shows no message, so a later attempt can ask again.
    printer->answer.reset();
    runTask(screen->callToPrint());
    EXPECT_FALSE(BarcodePrint::labelPrinter);
    EXPECT_EQ(snack(), QString());

    Preferences::instance().remove(PrefKey::printerSize);
    screen->onPrint();
    // Still the one pick from the cancelled run: a missing printer size stops the print before a
    // printer is asked for.
    EXPECT_EQ(printer->picks, 1);
    EXPECT_TRUE(printer->jobs.empty());
}

TEST_F(BarcodePrintTest, TwinLabelsKeepTheirDocumentAndReopeningKeepsSizeAndCopies)
{
    BarcodePrint::selectedSize = BarcodeLabel::size100x25;
    BarcodePrint::copycontroller().setText(QStringLiteral("2"));
    // Building and deleting a screen in between shows that opening one does not put the size and
    // copies back to defaults.
    delete new BarcodePrint(tea(), &window);

    BillingPage::Products other = tea();
    other.barcode = QStringLiteral("ABC123");
    other.productName = QStringLiteral("Sugar");
    other.expiry_date = QStringLiteral("2027-05-01");
    auto *screen = new BarcodePrint(other, &window);
    EXPECT_EQ(screen->sizeDropDown()->currentText(), BarcodeLabel::size100x25);
    runTask(screen->callToPrint());
    ASSERT_EQ(printer->jobs.size(), 2u);
    // Unlike the 58x100 label, the twin label fixes its page height too.
    EXPECT_EQ(printer->jobs[0].page, (BarcodeLabel::JobPage{283.465, 85.0395}));

    const QString kept = home.documents() + QStringLiteral("/productbarcodes.pdf");
    ASSERT_TRUE(QFile::exists(kept));
    const QString text = PdfTools::text(kept);
    // The twin page carries two labels side by side, each with the shop's name.
    EXPECT_EQ(text.count(QStringLiteral("Corner Store")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Exp date : 2027-05-01")));
    // value(0) gives an empty string when nothing was decoded, so the check fails instead of
    // reading past the end of the list.
    EXPECT_EQ(PdfTools::barcodes(kept).value(0), QStringLiteral("ABC123"));
}

// A barcode the chosen size cannot print to scan at a label printer's 203 dpi is not printed:
// no printer is asked for, no picture is drawn, and the snack bar names the size that carries
// it, or says that none does. The size that carries it prints a label that reads at 203 dpi.
TEST_F(BarcodePrintTest, BarcodeTooLongForTheSizeIsRefusedNamingTheSizeThatCarriesIt)
{
    BillingPage::Products rice = tea();
    rice.productName = QStringLiteral("Basmati Rice");
    rice.barcode = QStringLiteral("BasmatiRiceS501E1");
    auto *screen = new BarcodePrint(rice, &window);
    // The null string covers a size that was never chosen, which is refused with the same hint.
    for (const QString &size : {BarcodeLabel::size58x100, BarcodeLabel::size100x25, QString()}) {
        BarcodePrint::selectedSize = size;
        runTask(screen->callToPrint());
        EXPECT_TRUE(snack().contains(BarcodeLabel::size80x100)) << snack().toStdString();
        SnackBar::current(&window)->deleteLater();
        QCoreApplication::processEvents();
    }
    // The code was turned down on all three rounds before a printer was picked, a job sent or the
    // picture file written.
    EXPECT_EQ(printer->picks, 0);
    EXPECT_TRUE(printer->jobs.empty());
    EXPECT_FALSE(QFile::exists(home.documents() + QStringLiteral("/barcodeimg9090.png")));

    BarcodePrint::selectedSize = BarcodeLabel::size80x100;
    runTask(screen->callToPrint());
    // One job, as the fixture sets the copies to 1.
    ASSERT_EQ(printer->jobs.size(), 1u);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    PdfTools::write(pdf, printer->jobs.back().document);
    // Decoding needs outside tools; without them only the job count is checked.
    if (PdfTools::canScan()) {
        EXPECT_EQ(PdfTools::barcodes(pdf, 203, QStringLiteral("-mono")), QStringList{rice.barcode});
    }

    BillingPage::Products bhujia = tea();
    // This code has 28 characters against 17 for the one above. Size 80x100 is still selected, so
    // even the size that carried the shorter code refuses this one, and the job count stays at 1.
    bhujia.barcode = QStringLiteral("HaldiramAlooBhujia200gS501E1");
    auto *other = new BarcodePrint(bhujia, &window);
    runTask(other->callToPrint());
    EXPECT_TRUE(snack().contains(QStringLiteral("shorter barcode"))) << snack().toStdString();
    EXPECT_EQ(printer->jobs.size(), 1u);
}
