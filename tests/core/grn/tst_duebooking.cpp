#include "grn/duebooking.h"

#include "common/moneyformat.h"
#include "localdb/purchasenotes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace {
using Kind = DueBooking::Outcome::Kind;
using Step = DueBooking::Road::Step;

PayGrnDueAmount::Info paying(const char *paid, const char *shownDue)
{
    PayGrnDueAmount::Info info;
    info.grnTransactionId = QStringLiteral("104");
    info.paid = QString::fromLatin1(paid);
    info.dueAmount = QString::fromLatin1(shownDue);
    return info;
}
}

// A payment books only against the due it was shown with, to the paisa, whatever its spelling;
// the due after it is the due as read less the amount.
TEST(DueBooking, aBookingIsJudgedAgainstTheDueAsRead)
{
    struct Case
    {
        const char *paid, *shown, *now;
        Kind kind;
        const char *due;
    };
    const Case cases[] = {
        {"200", "302.0", "302.0", Kind::Booked, "102.0"}, {"200", "302.0", "2.0", Kind::Moved, "2.0"},
        {"30", "50.0", "0.0", Kind::Moved, "0.0"},        {"60", "50.0", "50.004", Kind::Booked, "-10.0"},
        {"50", "50.00", "50", Kind::Booked, "0.0"},       {"30", "50.0", "50.01", Kind::Moved, "50.01"},
        {"30", "50.0", nullptr, Kind::Gone, ""},          {"30", "50.0", "NA", Kind::Gone, ""},
        {"1.2.3", "50.0", "50.0", Kind::NotBooked, ""},   {"30", "", "50.0", Kind::NotBooked, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.paid) + " on " + c.shown + " now " + (c.now ? c.now : "none"));
        const std::optional<QString> now = c.now ? std::optional(QString::fromLatin1(c.now)) : std::nullopt;
        const DueBooking::Outcome b = DueBooking::judge(paying(c.paid, c.shown), now);
        EXPECT_EQ(int(b.kind), int(c.kind));
        EXPECT_EQ(b.due, QString::fromLatin1(c.due));
    }
}

