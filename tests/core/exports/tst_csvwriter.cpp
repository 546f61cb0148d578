/*
 * Pins down the CSV text that CsvWriter produces, first byte for byte from encode, then by writing
 * a file and letting Python's csv module parse it, and last by writing where no file can be made.
 * The first two tests share one set of awkward rows.
 */
#include "exports/csvwriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using CsvWriter::Row;

namespace {
// Covers a plain space, quotes with a comma, a missing value, a line feed, a trailing carriage
// return and a non-ASCII sign.
QList<Row> sampleRows()
{
    return {Row{QStringLiteral("Product Name"), QStringLiteral("Quantity"), QStringLiteral("SP")},
            Row{QStringLiteral("Rice \"Sona\", loose"), QStringLiteral("500.0"), std::nullopt},
            Row{QStringLiteral("two\nlines"), QStringLiteral("ends\r"), QStringLiteral("₹ 5")}};
}
}

TEST(CsvWriter, QuotesOnlyWhatNeedsItAndJoinsRowsWithCrLf)
{
    // A space alone brings no quotes, a missing value becomes a bare null, and no CR LF follows
    // the last row.
    EXPECT_EQ(CsvWriter::encode(sampleRows()),
              QByteArray("Product Name,Quantity,SP\r\n\"Rice \"\"Sona\"\", loose\",500.0,null\r\n"
                         "\"two\nlines\",\"ends\r\",\xE2\x82\xB9 5"));
    EXPECT_EQ(CsvWriter::encode({}), QByteArray());
}

TEST(CsvWriter, FileReadsBackWithPythonsCsvReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2027-01 Report.csv"));
    ASSERT_EQ(CsvWriter::write(path, sampleRows()), QString());

    QProcess python;
    // newline='' stops Python translating line ends, so the "\n" and "\r" inside fields survive.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv,sys,json\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f)), ensure_ascii=False))"),
                  path});
    if (!python.waitForStarted())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(python.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              QStringLiteral("[[\"Product Name\", \"Quantity\", \"SP\"], "
                             "[\"Rice \\\"Sona\\\", loose\", \"500.0\", \"null\"], "
                             "[\"two\\nlines\", \"ends\\r\", \"₹ 5\"]]"));
}

TEST(CsvWriter, UnwritablePlaceAnswersTheReason)
{
    QTemporaryDir dir;
    // The folder "missing" is never created, so opening the file fails and the answer must be
    // non-empty text.
    EXPECT_FALSE(CsvWriter::write(dir.filePath(QStringLiteral("missing/report.csv")), {Row{QStringLiteral("x")}}).isEmpty());
}
