/*
 * Runs whole print jobs through callToPrint with a recording printer and checks which printer is
 * used, which roll is made, what is stored for a reprint and which failures come out. A job takes
 * its shop, bill and switches from a sample receipt; a reprint carries no bill and depends on what
 * an earlier print left in the preferences. The chosen printer sits in a slot shared by the whole
 * process, so tests either offer one first or let the picker be asked. The PDFs kept by the
 * printer are read back as text.
 */
#include "receiptfixtures.h"
#include "recordingprinter.h"

#include "common/errors.h"
#include "common/preferences.h"
#include "printing/receiptprinting.h"
#include "runtask.h"
#include "temphome.h"

#include <gtest/gtest.h>

using OnDoneBottomLayout::PrintJob;
using OnDoneBottomLayout::PrintMode;

namespace {

class ReceiptPrinting : public ::testing::Test
{
protected:
    // The slot outlives a single test. It is emptied before and after, so that a printer chosen in
    // one test cannot spare the next one its picker.
    ReceiptPrinting() { ReceiptPrinterSlot::clearForTests(); }
    ~ReceiptPrinting() override { ReceiptPrinterSlot::clearForTests(); }

    // The settings of the sample are not carried over, as the job is given only shop, bill, size
    // and switches. Changing d.settings in a test here has no effect on the print.
    PrintJob currentJob(const ReceiptData &d, const QString &size = QStringLiteral("80"))
    {
        PrintJob job;
        job.mode = PrintMode::current;
        job.shop = d.shop;
        job.current = d.bill;
        job.printerSize = size;
        job.counter = d.counter;
        return job;
    }
    PrintJob lastJob(const ReceiptData &d)
    {
        PrintJob job = currentJob(d);
        job.mode = PrintMode::last;
        // Without a current bill the reprint has to use the stored one. Shop and counter switches
        // still come from the data passed in.
        job.current.reset();
        return job;
    }
    bool print(PrintJob job)
    {
        return runTask(OnDoneBottomLayout::callToPrint(printer, Preferences::instance(), std::move(job)));
    }

    TempHome home;
    RecordingPrinter printer;
};

} // namespace

TEST_F(ReceiptPrinting, NoPrinterChosenPrintsAndStoresNothingAndAsksAgainNextTime)
{
    const ReceiptData d = sampleReceipt();
    // Making no choice is not an error: the answer is false, and no bill is stored that a later
    // reprint could pick up.
    EXPECT_FALSE(print(currentJob(d)));
    EXPECT_EQ(printer.picks, 1);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_FALSE(Preferences::instance().contains(QStringLiteral("data_last_print")));

    printer.pickAnswer = QStringLiteral("PDF");
    EXPECT_TRUE(print(currentJob(d)));
    // The first, empty answer was not remembered, so the picker is asked a second time.
    EXPECT_EQ(printer.picks, 2);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].printer, QStringLiteral("PDF"));
    // The job name is the same for either roll; this job was made for the default size, 80.
    EXPECT_EQ(printer.jobs[0].jobName, QStringLiteral("POS-58"));

    // The slot keeps its printer: no more picking, a later offer changes nothing.
    ReceiptPrinterSlot::offer(QStringLiteral("Other"));
    EXPECT_TRUE(print(currentJob(d)));
    EXPECT_EQ(printer.picks, 2);
    EXPECT_EQ(printer.jobs.back().printer, QStringLiteral("PDF"));
}

TEST_F(ReceiptPrinting, PrinterSizeChoosesTheRoll)
{
    ReceiptPrinterSlot::offer(QStringLiteral("PDF"));
    const ReceiptData d = sampleReceipt();
    // Only 58 selects the narrow roll; an empty size and one that is not a number both fall back
    // to 80 mm.
    for (const QString &size : {QStringLiteral("58"), QStringLiteral("80"), QString(), QStringLiteral("x")})
        print(currentJob(d, size));
    ASSERT_EQ(printer.jobs.size(), 4u);
    // The width is checked in points, 57 × 72 / 25.4, about 161.57, against about 226.77 for the
    // wide roll.
    EXPECT_NEAR(printer.jobs[0].widthPt, 57 * 72 / 25.4, 1e-9);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(printer.jobs[i].widthPt, 80 * 72 / 25.4, 1e-9);
}

