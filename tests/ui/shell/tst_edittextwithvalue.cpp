#include "shell/edittextwithvalue.h"

#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "timedkeys.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {
struct FilterCase
{
    const char *name;
    int kind;
    const char *typed; ///< keys one by one; \b Backspace, \x7f Delete, \x01 Ctrl+A, < Left
    const char *pasted;
    const char *expected;
    const char *word = nullptr; ///< the snack bar's word afterwards ("" none); null: not looked at
    const char *start = "";     ///< the figure the field shows first, set by the program
    int cursor = -1;            ///< where the cursor is placed before the keys (-1: at the end)
};

void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class EditFilters : public ::testing::TestWithParam<FilterCase>
{};

const char *const pointRefused = "\u201c.\u201d cannot be entered here.";
const char *const full = "No more can be entered here.";
const char *const onePoint = "A figure takes one point only.";
const char *const commaNoGrouping = "A comma stands only where it groups the figure: before the last three digits, "
                                    "then before each two (1,250 or 1,25,000).";

// Keys as a person types them, stamped a third of a second apart.
void typeKeys(QWidget *field, const char *keys)
{
    using namespace std::chrono_literals;
    bool first = true;
    for (const char *k = keys; *k; ++k) {
        switch (*k) {
        case '\b':
            QTest::keyClick(field, Qt::Key_Backspace);
            break;
        case '\x7f':
            QTest::keyClick(field, Qt::Key_Delete);
            break;
        case '\x01':
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            break;
        case '<':
            QTest::keyClick(field, Qt::Key_Left);
            break;
        default:
            if (first)
                TimedKeys::type(field, QString(QLatin1Char(*k)), 300ms, false);
            else
                TimedKeys::typeOn(field, QString(QLatin1Char(*k)), 300ms, false);
            first = false;
        }
    }
}
}

