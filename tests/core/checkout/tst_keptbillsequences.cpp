// The kept bill's rule walked as a machine: a counter and a back end modelled in-process, every
// sequence of a few steps after a Save whose answer was lost, and what must hold after each.
#include "checkout/keptbill.h"
#include "checkout/pendingbill.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace {
using KeptBill::Goods;
using Checkout::BillFigures;

constexpr double unitPrice = 10;

BillFigures figuresOf(const Goods &goods, int discount)
{
    double subtotal = 0;
    for (const auto &[id, qty] : goods)
        subtotal += qty * unitPrice;
    BillFigures f;
    f.subtotal = subtotal;
    f.instantDiscount = discount;
    f.grandTotal = subtotal - discount;
    f.payments = {{QStringLiteral("Cash"), QString::number(f.grandTotal, 'f', 2)}};
    return f;
}

bool sameFigures(const BillFigures &a, const BillFigures &b)
{
    return KeptBill::Words::bookedOtherwise(a, b).isEmpty();
}

std::vector<ProductTableData> rowsOf(const Goods &goods)
{
    std::vector<ProductTableData> rows;
    for (const auto &[id, qty] : goods) {
        ProductTableData r;
        r.catelogId = id;
        r.productName = id;
        r.needQuantity = qty;
        r.count = 1;
        r.sellingPrice = unitPrice;
        rows.push_back(r);
    }
    return rows;
}

void add(Goods &to, const Goods &more, double sign = 1)
{
    for (const auto &[id, qty] : more) {
        to[id] += sign * qty;
        if (std::abs(to[id]) < 1e-9)
            to.erase(id);
    }
}

/// The back end: an order is booked once, by the first send of it that reaches it.
struct Backend
{
    struct Booked
    {
        Goods goods;
        BillFigures figures;
    };
    std::map<int, Booked> booked;
    /// Sends whose answer was lost and that reach the back end at the next landing.
    std::vector<std::pair<int, Booked>> inFlight;
    bool linkDown = false;

    /// False when the order was booked before (the send is refused).
    bool book(int order, const Goods &goods, const BillFigures &figures)
    {
        if (booked.count(order))
            return false;
        booked[order] = {goods, figures};
        return true;
    }
    void land()
    {
        for (auto &[order, b] : inFlight)
            book(order, b.goods, b.figures);
        inFlight.clear();
    }
};

/// One kept bill, as PendingBill keeps it.
struct Note
{
    int order = 0;
    Goods goods;
    int customer = 0;
    int discount = 0;
    BillFigures figures;
    std::vector<BillFigures> earlier;
    /// The back end may still book it.
    bool mayLand = true;
    /// A change of the figures or customer was dropped: they change without a question.
    bool figuresFree = false;
};

struct Counter
{
    Goods cart;
    int customer = 1;
    std::optional<int> verified;
    int discount = 0;
    std::vector<Note> notes;
    /// The orders sent from the cart during its sale, with their goods and customer.
    std::map<int, std::pair<Goods, int>> sent;
    int nextOrder = 1;
};

enum class Answer { first, second };

enum class Kind {
    scanRice,
    scanDal,
    /// A scanner's burst with the cursor in an amount, mobile or name field: it reaches the cart.
    scanDalInField,
    deleteRice,
    cancel,
    discount,
    customer,
    verify,
    saveAnswered,
    saveLostBooked,
    saveLostLater,
    saveLostNever,
    land,
    windowPasses,
    linkDrops,
    linkBack,
    reopen,
    /// The program killed, at any moment (a question open among them), and started again.
    kill,
    /// Logout, which empties every cart; its questions answered one way or the other.
    logout,
};

struct Step
{
    Kind kind;
    Answer answer = Answer::first;
};

