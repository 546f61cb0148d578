#include "common/errors.h"
#include "labels/barcodelabel.h"
#include "pdftools.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
BarcodeLabel::LabelTexts tea()
{
    BarcodeLabel::LabelTexts texts;
    texts.barcode = QStringLiteral("8901234567897");
    texts.productName = QStringLiteral("Masala Tea 250g");
    texts.mrp = QStringLiteral("50");
    texts.sellingPrice = QStringLiteral("45");
    texts.expiryDate = QStringLiteral("2099-01-01");
    texts.shopName = QStringLiteral("Corner Store");
    return texts;
}

struct SizeCase
{
    const char *name;
    QString size;
    QString pageWidth;
};

class LabelSizes : public ::testing::TestWithParam<SizeCase>
{
};
}

TEST_P(LabelSizes, PrintedBarcodeDecodesBackAndCarriesTheTexts)
{
    QTemporaryDir dir;
    const BarcodeLabel::LabelTexts texts = tea();
    ASSERT_EQ(BarcodeLabel::drawBarcode(texts.barcode).size(), QSize(800, 200));
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    PdfTools::write(pdf, BarcodeLabel::document(GetParam().size, texts));

    const QStringList codes = PdfTools::barcodes(pdf);
    ASSERT_FALSE(codes.isEmpty());
    for (const QString &code : codes)
        EXPECT_EQ(code, texts.barcode);
    const QString text = PdfTools::text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Exp date : 2099-01-01"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Masala Tea 250g"))) << text.toStdString();
    EXPECT_TRUE(PdfTools::info(pdf).contains(
        QRegularExpression(QStringLiteral("Page size:\\s+") + GetParam().pageWidth)))
        << PdfTools::info(pdf).toStdString();
    EXPECT_EQ(PdfTools::pageCount(pdf), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LabelSizes,
    ::testing::Values(SizeCase{"eighty", BarcodeLabel::size80x100, QStringLiteral("227 x")},
                      SizeCase{"fiftyEight", BarcodeLabel::size58x100, QStringLiteral("162 x")},
                      SizeCase{"twin", BarcodeLabel::size100x25, QStringLiteral("283 x 85 pts")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BarcodeLabel, OneColumnPrintsMrpWithRupeesWord)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("one.pdf"));
    PdfTools::write(pdf, BarcodeLabel::oneColumnLabel(tea(), 226.7716535433071));
    EXPECT_TRUE(PdfTools::text(pdf).contains(QStringLiteral("MRP : 50 rs")));
}

TEST(BarcodeLabel, TwinLabelPrintsTwoLabelsWithShopPricesAndQuantity)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("twin.pdf"));
    PdfTools::write(pdf, BarcodeLabel::twinLabel(tea()));
    const QString text = PdfTools::text(pdf);
    EXPECT_EQ(text.count(QStringLiteral("MRP: 50 rs")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("SP: 45 rs")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Qty: 1pc")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Corner Store")), 2);
}

TEST(BarcodeLabel, EmptyBarcodeCannotBeDrawn)
{
    EXPECT_THROW(BarcodeLabel::drawBarcode(QString()), PosError);
}

TEST(BarcodeLabel, JobPageAndCopies)
{
    EXPECT_EQ(BarcodeLabel::jobPage(BarcodeLabel::size100x25),
              (BarcodeLabel::JobPage{283.465, 85.0395}));
    EXPECT_EQ(BarcodeLabel::jobPage(BarcodeLabel::size58x100), (BarcodeLabel::JobPage{283.465, {}}));
    EXPECT_EQ(BarcodeLabel::jobPage(QString()), (BarcodeLabel::JobPage{283.465, {}}));

    const std::pair<QString, int> copies[] = {{"", 0}, {"0", 0}, {"abc", 0}, {"2.5", 0},
                                              {"3", 3}, {"-1", -1}};
    for (const auto &[text, expected] : copies)
        EXPECT_EQ(BarcodeLabel::copiesFromText(text), expected) << text.toStdString();
}

// Every label must scan off a label printer's head, whatever the code's length: a code made up
// from a product's name runs to twenty characters and more. The page is rendered the way a 203
// and a 300 dpi printer would print it, in grey levels and in plain black and white, and each
// label of the page is read on its own. A 21-character code is 266 modules: at two dots of a
// 203-dpi printer, the least that scans, it needs 66.5 mm, more than the "58*100mm" and
// "100*25mm" labels give it, so there it scans off finer printers only.
TEST(BarcodeLabel, EveryLayoutScansAtLabelPrinterResolutions)
{
    if (!PdfTools::canScan())
        GTEST_SKIP() << "pdftoppm and zbarimg are needed (scripts/install-deps.sh installs them)";
    const QString ean = QStringLiteral("8901234567897"), made = QStringLiteral("KajuPackS501E1"),
                  longMade = QStringLiteral("Left-HandGlovesS501E1");
    const struct
    {
        QString size;
        QString code;
        std::vector<int> dpis;
    } cases[] = {{BarcodeLabel::size80x100, ean, {203, 300}},
                 {BarcodeLabel::size80x100, made, {203, 300}},
                 {BarcodeLabel::size80x100, longMade, {203, 300}},
                 {BarcodeLabel::size58x100, ean, {203, 300}},
                 {BarcodeLabel::size58x100, made, {203, 300}},
                 {BarcodeLabel::size58x100, longMade, {300}},
                 {BarcodeLabel::size100x25, ean, {203, 300}},
                 {BarcodeLabel::size100x25, made, {203, 300}},
                 {BarcodeLabel::size100x25, longMade, {300}}};
    const double half = 283.465 / 2;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    for (const auto &c : cases) {
        BarcodeLabel::LabelTexts texts = tea();
        texts.barcode = c.code;
        PdfTools::write(pdf, BarcodeLabel::document(c.size, texts));
        const std::vector<QRectF> labels = c.size == BarcodeLabel::size100x25
            ? std::vector<QRectF>{QRectF(0, 0, half, 85), QRectF(half, 0, half, 85)}
            : std::vector<QRectF>{QRectF()};
        for (const int dpi : c.dpis) {
            for (const QString &mode : {QStringLiteral("-gray"), QStringLiteral("-mono")}) {
                for (const QRectF &label : labels) {
                    EXPECT_EQ(PdfTools::barcodes(pdf, dpi, mode, label).join(u' ').toStdString(),
                              c.code.toStdString())
                        << c.size.toStdString() << ' ' << c.code.toStdString() << ' ' << dpi
                        << " dpi " << mode.toStdString() << " label at " << label.x() << " pt";
                }
            }
        }
    }
}
