/*
 * Builds barcode labels as PDF bytes, writes them to a temporary file and reads back the text, the
 * page size and the decoded barcodes, so the checks rest on the finished page and not on drawing
 * calls. One parametrised suite runs the same label through three sizes, and short tests cover the
 * wording, the job page and the copies field. The long last test takes codes of different lengths
 * through each size and holds three answers against each other: which sizes carry the code,
 * whether a document is made, and the refusal text.
 */
#include "common/errors.h"
#include "labels/barcodelabel.h"
#include "pdftools.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Texts shared by the tests; the last test changes only the barcode on its own copy. The two
// prices differ, so a label that swaps them is noticed.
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

// One label size to print. pageWidth is spliced into a regular expression, so it is a pattern and
// not plain text.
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
    // The image has this size before any label size comes into play.
    ASSERT_EQ(BarcodeLabel::drawBarcode(texts.barcode).size(), QSize(800, 200));
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    PdfTools::write(pdf, BarcodeLabel::document(GetParam().size, texts));

    const QStringList codes = PdfTools::barcodes(pdf);
    // Without this check a page with no readable barcode would pass, because the loop below would
    // have nothing to compare.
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

// Page sizes are matched in whole points: 80 mm is 80 / 25.4 * 72 = 226.77, which shows as 227.
// The first two cases check the width only; the twin case checks the height too.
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
    // The width is handed over directly in points; this is 80 mm.
    PdfTools::write(pdf, BarcodeLabel::oneColumnLabel(tea(), 226.7716535433071));
    EXPECT_TRUE(PdfTools::text(pdf).contains(QStringLiteral("MRP : 50 rs")));
}

TEST(BarcodeLabel, TwinLabelPrintsTwoLabelsWithShopPricesAndQuantity)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("twin.pdf"));
    PdfTools::write(pdf, BarcodeLabel::twinLabel(tea()));
    const QString text = PdfTools::text(pdf);
    // A count of two means each half has the text once; contains() would also pass with one half
    // blank. The colon follows MRP directly here, unlike on the one-column label.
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
    // Only the twin size has a fixed height. An empty size gets none, although document() draws
    // the twin label for it.
    EXPECT_EQ(BarcodeLabel::jobPage(BarcodeLabel::size100x25),
              (BarcodeLabel::JobPage{283.465, 85.0395}));
    EXPECT_EQ(BarcodeLabel::jobPage(BarcodeLabel::size58x100), (BarcodeLabel::JobPage{283.465, {}}));
    EXPECT_EQ(BarcodeLabel::jobPage(QString()), (BarcodeLabel::JobPage{283.465, {}}));

    // Text that is not a whole number gives 0, "2.5" included, but a negative number comes back as
    // it is and is not raised to 0.
    const std::pair<QString, int> copies[] = {{"", 0}, {"0", 0}, {"abc", 0}, {"2.5", 0},
                                              {"3", 3}, {"-1", -1}};
    for (const auto &[text, expected] : copies)
        EXPECT_EQ(BarcodeLabel::copiesFromText(text), expected) << text.toStdString();
}

