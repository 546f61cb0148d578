// The kept bill's rule walked as a machine: a counter and a back end modelled in-process, every
// sequence of a few steps after a Save whose answer was lost, and what must hold after each. The
// counter's decisions are the ones the screens take (KeptBill: what the counter shows, which
// presses are asked, Verify's order, Save's order and a refused re-send, the found bill's ending,
// the logout's steps); the model only carries them out.
#include "checkout/creditrecheck.h"
#include "checkout/keptbill.h"
#include "checkout/pendingbill.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace {
using KeptBill::Goods;
using Checkout::BillFigures;

constexpr double unitPrice = 10;

/// How the counter's bill is paid.
struct Payment
{
    QString mode = QStringLiteral("Cash");
    /// Split half and half between Cash and Card.
    bool split = false;
    /// ₹10 of it on the customer's credit.
    bool credit = false;
    bool operator==(const Payment &) const = default;
};

BillFigures figuresOf(const Goods &goods, int discount, const Payment &pay = {})
{
    double subtotal = 0;
    for (const auto &[id, qty] : goods)
        subtotal += qty * unitPrice;
    BillFigures f;
    f.subtotal = subtotal;
    f.instantDiscount = discount;
    f.grandTotal = subtotal - discount;
    const double credit = pay.credit && f.grandTotal >= 10 ? 10 : 0;
    if (credit > 0) {
        f.creditAction = QStringLiteral("CR");
        f.creditValue = credit;
    }
    const double paid = f.grandTotal - credit;
    if (pay.split)
        f.payments = {{QStringLiteral("Cash"), QString::number(paid / 2, 'f', 2)},
                      {QStringLiteral("Card"), QString::number(paid - paid / 2, 'f', 2)}};
    else
        f.payments = {{pay.mode, QString::number(paid, 'f', 2)}};
    return f;
}

bool sameFigures(const BillFigures &a, const BillFigures &b)
{
    return KeptBill::Words::bookedOtherwise({a}, b).isEmpty();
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

QString mobileOf(int customer)
{
    return QStringLiteral("98110000%1").arg(customer, 2, 10, QLatin1Char('0'));
}

QString orderIdOf(int order)
{
    return QStringLiteral("Z_%1").arg(order);
}

/// The back end: an order is booked once, by the first send of it that reaches it.
struct Backend
{
    struct Booked
    {
        Goods goods;
        BillFigures figures;
        int customer = 0;
    };
    std::map<int, Booked> booked;
    /// Sends whose answer was lost and that reach the back end at the next landing.
    std::vector<std::pair<int, Booked>> inFlight;
    /// Sends still on their way when the landing window passed: a back end slower than the
    /// counter counts on may book them later still (landLate), or never.
    std::vector<std::pair<int, Booked>> late;
    bool linkDown = false;
    /// Customer 1's old credit was collected by a bill of another till.
    bool creditCollected = false;

    /// False when the order was booked before (the send is refused).
    bool book(int order, const Booked &bill)
    {
        if (booked.count(order))
            return false;
        booked[order] = bill;
        return true;
    }
    void land()
    {
        for (auto &[order, b] : inFlight)
            book(order, b);
        inFlight.clear();
    }
    void landLate()
    {
        for (auto &[order, b] : late)
            book(order, b);
        late.clear();
    }
};

struct Counter
{
    Goods cart;
    int customer = 1;
    std::optional<int> verified;
    /// The goods of the order verified: what its Save books, whatever the cart holds.
    Goods verifiedGoods;
    int discount = 0;
    Payment pay;
    /// The kept bills, as PendingBill keeps them; and whether each may still land.
    std::vector<PendingBill::Entry> notes;
    /// The orders sent from the cart during its sale, with their goods.
    std::vector<PendingBill::SentOrder> sent;
    int nextOrder = 1;
    /// The order verified settles customer 1's old credit, as it stood at its Verify.
    bool settlesCredit = false;
};

enum class Answer { first, second };

enum class Kind {
    scanRice,
    scanDal,
    /// A scanner's burst with the cursor in Card: the keys' road decides where it goes.
    scanDalInField,
    deleteRice,
    cancel,
    discount,
    /// The payment mode changed to Card, or back to Cash.
    mode,
    /// The payment split between Cash and Card, or back to one mode.
    split,
    /// A part put on the customer's credit, or taken off it.
    credit,
    customer,
    verify,
    saveAnswered,
    saveLostBooked,
    saveLostLater,
    saveLostNever,
    land,
    windowPasses,
    /// A save still on its way when its landing window passed reaches the back end after all.
    landLate,
    linkDrops,
    linkBack,
    reopen,
    /// The program killed, at any moment (a question open among them), and started again.
    kill,
    /// Logout, which empties every cart; its questions answered one way or the other.
    logout,
    /// Logout from the cart chooser, the counter left: cart 1, then cart 2, whose bill for another
    /// customer was found booked as it was sent, each settled by what it showed itself.
    logoutFromChooser,
    /// Another till collects customer 1's old credit on a bill of its own.
    creditCollected,
    /// Save, refused by the back end for a reason of its own ("Server busy, try again").
    saveRefusedBusy,
    /// Save, refused because another till collected the old credit while it was on its way.
    saveRefusedCreditGone,
};

struct Step
{
    Step(Kind k, Answer a = Answer::first) : kind(k), answer(a) {}
    Kind kind;
    Answer answer;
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
    case Kind::mode: return QStringLiteral("change the payment mode");
    case Kind::split: return QStringLiteral("split the payment or join it");
    case Kind::credit: return QStringLiteral("put a part on credit or take it off");
    case Kind::customer: return QStringLiteral("another customer");
    case Kind::verify: return QStringLiteral("Verify");
    case Kind::saveAnswered: return QStringLiteral("Save (answered)");
    case Kind::saveLostBooked: return QStringLiteral("Save (no reply; booked at once)");
    case Kind::saveLostLater: return QStringLiteral("Save (no reply; booked later)");
    case Kind::saveLostNever: return QStringLiteral("Save (no reply; never booked)");
    case Kind::land: return QStringLiteral("the late save lands");
    case Kind::windowPasses: return QStringLiteral("the landing window passes");
    case Kind::landLate: return QStringLiteral("a save lands after its landing window");
    case Kind::linkDrops: return QStringLiteral("the link drops");
    case Kind::linkBack: return QStringLiteral("the link is back");
    case Kind::reopen: return QStringLiteral("leave the cart and open it again (or restart)");
    case Kind::kill: return QStringLiteral("the program is killed and started again");
    case Kind::logout: return QStringLiteral("logout");
    case Kind::logoutFromChooser: return QStringLiteral("logout from the cart chooser");
    case Kind::creditCollected: return QStringLiteral("another till collects the old credit");
    case Kind::saveRefusedBusy: return QStringLiteral("Save (refused: \"Server busy, try again\")");
    case Kind::saveRefusedCreditGone: return QStringLiteral("Save (refused: the old credit was collected meanwhile)");
    }
    return {};
}