TEST_F(ReceiptPrinting, ReprintUsesTheStoredBillAndItsOwnFigures)
{
    ReceiptPrinterSlot::offer(QStringLiteral("PDF"));
    ReceiptData billA = sampleReceipt();
    // In order: subtotal, discount, net value, credit action and credit value. The credit of 80 is
    // not in the plain sample, so finding it on the reprint shows that the stored figures were
    // used.
    billA.bill.figures = ReceiptFigures{590, 10, 580, QStringLiteral("CR"), 80};
    ASSERT_TRUE(print(currentJob(billA)));

    // The counter has moved on to another bill; the reprint must not take its figures.
    ReceiptData counterNow = sampleReceipt();
    counterNow.bill.rows = {receiptRow(QStringLiteral("Soap"), 1, 40, 35)};
    counterNow.bill.figures = ReceiptFigures{35, 0, 35, {}, 0};
    ASSERT_TRUE(print(lastJob(counterNow)));

    const QString reprint = receiptLines(printer.jobs.back().pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(reprint.contains(QStringLiteral("basmati rice 2.0"))) << reprint.toStdString();
    EXPECT_FALSE(reprint.contains(QStringLiteral("soap")));
    EXPECT_TRUE(reprint.contains(QStringLiteral("NET INVOICE : 580.0")));
    EXPECT_TRUE(reprint.contains(QStringLiteral("CREDIT : 80.0")));
    // The first job is the original and the last the reprint. They are compared as lines of text,
    // so differences in the PDF files themselves do not count.
    EXPECT_EQ(receiptLines(printer.jobs.front().pdf), receiptLines(printer.jobs.back().pdf));
}

TEST_F(ReceiptPrinting, FailuresAreReportedAndPrintNothing)
{
    ReceiptPrinterSlot::offer(QStringLiteral("PDF"));
    const ReceiptData d = sampleReceipt();
    // A reprint before any bill was printed.
    EXPECT_THROW(print(lastJob(d)), PosError);
    // Stored text that does not read.
    Preferences::instance().setString(QStringLiteral("data_last_print"), QStringLiteral("{not json"));
    // The second stored part of the last bill is present but empty, so the failure comes from what
    // is stored and not from a missing entry.
    Preferences::instance().setStringList(QStringLiteral("product_last_bill"), {});
    EXPECT_THROW(print(lastJob(d)), PosError);
    // No session record, no checkout reply, a page that cannot be made.
    PrintJob noShop = currentJob(d);
    // Each case below starts from a complete job and takes away one thing, so the exception has a
    // single cause.
    noShop.shop.reset();
    EXPECT_THROW(print(noShop), PosError);
    PrintJob noReply = currentJob(d);
    noReply.current.reset();
    EXPECT_THROW(print(noReply), PosError);
    ReceiptData noAddress = d;
    noAddress.shop.address.reset();
    EXPECT_THROW(print(currentJob(noAddress)), PosError);
    EXPECT_TRUE(printer.jobs.empty());

    // Set last, after the check that nothing was recorded: here the page is fine and the error
    // comes from the printer itself, and it must reach the caller unchanged in type.
    printer.failPrint = true;
    EXPECT_THROW(print(currentJob(d)), PosError);
}

TEST_F(ReceiptPrinting, ReceiptSettingsComeFromThePreferences)
{
    Preferences &p = Preferences::instance();
    p.setString(QStringLiteral("contactone"), QStringLiteral("111"));
    p.setString(QStringLiteral("contacttwo"), QStringLiteral("222"));
    p.setString(QStringLiteral("printmrp"), QStringLiteral("Y"));
    // The lower-case y is deliberate: a switch is on only for a capital Y, so printSp is expected
    // to be off.
    p.setString(QStringLiteral("printsp"), QStringLiteral("y"));
    const ReceiptSettings s = ReceiptSettings::fromPreferences(p);
    EXPECT_EQ(s.contactText(), QStringLiteral("111 , 222"));
    // Never stored in this test, so these show the defaults: N for the logo switch and empty text
    // for the footer.
    EXPECT_EQ(s.logoprint, QStringLiteral("N"));
    EXPECT_EQ(s.footerone, QString());
    const CounterReceiptSwitches c = CounterReceiptSwitches::fromPreferences(p);
    EXPECT_TRUE(c.printMrp);
    EXPECT_FALSE(c.printSp);
    EXPECT_FALSE(c.printGst);

    // NA counts as no number, and the separator goes with it, leaving 111 and not "111 , ".
    p.setString(QStringLiteral("contacttwo"), QStringLiteral("NA"));
    EXPECT_EQ(ReceiptSettings::fromPreferences(p).contactText(), QStringLiteral("111"));
}