// Every label printed must scan off a label printer's head, or not be printed at all: a code
// made up from a product's name ("TeaS501E1", the name without blanks, "S" and the shop, "E" and
// the staff) runs to twenty characters and more. Each size either draws a label that reads at
// 203 and 300 dpi, in grey levels and in plain black and white, each label of the page on its
// own, or refuses it naming the sizes that carry it; no size is the twin label.
TEST(BarcodeLabel, EachSizePrintsWhatScansAtLabelPrinterResolutionsAndRefusesTheRest)
{
    if (!PdfTools::canScan())
        GTEST_SKIP() << "pdftoppm and zbarimg are needed (scripts/install-deps.sh installs them)";
    // The order counts: the expected lists below are compared element by element with what
    // sizesCarrying returns.
    const QString all[] = {BarcodeLabel::size80x100, BarcodeLabel::size58x100, BarcodeLabel::size100x25};
    const struct
    {
        QString code;
        // The sizes that can print the code. MoongS501E12 with 12 characters still fits all three,
        // KajuPackS501E1 with 14 fits only the first, and the 28 of the last code fit none. Length
        // alone does not decide, as the 13 digits of the first code fit everywhere.
        QStringList carrying;
    } cases[] = {{QStringLiteral("8901234567897"), {all[0], all[1], all[2]}},
                 {QStringLiteral("TeaS501E1"), {all[0], all[1], all[2]}},
                 {QStringLiteral("MoongS501E12"), {all[0], all[1], all[2]}},
                 {QStringLiteral("KajuPackS501E1"), {all[0]}},
                 {QStringLiteral("BasmatiRiceS501E1"), {all[0]}},
                 {QStringLiteral("Left-HandGlovesS501E1"), {all[0]}},
                 {QStringLiteral("HaldiramAlooBhujia200gS501E1"), {}}};
    // The twin page is 283.465 points wide, so its second label starts at about 141.73.
    const double half = 283.465 / 2;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    for (const auto &c : cases) {
        const std::string code = c.code.toStdString();
        EXPECT_EQ(BarcodeLabel::sizesCarrying(c.code), c.carrying) << code;
        BarcodeLabel::LabelTexts texts = tea();
        texts.barcode = c.code;
        for (const QString &size : {all[0], all[1], all[2], QString()}) {
            // An empty size is judged as the twin label, the one that gets printed for it.
            const bool carried = c.carrying.contains(size.isEmpty() ? BarcodeLabel::size100x25 : size);
            QByteArray document;
            QString refused;
            try {
                document = BarcodeLabel::document(size, texts);
            } catch (const PosError &e) {
                refused = e.text();
            }
            // The question asked beforehand and the error thrown on printing must give the same
            // words. No refusal becomes an empty text, which equals refused when nothing was
            // thrown.
            EXPECT_EQ(BarcodeLabel::refusal(size, c.code).value_or(QString()), refused) << code;
            if (!carried) {
                EXPECT_TRUE(document.isEmpty()) << code << " printed on " << size.toStdString();
                // The message has to name the size asked for as well as the sizes that would work
                // instead.
                EXPECT_TRUE(refused.contains(size.isEmpty() ? BarcodeLabel::size100x25 : size))
                    << refused.toStdString();
                for (const QString &other : c.carrying)
                    EXPECT_TRUE(refused.contains(other)) << refused.toStdString();
                if (c.carrying.isEmpty()) {
                    EXPECT_TRUE(refused.contains(QStringLiteral("shorter barcode"))) << refused.toStdString();
                }
                continue;
            }
            // Ends the test before an empty document is written and scanned.
            ASSERT_TRUE(refused.isEmpty()) << refused.toStdString();
            PdfTools::write(pdf, document);
            // Defined by exclusion, so that the empty size counts as twin as well.
            const bool twin = size != BarcodeLabel::size80x100 && size != BarcodeLabel::size58x100;
            const std::vector<QRectF> labels = twin
                ? std::vector<QRectF>{QRectF(0, 0, half, 85), QRectF(half, 0, half, 85)}
                : std::vector<QRectF>{QRectF()};
            for (const int dpi : {203, 300}) {
                for (const QString &mode : {QStringLiteral("-gray"), QStringLiteral("-mono")}) {
                    for (const QRectF &label : labels) {
                        // Joining the codes makes this strict: none found gives an empty text and
                        // two give a text with a blank, so just one matching barcode per label
                        // passes.
                        EXPECT_EQ(PdfTools::barcodes(pdf, dpi, mode, label).join(u' ').toStdString(), code)
                            << size.toStdString() << ' ' << dpi << " dpi " << mode.toStdString()
                            << " label at " << label.x() << " pt";
                    }
                }
            }
        }
    }
}