bool asks(Kind kind)
{
    return kind != Kind::land && kind != Kind::windowPasses && kind != Kind::landLate && kind != Kind::linkDrops
        && kind != Kind::linkBack
        && kind != Kind::reopen && kind != Kind::kill && kind != Kind::creditCollected;
}

const QDateTime mayLandUntil = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
const QString cannotTell = QStringLiteral("cannot be told");

/// One run of a sequence: the counter, the back end and what the cashier was told.
class SaleRun
{
public:
    Counter c;
    /// Cart 2, when the run holds two carts.
    Counter other;
    /// The logout is asked from the cart chooser: no cart is open at the counter.
    bool atChooser = false;
    /// The last logout stopped.
    bool logoutStopped = false;
    Backend b;
    Goods scanned;
    Goods removedByCashier;
    /// The words warned that the goods may be billed twice, or billed nowhere.
    bool warnedTwice = false;
    bool toldNowhere = false;
    /// A save reached the back end after its landing window: goods may then be billed twice
    /// unwarned, past what the counter can know; what it tells of a bill found saved still holds.
    bool landedLate = false;
    QString failure;
    QStringList story;
    /// What "Drop it" said at the last press, when it was the answer.
    QString dropSaid;
    /// "Drop it" said the figures and customer change without a question from then on.
    bool promisedFree = false;
    /// What the last press's look-up found.
    std::optional<KeptBill::Found> lastFound;
    /// The Save of this step went past the kept bill's question.
    bool saveWentOn = false;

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

    BillFigures shownFigures() const { return figuresOf(c.cart, c.discount, c.pay); }

    /// What the counter shows, as the screens hand it to the rule.
    KeptBill::Counter view() const
    {
        if (atChooser)
            return KeptBill::keptCart(rowsOf(c.cart), mobileOf(c.customer));
        KeptBill::Counter v;
        v.rows = rowsOf(c.cart);
        if (c.verified) {
            v.verifiedOrder = orderIdOf(*c.verified);
            v.figures = shownFigures();
        }
        v.mobile = mobileOf(c.customer);
        return v;
    }

    static int orderOf(const PendingBill::Entry &e) { return e.orderId.mid(2).toInt(); }

    /// The look-up of the kept bills, as the back end's order history answers it: its rows carry
    /// the total and discount, and no payment split.
    PendingBill::Lookup lookUp() const
    {
        PendingBill::Lookup found;
        if (b.linkDown) {
            found.status = PendingBill::Lookup::Status::unknown;
            return found;
        }
        // Every kept bill booked is found; the last sent of them is the bill found.
        std::vector<const PendingBill::Entry *> hits;
        for (const PendingBill::Entry &n : c.notes) {
            if (b.booked.count(orderOf(n)))
                hits.push_back(&n);
        }
        if (!hits.empty()) {
            const PendingBill::Entry &n = *hits.back();
            const Backend::Booked &booked = b.booked.at(orderOf(n));
            found.status = PendingBill::Lookup::Status::saved;
            found.orderId = n.orderId;
            found.sent = n.sent;
            found.entry = n;
            OrderHistoryModel::Order order;
            order.total = booked.figures.grandTotal;
            order.instantDiscount = QString::number(booked.figures.instantDiscount);
            OrderHistoryModel::History history;
            history.order = order;
            found.bill = history;
            for (std::size_t i = 0; i + 1 < hits.size(); ++i)
                found.alsoBooked.push_back({hits[i]->orderId, QString(), *hits[i]});
            return found;
        }
        const bool mayLand = PendingBill::mayStillLand(c.notes, QDateTime(QDate(2050, 1, 1), QTime(0, 0)));
        found.status = mayLand ? PendingBill::Lookup::Status::unknown : PendingBill::Lookup::Status::notSaved;
        found.notFoundYet = mayLand;
        return found;
    }

