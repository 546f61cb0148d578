/*
 * Checks how HeldNote::beforeChange settles an earlier write before a new change may start. The
 * fixture's hold() supplies a look-up with a chosen result and endings that only count, so each
 * test can see which ending ran. A test starts the task, acts on the dialog or watches the loading
 * overlay while the task is suspended, then takes the answer through runTask: true lets the change
 * go on, false stops it. The counters belong to the fixture, so cases run in a loop must reset
 * them.
 */
#include "shell/heldnote.h"

#include "dialogtaps.h"
#include "runtask.h"
#include "shell/dialogcard.h"
#include "shell/loadingoverlay.h"
#include "shell/overlaydialog.h"
#include "temphome.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace {
using Outcome = PendingWrite::Outcome;

// A shown window, and a hold that counts how it ended.
class HeldNoteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    HeldNote::Hold hold(Outcome outcome, bool throws = false, int lookUpMs = 0)
    {
        HeldNote::Hold h;
        h.what = QStringLiteral("the bill of Rice \u00D7 2");
        h.sentAt = QStringLiteral("16-12-2026 10:05");
        h.whereToLook = QStringLiteral("Look in the order history.");
        // The captures live in this closure, not in the coroutine's frame, so the Hold has to
        // outlive a look-up that is suspended on its timer.
        h.lookUp = [this, outcome, throws, lookUpMs]() -> QCoro::Task<Outcome> {
            // Counted ahead of the wait and the throw, so a look-up that fails is counted as well.
            ++lookUps;
            // With 0 the look-up never suspends; a positive value needs a running event loop for
            // the timer to fire.
            if (lookUpMs > 0) {
                QTimer wait;
                wait.start(lookUpMs);
                co_await wait;
            }
            if (throws)
                throw std::runtime_error("no connection");
            co_return outcome;
        };
        h.endSaved = [this]() -> QCoro::Task<> {
            ++endedSaved;
            co_return;
        };
        h.endNotSaved = [this] { ++endedNotSaved; };
        return h;
    }

    OverlayDialog *dialog() { return OverlayDialog::top(&window); }

    void tap(const QString &text) { DialogTaps::tap(&window, text); }

    TempHome home;
    QWidget window;
    int lookUps = 0;
    int endedSaved = 0;
    int endedNotSaved = 0;
};
}

TEST_F(HeldNoteTest, AKnownOutcomeEndsTheNoteAndLetsTheChangeGoOnWithoutAQuestion)
{
    struct Case
    {
        Outcome outcome;
        int saved;
        int notSaved;
    };
    for (const Case &c : {Case{Outcome::saved, 1, 0}, Case{Outcome::notSaved, 0, 1}}) {
        // One fixture serves both cases, so the counts of the saved case would otherwise add to
        // those of the notSaved case.
        lookUps = endedSaved = endedNotSaved = 0;
        auto before = HeldNote::beforeChange(&window, hold(c.outcome));
        EXPECT_TRUE(runTask(std::move(before)));
        EXPECT_EQ(lookUps, 1);
        EXPECT_EQ(endedSaved, c.saved);
        EXPECT_EQ(endedNotSaved, c.notSaved);
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(HeldNoteTest, AnUnreadableOutcomeIsKeptUnlessTheUserKnowinglyDropsIt)
{
    // Unknown, or a look-up that fails: the user is asked, and keeping it changes nothing.
    for (const bool throws : {false, true}) {
        lookUps = endedSaved = endedNotSaved = 0;
        auto before = HeldNote::beforeChange(&window, hold(Outcome::unknown, throws));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }));
        QStringList texts;
        for (QLabel *label : dialog()->findChildren<QLabel *>())
            texts << label->text();
        // Joined so that the check need not know which label holds the text; the bar keeps a
        // sentence split over two labels from matching.
        const QString shown = texts.join(u'|');
        EXPECT_TRUE(shown.contains(QStringLiteral("An earlier save of the bill of Rice \u00D7 2 (sent 16-12-2026 "
                                                  "10:05) got no answer from the server")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Look in the order history.")));
        tap(HeldNote::keepChoice);
        EXPECT_FALSE(runTask(std::move(before)));
        // Both counters start at zero and only rise, so a sum of zero proves that neither ending
        // ran.
        EXPECT_EQ(endedSaved + endedNotSaved, 0);
    }
    // Closed beside it: kept, as the default.
    auto beside = HeldNote::beforeChange(&window, hold(Outcome::unknown));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }));
    // The point is in the dialog's own coordinates, close to its top left corner and thus beside
    // the card.
    QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(runTask(std::move(beside)));
    EXPECT_EQ(endedNotSaved, 0);

    auto dropped = HeldNote::beforeChange(&window, hold(Outcome::unknown));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }));
    tap(HeldNote::dropChoice);
    EXPECT_TRUE(runTask(std::move(dropped)));
    // Not reset since the loop: keeping the note left the count at 0, so the 1 comes from this
    // drop alone.
    EXPECT_EQ(endedNotSaved, 1);
    EXPECT_EQ(endedSaved, 0);
}