QString stepText(Kind kind)
{
    switch (kind) {
    case Kind::scanRice: return QStringLiteral("scan Rice");
    case Kind::scanDal: return QStringLiteral("scan Dal");
    case Kind::scanDalInField: return QStringLiteral("scan Dal with the cursor in Card");
    case Kind::deleteRice: return QStringLiteral("delete the Rice line");
    case Kind::cancel: return QStringLiteral("\u2715 cancel the bill");
    case Kind::discount: return QStringLiteral("change the discount");
    case Kind::customer: return QStringLiteral("another customer");
    case Kind::verify: return QStringLiteral("Verify");
    case Kind::saveAnswered: return QStringLiteral("Save (answered)");
    case Kind::saveLostBooked: return QStringLiteral("Save (no reply; booked at once)");
    case Kind::saveLostLater: return QStringLiteral("Save (no reply; booked later)");
    case Kind::saveLostNever: return QStringLiteral("Save (no reply; never booked)");
    case Kind::land: return QStringLiteral("the late save lands");
    case Kind::windowPasses: return QStringLiteral("the landing window passes");
    case Kind::linkDrops: return QStringLiteral("the link drops");
    case Kind::linkBack: return QStringLiteral("the link is back");
    case Kind::reopen: return QStringLiteral("leave the cart and open it again (or restart)");
    case Kind::kill: return QStringLiteral("the program is killed and started again");
    case Kind::logout: return QStringLiteral("logout");
    }
    return {};
}

bool asks(Kind kind)
{
    return kind != Kind::land && kind != Kind::windowPasses && kind != Kind::linkDrops && kind != Kind::linkBack
        && kind != Kind::reopen && kind != Kind::kill;
}

/// One run of a sequence: the counter, the back end and what the cashier was told.
class SaleRun
{
public:
    Counter c;
    Backend b;
    Goods scanned;
    Goods removedByCashier;
    /// The words warned that the goods may be billed twice, or billed nowhere.
    bool warnedTwice = false;
    bool toldNowhere = false;
    QString failure;
    QStringList story;

    void fail(const QString &what)
    {
        if (failure.isEmpty())
            failure = what;
    }

    void scan(const QString &id)
    {
        c.cart[id] += 1;
        scanned[id] += 1;
        c.verified.reset();
    }

    /// The look-up of the kept bills, as the order history answers it.
    PendingBill::Lookup lookUp() const
    {
        PendingBill::Lookup found;
        if (b.linkDown) {
            found.status = PendingBill::Lookup::Status::unknown;
            return found;
        }
        for (const Note &n : c.notes) {
            const auto booked = b.booked.find(n.order);
            if (booked == b.booked.end())
                continue;
            found.status = PendingBill::Lookup::Status::saved;
            found.orderId = QString::number(n.order);
            PendingBill::Sent sent;
            sent.rows = rowsOf(n.goods);
            sent.figures = n.figures;
            sent.earlier = n.earlier;
            found.sent = sent;
            PendingBill::Entry entry;
            entry.orderId = found.orderId;
            entry.goods = PendingBill::goodsOf(sent.rows);
            entry.sent = sent;
            found.entry = entry;
            OrderHistoryModel::Order order;
            order.total = booked->second.figures.grandTotal;
            order.instantDiscount = QString::number(booked->second.figures.instantDiscount);
            OrderHistoryModel::History history;
            history.order = order;
            found.bill = history;
            return found;
        }
        const bool mayLand = std::any_of(c.notes.begin(), c.notes.end(), [](const Note &n) { return n.mayLand; });
        found.status = mayLand ? PendingBill::Lookup::Status::unknown : PendingBill::Lookup::Status::notSaved;
        found.notFoundYet = mayLand;
        return found;
    }

    const Note *bookedNote() const
    {
        for (const Note &n : c.notes) {
            if (b.booked.count(n.order))
                return &n;
        }
        return nullptr;
    }

    bool showsSentOrder() const
    {
        return !c.notes.empty() && c.verified == c.notes.back().order;
    }

    bool asSent() const
    {
        return showsSentOrder() && c.cart == c.notes.back().goods && c.customer == c.notes.back().customer;
    }

