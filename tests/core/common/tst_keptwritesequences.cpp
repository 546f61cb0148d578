// The kept writes' rule walked as a machine, kind by kind: a back end and the program's notes and
// carts modelled in-process, every sequence of a few steps after a save whose answer was lost,
// and what must hold after each.
#include "common/keptwrite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using KeptWrite::Event;
using KeptWrite::Found;
using KeptWrite::Kind;
using KeptWrite::Outcome;
using KeptWrite::Plan;

/// What the user did.
enum class Step {
    /// The lost save reaches the back end now.
    land,
    /// The landing window passes (a send still on its way lands at its last moment).
    windowPasses,
    /// The link to the back end drops, or comes back.
    linkToggles,
    /// The program is closed and started again: notes and carts are kept in files.
    restart,
    /// A list of the kind is read and shows what it holds (the screen that lists expenses).
    listRead,
    /// The same entered again and saved, each question answered one way or the other.
    enterAgainFirst,
    enterAgainSecond,
    /// A change of the held cart.
    changeFirst,
    changeSecond,
    /// Reset Supplier, or the delete of the cart's last line.
    emptyFirst,
    emptySecond,
    /// The cart's own save.
    saveCartFirst,
    saveCartSecond,
    /// The same goods put in the cart again, after it was emptied.
    refillCart,
    logoutFirst,
    logoutSecond,
};

const char *wordsOf(Step s)
{
    switch (s) {
    case Step::land: return "the lost save lands";
    case Step::windowPasses: return "the landing window passes";
    case Step::linkToggles: return "the link drops or comes back";
    case Step::restart: return "restart";
    case Step::listRead: return "its list is read";
    case Step::enterAgainFirst: return "entered again, first answer";
    case Step::enterAgainSecond: return "entered again, second answer";
    case Step::changeFirst: return "a change of the cart, first answer";
    case Step::changeSecond: return "a change of the cart, second answer";
    case Step::emptyFirst: return "the cart emptied, first answer";
    case Step::emptySecond: return "the cart emptied, second answer";
    case Step::saveCartFirst: return "SAVE, first answer";
    case Step::saveCartSecond: return "SAVE, second answer";
    case Step::refillCart: return "the same goods put in the cart again";
    case Step::logoutFirst: return "logout, first answer";
    case Step::logoutSecond: return "logout, second answer";
    }
    return "?";
}

enum class Cart { none, asSent, changed };

/// The back end, the program and what the user was told.
struct World
{
    const Kind *kind = nullptr;
    // The back end.
    int booked = 0;
    /// The lost save is still on its way and books at the landing.
    bool inFlight = false;
    /// Within the landing window: a save not found may still be booked.
    bool mayLand = true;
    bool linkDown = false;
    // The program.
    bool note = false;
    bool foundEarlier = false;
    /// The cart the note was sent from (cart kinds): holding the goods as sent, changed, or empty.
    Cart cart = Cart::none;
    // The words.
    /// The user chose to go on over words that said it may then be booked twice.
    bool toldTwice = false;
    /// The user was told the goods or the entry may be booked nowhere, or to enter it again.
    bool toldLost = false;
    /// The user was told it was booked: what they send after is sent knowingly, a new one.
    bool toldSaved = false;
    int knowingly = 0;
    std::string fault;
    std::vector<std::string> story;

    bool cartKind() const { return kind->holdsCart(); }
    bool noteHoldsCart() const { return note && cart == Cart::asSent; }

    Found lookUp() const
    {
        if (!kind->listed() || linkDown)
            return Found::unreadable;
        if (foundEarlier)
            return Found::savedEarlier;
        if (booked > 0)
            return Found::saved;
        return mayLand ? Found::notFoundYet : Found::notSaved;
    }

    void send()
    {
        ++booked;
        if (toldSaved)
            ++knowingly;
        // Answered: the screen says it was saved.
        toldSaved = true;
        story.push_back("  (sent and booked)");
    }

    void fail(const std::string &what)
    {
        if (fault.empty())
            fault = what;
    }

    /// Asks `event`'s question, if any, and answers it `second` or not: the outcome, with what
    /// the words told. Checks that the first choice changes nothing of what was booked or held.
    Outcome ask(Event event, bool second)
    {
        KeptWrite::Situation s;
        s.event = event;
        s.found = lookUp();
        s.cartHolds = noteHoldsCart();
        s.what = QStringLiteral("it");
        s.savedAs = QStringLiteral("No. 1");
        const Plan p = KeptWrite::plan(*kind, s);
        if (!p.asks()) {
            noteTold(p.first);
            return p.first;
        }
        story.push_back("  asked \"" + p.title.toStdString() + "\": " + (second ? p.secondChoice : p.firstChoice).toStdString());
        if (p.firstChoice.isEmpty() || p.secondChoice.isEmpty() || p.firstChoice == p.secondChoice)
            fail("a question without two distinct choices");
        if (p.first.goOn)
            fail("the first choice goes on: it must leave things as they are");
        const Outcome &o = second ? p.second : p.first;
        if (second && o.goOn && p.text.contains(QStringLiteral("twice")))
            toldTwice = true;
        if (p.text.contains(QStringLiteral("was not saved")))
            toldLost = true;
        if (second && (p.text.contains(QStringLiteral("nowhere")) || p.text.contains(QStringLiteral("enter it again"))
                       || p.text.contains(QStringLiteral("Enter it again")) || p.text.contains(QStringLiteral("not saved"))))
            toldLost = true;
        if (o.endNote && !second && s.found != Found::saved && s.found != Found::savedEarlier && s.found != Found::notSaved)
            fail("the first choice ends a note whose outcome is not known");
        if (o.endNote && second && s.found != Found::saved && s.found != Found::savedEarlier && s.found != Found::notSaved
            && !p.text.contains(QStringLiteral("Drop")))
            fail("a note whose outcome is not known ends on words that do not say it is dropped");
        noteTold(o);
        return o;
    }