TEST_F(HeldNoteTest, ALookUpLongerThanAMomentShowsThatWorkGoesOn)
{
    auto quick = HeldNote::beforeChange(&window, hold(Outcome::notSaved, false, 20));
    bool shownQuick = false;
    // qWait runs the event loop, which lets the 20 ms timer fire; the overlay is sampled about
    // every 5 ms until the task is ready.
    while (!quick.isReady()) {
        shownQuick = shownQuick || LoadingOverlay::isShown(&window);
        QTest::qWait(5);
    }
    EXPECT_FALSE(shownQuick);

    auto slow = HeldNote::beforeChange(&window, hold(Outcome::notSaved, false, HeldNote::momentMs + 400));
    // The look-up outlasts momentMs by 400 ms, which is the time left to catch the overlay; the
    // 2000 ms limit has to stay above momentMs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return LoadingOverlay::isShown(&window); }, 2000));
    EXPECT_TRUE(runTask(std::move(slow)));
    EXPECT_FALSE(LoadingOverlay::isShown(&window));
}

// Found not saved, the note stands while the user is asked (a kill then leaves it to ask again)
// and ends once the answer is carried out, whichever it is.
TEST_F(HeldNoteTest, ANoteFoundNotSavedEndsOnlyOnceTheAnswerIsCarriedOut)
{
    for (const bool goOn : {true, false}) {
        endedSaved = endedNotSaved = 0;
        // Both flags start at the value that fails, so the test also fails if tellNotSaved is
        // never called.
        bool endedBeforeTelling = true;
        bool workShownWhileTelling = true;
        // Long enough for the sign of work to show: it must go before the telling.
        HeldNote::Hold h = hold(Outcome::notSaved, false, HeldNote::momentMs + 200);
        h.tellNotSaved = [&, goOn]() -> QCoro::Task<bool> {
            endedBeforeTelling = endedNotSaved == 1;
            workShownWhileTelling = LoadingOverlay::isShown(&window);
            co_return goOn;
        };
        auto before = HeldNote::beforeChange(&window, std::move(h));
        EXPECT_EQ(runTask(std::move(before)), goOn);
        EXPECT_FALSE(endedBeforeTelling);
        // Expected for both answers: a false from tellNotSaved stops the change, yet the note
        // still ends, once.
        EXPECT_EQ(endedNotSaved, 1);
        EXPECT_FALSE(workShownWhileTelling);
        EXPECT_EQ(endedSaved, 0);
    }
    // Found saved, nothing is told as not saved.
    bool told = false;
    HeldNote::Hold saved = hold(Outcome::saved);
    saved.tellNotSaved = [&]() -> QCoro::Task<bool> {
        told = true;
        // A wrong call would show twice, as this false would also turn the result of beforeChange
        // to false.
        co_return false;
    };
    auto before = HeldNote::beforeChange(&window, std::move(saved));
    EXPECT_TRUE(runTask(std::move(before)));
    EXPECT_FALSE(told);
}
