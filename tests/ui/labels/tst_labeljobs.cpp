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
    if (!size.hasMatch())
        return {};
    QSizeF s(size.captured(1).toDouble(), size.captured(2).toDouble());
    if (rot.hasMatch() && rot.captured(1).toInt() % 180 == 90)
        s.transpose();
    return s;
}

struct JobCase
{
    const char *name;
    QString size;
};

class LabelJobs : public ::testing::TestWithParam<JobCase>
{};
}

TEST_P(LabelJobs, EachJobPrintsOnItsOwnPageSize)
{
    QString why;
    if (!CupsPdfQueue::start(&why))
        GTEST_SKIP() << "no CUPS PDF queue: " << why.toStdString();
    const BarcodeLabel::LabelTexts texts = sample();
    const QByteArray document = BarcodeLabel::document(GetParam().size, texts);
    const BarcodeLabel::JobPage page = BarcodeLabel::jobPage(GetParam().size);
    const double expectedHeight = page.height.value_or(BarcodeLabel::pageSizeOf(document)->height());

    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    CupsLabelPrintService service;
    // A title of its own, so that jobs printed side by side are told apart in the spool.
    const QString title = QStringLiteral("LabelJob_%1_%2").arg(QLatin1String(GetParam().name)).arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(runTask(service.print(CupsPdfQueue::queue, title, page, [&] { return document; })));
    const QByteArray printed = CupsPdfQueue::printedPdf(since, title);
    ASSERT_FALSE(printed.isEmpty()) << "nothing arrived in " << CupsPdfQueue::spool.toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    PdfTools::write(pdf, printed);

    const QSizeF shown = shownPageSize(pdf);
    EXPECT_NEAR(shown.width(), 283.465, 1.5) << PdfTools::info(pdf).toStdString();
    EXPECT_NEAR(shown.height(), expectedHeight, 1.5) << PdfTools::info(pdf).toStdString();
    const QStringList codes = PdfTools::barcodes(pdf);
    ASSERT_FALSE(codes.isEmpty());
    for (const QString &code : codes)
        EXPECT_EQ(code, texts.barcode);
    // The twin label's date and quantity stay apart: two words, not "2026-12-31Qty:".
    const QStringList words = PdfTools::text(pdf).split(QRegularExpression(QStringLiteral("\\s+")));
    EXPECT_TRUE(words.contains(QStringLiteral("2026-12-31"))) << words.join(u' ').toStdString();
    if (GetParam().size == BarcodeLabel::size100x25) {
        EXPECT_TRUE(words.contains(QStringLiteral("Qty:"))) << words.join(u' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LabelJobs,
                         ::testing::Values(JobCase{"eighty", BarcodeLabel::size80x100},
                                           JobCase{"fiftyEight", BarcodeLabel::size58x100},
                                           JobCase{"twin", BarcodeLabel::size100x25}),
                         [](const auto &info) { return std::string(info.param.name); });
