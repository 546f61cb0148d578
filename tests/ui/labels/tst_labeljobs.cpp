// Labels printed for real on a CUPS queue that writes PDF files: each job carries its page
// size, so the label comes out on the label roll as drawn, and its barcode still decodes.
#include "cupspdfqueue.h"
#include "labels/barcodelabel.h"
#include "labels/labelprintservice.h"
#include "pdftools.h"
#include "runtask.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The barcode and expiry date given here are what the tests look for in the printed file.
BarcodeLabel::LabelTexts sample()
{
    BarcodeLabel::LabelTexts texts;
    texts.barcode = QStringLiteral("8901234567897");
    texts.productName = QStringLiteral("Masala Tea 250g");
    texts.mrp = QStringLiteral("120.0");
    texts.sellingPrice = QStringLiteral("110.0");
    texts.expiryDate = QStringLiteral("2026-12-31");
    texts.shopName = QStringLiteral("Corner Store");
    return texts;
}

// The page as a viewer shows it: the media box turned by the page's rotation.
QSizeF shownPageSize(const QString &pdf)
{
    const QString info = PdfTools::info(pdf);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    const auto rot = QRegularExpression(QStringLiteral("Page rot:\\s+(\\d+)")).match(info);
    // The default QSizeF has a width and height of -1, so unreadable page information fails the
    // size checks that follow.
    if (!size.hasMatch())
        return {};
    QSizeF s(size.captured(1).toDouble(), size.captured(2).toDouble());
    // Only quarter turns swap the sides: 90 and 270 both leave 90 here, while 0 and 180 leave 0. A
    // page of 85 x 283 turned by 90 is thus reported as 283 x 85.
    if (rot.hasMatch() && rot.captured(1).toInt() % 180 == 90)
        s.transpose();
    return s;
}

struct JobCase
{
    // Becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores, and also of the job title.
    const char *name;
    QString size;
};

class LabelJobs : public ::testing::TestWithParam<JobCase>
{};
}

TEST_P(LabelJobs, EachJobPrintsOnItsOwnPageSize)
{
    QString why;
    // A machine without a working queue skips the test and gives the reason instead of failing.
    if (!CupsPdfQueue::start(&why))
        GTEST_SKIP() << "no CUPS PDF queue: " << why.toStdString();
    const BarcodeLabel::LabelTexts texts = sample();
    const QByteArray document = BarcodeLabel::document(GetParam().size, texts);
    const BarcodeLabel::JobPage page = BarcodeLabel::jobPage(GetParam().size);
    // A job page without a height takes it from the document. value_or evaluates its argument even
    // when a height is set, so the page size must be readable for every label size.
    const double expectedHeight = page.height.value_or(BarcodeLabel::pageSizeOf(document)->height());

    // Starting one second back keeps a file time that was rounded down to the full second from
    // looking older than the job.
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    CupsLabelPrintService service;
    // A title of its own, so that jobs printed side by side are told apart in the spool.
    const QString title = QStringLiteral("LabelJob_%1_%2").arg(QLatin1String(GetParam().name)).arg(QCoreApplication::applicationPid());
    // The callback holds a reference to the local document, which is fine because runTask returns
    // only when the print task is done.
    ASSERT_TRUE(runTask(service.print(CupsPdfQueue::queue, title, page, [&] { return document; })));
    const QByteArray printed = CupsPdfQueue::printedPdf(since, title);
    ASSERT_FALSE(printed.isEmpty()) << "nothing arrived in " << CupsPdfQueue::spool.toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    PdfTools::write(pdf, printed);

    const QSizeF shown = shownPageSize(pdf);
    // The tolerance of 1.5 points is about half a millimetre.
    EXPECT_NEAR(shown.width(), 283.465, 1.5) << PdfTools::info(pdf).toStdString();
    EXPECT_NEAR(shown.height(), expectedHeight, 1.5) << PdfTools::info(pdf).toStdString();
    const QStringList codes = PdfTools::barcodes(pdf);
    // Without this check a page with no readable barcode would pass, since the loop below would
    // have nothing to compare.
    ASSERT_FALSE(codes.isEmpty());
    // The twin page may give its code more than once, so each result is compared.
    for (const QString &code : codes)
        EXPECT_EQ(code, texts.barcode);
    // The twin label's date and quantity stay apart: two words, not "2026-12-31Qty:".
    const QStringList words = PdfTools::text(pdf).split(QRegularExpression(QStringLiteral("\\s+")));
    EXPECT_TRUE(words.contains(QStringLiteral("2026-12-31"))) << words.join(u' ').toStdString();
    if (GetParam().size == BarcodeLabel::size100x25) {
        EXPECT_TRUE(words.contains(QStringLiteral("Qty:"))) << words.join(u' ').toStdString();
    }
}