    void noteTold(const Outcome &o)
    {
        if (o.listed == Outcome::Listed::notSaved || o.told.contains(QStringLiteral("not saved")))
            toldLost = true;
        if (o.cart == KeptWrite::Cart::endAsSaved && o.told.isEmpty() && kind->holdsCart())
            fail("a cart ended as saved with no word of it");
        if (!o.endNote && o.foundSaved)
            fail("found saved, and the note stays");
        if (o.foundSaved || o.listed == Outcome::Listed::saved)
            toldSaved = true;
    }

    /// Ends the note; a note found not saved or dropped, and one found saved, alike.
    void endNote() { note = foundEarlier = false; }

    void apply(Step step)
    {
        story.push_back(wordsOf(step));
        switch (step) {
        case Step::land:
            if (inFlight) {
                inFlight = false;
                ++booked;
            }
            break;
        case Step::windowPasses:
            if (inFlight) {
                inFlight = false;
                ++booked;
            }
            mayLand = false;
            break;
        case Step::linkToggles:
            linkDown = !linkDown;
            break;
        case Step::restart:
            // Notes, carts and the back end outlive the program: nothing of them changes.
            break;
        case Step::listRead:
            if (note && kind->listed() && !linkDown && booked > 0)
                foundEarlier = true;
            break;
        case Step::enterAgainFirst:
        case Step::enterAgainSecond:
            enterAgain(step == Step::enterAgainSecond);
            break;
        case Step::changeFirst:
        case Step::changeSecond:
        case Step::emptyFirst:
        case Step::emptySecond:
            changeCart(step == Step::emptyFirst || step == Step::emptySecond,
                       step == Step::changeSecond || step == Step::emptySecond);
            break;
        case Step::saveCartFirst:
        case Step::saveCartSecond:
            saveCart(step == Step::saveCartSecond);
            break;
        case Step::refillCart:
            if (cartKind() && cart == Cart::none)
                cart = Cart::asSent;
            break;
        case Step::logoutFirst:
        case Step::logoutSecond:
            logout(step == Step::logoutSecond);
            break;
        }
    }

    // A creation or a damage entry of the same key, entered again and saved (its send answered).
    void enterAgain(bool second)
    {
        if (cartKind())
            return;
        if (!note) {
            send();
            return;
        }
        const int before = booked;
        const Outcome o = ask(Event::sendAgain, second);
        if (o.endNote)
            endNote();
        if (o.goOn) {
            // Its own note takes the place of the earlier one, and ends with the answer.
            endNote();
            send();
        } else if (booked != before) {
            fail("nothing was to be sent, and something was");
        }
    }

    void changeCart(bool emptying, bool second)
    {
        if (!cartKind() || cart == Cart::none)
            return;
        if (!noteHoldsCart()) {
            cart = emptying ? Cart::none : Cart::changed;
            return;
        }
        const Outcome o = ask(emptying ? Event::emptying : Event::change, second);
        carryOut(o);
        if (o.goOn && cart != Cart::none)
            cart = emptying ? Cart::none : Cart::changed;
        if (!o.goOn && !second && cart != Cart::asSent)
            fail("\"nothing changes\", and the cart changed");
    }

    void saveCart(bool second)
    {
        if (!cartKind() || cart == Cart::none)
            return;
        if (kind->listed()) {
            // The held cart's own save looks its note up first; a note that holds no cart is
            // looked up beside it.
            if (noteHoldsCart()) {
                const Outcome o = ask(Event::saveHeld, second);
                carryOut(o);
                if (!o.goOn)
                    return;
            } else if (note) {
                const Outcome o = ask(Event::saveBeside, second);
                carryOut(o);
                if (!o.goOn)
                    return;
            }
        } else if (noteHoldsCart()) {
            // Nothing lists it: the same goods sent again are asked about.
            const Outcome o = ask(Event::sendAgain, second);
            if (!o.goOn)
                return;
            endNote();
        }
        if (cart == Cart::none)
            return;
        // The same goods replace the earlier note; other goods leave it to its own look-up.
        if (cart == Cart::asSent)
            endNote();
        send();
        cart = Cart::none;
    }

