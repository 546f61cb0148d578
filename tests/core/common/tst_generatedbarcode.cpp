/*
 * Checks how a generated barcode is put together: a prefix of shop and minute, then a number drawn
 * again while the code is taken. The draws are scripted through sequence.
 */
#include "common/generatedbarcode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::function<int()> sequence(std::vector<int> values)
{
    // Copies of the returned function share this position. A draw beyond the script throws from
    // at().
    auto next = std::make_shared<std::size_t>(0);
    return [values, next] { return values.at((*next)++); };
}
}

TEST(GeneratedBarcode, ShopMinuteAndRandomNumber)
{
    const QString prefix = GeneratedBarcode::prefix(QStringLiteral("12"), QDateTime(QDate(2026, 3, 5), QTime(14, 7, 59)));
    // "12", then 26-03-05 and 14:07; the 59 seconds are dropped.
    EXPECT_EQ(prefix.toStdString(), "122603051407");
    EXPECT_EQ(GeneratedBarcode::pick(prefix, {}, sequence({7})).toStdString(), "1226030514077");
    EXPECT_EQ(GeneratedBarcode::pick(prefix, {}, sequence({42})).toStdString(), "12260305140742");
}

TEST(GeneratedBarcode, TakenNumbersAreDrawnAgainThenCountOnPastNinetyNine)
{
    const QString prefix = QStringLiteral("122603051407");
    EXPECT_EQ(GeneratedBarcode::pick(prefix, {prefix + QStringLiteral("7")}, sequence({7, 7, 3})).toStdString(),
              "1226030514073");
    // With 0 to 100 taken, 101 is the first free number.
    QSet<QString> all;
    for (int n = 0; n <= 100; ++n)
        all.insert(prefix + QString::number(n));
    EXPECT_EQ(GeneratedBarcode::pick(prefix, all).toStdString(), "122603051407101");
}