// What PAY asks: nothing or the question above the due while the due stands as shown; always
// the due now once it moved, with the words above the due when the amount is above it.
TEST(DueBooking, theQuestionNamesTheDueNowOnceItMoved)
{
    struct Case
    {
        const char *amount;
        double shown, now;
        const char *title; ///< none: nothing asked
        const char *words;
    };
    const Case cases[] = {
        {"200", 302, 302, nullptr, ""},
        {"302", 302, 302, nullptr, ""},
        {"303", 302, 302, "More than the due", "\u20B9303.00 is more than this GRN's due of \u20B9302.00."},
        {"200", 302, 2, "The due has changed",
         "This GRN's due is now \u20B92.00, not the \u20B9302.00 shown: a payment was booked on it meanwhile. "
         "\u20B9200.00 is more than this GRN's due of \u20B92.00. Paid so, the distributor is booked \u20B9198.00 "
         "more than is owed, and the GRN shows a due of -198.00."},
        {"30", 50, 40, "The due has changed",
         "This GRN's due is now \u20B940.00, not the \u20B950.00 shown: a payment was booked on it meanwhile. "
         "Paid so, the GRN shows a due of 10.00."},
        {"30", 50, 30, "The due has changed", "Paid so, the GRN shows a due of 0.00."},
        {"30", 50, 50.004, nullptr, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        const auto q = DueBooking::question(QString::fromLatin1(c.amount), c.shown, c.now);
        ASSERT_EQ(q.has_value(), c.title != nullptr);
        if (!q)
            continue;
        EXPECT_EQ(q->title, QString::fromUtf8(c.title));
        EXPECT_TRUE(q->message.contains(QString::fromUtf8(c.words))) << q->message.toStdString();
        EXPECT_EQ(q->go, QStringLiteral("Pay ") + MoneyFormat::rupees(QString::fromLatin1(c.amount).toDouble()));
        EXPECT_EQ(q->change, QStringLiteral("Change the amount"));
    }
}

// The dialog's road as a machine, over every sequence of a few steps: PAY with an amount, each
// answer, another computer paying part of the due at any moment, and each outcome of a booking
// as the shop file or the back end judges it against its due. Whatever the order:
// - a booking goes out only with the amount pressed, against the due shown, and only after the
//   person was shown that due and answered for an amount above it;
// - a booking judged against a due moved since is asked about again, naming the due now;
// - the ledger's due is always the first due less every payment booked, from whichever
//   computer;
// - the list is read again on closing once the dialog showed a due other than the list's.
TEST(DueBooking, theRoadBooksOnlyAgainstTheDueThePersonWasShownAndAnswered)
{
    struct World
    {
        DueBooking::Road road{QStringLiteral("50.0")};
        Step step = Step::Back;
        double ledger = 50;
        double paidEverywhere = 0;
        QString amount;
        /// The due the person answered for (or was shown, for an amount not above it).
        std::optional<QString> agreed;
        bool sawMove = false;
        bool gone = false;
    };
    int sequences = 0;
    std::function<void(World, int)> walk = [&](World w, int depth) {
        EXPECT_DOUBLE_EQ(w.ledger, 50 - w.paidEverywhere);
        EXPECT_EQ(w.road.listOutOfDate(), w.sawMove || w.gone);
        if (depth == 0 || w.step == Step::Done) {
            ++sequences;
            return;
        }
        switch (w.step) {
        case Step::Back:
        case Step::Tell:
            for (const char *amount : {"30", "60"}) {
                World n = w;
                n.amount = QString::fromLatin1(amount);
                n.step = n.road.pressed(n.amount);
                const double shown = n.road.shownDue().toDouble();
                n.agreed = n.step == Step::Book ? std::optional(n.road.shownDue()) : std::nullopt;
                EXPECT_EQ(n.step == Step::Ask, n.amount.toDouble() > shown);
                walk(n, depth - 1);
            }
            break;
        case Step::Ask:
            EXPECT_TRUE(w.road.question().has_value());
            for (bool go : {true, false}) {
                World n = w;
                n.step = n.road.answered(go);
                n.agreed = go ? std::optional(n.road.shownDue()) : std::nullopt;
                EXPECT_EQ(n.step, go ? Step::Book : Step::Back);
                walk(n, depth - 1);
            }
            break;
        case Step::Book:
            // Another computer pays 20 (or nothing) before this booking is judged.
            for (double meanwhile : {0.0, 20.0}) {
                World n = w;
                n.ledger -= meanwhile;
                n.paidEverywhere += meanwhile;
                const PayGrnDueAmount::Info payment = n.road.payment({});
                EXPECT_EQ(payment.paid, n.amount);
                EXPECT_EQ(payment.dueAmount, n.road.shownDue());
                EXPECT_EQ(n.agreed, n.road.shownDue()) << "booked against a due the person did not answer for";
                const DueBooking::Outcome b =
                    DueBooking::judge(payment, PurchaseNotes::amountText(n.ledger));
                if (b.booked()) {
                    n.ledger = b.due.toDouble();
                    n.paidEverywhere += n.amount.toDouble();
                } else {
                    EXPECT_EQ(b.kind, Kind::Moved);
                    n.sawMove = true;
                }
                n.step = n.road.booked(b);
                if (b.booked()) {
                    EXPECT_EQ(n.step, Step::Done);
                    EXPECT_EQ(n.road.dueAfter(), b.due);
                } else {
                    EXPECT_EQ(n.step, Step::Ask);
                    EXPECT_EQ(n.road.shownDue(), PurchaseNotes::amountText(n.ledger));
                    EXPECT_TRUE(n.road.question()->message.contains(MoneyFormat::rupees(n.ledger)));
                    EXPECT_EQ(n.road.question()->message.contains(QStringLiteral("is more than")),
                              n.amount.toDouble() > n.ledger);
                }
                n.agreed.reset();
                walk(n, depth - 1);
            }
            // The GRN's due is not found (the shop's data replaced meanwhile).
            {
                World n = w;
                n.step = n.road.booked({Kind::Gone, {}});
                n.gone = true;
                EXPECT_EQ(n.step, Step::Tell);
                walk(n, depth - 1);
            }
            break;
        case Step::Done:
            break;
        }
    };
    walk(World{}, 9);
    EXPECT_GT(sequences, 100);
}