    void logout(bool second)
    {
        if (!note)
            return;
        const Outcome o = ask(Event::logout, second);
        if (!o.goOn) {
            if (!note)
                fail("the logout stopped, and the note went");
            return;
        }
        carryOut(o);
        if (note)
            fail("the logout went on, and left a note behind");
    }

    void carryOut(const Outcome &o)
    {
        if (o.cart != KeptWrite::Cart::asIs && noteHoldsCart())
            cart = Cart::none;
        if (o.endNote)
            endNote();
    }

    /// What must hold whatever happened.
    void check()
    {
        const int eventually = booked + (inFlight ? 1 : 0) - knowingly;
        if (eventually > 1 && !toldTwice)
            fail("booked " + std::to_string(eventually) + " times with no word of it being booked twice");
        if (eventually == 0 && !note && cart == Cart::none && !toldLost)
            fail("booked nowhere, held nowhere, and nobody was told");
        if (note && booked > 0 && !mayLand && lookUp() == Found::notSaved)
            fail("a booked one found not saved");
    }
};

struct Start
{
    const char *words;
    int booked;
    bool inFlight;
};
const Start starts[] = {{"a save lost, booked at once", 1, false},
                        {"a save lost, booked later", 0, true},
                        {"a save lost, never booked", 0, false}};

/// Walks every sequence of `length` steps of `alphabet` after each start, for `kind`; answers the
/// shortest failure in the shop's words, or nothing.
std::string walk(const Kind &kind, const std::vector<Step> &alphabet, int length)
{
    std::vector<size_t> at(size_t(length), 0);
    for (int n = 1; n <= length; ++n) {
        at.assign(size_t(n), 0);
        while (true) {
            for (const Start &start : starts) {
                World w;
                w.kind = &kind;
                w.booked = start.booked;
                w.inFlight = start.inFlight;
                w.note = true;
                w.cart = kind.holdsCart() ? Cart::asSent : Cart::none;
                w.story.push_back(start.words);
                for (size_t i : at) {
                    w.apply(alphabet[i]);
                    w.check();
                    if (!w.fault.empty())
                        break;
                }
                if (!w.fault.empty()) {
                    std::string text = kind.name.toStdString() + ": " + w.fault + "\n";
                    for (const std::string &line : w.story)
                        text += "  " + line + "\n";
                    return text;
                }
            }
            size_t i = 0;
            while (i < at.size() && ++at[i] == alphabet.size())
                at[i++] = 0;
            if (i == at.size())
                break;
        }
    }
    return {};
}

const std::vector<Step> wholeAlphabet{Step::land,          Step::windowPasses,     Step::linkToggles,  Step::restart,
                                      Step::listRead,      Step::enterAgainFirst,  Step::enterAgainSecond,
                                      Step::changeFirst,   Step::changeSecond,     Step::emptyFirst,   Step::emptySecond,
                                      Step::saveCartFirst, Step::saveCartSecond,   Step::refillCart,   Step::logoutFirst,
                                      Step::logoutSecond};
}

// Every kind, every sequence of four steps over the whole alphabet (each question answered both
// ways), from a save lost and booked at once, later, or never.
TEST(KeptWriteSequences, EverySequenceOfFourStepsOfEveryKind)
{
    for (const Kind *kind : KeptWrite::kinds()) {
        const std::string failure = walk(*kind, wholeAlphabet, 4);
        EXPECT_TRUE(failure.empty()) << failure;
    }
}

// Five steps over what decides a held cart: its changes, its save, the landing and the link.
TEST(KeptWriteSequences, EverySequenceOfFiveStepsOfAHeldCart)
{
    const std::vector<Step> cartSteps{Step::land,         Step::windowPasses, Step::linkToggles,   Step::changeSecond,
                                      Step::emptyFirst,   Step::emptySecond,  Step::saveCartSecond, Step::refillCart,
                                      Step::logoutSecond};
    for (const Kind *kind : {&KeptWrite::grn(), &KeptWrite::purchaseReturn()}) {
        const std::string failure = walk(*kind, cartSteps, 5);
        EXPECT_TRUE(failure.empty()) << failure;
    }
}

// Each kind is a row with what the rule needs of it.
TEST(KeptWriteSequences, EveryKindSaysWhatItBooksAndWhereItShows)
{
    for (const Kind *kind : KeptWrite::kinds()) {
        EXPECT_FALSE(kind->name.isEmpty());
        EXPECT_FALSE(kind->key.isEmpty()) << kind->name.toStdString();
        EXPECT_FALSE(kind->whereToLook.isEmpty()) << kind->name.toStdString();
        EXPECT_TRUE(kind->twice.endsWith(QStringLiteral("twice"))) << kind->name.toStdString();
        if (kind->holdsCart()) {
            EXPECT_TRUE(kind->nowhere.endsWith(QStringLiteral("nowhere"))) << kind->name.toStdString();
        }
        if (kind->holdsCart() && kind->listed()) {
            EXPECT_FALSE(kind->savedLead.isEmpty()) << kind->name.toStdString();
        }
    }
}
