#include "shell/edittextwithvalue.h"

#include "shell/textcontroller.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {
struct FilterCase
{
    const char *name;
    int kind;
    const char *typed;
    const char *pasted;
    const char *expected;
};

void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class EditFilters : public ::testing::TestWithParam<FilterCase>
{};
}

TEST_P(EditFilters, DefaultFiltersCutThenDropOutsideTheKind)
{
    const FilterCase &c = GetParam();
    QStringList changes;
    EditTextWithValue field([&](const QString &t) { changes << t; }, QString(), QString(), c.kind);
    QTest::keyClicks(&field, QString::fromUtf8(c.typed));
    if (*c.pasted) {
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        field.paste();
    }
    EXPECT_EQ(field.text().toStdString(), c.expected);
    EXPECT_EQ(field.controller()->text().toStdString(), c.expected);
    if (!changes.isEmpty()) {
        EXPECT_EQ(changes.last().toStdString(), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EditFilters,
    ::testing::Values(FilterCase{"Kind5DropsLettersAndPoint", 5, "12a.3", "", "123"},
                      FilterCase{"Kind5KeepsFirstTenOfAPaste", 5, "", "123456789012", "1234567890"},
                      FilterCase{"Kind5CutsBeforeDropping", 5, "", "abc1234567890", "1234567"},
                      FilterCase{"Kind6KeepsPointDropsPercent", 6, "12.5%", "", "12.5"},
                      FilterCase{"Kind7LetsPercentageThrough", 7, "12.5%x", "", "12.5%"},
                      FilterCase{"Kind4LettersDigitsPointBlank", 4, "Ab 1.x!-@", "", "Ab 1.x"},
                      FilterCase{"OtherKindAsText", 9, "Tea, 250g", "", "Tea 250g"},
                      FilterCase{"TypingStopsAtTen", 4, "abcdefghijklm", "", "abcdefghij"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EditTextWithValue, GivenFiltersReplaceTheDefaults)
{
    EditTextWithValue field({}, QString(), QString(), 5, nullptr,
                            QList<InputFilter>{InputFilters::allow(QStringLiteral("[a-z]"))});
    QTest::keyClicks(&field, QStringLiteral("abcdefghijkl123"));
    EXPECT_EQ(field.text().toStdString(), "abcdefghijkl");
}

TEST(EditTextWithValue, FiltersActOnEditsOnly)
{
    QStringList changes;
    EditTextWithValue field([&](const QString &t) { changes << t; }, QStringLiteral("ABCDEFGHIJKL-1"),
                            QString(), 4);
    EXPECT_EQ(field.text().toStdString(), "ABCDEFGHIJKL-1");
    EXPECT_TRUE(changes.isEmpty());
    field.end(false);
    QTest::keyClick(&field, Qt::Key_M);
    EXPECT_EQ(field.text().toStdString(), "ABCDEFGHIJ");
    EXPECT_EQ(changes, QStringList{QStringLiteral("ABCDEFGHIJ")});
}

TEST(EditTextWithValue, HintDefaultsToEnterValue)
{
    EXPECT_EQ(EditTextWithValue({}, QString()).placeholderText().toStdString(), "Enter value.");
    EXPECT_EQ(EditTextWithValue({}, QString(), QStringLiteral("Name")).placeholderText().toStdString(),
              "Name");
}

TEST(EditTextWithValue, ControllerIsSharedBothWays)
{
    TextController controller(QStringLiteral("old text"));
    QStringList changes;
    EditTextWithValue field([&](const QString &t) { changes << t; }, QStringLiteral("42"), QString(), 5,
                            &controller);
    EXPECT_EQ(controller.text().toStdString(), "42");
    EXPECT_EQ(field.text().toStdString(), "42");

    // The owner's text is shown as it is (no filters), and is no edit of the user.
    controller.setText(QStringLiteral("9.5 kg"));
    EXPECT_EQ(field.text().toStdString(), "9.5 kg");
    EXPECT_TRUE(changes.isEmpty());

    field.clear();
    QTest::keyClicks(&field, QStringLiteral("7x"));
    EXPECT_EQ(controller.text().toStdString(), "7");
    EXPECT_EQ(changes.last().toStdString(), "7");

    // A second field on the same controller follows the first.
    EditTextWithValue mirror({}, QStringLiteral("7"), QString(), 5, &controller);
    QTest::keyClicks(&field, QStringLiteral("8"));
    EXPECT_EQ(mirror.text().toStdString(), "78");
}

TEST(EditTextWithValue, NumberKindsAskForANumberKeyboard)
{
    for (int kind : {4, 5, 6, 7}) {
        const bool number = EditTextWithValue({}, QString(), QString(), kind).inputMethodHints()
                            & Qt::ImhFormattedNumbersOnly;
        EXPECT_EQ(number, kind == 5 || kind == 6) << kind;
    }
}