    /// What the words told of the bill found saved is what was booked.
    void checkTold(const KeptBill::Situation &s, const KeptBill::Outcome &outcome, const PendingBill::Entry &note)
    {
        const Backend::Booked &booked = b.booked.at(orderOf(note));
        const QString bookedText = KeptBill::Words::figuresText(booked.figures);
        const QString &told = outcome.told;
        // Which of the sends the history row fits: only one, and the words must name it.
        std::vector<BillFigures> sends = note.sent->earlier;
        sends.push_back(note.sent->figures);
        std::vector<BillFigures> fitting;
        for (const BillFigures &f : sends) {
            if (std::abs(f.grandTotal - booked.figures.grandTotal) < 0.005
                && std::abs(f.instantDiscount - booked.figures.instantDiscount) < 0.005
                && std::none_of(fitting.begin(), fitting.end(), [&](const BillFigures &o) { return sameFigures(o, f); }))
                fitting.push_back(f);
        }
        for (const QString &definite : {QStringLiteral("It was booked as it was sent then: "),
                                       QStringLiteral("It was booked with ")}) {
            if (told.contains(definite) && !told.contains(definite + bookedText))
                fail(QStringLiteral("the bill found saved was booked with %1, and the words said: \"%2\"")
                         .arg(bookedText, told));
        }
        if (told.contains(cannotTell) && !told.contains(bookedText))
            fail(QStringLiteral("the words said which send was booked cannot be told, and left out the one booked (%1): "
                                "\"%2\"")
                     .arg(bookedText, told));
        if (fitting.size() == 1 && told.contains(cannotTell))
            fail(QStringLiteral("the history row tells which send was booked, and the words said it cannot be told: "
                                "\"%1\"")
                     .arg(told));
        // What the counter showed differs from what was booked: the words say what was booked.
        if (s.shown && !sameFigures(booked.figures, *s.shown) && !told.contains(bookedText))
            fail(QStringLiteral("the bill found saved was booked with %1 while the counter showed %2, and the words "
                                "said: \"%3\"")
                     .arg(bookedText, KeptBill::Words::figuresText(*s.shown), told));
        if (!s.shown && told.contains(u"This counter shows"))
            fail(QStringLiteral("a difference was told while the counter showed no verified bill"));
        // The customer it was booked for, told in words that stay when the counter shows another.
        const QString bookedFor = QStringLiteral("It was booked for ") + mobileOf(booked.customer);
        if (booked.customer != c.customer && !(told.contains(bookedFor) && outcome.lasting))
            fail(QStringLiteral("the bill found saved was booked for %1 while the counter showed %2, and the words "
                                "said: \"%3\"")
                     .arg(mobileOf(booked.customer), mobileOf(c.customer), told));
        if (told.contains(QStringLiteral("It was booked for ")) && !told.contains(bookedFor))
            fail(QStringLiteral("the words named another customer than the one booked: \"%1\"").arg(told));
    }

    /// The bill found saved ends with the figures booked (its receipt, last-bill figures, A4), or
    /// with none when which send was booked cannot be told; every order of the cart found booked
    /// is named by the words that stay.
    void checkEnding(const PendingBill::Lookup &found, const KeptBill::Outcome &outcome)
    {
        const Backend::Booked &booked = b.booked.at(orderOf(*found.entry));
        if (const std::optional<BillFigures> ends = PendingBill::endsWith(found); ends && !sameFigures(*ends, booked.figures))
            fail(QStringLiteral("the bill found saved ends with %1 (its receipt, last-bill figures and A4) while it was "
                                "booked with %2")
                     .arg(KeptBill::Words::figuresText(*ends), KeptBill::Words::figuresText(booked.figures)));
        if (found.alsoBooked.empty())
            return;
        QStringList orders{found.orderId};
        for (const PendingBill::Lookup::AlsoBooked &other : found.alsoBooked)
            orders << other.orderId;
        for (const QString &order : orders) {
            if (!outcome.lasting || !outcome.told.contains(QStringLiteral("order ") + order + QStringLiteral(" (")))
                fail(QStringLiteral("orders %1 of the cart were all booked, and the words did not name %2: \"%3\"")
                         .arg(orders.join(QStringLiteral(", ")), order, outcome.told));
        }
    }