TEST_P(EditFilters, AFieldTakesWhatItsKindAndFiltersLetThrough)
{
    const FilterCase &c = GetParam();
    QWidget window;
    QStringList changes;
    auto *field = new EditTextWithValue([&](const QString &t) { changes << t; }, QString::fromUtf8(c.start),
                                        QString(), c.kind, nullptr, std::nullopt, false, &window);
    window.show();
    field->setFocus();
    if (c.cursor >= 0)
        field->setCursorPosition(c.cursor);
    typeKeys(field, c.typed);
    if (*c.pasted) {
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        field->paste();
    }
    EXPECT_EQ(field->text().toStdString(), c.expected);
    EXPECT_EQ(field->controller()->text().toStdString(), c.expected);
    if (!changes.isEmpty()) {
        EXPECT_EQ(changes.last().toStdString(), c.expected);
    }
    if (c.word) {
        const auto word = [&] {
            const SnackBar *bar = SnackBar::current(&window);
            return bar ? bar->text().toStdString() : std::string();
        };
        // Told as the keys were pressed: nothing waits.
        EXPECT_EQ(word(), c.word);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EditFilters,
    ::testing::Values(FilterCase{"Kind5RefusesLettersAndPointAndWhatFollowsThePoint", 5, "12a.3", "", "12"},
                      FilterCase{"Kind6KeepsPointDropsPercent", 6, "12.5%", "", "12.5"},
                      FilterCase{"Kind7LetsPercentageThrough", 7, "12.5%x", "", "12.5%"},
                      FilterCase{"Kind4LettersDigitsPointBlank", 4, "Ab 1.x!-@", "", "Ab 1.x"},
                      FilterCase{"OtherKindAsText", 9, "Tea, 250g", "", "Tea 250g"},
                      FilterCase{"TypingStopsAtTen", 4, "abcdefghijklm", "", "abcdefghij"}),
    [](const auto &info) { return std::string(info.param.name); });

// The figure rule: what cannot change a figure is dropped without a word; what would make
// another figure is refused with one, typed or pasted; erasing always works.
INSTANTIATE_TEST_SUITE_P(
    Figures, EditFilters,
    ::testing::Values(
        FilterCase{"GroupingCommaTypedIsDropped", 6, "1,250", "", "1250", ""},
        FilterCase{"GroupingInAPasteIsDropped", 6, "", "1,23,456.50", "123456.50", ""},
        FilterCase{"IndianGroupingTypedIsDropped", 6, "1,25,000", "", "125000", ""},
        // A comma whose group is still short waits for its digits: the text reads as no figure.
        FilterCase{"ACommaWaitsForTheDigitsOfItsGroup", 6, "1,5", "", "1,5", ""},
        FilterCase{"ACommaOfAPiecesCountWaitsToo", 5, "1,5", "", "1,5", ""},
        FilterCase{"ACommaWhereNoGroupingStandsIsRefused", 6, "125,000", "", "125000", commaNoGrouping},
        FilterCase{"APointAfterAShortGroupIsRefusedWithItsFraction", 6, "1,5.5", "", "1,5",
                   "A comma stands only where it groups the figure: before the last three digits, then before each "
                   "two (1,250 or 1,25,000). \u201c5\u201d after it was not entered either."},
        FilterCase{"ACommaAfterThePointIsRefused", 6, "1.5,", "", "1.5", commaNoGrouping},
        FilterCase{"ACommaBeforeAGroupOfOneIsRefused", 6, ",", "", "15.5", commaNoGrouping, "15.5", 1},
        FilterCase{"APasteWhoseCommaGroupsNothingIsRefusedWhole", 6, "", "1,5", "7", commaNoGrouping, "7"},
        FilterCase{"BlanksInAPastedMobileAreDropped", 5, "", "98765 43210", "9876543210", ""},
        FilterCase{"DigitTypedInsideAFigureGoesAtTheCursor", 5, "0", "", "100", "", "10", 1},
        FilterCase{"CommaTypedInsideAFigureLeavesTheCursorWhereItWas", 6, ",5", "", "1520", "", "120", 1},
        FilterCase{"PointOfAPiecesCountRefusedWithItsFraction", 5, "0.25", "", "0",
                   "\u201c.\u201d cannot be entered here. \u201c25\u201d after it was not entered either."},
        FilterCase{"BackspaceAfterARefusedPointEndsTheRefusal", 5, "2.\b5", "", "5", pointRefused},
        FilterCase{"SelectAllDeleteEndsTheRefusal", 5, "2.\x01\x7f" "5", "", "5", pointRefused},
        FilterCase{"AMoveEndsTheRefusal", 5, "12.<5", "", "152", pointRefused},
        FilterCase{"ALetterIsRefusedAloneTheDigitsAfterItGoIn", 5, "12a3", "", "123",
                   "\u201c" "a\u201d cannot be entered here."},
        FilterCase{"PasteOfAFractionIntoAPiecesCountIsRefusedWhole", 5, "", "0.25", "7", pointRefused, "7"},
        FilterCase{"PastePastTheLengthIsRefusedWhole", 5, "", "123456789012", "", full},
        FilterCase{"PasteWithALetterIsRefusedWhole", 5, "", "abc1234567", "",
                   "\u201c" "a\u201d cannot be entered here."},
        FilterCase{"TypingPastTheLengthSaysSo", 6, "12345678901", "", "1234567890", full},
        FilterCase{"APointTheFigureTakesStays", 6, "0.25", "", "0.25", ""},
        FilterCase{"AnEraseIsTakenAsItIs", 5, "\b\b", "", "1.", "", "1.05"},
        // What reads as no figure is refused at the key, whatever the characters it is made of.
        FilterCase{"ASecondPointIsRefusedAtTheKeyWithTheDigitsAfterIt", 6, "1.2.5", "", "1.2",
                   "A figure takes one point only. \u201c5\u201d after it was not entered either."},
        // A point pressed twice takes no key with it: the digits are the fraction of the first.
        FilterCase{"APointPressedTwiceTakesNoKeyWithIt", 6, "1..5", "", "1.5", onePoint},
        FilterCase{"APointPressedTwiceBeforeThePointTakesNoKeyWithIt", 6, ".", "", "44.5", onePoint, "44.5", 2},
        FilterCase{"AnEraseAfterASecondPointTakesKeysAgain", 6, "1..\b.5", "", "1.5", onePoint},
        FilterCase{"APointTypedBeforeThePointOfAFigureIsRefused", 6, ".", "", "44.5", onePoint, "44.5", 1},
        FilterCase{"APasteWithASecondPointIsRefusedWhole", 6, "", "44..5", "7", onePoint, "7"},
        FilterCase{"APercentEndsADiscount", 7, "10%5", "", "10%", "\u201c%\u201d can only end a figure."},
        FilterCase{"ASecondPercentIsRefused", 7, "5%%", "", "5%", "\u201c%\u201d can only end a figure."},
        FilterCase{"AFigureWithAPercentTakesDigitsBeforeIt", 7, "5", "", "105%", "", "10%", 2}),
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

// A figure field refuses a key its filters would drop and says so as it is pressed; the digits
// after a refused point are refused too, each told, until one is erased, so that 0.25 never
// becomes 25. A scan's keys put back with the rest of the scan take their word with them.
TEST(EditTextWithValue, AFigureFieldRefusesAKeyWithAWordAndHoldsTillAnErase)
{
    QWidget window;
    auto *field = new EditTextWithValue({}, QString(), QString(), 5, nullptr, std::nullopt, false, &window);
    window.show();
    const auto word = [&] {
        const SnackBar *bar = SnackBar::current(&window);
        return bar ? bar->text() : QString();
    };
    QTest::keyClicks(field, QStringLiteral("0."));
    EXPECT_EQ(field->text(), QStringLiteral("0"));
    EXPECT_EQ(word(), QStringLiteral("\u201c.\u201d cannot be entered here."));
    QTest::keyClicks(field, QStringLiteral("25"));
    EXPECT_EQ(field->text(), QStringLiteral("0"));
    EXPECT_EQ(word(), QStringLiteral("\u201c.\u201d cannot be entered here. \u201c25\u201d after it was not entered "
                                     "either."));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QStringLiteral("25"));
    EXPECT_EQ(field->text(), QStringLiteral("25"));
    // A field the program empties (for the next bill, a form reset) holds nothing of a point
    // refused before: the next figure goes in whole.
    QTest::keyClicks(field, QStringLiteral("5."));
    EXPECT_EQ(field->text(), QStringLiteral("255"));
    field->clear();
    QTest::keyClicks(field, QStringLiteral("40"));
    EXPECT_EQ(field->text(), QStringLiteral("40"));

    EditTextWithValue full({}, QString(), QString(), 5, nullptr, std::nullopt, false, &window);
    full.show();
    QTest::keyClicks(&full, QStringLiteral("98765012345"));
    EXPECT_EQ(full.text(), QStringLiteral("9876501234"));
    EXPECT_EQ(word(), QStringLiteral("No more can be entered here."));
    // Those keys were a scan's, put back: the word about them goes with them.
    full.putBack(QStringLiteral("98765"));
    EXPECT_EQ(word(), QString());
}

// A key the field drops or refuses leaves its text as it was and is no edit: the owner hears
// only of texts that changed, so nothing acts on a half-typed grouping or a refused letter.
TEST(EditTextWithValue, AKeyThatChangesNoTextIsNoEdit)
{
    QWidget window;
    QStringList changes;
    auto *field = new EditTextWithValue([&](const QString &t) { changes << t; }, QString(), QString(), 6,
                                        nullptr, std::nullopt, false, &window);
    window.show();
    field->setFocus();
    typeKeys(field, "1,00,0a00");
    EXPECT_EQ(field->text(), QStringLiteral("100000"));
    // A grouping on its way is shown as typed, and reads as no figure until its groups are whole.
    EXPECT_EQ(changes.join(u' ').toStdString(), "1 1, 1,0 1,00 1,00, 1,00,0 1,00,00 100000");
}

// A field opened on a figure selected is typed over. A key or paste the field refuses or drops
// whole changes nothing, the selection included, and is no edit: the next keys replace the
// selection as if it had not been pressed. A point refused still holds its fraction back.
TEST(EditTextWithValue, AnEditTakenWholeOrNotAtAllLeavesTheSelection)
{
    struct Case
    {
        const char *name;
        int kind;
        const char *start;
        const char *refused; ///< typed over the selected start; "^V" pastes the clipboard
        const char *clipboard;
        const char *then;     ///< typed after it
        const char *expected;
    };
    const Case cases[] = {
        {"a minus over a count", 5, "1", "-", "", "1", "1"},
        {"a letter over a measure", 6, "1.0", "x", "", "2", "2"},
        {"a comma over a figure", 6, "40", ",", "", "35", "35"},
        {"a character a text field drops", 4, "Rice", "@", "", "Dal", "Dal"},
        {"a point over a count holds its fraction", 5, "1", ".", "", "25", "1"},
        {"a paste refused whole", 5, "7", "^V", "0.25", "3", "3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        QStringList changes;
        auto *field = new EditTextWithValue([&](const QString &t) { changes << t; }, QString::fromLatin1(c.start),
                                            QString(), c.kind, nullptr, std::nullopt, false, &window);
        window.show();
        field->setFocus();
        field->selectAll();
        if (QByteArrayView(c.refused) == "^V") {
            QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeKeys(field, c.refused);
        }
        EXPECT_EQ(field->text().toStdString(), c.start);
        EXPECT_EQ(field->selectedText().toStdString(), c.start);
        EXPECT_TRUE(changes.isEmpty());
        typeKeys(field, c.then);
        EXPECT_EQ(field->text().toStdString(), c.expected);
    }
}

TEST(EditTextWithValue, NumberKindsAskForANumberKeyboard)
{
    for (int kind : {4, 5, 6, 7}) {
        const bool number = EditTextWithValue({}, QString(), QString(), kind).inputMethodHints()
                            & Qt::ImhFormattedNumbersOnly;
        EXPECT_EQ(number, kind == 5 || kind == 6) << kind;
    }
}

// A filter that gives the text back whole (a field held while something is asked) takes no
// part of the key: text, cursor and selection stay as they were, and once it lets keys through
// the next key does what it would have done before, over the selection or at the cursor.
TEST(EditTextWithValue, AKeyAFilterGivesBackWholeLeavesTextCursorAndSelection)
{
    struct Case
    {
        const char *name;
        int kind;
        const char *start;
        int anchor; ///< the selection runs from here to the cursor (equal: none)
        int cursor;
        const char *held;  ///< typed while the filter holds the field
        const char *then;  ///< typed once it lets keys through
        const char *expected;
    };
    const Case cases[] = {
        {"a figure selected", 6, "150.00", 0, 6, "5", "140", "140"},
        {"a full mobile selected", 5, "9876543210", 0, 10, "9", "9000000003", "9000000003"},
        {"the cursor inside a figure", 6, "150", 1, 1, "9", "2", "1250"},
        {"part of a figure selected backwards", 6, "150.00", 6, 3, "7", "5", "1505"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool held = true;
        QWidget window;
        QList<InputFilter> filters = EditTextWithValue::defaultFilters(c.kind);
        filters << [&held](const QString &oldText, const QString &newText) { return held ? oldText : newText; };
        QStringList changes;
        auto *field = new EditTextWithValue([&](const QString &t) { changes << t; }, QString::fromLatin1(c.start),
                                            QString(), c.kind, nullptr, filters, false, &window);
        window.show();
        field->setFocus();
        field->setSelection(c.anchor, c.cursor - c.anchor);
        const QString selected = field->selectedText();
        typeKeys(field, c.held);
        EXPECT_EQ(field->text().toStdString(), c.start);
        EXPECT_EQ(field->cursorPosition(), c.cursor);
        EXPECT_EQ(field->selectedText(), selected);
        EXPECT_TRUE(changes.isEmpty());
        held = false;
        typeKeys(field, c.then);
        EXPECT_EQ(field->text().toStdString(), c.expected);
    }
}