    /// A press on the cart: settled first while the cart keeps bills. True when it goes on.
    bool press(KeptBill::Press press, Answer answer)
    {
        if (c.notes.empty())
            return true;
        const PendingBill::Lookup found = lookUp();
        KeptBill::Situation s;
        s.press = press;
        s.found = found.status == PendingBill::Lookup::Status::saved ? KeptBill::Found::saved
            : found.status == PendingBill::Lookup::Status::notSaved  ? KeptBill::Found::notSaved
            : found.notFoundYet                                      ? KeptBill::Found::notFoundYet
                                                                     : KeptBill::Found::unreadable;
        s.cart = c.cart;
        const Note &note = found.entry ? *bookedNote() : c.notes.back();
        s.sent = note.goods;
        s.showsSentOrder = showsSentOrder();
        s.asSent = asSent();
        if (c.verified)
            s.shown = figuresOf(c.cart, c.discount);
        else if (found.sent && !found.sent->earlier.empty())
            s.shown = found.sent->figures;
        s.booked = PendingBill::bookedFigures(found);
        s.named = rowsOf(c.cart);
        const KeptBill::Plan plan = KeptBill::plan(s);
        KeptBill::Outcome outcome = plan.first;
        if (plan.ask != KeptBill::Plan::Ask::none) {
            const bool second = answer == Answer::second;
            if (plan.ask == KeptBill::Plan::Ask::keepOrDrop)
                story << (second ? QStringLiteral("Drop it") : QStringLiteral("Keep it"));
            else if (plan.ask == KeptBill::Plan::Ask::stayOrForget)
                story << (second ? QStringLiteral("Log out and forget them") : QStringLiteral("Stay"));
            else
                story << (second ? QStringLiteral("Take them out") : QStringLiteral("Bill them now"));
            if (second) {
                outcome = plan.second;
                if (plan.dropping.contains(u"billed twice"))
                    warnedTwice = true;
                if (plan.dropping.contains(u"billed nowhere") || plan.ask == KeptBill::Plan::Ask::billNowOrTakeOut)
                    toldNowhere = true;
            }
        }
        if (s.found == KeptBill::Found::saved) {
            const Backend::Booked &booked = b.booked.at(note.order);
            // What the counter showed differs from what was booked: the words say what was booked.
            if (s.shown && !sameFigures(booked.figures, *s.shown)
                && !outcome.told.contains(KeptBill::Words::figuresText(booked.figures)))
                fail(QStringLiteral("the bill found saved was booked with %1 while the counter showed %2, and the "
                                    "words said: \"%3\"")
                         .arg(KeptBill::Words::figuresText(booked.figures), KeptBill::Words::figuresText(*s.shown),
                              outcome.told));
            if (!s.shown && outcome.told.contains(u"This counter shows"))
                fail(QStringLiteral("a difference was told while the counter showed no verified bill"));
        }
        carryOut(outcome, note);
        if (plan.ask == KeptBill::Plan::Ask::keepOrDrop && answer == Answer::second
            && plan.dropping.contains(u"stays held") && c.notes.empty())
            fail(QStringLiteral("\"Drop it\" said the cart stays held, and its note ended"));
        return outcome.goOn;
    }

    void carryOut(const KeptBill::Outcome &o, Note note)
    {
        switch (o.cart) {
        case KeptBill::CartAfter::asIs:
            break;
        case KeptBill::CartAfter::endSale:
            c.cart.clear();
            newSale();
            break;
        case KeptBill::CartAfter::takeOutBooked:
            add(c.cart, note.goods, -1);
            for (auto it = c.cart.begin(); it != c.cart.end();)
                it = it->second <= 1e-9 ? c.cart.erase(it) : std::next(it);
            c.verified.reset();
            break;
        case KeptBill::CartAfter::takeOutAll:
            c.cart.clear();
            c.verified.reset();
            c.customer = 1;
            break;
        case KeptBill::CartAfter::putBack:
            note = c.notes.back();
            c.verified = note.order;
            c.customer = note.customer;
            c.discount = note.discount;
            break;
        }
        if (o.endNote)
            c.notes.clear();
        if (o.figuresFree) {
            for (Note &n : c.notes)
                n.figuresFree = true;
        }
    }

    /// A change of the figures or customer is asked about while a note holds them.
    bool billPress(KeptBill::Press p, Answer answer)
    {
        const bool held = std::any_of(c.notes.begin(), c.notes.end(), [](const Note &n) { return !n.figuresFree; });
        return !held || press(p, answer);
    }

