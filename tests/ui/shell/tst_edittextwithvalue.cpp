#include "shell/edittextwithvalue.h"

#include "shell/snackbar.h"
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
    ::testing::Values(FilterCase{"Kind5RefusesLettersAndPointAndWhatFollowsThem", 5, "12a.3", "", "12"},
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

    // A second field on the same controller follows the first (typed over, as the refused x
    // holds the field until something is replaced or erased).
    EditTextWithValue mirror({}, QStringLiteral("7"), QString(), 5, &controller);
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("78"));
    EXPECT_EQ(mirror.text().toStdString(), "78");
}

// A figure field refuses a key its filters would drop and says so once the keys stop; the keys
// after it are refused too until one is erased, so that 0.25 never becomes 25. A scan's keys
// put back with the rest of the scan say nothing.
TEST(EditTextWithValue, AFigureFieldRefusesAKeyWithAWordAndHoldsTillAnErase)
{
    QWidget window;
    auto *field = new EditTextWithValue({}, QString(), QString(), 5, nullptr, std::nullopt, false, &window);
    window.show();
    const auto word = [&] {
        const SnackBar *bar = SnackBar::current(&window);
        return bar ? bar->text() : QString();
    };
    QTest::keyClicks(field, QStringLiteral("0.25"));
    EXPECT_EQ(field->text(), QStringLiteral("0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return word() == QStringLiteral("\u201c.\u201d cannot be entered here."); }));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QStringLiteral("25"));
    EXPECT_EQ(field->text(), QStringLiteral("25"));

    EditTextWithValue full({}, QString(), QString(), 5, nullptr, std::nullopt, false, &window);
    full.show();
    QTest::keyClicks(&full, QStringLiteral("98765012345"));
    EXPECT_EQ(full.text(), QStringLiteral("9876501234"));
    full.putBack(QStringLiteral("98765"));
    QTest::qWait(int((EditTextWithValue::refusalDelay * 2).count()));
    EXPECT_EQ(word(), QStringLiteral("\u201c.\u201d cannot be entered here."));
}

TEST(EditTextWithValue, NumberKindsAskForANumberKeyboard)
{
    for (int kind : {4, 5, 6, 7}) {
        const bool number = EditTextWithValue({}, QString(), QString(), kind).inputMethodHints()
                            & Qt::ImhFormattedNumbersOnly;
        EXPECT_EQ(number, kind == 5 || kind == 6) << kind;
    }
}