    /// A press on the cart: settled first while the cart keeps bills. True when it goes on.
    bool press(KeptBill::Press press, Answer answer)
    {
        if (c.notes.empty())
            return true;
        const PendingBill::Lookup found = lookUp();
        const KeptBill::Situation s = KeptBill::situationOf(press, view(), c.notes, found);
        const KeptBill::Plan plan = KeptBill::plan(s);
        const bool second = answer == Answer::second;
        KeptBill::Outcome outcome = plan.first;
        if (plan.ask != KeptBill::Plan::Ask::none) {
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
        if (outcome.told.contains(u"billed nowhere"))
            toldNowhere = true;
        if (outcome.told.contains(u"billed twice"))
            warnedTwice = true;
        if (plan.ask == KeptBill::Plan::Ask::keepOrDrop && second && plan.dropping.contains(u"without a question"))
            promisedFree = true;
        if (s.found == KeptBill::Found::saved) {
            checkTold(s, outcome, *found.entry);
            checkEnding(found, outcome);
        }
        const bool cartPress = press == KeptBill::Press::goods || press == KeptBill::Press::emptying
            || press == KeptBill::Press::logout;
        const PendingBill::Entry &last = c.notes.back();
        const bool showsAsSent = c.verified == orderOf(last) && c.cart == KeptBill::goodsOf(last.sent->rows);
        if (plan.ask == KeptBill::Plan::Ask::billNowOrTakeOut && !cartPress && showsAsSent)
            fail(QStringLiteral("asked to bill now or take out goods the counter showed verified as sent, ready to "
                                "be saved"));
        if (s.found == KeptBill::Found::notSaved && !cartPress && outcome.goOn && !c.cart.empty()
            && c.cart != KeptBill::goodsOf(last.sent->rows)
            && !(outcome.told.contains(u"was not saved") && outcome.lasting))
            fail(QStringLiteral("the bill sent was found not saved while its cart holds other goods, and the press "
                                "went on untold: \"%1\"")
                     .arg(outcome.told));
        dropSaid = plan.ask == KeptBill::Plan::Ask::keepOrDrop && second ? plan.dropping : QString();
        lastFound = s.found;
        const std::size_t notesBefore = c.notes.size();
        if (press == KeptBill::Press::logout) {
            logout(s, plan, second);
        } else {
            carryOut(outcome, found.entry);
            if (s.found == KeptBill::Found::saved)
                return KeptBill::afterFound(outcome) == KeptBill::AfterFound::goOn;
        }
        if (plan.ask == KeptBill::Plan::Ask::keepOrDrop && second && plan.dropping.contains(u"stays held")
            && c.notes.size() < notesBefore)
            fail(QStringLiteral("\"Drop it\" said the cart stays held, and its note ended"));
        return outcome.goOn;
    }

    void noteAfter(KeptBill::NoteAfter after)
    {
        switch (after) {
        case KeptBill::NoteAfter::stays:
            break;
        case KeptBill::NoteAfter::ends:
            c.notes.clear();
            break;
        case KeptBill::NoteAfter::freesFigures:
            for (PendingBill::Entry &n : c.notes)
                n.figuresFree = true;
            break;
        }
    }

    void cartAfter(KeptBill::CartAfter after, const std::optional<PendingBill::Entry> &found)
    {
        switch (after) {
        case KeptBill::CartAfter::asIs:
            break;
        case KeptBill::CartAfter::endSale:
            c.cart.clear();
            newSale();
            break;
        case KeptBill::CartAfter::takeOutBooked:
            add(c.cart, KeptBill::goodsOf(found->sent->rows), -1);
            for (auto it = c.cart.begin(); it != c.cart.end();)
                it = it->second <= 1e-9 ? c.cart.erase(it) : std::next(it);
            c.verified.reset();
            break;
        case KeptBill::CartAfter::takeOutAll:
            c.cart.clear();
            c.verified.reset();
            c.customer = 1;
            c.pay = {};
            break;
        case KeptBill::CartAfter::billAnew:
            // Opened as it holds, to be verified anew.
            c.verified.reset();
            break;
        case KeptBill::CartAfter::putBack: {
            const PendingBill::Entry &note = c.notes.back();
            c.verified = orderOf(note);
            c.verifiedGoods = KeptBill::goodsOf(note.sent->rows);
            c.customer = note.sent->mobile.right(2).toInt();
            c.discount = int(note.sent->figures.instantDiscount);
            c.pay = payOf(note.sent->figures);
            break;
        }
        }
    }

    static Payment payOf(const BillFigures &f)
    {
        Payment pay;
        pay.split = f.payments.size() > 1;
        pay.mode = f.payments.empty() ? QStringLiteral("Cash") : f.payments.front().first;
        pay.credit = f.creditAction == u"CR";
        return pay;
    }

    void carryOut(const KeptBill::Outcome &o, const std::optional<PendingBill::Entry> &found)
    {
        cartAfter(o.cart, found);
        noteAfter(KeptBill::noteAfter(o));
    }

    /// Logout: the bills not known are listed with every other kept write, the others settled
    /// cart by cart; it goes on and empties the cart, or stops.
    void logout(const KeptBill::Situation &s, const KeptBill::Plan &plan, bool second)
    {
        const PendingBill::Lookup found = lookUp();
        const KeptBill::LogoutStep step = KeptBill::logoutStep(s.found, plan, second);
        logoutStopped = true;
        if (step.listed) {
            const KeptBill::Outcome &o = second ? plan.second : plan.first;
            if (!o.goOn)
                return;
            carryOut(o, found.entry);
        } else {
            cartAfter(step.cart == KeptBill::CartAfter::endSale ? KeptBill::CartAfter::takeOutBooked : step.cart,
                      found.entry);
            noteAfter(step.note);
            if (step.stops) {
                if (!step.opens && !c.cart.empty())
                    fail(QStringLiteral("the logout stopped to bill the goods of cart and opened no cart"));
                return;
            }
        }
        logoutStopped = false;
        // The logout goes on and empties the cart: the cashier's own act, the goods of a bill
        // not known to be saved told; never the goods the cashier chose to bill now.
        if (s.found == KeptBill::Found::saved)
            add(removedByCashier, c.cart);
        else
            removedKnowingly(c.cart, s.sent);
        c.cart.clear();
        newSale();
    }

    /// A change of the figures or customer is asked about while a note holds them.
    bool billPress(KeptBill::Press p, Answer answer)
    {
        if (KeptBill::figuresHeld(c.notes)) {
            if (promisedFree)
                fail(QStringLiteral("\"Drop it\" said the figures and customer change without a question, and a "
                                    "change of them was asked about again"));
            return press(p, answer);
        }
        // Only a drop of such a change frees them: the bill may still be booked as it was sent.
        if (std::any_of(c.notes.begin(), c.notes.end(), [](const PendingBill::Entry &n) { return !n.figuresFree; }))
            fail(QStringLiteral("a change of the bill's figures or customer went unasked while its save may be "
                                "booked as sent"));
        return true;
    }

    /// Goods that leave the cart by the cashier's own act: a kept bill's goods among them leave
    /// knowingly only when the words said they are billed nowhere (toldNowhere).
    void removedKnowingly(const Goods &goods, const Goods &held)
    {
        Goods beyondHeld = goods;
        for (const auto &[id, qty] : held) {
            if (beyondHeld.count(id))
                beyondHeld[id] = std::max(0.0, beyondHeld[id] - qty);
        }
        add(removedByCashier, beyondHeld);
    }

    Goods heldGoods() const
    {
        return c.notes.empty() ? Goods{} : KeptBill::goodsOf(c.notes.back().sent->rows);
    }
    /// The goods of the kept bill before a press, unless the press found it saved.
    Goods stillHeld(const Goods &before) const
    {
        return lastFound == KeptBill::Found::saved ? Goods{} : before;
    }

    void newSale()
    {
        promisedFree = false;
        c.settlesCredit = false;
        c.verified.reset();
        c.discount = 0;
        c.customer = 1;
        c.pay = {};
        c.notes.clear();
        c.sent.clear();
    }

    /// The save noted before it is sent, as the screens note it (PendingBill::remember).
    void remember(int order)
    {
        // A new send is held anew.
        promisedFree = false;
        PendingBill::Sent sent;
        sent.rows = rowsOf(c.cart);
        CheckoutResponse reply;
        reply.orderId = orderIdOf(order);
        sent.reply = reply;
        sent.figures = shownFigures();
        sent.mobile = mobileOf(c.customer);
        const PendingBill::Entry noted = PendingBill::noteSend(c.notes, c.sent, orderIdOf(order), sent);
        for (PendingBill::Entry &n : c.notes) {
            if (n.orderId == noted.orderId)
                n.mayLandUntil = mayLandUntil;
        }
    }

    /// Cart 2 holds Dal for customer 3, its Save booked with its answer lost, and left for the
    /// chooser.
    void secondCartSent()
    {
        std::swap(c, other);
        c.cart = {{QStringLiteral("Dal"), 1.0}};
        c.customer = 3;
        c.verified = 1000;
        c.verifiedGoods = c.cart;
        remember(1000);
        b.book(1000, {c.cart, shownFigures(), c.customer});
        c.verified.reset();
        std::swap(c, other);
        scanned[QStringLiteral("Dal")] += 1;
    }

    /// A change of the bill's figures, asked while they are held; it unverifies nothing.
    void changeFigures(Answer answer, const std::function<void()> &change)
    {
        if (!c.verified)
            return;
        if (billPress(KeptBill::Press::figures, answer) && c.verified)
            change();
    }

    void step(const Step &st)
    {
        story << stepText(st.kind);
        saveWentOn = false;
        const auto goods = KeptBill::Press::goods;
        switch (st.kind) {
        case Kind::scanRice:
        case Kind::scanDal:
            if (press(goods, st.answer))
                scan(st.kind == Kind::scanRice ? QStringLiteral("Rice") : QStringLiteral("Dal"));
            break;
        case Kind::scanDalInField: {
            // The burst typed into Card while the figures are held: the keys' road decides whose
            // question it is. Taken by the field's, the code is read by no one.
            const KeptBill::Press keys = KeptBill::pressOfKeys(true, KeptBill::Press::figures);
            if (!KeptBill::figuresHeld(c.notes) || keys == goods) {
                if (press(goods, st.answer))
                    scan(QStringLiteral("Dal"));
                break;
            }
            scanned[QStringLiteral("Dal")] += 1;
            billPress(keys, st.answer);
            break;
        }
        case Kind::deleteRice: {
            if (!c.cart.count(QStringLiteral("Rice")))
                break;
            const bool last = c.cart.size() == 1;
            const Goods held = heldGoods();
            lastFound.reset();
            if (press(last ? KeptBill::Press::emptying : goods, st.answer) && c.cart.count(QStringLiteral("Rice"))) {
                // The last line's delete empties the cart as ✕ does; another line goes back to the
                // shelf, the cashier's own act.
                removedKnowingly({{QStringLiteral("Rice"), c.cart[QStringLiteral("Rice")]}}, last ? stillHeld(held) : Goods{});
                c.cart.erase(QStringLiteral("Rice"));
                c.verified.reset();
            }
            break;
        }
        case Kind::cancel: {
            if (c.cart.empty())
                break;
            const Goods held = heldGoods();
            lastFound.reset();
            if (press(KeptBill::Press::emptying, st.answer)) {
                removedKnowingly(c.cart, stillHeld(held));
                c.cart.clear();
                c.verified.reset();
                c.customer = 1;
                c.pay = {};
            }
            break;
        }
        case Kind::discount:
            changeFigures(st.answer, [&] { c.discount = c.discount == 0 ? 5 : 0; });
            break;
        case Kind::mode:
            changeFigures(st.answer, [&] {
                c.pay.mode = c.pay.mode == u"Cash" ? QStringLiteral("Card") : QStringLiteral("Cash");
                c.pay.split = false;
            });
            break;
        case Kind::split:
            changeFigures(st.answer, [&] { c.pay.split = !c.pay.split; });
            break;
        case Kind::credit:
            changeFigures(st.answer, [&] { c.pay.credit = !c.pay.credit; });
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
            dropSaid.clear();
            if (!press(KeptBill::Press::verify, st.answer) || c.cart.empty())
                break;
            // The counter that shows a bill sent with these goods and customer keeps its order.
            if (KeptBill::verifyKeepsOrder(view(), mobileOf(c.customer), c.sent, false)) {
                c.verifiedGoods = c.cart;
                break;
            }
            if (dropSaid.contains(u"under the same order"))
                fail(QStringLiteral("\"Drop it\" said Verify keeps the order sent, and it made a new one"));
            c.verified = c.nextOrder++;
            c.verifiedGoods = c.cart;
            c.settlesCredit = customerOwes();
            c.discount = 0;
            c.pay = {};
            break;
        }
        case Kind::creditCollected:
            b.creditCollected = true;
            break;
        case Kind::saveAnswered:
        case Kind::saveLostBooked:
        case Kind::saveLostLater:
        case Kind::saveLostNever:
        case Kind::saveRefusedBusy:
        case Kind::saveRefusedCreditGone: {
            if (!c.verified || c.cart.empty())
                break;
            const KeptBill::SaveRoad road = KeptBill::saveRoad(view(), c.notes, c.sent);
            if (!press(road.press, st.answer) || !c.verified)
                break;
            saveWentOn = true;
            // Before anything is sent, a credit known to have moved verifies the bill anew.
            if (!b.linkDown && creditMoved()) {
                verifyAnew();
                break;
            }
            const int order = *c.verified;
            if (st.kind == Kind::saveRefusedBusy || st.kind == Kind::saveRefusedCreditGone) {
                if (st.kind == Kind::saveRefusedCreditGone)
                    b.creditCollected = true;
                // Refused before anything was booked: a refusal of the same order booked earlier
                // is the road below.
                if (!b.booked.count(order)) {
                    remember(order);
                    refused(road, order);
                    break;
                }
            }
            // The order verified is what its Save books: its lines and figures.
            const Backend::Booked bill{c.verifiedGoods, shownFigures(), c.customer};
            remember(order);
            if (st.kind == Kind::saveLostLater) {
                b.inFlight.push_back({order, bill});
                break;
            }
            if (st.kind == Kind::saveLostNever)
                break;
            // The back end refuses an old credit collected since: it books nothing.
            const bool creditRefused = c.settlesCredit && b.creditCollected && !b.booked.count(order);
            const bool booked = !creditRefused && b.book(order, bill);
            if (st.kind == Kind::saveLostBooked)
                break;
            if (creditRefused && st.kind == Kind::saveAnswered) {
                refused(road, order);
                break;
            }
            const KeptBill::AfterSend after =
                KeptBill::afterSend(road, booked ? KeptBill::SendEnd::booked : KeptBill::SendEnd::refused);
            if (!booked) {
                if (after.noteEnds) {
                    std::erase_if(c.notes, [&](const PendingBill::Entry &e) { return orderOf(e) == order; });
                    std::erase_if(c.sent, [&](const PendingBill::SentOrder &o) { return o.orderId == orderIdOf(order); });
                }
                if (after.unverify)
                    c.verified.reset();
                if (!after.toldRefused)
                    fail(QStringLiteral("the server refused the order, which it had booked from an earlier send, and "
                                        "nothing told the cashier so"));
                if (after.noteEnds)
                    fail(QStringLiteral("the server refused the order, which it had booked from an earlier send, and "
                                        "its note ended as if nothing was booked"));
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
            b.late.insert(b.late.end(), b.inFlight.begin(), b.inFlight.end());
            b.inFlight.clear();
            for (PendingBill::Entry &n : c.notes)
                n.mayLandUntil = {};
            break;
        case Kind::landLate:
            landedLate = landedLate || !b.late.empty();
            b.landLate();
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
            c.pay = {};
            break;
        case Kind::logout:
            logOut(st.answer);
            break;
        case Kind::logoutFromChooser:
            // The counter left: the cart keeps its goods and customer, its bill verified anew when
            // it opens again.
            c.verified.reset();
            c.discount = 0;
            c.pay = {};
            atChooser = true;
            logOut(st.answer);
            if (!logoutStopped && !other.notes.empty()) {
                std::swap(c, other);
                logOut(Answer::first);
                std::swap(c, other);
            }
            atChooser = false;
            break;
        }
        // A Save answered never leaves the counter showing an old credit known to be collected
        // elsewhere: its total would charge the debt twice.
        const bool saved = st.kind == Kind::saveAnswered || st.kind == Kind::saveRefusedBusy
            || st.kind == Kind::saveRefusedCreditGone;
        if (saved && saveWentOn && c.verified && creditMoved() && !b.linkDown)
            fail(QStringLiteral("after the Save the counter shows order %1 with the old credit another till collected")
                     .arg(*c.verified));
        // The counter never shows an order verified for other goods than the cart holds: its Save
        // would book that order's.
        if (c.verified && c.verifiedGoods != c.cart)
            fail(QStringLiteral("the counter shows order %1 verified for other goods than the cart holds").arg(*c.verified));
    }

    /// Customer 1 still owes the old credit.
    bool customerOwes() const { return c.customer == 1 && !b.creditCollected; }
    /// The verified bill settles an old credit that no longer stands.
    bool creditMoved() const { return c.settlesCredit && b.creditCollected; }

    /// Verified anew: a new order, without the credit; the payment stays as typed and a part left
    /// on credit is asked again (CreditRecheck::paymentAnew), never paid in its place.
    void verifyAnew()
    {
        const BillFigures before = shownFigures();
        c.verified = c.nextOrder++;
        c.verifiedGoods = c.cart;
        c.settlesCredit = customerOwes();
        const CreditRecheck::PaymentAnew kept = CreditRecheck::paymentAnew(
            before.grandTotal - 5, before.payments, before.creditAction, before.creditValue);
        if (PaymentMath::paidAmount(kept.payments).value_or(0)
            > PaymentMath::paidAmount(before.payments).value_or(0) + 1e-9)
            fail(QStringLiteral("verified anew, the payment fields showed more than was taken"));
        if (before.creditValue > 0 && kept.stillDue <= 0 && kept.giveBack <= 0
            && PaymentMath::paidAmount(kept.payments).value_or(0) < before.grandTotal - 5 - 1e-9)
            fail(QStringLiteral("verified anew, the part left on credit was neither asked again nor paid"));
        c.pay.credit = false;
    }

    /// The Save of `order` was refused: the kept bill's rule ends its note; the bill is verified
    /// anew only on the fact that its old credit moved, otherwise it stays as the cashier made it.
    void refused(const KeptBill::SaveRoad &road, int order)
    {
        const KeptBill::AfterSend after = KeptBill::afterSend(road, KeptBill::SendEnd::refused);
        if (after.noteEnds) {
            std::erase_if(c.notes, [&](const PendingBill::Entry &e) { return orderOf(e) == order; });
            std::erase_if(c.sent, [&](const PendingBill::SentOrder &o) { return o.orderId == orderIdOf(order); });
        }
        if (after.unverify)
            c.verified.reset();
        if (after.toldRefused || !c.verified)
            return;
        const Counter before = c;
        // The credit's standing is read as before the Save: unread while the link is down.
        std::optional<CreditRecheck::Standing> standing;
        if (!b.linkDown)
            standing = creditMoved() ? CreditRecheck::Standing::changed : CreditRecheck::Standing::asVerified;
        if (CreditRecheck::afterRefusal(standing) == CreditRecheck::AfterRefusal::verifyAnew) {
            verifyAnew();
            return;
        }
        if (before.verified != c.verified || !(before.pay == c.pay) || before.discount != c.discount)
            fail(QStringLiteral("a refused Save changed the bill the cashier made"));
        if (creditMoved() && !b.linkDown)
            fail(QStringLiteral("the old credit was collected elsewhere and the counter kept showing it"));
    }

    void logOut(Answer answer)
    {
        logoutStopped = false;
        if (!c.notes.empty()) {
            press(KeptBill::Press::logout, answer);
            return;
        }
        // Nothing kept: the logout empties the cart, the cashier's own act.
        add(removedByCashier, c.cart);
        c.cart.clear();
        newSale();
    }

    /// What must hold once everything that may still land has landed.
    void checkEnd()
    {
        b.land();
        if (landedLate)
            return;
        Goods booked;
        for (const auto &[order, bk] : b.booked)
            add(booked, bk.goods);
        for (const auto &[id, qty] : scanned) {
            const double bookedQty = booked.count(id) ? booked.at(id) : 0.0;
            const double inCart = c.cart.count(id) ? c.cart.at(id) : 0.0;
            const double removed = removedByCashier.count(id) ? removedByCashier.at(id) : 0.0;
            if (bookedQty > qty + 1e-9 && !warnedTwice)
                fail(QStringLiteral("%1 \u00D7 %2 scanned, %3 booked, with no word of a second bill")
                         .arg(id)
                         .arg(qty)
                         .arg(bookedQty));
            if (bookedQty + inCart + 1e-9 < qty - removed && !toldNowhere)
                fail(QStringLiteral("%1 \u00D7 %2 scanned: %3 booked and %4 in the cart, with no word of the rest")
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

/// Walks every sequence of up to `length` steps of `alphabet` after each of `from`, depth first,
/// each run going on from a copy of its prefix's; answers the shortest failure found in the
/// shop's words, or nothing.
QString walk(const std::vector<Step> &alphabet, int length, long &walked, const std::vector<Kind> &from = starts,
             bool twoCarts = false)
{
    QString shortest;
    int shortestAt = length + 1;
    const std::function<void(const SaleRun &, int)> deeper = [&](const SaleRun &prefix, int depth) {
        for (const Step &st : alphabet) {
            if (depth >= shortestAt)
                return;
            SaleRun run = prefix;
            run.step(st);
            ++walked;
            if (run.failure.isEmpty()) {
                SaleRun ended = run;
                ended.checkEnd();
                if (ended.failure.isEmpty()) {
                    if (depth < length)
                        deeper(run, depth + 1);
                    continue;
                }
                run = ended;
            }
            shortestAt = depth;
            shortest = run.story.join(QStringLiteral(" \u2192 ")) + QStringLiteral(":\n  ") + run.failure;
        }
    };
    for (Kind start : from) {
        SaleRun run;
        if (twoCarts)
            run.secondCartSent();
        run.step({Kind::scanRice});
        run.step({Kind::verify});
        run.step({start});
        deeper(run, 1);
    }
    return shortest;
}
}

TEST(KeptBillSequences, EverySequenceOfThreeStepsOverTheWholeAlphabet)
{
    const std::vector<Step> all = withAnswers(
        {Kind::scanRice, Kind::scanDal, Kind::scanDalInField, Kind::deleteRice, Kind::cancel, Kind::discount,
         Kind::mode, Kind::split, Kind::credit, Kind::customer, Kind::verify, Kind::saveAnswered,
         Kind::saveLostBooked, Kind::saveLostLater, Kind::saveLostNever, Kind::land, Kind::windowPasses,
         Kind::landLate, Kind::linkDrops, Kind::linkBack, Kind::reopen, Kind::kill, Kind::logout,
         Kind::logoutFromChooser});
    long walked = 0;
    // Cart 2 holds a bill of its own, booked for another customer, for the logout from the chooser.
    const QString failure = walk(all, 3, walked, starts, true);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_GT(walked, 150000);
}

TEST(KeptBillSequences, EverySequenceOfFourStepsThatChangeTheBill)
{
    // The changes of goods, payment, credit and customer, each answered both ways, a scan into
    // Card, Verify, Saves answered and lost, and the lost save landing late or never.
    const std::vector<Step> changes =
        withAnswers({Kind::scanRice, Kind::scanDalInField, Kind::mode, Kind::credit, Kind::customer, Kind::verify,
                     Kind::saveAnswered, Kind::saveLostBooked, Kind::land, Kind::windowPasses, Kind::linkDrops});
    long walked = 0;
    const QString failure = walk(changes, 4, walked);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_GT(walked, 200000);
}

TEST(KeptBillSequences, EverySequenceOfFiveStepsOfTheSameOrderSentAgain)
{
    // The first save still on its way: a figure or the customer changed after a drop, the same
    // order sent again and booked at once, the first landing after it; the words tell what the
    // server booked, and for whom.
    const std::vector<Step> changes =
        withAnswers({Kind::scanRice, Kind::mode, Kind::customer, Kind::verify, Kind::saveLostBooked, Kind::land});
    long walked = 0;
    const QString failure = walk(changes, 5, walked, {Kind::saveLostLater});
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_GT(walked, 100000);
}

TEST(KeptBillSequences, EverySequenceOfFiveStepsWithASaveLandingPastItsWindow)
{
    // The first save reaches the back end only after its landing window: found not saved in the
    // meantime, its figures changed unasked and the same order sent again, that send lost too.
    // Whatever the words then tell of the bill found saved, at a scan or a logout, is what was
    // booked.
    const std::vector<Step> changes = withAnswers({Kind::scanRice, Kind::mode, Kind::discount, Kind::verify,
                                                   Kind::saveLostNever, Kind::windowPasses, Kind::landLate,
                                                   Kind::logout});
    long walked = 0;
    const QString failure = walk(changes, 5, walked, {Kind::saveLostLater});
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_GT(walked, 100000);
}

TEST(KeptBillSequences, EverySequenceOfFourStepsWithTheOldCreditAndRefusedSaves)
{
    // The customer owes an old credit: another till collects it before a Save or while one is on
    // its way, the back end refuses a Save for a reason of its own, the link drops. A refusal
    // keeps the bill as made unless the credit is known to have moved; then the bill is verified
    // anew with its payment kept.
    const std::vector<Step> steps =
        withAnswers({Kind::scanRice, Kind::credit, Kind::split, Kind::customer, Kind::verify, Kind::saveAnswered,
                     Kind::saveLostBooked, Kind::saveRefusedBusy, Kind::saveRefusedCreditGone, Kind::creditCollected,
                     Kind::land, Kind::linkDrops, Kind::linkBack});
    long walked = 0;
    const QString failure = walk(steps, 4, walked, {Kind::saveLostLater, Kind::saveRefusedBusy});
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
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
    s.booked = {figuresOf(s.sent, 0)};
    const KeptBill::Plan plan = KeptBill::plan(s);
    EXPECT_EQ(plan.ask, KeptBill::Plan::Ask::none);
    EXPECT_EQ(plan.first.cart, KeptBill::CartAfter::takeOutBooked);
    EXPECT_FALSE(plan.first.goOn) << "the Save of a cart that lost the goods booked must not go on";
    EXPECT_EQ(plan.first.rest, (Goods{{QStringLiteral("Dal"), 1.0}, {QStringLiteral("Rice"), 1.0}}));
    EXPECT_TRUE(plan.first.lasting);
    EXPECT_TRUE(plan.first.told.contains(u"It booked Rice \u00D7 1")) << plan.first.told.toStdString();
}

// The same order sent twice, its first send still on its way when the second was booked: the
// words name the send booked when the history row tells it (a discount that differs, or the
// payment split that the shop file's history carries), and where it cannot tell (a back end's row
// carries no split), they say so and name each send rather than the first.
TEST(KeptBillSequences, BookedFiguresAreTheSendTheHistoryShowsOrToldAsNotKnown)
{
    const Goods rice{{QStringLiteral("Rice"), 22.0}};
    const BillFigures cash = figuresOf(rice, 0);
    Payment byCard;
    byCard.mode = QStringLiteral("Card");
    const BillFigures card = figuresOf(rice, 0, byCard);
    const BillFigures discounted = figuresOf(rice, 5);
    struct Case
    {
        const char *name;
        BillFigures first, later;
        /// The history row: its total and discount, and the amounts by mode when it has them.
        std::optional<BillFigures> row;
        bool rowHasSplit;
        std::vector<BillFigures> booked;
    };
    PaymentModes cardSplit;
    cardSplit.Card = Json::Value(nlohmann::ordered_json("220.00"));
    const Case cases[] = {
        {.name = "a discount tells them apart", .first = cash, .later = discounted, .row = discounted,
         .rowHasSplit = false, .booked = {discounted}},
        {.name = "only the modes differ, the back end's row", .first = cash, .later = card, .row = card,
         .rowHasSplit = false, .booked = {cash, card}},
        {.name = "only the modes differ, the shop file's row", .first = cash, .later = card, .row = card,
         .rowHasSplit = true, .booked = {card}},
        {.name = "no row", .first = cash, .later = discounted, .row = std::nullopt, .rowHasSplit = false,
         .booked = {cash, discounted}},
    };
    for (const Case &c : cases) {
        PendingBill::Lookup found;
        found.status = PendingBill::Lookup::Status::saved;
        PendingBill::Sent sent;
        sent.earlier = {c.first};
        sent.figures = c.later;
        found.sent = sent;
        if (c.row) {
            OrderHistoryModel::Order order;
            order.total = c.row->grandTotal;
            order.instantDiscount = QString::number(c.row->instantDiscount);
            OrderHistoryModel::History row;
            row.order = order;
            if (c.rowHasSplit)
                row.paymentModes = cardSplit;
            found.bill = row;
        }
        const std::vector<BillFigures> booked = PendingBill::bookedFigures(found);
        ASSERT_EQ(booked.size(), c.booked.size()) << c.name;
        for (std::size_t i = 0; i < booked.size(); ++i)
            EXPECT_TRUE(sameFigures(booked[i], c.booked[i])) << c.name;
        // The counter showed Card 220: told as a send that cannot be told from the other, never
        // as "booked as it was sent then" with Cash.
        const QString told = KeptBill::Words::bookedOtherwise(booked, card);
        const bool known = c.booked.size() == 1;
        EXPECT_EQ(told.contains(cannotTell), !known) << c.name << ": " << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("It was booked as it was sent then: ")
                                   + KeptBill::Words::figuresText(cash)))
            << c.name << ": " << told.toStdString();
    }
}