    void newSale()
    {
        c.verified.reset();
        c.discount = 0;
        c.customer = 1;
        c.notes.clear();
        c.sent.clear();
    }

    void remember(int order)
    {
        Note n{order, c.cart, c.customer, c.discount, figuresOf(c.cart, c.discount), {}, true};
        for (auto it = c.notes.begin(); it != c.notes.end(); ++it) {
            if (it->order != order)
                continue;
            n.earlier = it->earlier;
            n.earlier.push_back(it->figures);
            c.notes.erase(it);
            break;
        }
        c.notes.push_back(n);
        c.sent[order] = {c.cart, c.customer};
    }

    void step(const Step &st)
    {
        story << stepText(st.kind);
        const auto goods = KeptBill::Press::goods;
        switch (st.kind) {
        case Kind::scanRice:
        case Kind::scanDal:
        case Kind::scanDalInField:
            if (press(goods, st.answer))
                scan(st.kind == Kind::scanRice ? QStringLiteral("Rice") : QStringLiteral("Dal"));
            break;
        case Kind::deleteRice: {
            if (!c.cart.count(QStringLiteral("Rice")))
                break;
            const bool last = c.cart.size() == 1;
            if (press(last ? KeptBill::Press::emptying : goods, st.answer) && c.cart.count(QStringLiteral("Rice"))) {
                removedByCashier[QStringLiteral("Rice")] += c.cart[QStringLiteral("Rice")];
                c.cart.erase(QStringLiteral("Rice"));
                c.verified.reset();
            }
            break;
        }
        case Kind::cancel:
            if (c.cart.empty())
                break;
            if (press(KeptBill::Press::emptying, st.answer)) {
                add(removedByCashier, c.cart);
                c.cart.clear();
                c.verified.reset();
                c.customer = 1;
            }
            break;
        case Kind::discount:
            if (!c.verified)
                break;
            if (billPress(KeptBill::Press::figures, st.answer) && c.verified)
                c.discount = c.discount == 0 ? 5 : 0;
            break;
        case Kind::customer:
            if (billPress(KeptBill::Press::customer, st.answer)) {
                c.customer = c.customer == 1 ? 2 : 1;
                c.verified.reset();
            }
            break;
        case Kind::verify: {
            if (c.cart.empty())
                break;
            if (!press(KeptBill::Press::verify, st.answer) || c.cart.empty())
                break;
            // The counter that shows a bill sent with these goods and customer keeps its order.
            const auto sentBefore = c.verified ? c.sent.find(*c.verified) : c.sent.end();
            if (sentBefore != c.sent.end() && sentBefore->second == std::pair(c.cart, c.customer))
                break;
            c.verified = c.nextOrder++;
            c.discount = 0;
            break;
        }
        case Kind::saveAnswered:
        case Kind::saveLostBooked:
        case Kind::saveLostLater:
        case Kind::saveLostNever: {
            if (!c.verified || c.cart.empty())
                break;
            const int order = *c.verified;
            const bool kept = std::any_of(c.notes.begin(), c.notes.end(), [&](const Note &n) { return n.order == order; });
            if (!press(kept ? KeptBill::Press::saveSameOrder : KeptBill::Press::save, st.answer) || !c.verified)
                break;
            const bool again = kept || c.sent.count(order);
            const BillFigures figures = figuresOf(c.cart, c.discount);
            remember(order);
            if (st.kind == Kind::saveLostLater) {
                b.inFlight.push_back({order, {c.cart, figures}});
                break;
            }
            if (st.kind == Kind::saveLostNever)
                break;
            const bool booked = b.book(order, c.cart, figures);
            if (st.kind == Kind::saveLostBooked)
                break;
            if (!booked) {
                // Refused: sent again, its first save may have gone through; the note stays, and
                // the counter no longer shows the refused figures verified.
                if (!again)
                    fail(QStringLiteral("an order sent once was refused"));
                c.verified.reset();
                break;
            }
            c.cart.clear();
            newSale();
            break;
        }
        case Kind::land:
            b.land();
            break;
        case Kind::windowPasses:
            b.inFlight.clear();
            for (Note &n : c.notes)
                n.mayLand = false;
            break;
        case Kind::linkDrops:
            b.linkDown = true;
            break;
        case Kind::linkBack:
            b.linkDown = false;
            break;
        case Kind::reopen:
        case Kind::kill:
            // Notes are kept before a send and end only once an answer is carried out, so a kill
            // leaves them as a restart does: the counter shows nothing verified.
            c.verified.reset();
            c.discount = 0;
            break;
        case Kind::logout:
            if (!press(KeptBill::Press::logout, st.answer))
                break;
            // The logout goes on and empties the cart: the cashier's own act, the goods of a bill
            // not known to be saved told.
            add(removedByCashier, c.cart);
            c.cart.clear();
            newSale();
            break;
        }
    }