// The last argument names each case after its name field, giving for example
// Sizes/LabelJobs.EachJobPrintsOnItsOwnPageSize/twin in place of a number.
INSTANTIATE_TEST_SUITE_P(Sizes, LabelJobs,
                         ::testing::Values(JobCase{"eighty", BarcodeLabel::size80x100},
                                           JobCase{"fiftyEight", BarcodeLabel::size58x100},
                                           JobCase{"twin", BarcodeLabel::size100x25}),
                         [](const auto &info) { return std::string(info.param.name); });

// Codes made up from a product's name, printed for real: each size prints a label that the
// queue's PDF shows scanning at a label printer's 203 dpi, or it prints nothing and says which
// size carries the code.
TEST(LabelJobs, MadeUpCodesScanAt203DpiOrAreRefused)
{
    QString why;
    if (!CupsPdfQueue::start(&why))
        GTEST_SKIP() << "no CUPS PDF queue: " << why.toStdString();
    if (!PdfTools::canScan())
        GTEST_SKIP() << "pdftoppm and zbarimg are needed";
    CupsLabelPrintService service;
    // The middle of the page, about 141.7 points, where the twin page's left label ends and its
    // right one begins.
    const double half = 283.465 / 2;
    // The codes are 9, 17, 21 and 28 characters long, so they run from short to longer than any
    // label size here is sure to carry.
    for (const QString &code : {QStringLiteral("TeaS501E1"), QStringLiteral("BasmatiRiceS501E1"),
                               QStringLiteral("Left-HandGlovesS501E1"),
                               QStringLiteral("HaldiramAlooBhujia200gS501E1")}) {
        for (const QString &size : BarcodeLabel::sizes()) {
            const std::string where = code.toStdString() + " on " + size.toStdString();
            // A refusal must agree with sizesCarrying(): the refused size may not be in that list,
            // and the message names the list's first entry or, when the list is empty, asks for a
            // shorter barcode.
            if (const std::optional<QString> refused = BarcodeLabel::refusal(size, code)) {
                const QStringList carrying = BarcodeLabel::sizesCarrying(code);
                EXPECT_FALSE(carrying.contains(size)) << where;
                EXPECT_TRUE(carrying.isEmpty() ? refused->contains(QStringLiteral("shorter barcode"))
                                               : refused->contains(carrying.first()))
                    << refused->toStdString();
                continue;
            }
            BarcodeLabel::LabelTexts texts = sample();
            texts.barcode = code;
            const QByteArray document = BarcodeLabel::document(size, texts);
            const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
            // The title tells the jobs apart by code length, process id and size. It works because
            // the four lengths differ; a new code of the same length as another would share its
            // titles. The asterisk is taken out of the size's text.
            const QString title = QStringLiteral("MadeUp_%1_%2")
                                      .arg(code.size())
                                      .arg(QCoreApplication::applicationPid())
                + QString(size).remove(u'*');
            ASSERT_TRUE(runTask(service.print(CupsPdfQueue::queue, title, BarcodeLabel::jobPage(size),
                                              [&] { return document; })));
            const QByteArray printed = CupsPdfQueue::printedPdf(since, title);
            ASSERT_FALSE(printed.isEmpty()) << where;
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
            PdfTools::write(pdf, printed);
            // The halves of a twin page are scanned one at a time, because a scan of the whole
            // page could succeed with only one readable label. The other sizes have one label and
            // pass a null rectangle.
            const std::vector<QRectF> labels = size == BarcodeLabel::size100x25
                ? std::vector<QRectF>{QRectF(0, 0, half, 85), QRectF(half, 0, half, 85)}
                : std::vector<QRectF>{QRectF()};
            // Mono rendering has only black and white dots, so bar edges cannot be softened by
            // gray as in the other mode.
            for (const QString &mode : {QStringLiteral("-gray"), QStringLiteral("-mono")}) {
                for (const QRectF &label : labels) {
                    // Joining the results makes the check strict: no code gives an empty string
                    // and two codes give a text with a space, and both differ from the single
                    // expected code.
                    EXPECT_EQ(PdfTools::barcodes(pdf, 203, mode, label).join(u' ').toStdString(),
                              code.toStdString())
                        << where << ' ' << mode.toStdString() << " label at " << label.x();
                }
            }
        }
    }
}