    /// What must hold once everything that may still land has landed.
    void checkEnd()
    {
        b.land();
        Goods booked;
        for (const auto &[order, bk] : b.booked)
            add(booked, bk.goods);
        for (const auto &[id, qty] : scanned) {
            const double bookedQty = booked.count(id) ? booked.at(id) : 0.0;
            const double inCart = c.cart.count(id) ? c.cart.at(id) : 0.0;
            const double removed = removedByCashier.count(id) ? removedByCashier.at(id) : 0.0;
            if (bookedQty > qty + 1e-9 && !warnedTwice)
                fail(QStringLiteral("%1 × %2 scanned, %3 booked, with no word of a second bill")
                         .arg(id)
                         .arg(qty)
                         .arg(bookedQty));
            if (bookedQty + inCart + 1e-9 < qty - removed && !toldNowhere)
                fail(QStringLiteral("%1 × %2 scanned: %3 booked and %4 in the cart, with no word of the rest")
                         .arg(id)
                         .arg(qty)
                         .arg(bookedQty)
                         .arg(inCart));
        }
    }
};

/// The sequences start after Rice was scanned, verified and saved with no reply.
const std::vector<Kind> starts{Kind::saveLostBooked, Kind::saveLostLater, Kind::saveLostNever};

std::vector<Step> withAnswers(const std::vector<Kind> &kinds)
{
    std::vector<Step> steps;
    for (Kind k : kinds) {
        steps.push_back({k, Answer::first});
        if (asks(k))
            steps.push_back({k, Answer::second});
    }
    return steps;
}

/// Walks every sequence of `length` steps of `alphabet` after each start; answers the shortest
/// failure in the shop's words, or nothing.
QString walk(const std::vector<Step> &alphabet, int length, long &walked)
{
    std::vector<size_t> at(length, 0);
    for (Kind start : starts) {
        std::fill(at.begin(), at.end(), 0);
        for (;;) {
            SaleRun run;
            run.step({Kind::scanRice});
            run.step({Kind::verify});
            run.step({start});
            for (int i = 0; i < length && run.failure.isEmpty(); ++i)
                run.step(alphabet[at[i]]);
            if (run.failure.isEmpty())
                run.checkEnd();
            ++walked;
            if (!run.failure.isEmpty())
                return run.story.join(QStringLiteral(" \u2192 ")) + QStringLiteral(":\n  ") + run.failure;
            int i = length - 1;
            while (i >= 0 && ++at[i] == alphabet.size())
                at[i--] = 0;
            if (i < 0)
                break;
        }
    }
    return {};
}
}

TEST(KeptBillSequences, EverySequenceOfThreeStepsOverTheWholeAlphabet)
{
    const std::vector<Step> all = withAnswers({Kind::scanRice, Kind::scanDal, Kind::scanDalInField,
                                               Kind::deleteRice, Kind::cancel,
                                               Kind::discount, Kind::customer, Kind::verify, Kind::saveAnswered,
                                               Kind::saveLostBooked, Kind::saveLostLater, Kind::saveLostNever,
                                               Kind::land, Kind::windowPasses, Kind::linkDrops, Kind::linkBack,
                                               Kind::reopen, Kind::kill, Kind::logout});
    long walked = 0;
    for (int length = 1; length <= 3; ++length) {
        const QString failure = walk(all, length, walked);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    EXPECT_GT(walked, 60000);
}

TEST(KeptBillSequences, EverySequenceOfFiveStepsThatChangeTheBill)
{
    // The changes of goods, figures and customer, each answered both ways, Verify and Save, and
    // the lost save landing late, and a logout.
    const std::vector<Step> changes = withAnswers({Kind::scanRice, Kind::discount, Kind::customer, Kind::verify,
                                                   Kind::saveAnswered, Kind::land, Kind::reopen, Kind::logout});
    long walked = 0;
    for (int length = 4; length <= 5; ++length) {
        const QString failure = walk(changes, length, walked);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    EXPECT_GT(walked, 100000);
}

TEST(KeptBillSequences, DropAnswersOnlyThePressAskedAbout)
{
    // A Save lost and booked later; a key in Card dropped; the late Save lands; one more Rice is
    // scanned: the scan is asked about, the bill found saved leaves the cart, and the new Rice is
    // the next sale's alone.
    SaleRun run;
    run.step({Kind::scanRice});
    run.step({Kind::verify});
    run.step({Kind::saveLostLater});
    run.step({Kind::discount, Answer::second});
    ASSERT_EQ(run.c.notes.size(), 1u) << "the drop of a figure's change ended the bill's note";
    run.step({Kind::land});
    run.step({Kind::scanRice, Answer::second});
    EXPECT_TRUE(run.c.notes.empty());
    EXPECT_EQ(run.c.cart, (Goods{{QStringLiteral("Rice"), 1.0}}));
    run.step({Kind::verify});
    run.step({Kind::saveAnswered});
    run.checkEnd();
    EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_EQ(run.b.booked.size(), 2u);
}

TEST(KeptBillSequences, FoundSavedAfterGoodsWereAddedTakesOutWhatItBooked)
{
    KeptBill::Situation s;
    s.press = KeptBill::Press::save;
    s.found = KeptBill::Found::saved;
    s.cart = {{QStringLiteral("Rice"), 2.0}, {QStringLiteral("Dal"), 1.0}};
    s.sent = {{QStringLiteral("Rice"), 1.0}};
    s.named = rowsOf(s.cart);
    s.booked = figuresOf(s.sent, 0);
    const KeptBill::Plan plan = KeptBill::plan(s);
    EXPECT_EQ(plan.ask, KeptBill::Plan::Ask::none);
    EXPECT_EQ(plan.first.cart, KeptBill::CartAfter::takeOutBooked);
    EXPECT_FALSE(plan.first.goOn) << "the Save of a cart that lost the goods booked must not go on";
    EXPECT_EQ(plan.first.rest, (Goods{{QStringLiteral("Dal"), 1.0}, {QStringLiteral("Rice"), 1.0}}));
    EXPECT_TRUE(plan.first.lasting);
    EXPECT_TRUE(plan.first.told.contains(u"It booked Rice \u00D7 1")) << plan.first.told.toStdString();
}

TEST(KeptBillSequences, BookedFiguresAreTheSendTheHistoryShows)
{
    // The same order sent at ₹110 and, after a discount, at ₹105: the history's row tells which
    // of them the back end booked; without a row, the first send is the one booked.
    PendingBill::Lookup found;
    found.status = PendingBill::Lookup::Status::saved;
    PendingBill::Sent sent;
    sent.earlier = {figuresOf({{QStringLiteral("Rice"), 11.0}}, 0)};
    sent.figures = figuresOf({{QStringLiteral("Rice"), 11.0}}, 5);
    found.sent = sent;
    EXPECT_DOUBLE_EQ(PendingBill::bookedFigures(found)->instantDiscount, 0);
    OrderHistoryModel::Order order;
    order.total = 105;
    order.instantDiscount = QStringLiteral("5");
    OrderHistoryModel::History row;
    row.order = order;
    found.bill = row;
    EXPECT_DOUBLE_EQ(PendingBill::bookedFigures(found)->instantDiscount, 5);
}
