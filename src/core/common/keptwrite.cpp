/*
 * Decides what becomes of the note kept for a save that got no answer, when some event meets it.
 * plan() picks a routine by the event, the routine picks by what the look-up found, and the Plan
 * it returns holds a question with two choices and an outcome for each. Where the case is clear no
 * question is filled in and the first outcome stands alone. The Kind rows and Words supply the
 * sentences, and Settled gathers the outcomes of a logout into one message. The code here only
 * builds words and values; acting on them is the caller's part.
 */
#include "common/keptwrite.h"

namespace KeptWrite {

namespace {
QString capitalised(QString text)
{
    // Kind names are written for the middle of a sentence, so "damage entry" becomes "Damage
    // entry" at the start of one, and "GRN" stays as it is. The test keeps text[0] off an empty
    // string.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString sentText(const QString &sentAt)
{
    // Brings its own leading space, so a sentence without a time closes up with no gap.
    return sentAt.isEmpty() ? QString() : QStringLiteral(" (sent ") + sentAt + u')';
}

// Where to look for the note: its own words, else its kind's.
QString whereToLook(const Kind &kind, const Situation &s)
{
    return s.whereToLook.isEmpty() ? kind.whereToLook : s.whereToLook;
}

// Why the outcome is not known, after "…got no answer from the server, so it may already be
// saved, and ".
QString whyUnknown(const Kind &kind, Found found)
{
    // Called only for the three outcomes that leave the matter open, so the default stands for
    // unreadable: a listed kind could not be read just now, an unlisted one can never be.
    switch (found) {
    case Found::notFoundYet:
        return Words::notFoundYetIn(kind.listedIn);
    case Found::otherMode:
        return QStringLiteral("it was sent in the other data mode, where it can be looked up");
    default:
        return kind.listed() ? QStringLiteral("whether it was could not be read now")
                             : QStringLiteral("no screen lists it to find out");
    }
}

QString titleOf(Found found)
{
    return found == Found::notFoundYet ? Words::notFoundYetTitle : Words::unknownTitle;
}

// The opening of every question about a note whose outcome is not known.
QString unknownLead(const Kind &kind, const Situation &s)
{
    // Ends in a space, as notKnown() does, so callers append their next sentence directly.
    return Words::notKnown(s.what, s.sentAt, whyUnknown(kind, s.found), whereToLook(kind, s));
}

// What emptying a held cart does to the goods of a write that may not have been booked.
QString emptiedText(const Kind &kind)
{
    // Starts with the verb: the caller's sentence must supply the subject, as in "Dropping it
    // forgets that save and empties the GRN cart". It needs the kind's cart words, so it is used
    // only when the note holds a cart.
    return QStringLiteral("empties ") + kind.cart + QStringLiteral(": if that save did not go through, its goods are "
                                                                   "then ")
        + kind.nowhere;
}

Outcome goOnEnding(Cart cart = Cart::asIs)
{
    // The event proceeds and the note is gone. The cart is touched only when the caller asks for
    // it.
    Outcome o;
    o.goOn = true;
    o.endNote = true;
    o.cart = cart;
    return o;
}

// A held cart's note found saved: the cart ends as after that save and the user is told how it
// was booked.
Outcome endedAsSaved(const Kind &kind, const Situation &s)
{
    // Only a cart the note still holds is ended; any other cart has nothing to do with this save
    // and stays.
    Outcome o = goOnEnding(s.cartHolds ? Cart::endAsSaved : Cart::asIs);
    o.foundSaved = true;
    o.toldTitle = kind.savedTitle;
    // savedLead ends in a colon and a space for a GRN, so savedAs follows it directly.
    o.told = kind.savedLead + s.savedAs;
    return o;
}

QString notSavedTitle(const Kind &kind)
{
    return capitalised(kind.name) + QStringLiteral(" not saved");
}

// "The GRN of … (sent …) was not saved: it is not in GRN History. "
QString notSavedLead(const Kind &kind, const Situation &s)
{
    // Names kind.listedIn as the proof, so it fits only a kind that some list shows.
    return capitalised(s.what) + sentText(s.sentAt) + QStringLiteral(" was not saved: it is not in ") + kind.listedIn
        + QStringLiteral(". ");
}

// A note not saved whose goods the cart still holds, before the event empties it.
Plan notSavedInCart(const Kind &kind, const Situation &s, const QString &stayChoice, const QString &stays,
                    const QString &goChoice, const QString &goes)
{
    // Fills in the question only. The callers set the outcomes, and they differ: beforeChange()
    // ends the note under both choices, atLogout() only under the second.
    Plan p;
    p.title = notSavedTitle(kind);
    p.text = notSavedLead(kind, s) + QStringLiteral("Its goods are still in ") + kind.cart + QStringLiteral(".\n\n")
        + stayChoice + QStringLiteral(": ") + stays + QStringLiteral("\n") + goChoice + QStringLiteral(": ") + goes;
    // The same strings label the choices and open their explanations in the text, so the two
    // cannot drift apart.
    p.firstChoice = stayChoice;
    p.secondChoice = goChoice;
    return p;
}

// Not known: "Keep it" (`keeping` says what it does) leaves all as it is; "Drop it" (`dropping`)
// ends the note and lets the event go on.
Plan keepOrDrop(const Kind &kind, const Situation &s, const QString &keeping, const QString &dropping)
{
    // Only the second outcome is filled in; the first stays as constructed, neither going on nor
    // ending the note. The cart is left as is even when dropping, because the event that then goes
    // on does its own work on it.
    Plan p;
    p.title = titleOf(s.found);
    // What nothing lists is never looked up: kept, it stays until the user drops it.
    p.text = unknownLead(kind, s)
        + (kind.listed() ? QStringLiteral("Keep it to look it up again later: ") : QStringLiteral("Keep it: ")) + keeping
        + u' ' + dropping;
    p.firstChoice = Words::keepChoice;
    p.secondChoice = Words::dropChoice;
    p.second = goOnEnding();
    return p;
}

// Meets a note when the same write is about to be sent again, where the danger is booking it
// twice.
Plan beforeSending(const Kind &kind, const Situation &s)
{
    Plan p;
    switch (s.found) {
    case Found::saved:
    case Found::savedEarlier:
        // goOn is not set: the earlier save stands for this one, so nothing more is sent. This
        // holds with or without the question below.
        p.first.endNote = true;
        p.first.foundSaved = true;
        // For a kind that may recur, an equal entry is no proof of a repeat, so the user decides.
        // For the others the plan goes back without a question.
        if (kind.mayRecur) {
            p.title = Words::savedTitle;
            p.firstChoice = Words::notAgainChoice;
            p.secondChoice = Words::saveAgainChoice;
            p.text = capitalised(s.what) + QStringLiteral(" was saved by the earlier save that got no answer: it is "
                                                          "listed. ")
                + p.firstChoice + QStringLiteral(" leaves it at that one. ") + p.secondChoice
                + QStringLiteral(" sends this one too: it is then ") + kind.twice + u'.';
            // Sent again, its send keeps the note anew in the place of this one.
            p.second.goOn = true;
        }
        return p;
    case Found::notSaved:
        // Known not to be saved, so sending cannot double it and there is nothing to ask.
        p.first = goOnEnding();
        return p;
    case Found::notFoundYet:
        // Dropped, its send keeps the note anew in the place of this one.
        return keepOrDrop(kind, s, QStringLiteral("nothing is sent now."), Words::dropSends(QStringLiteral("this one")));
    case Found::unreadable:
    case Found::otherMode:
        // No look-up can settle it now, so the user is told where to look and decides whether to
        // risk a second booking.
        p.title = Words::unknownTitle;
        p.text = Words::earlierSaveUnanswered(s.what, s.sentAt) + QStringLiteral(", so it may already be saved. ")
            + whereToLook(kind, s) + QStringLiteral(" Send it again? If that earlier save went through, it is then ")
            + kind.twice + u'.';
        // The choice that sends nothing comes first, as the keeping choice does in keepOrDrop().
        p.firstChoice = QStringLiteral("Cancel");
        p.secondChoice = QStringLiteral("Send again");
        p.second.goOn = true;
        return p;
    }
    return p;
}

// Serves three events: a change to the cart, its emptying, and the save of what it holds. They
// part only where the write was not saved or is not known; one found saved ends the same way for
// all.
Plan beforeChange(const Kind &kind, const Situation &s)
{
    Plan p;
    switch (s.found) {
    case Found::saved:
    case Found::savedEarlier:
        p.first = endedAsSaved(kind, s);
        return p;
    case Found::notSaved:
        // Asked only here because emptying would lose goods that are booked nowhere. If the note
        // holds no cart, or the event is another one, the goods are not at stake and the event
        // goes on below.
        if (s.event == Event::emptying && s.cartHolds) {
            p = notSavedInCart(kind, s, QStringLiteral("Keep them"),
                               QStringLiteral("nothing changes; they stay in ") + kind.cart
                                   + QStringLiteral(", to be saved again from there."),
                               QStringLiteral("Empty it"),
                               kind.cart + QStringLiteral(" empties, and they are ") + kind.nowhere + u'.');
            // Not saved is known: the note ends either way, and the cart stays for its save.
            p.first.endNote = true;
            p.second = goOnEnding();
            return p;
        }
        // Reached by a change, by a save of the held cart, and by an emptying whose note holds no
        // cart.
        p.first = goOnEnding();
        // Its goods stay in the cart, and the user, who may think them booked, is told they are not.
        if (s.event != Event::saveHeld && s.cartHolds) {
            p.first.toldTitle = notSavedTitle(kind);
            p.first.told = notSavedLead(kind, s) + QStringLiteral("Its goods stay in ") + kind.cart
                + QStringLiteral(", to be saved from there.");
        }
        return p;
    case Found::notFoundYet:
    case Found::unreadable:
    case Found::otherMode:
        break;
    }
    // What dropping risks depends on the event: saving sends the goods at once, emptying may leave
    // them booked nowhere, and a plain change leaves the risk to the cart's next save. An emptying
    // without a held cart takes the last wording.
    QString dropping;
    if (s.event == Event::saveHeld)
        dropping = Words::dropSends(QStringLiteral("this ") + kind.name + QStringLiteral(" now"));
    else if (s.event == Event::emptying && s.cartHolds)
        dropping = QStringLiteral("Dropping it forgets that save and ") + emptiedText(kind)
            + QStringLiteral("; if it did, the same goods entered again are sent with no look-up and ") + kind.twice
            + u'.';
    else
        dropping = Words::dropForgets(kind.cart, kind.twice, kind.nowhere);
    return keepOrDrop(kind, s, QStringLiteral("nothing changes here."), dropping);
}

// Another save of the kind while this note holds no cart: the note is no question of what is
// sent, but it is not forgotten untold.
Plan beside(const Kind &kind, const Situation &s)
{
    Plan p;
    switch (s.found) {
    case Found::saved:
    case Found::savedEarlier:
        // With no cart held, endedAsSaved() leaves the cart as is, so the save now under way keeps
        // its goods.
        p.first = endedAsSaved(kind, s);
        return p;
    case Found::notSaved:
        // The new save goes on without a question, but its user learns that the earlier goods are
        // still unbooked; no cart holds them, so they must be entered again.
        p.first = goOnEnding();
        p.first.toldTitle = notSavedTitle(kind);
        p.first.told = notSavedLead(kind, s) + QStringLiteral("Enter it again if its goods are to be booked.");
        return p;
    case Found::notFoundYet:
    case Found::unreadable:
    case Found::otherMode:
        break;
    }
    // Has its own words instead of dropForgets(): the earlier goods are in no cart, so they could
    // be doubled only by being entered again, not by the next save.
    return keepOrDrop(kind, s, QStringLiteral("nothing is saved now."),
                      QStringLiteral("Dropping it forgets that save and lets this save go on. The same goods entered "
                                     "again are then sent with no look-up: if that earlier save went through, they are ")
                          + kind.twice + u'.');
}

Plan atLogout(const Kind &kind, const Situation &s)
{
    Plan p;
    // Shared by the found-saved and the dropped outcome: wherever the logout goes on, a cart the
    // note holds is emptied, and one it does not hold is left as is.
    const Cart goods = s.cartHolds ? Cart::empty : Cart::asIs;
    switch (s.found) {
    case Found::savedEarlier:
    case Found::saved:
        // Even one a list read found saved is listed: what that read showed may have gone unseen.
        p.first = goOnEnding(goods);
        p.first.foundSaved = true;
        // Marks the outcome for Settled::add() instead of filling in told, so that several notes
        // can end up in one message.
        p.first.listed = Outcome::Listed::saved;
        return p;
    case Found::notSaved:
        // Asked because the logout would empty the cart and so lose goods known to be unbooked.
        // The first outcome is left as constructed: the logout stops and the note stays.
        if (s.cartHolds) {
            p = notSavedInCart(kind, s, Words::saveNowChoice,
                               QStringLiteral("the logout stops, and they stay in ") + kind.cart
                                   + QStringLiteral(", to be saved again from there."),
                               Words::letGoChoice,
                               QStringLiteral("the logout goes on and empties ") + kind.cart + QStringLiteral(": they "
                                                                                                            "are ")
                                   + kind.nowhere + u'.');
            // Stayed, the note holds the cart until its save looks it up once more.
            p.second = goOnEnding(Cart::empty);
            return p;
        }
        // No cart holds the goods, so stopping the logout would save nothing; the user is told
        // through the list to enter them again.
        p.first = goOnEnding();
        p.first.listed = Outcome::Listed::notSaved;
        return p;
    case Found::notFoundYet:
    case Found::unreadable:
    case Found::otherMode:
        break;
    }
    // Does not use keepOrDrop(), whose second outcome leaves the cart as is: a logout must also
    // empty a held one, and its text speaks of staying.
    p.title = titleOf(s.found);
    p.text = unknownLead(kind, s) + QStringLiteral("Drop it: the logout goes on and forgets it")
        + (s.cartHolds ? QStringLiteral(", and ") + emptiedText(kind) : QString())
        + QStringLiteral("; enter it again later only if it is missing, for the same entered again is sent with no "
                         "look-up: if that save went through, it is then ")
        + kind.twice + QStringLiteral(". Stay: the logout stops, and it is kept.");
    p.firstChoice = QStringLiteral("Stay");
    p.secondChoice = Words::dropChoice;
    // Staying has no outcome set, so the note is met again at the next event.
    p.second = goOnEnding(goods);
    return p;
}
}

// The rows: each kind's words and what its answers do.
const Kind &grn()
{
    // A function-local static, as in the rows below: it is built on first use and lives to the end
    // of the program, so the reference and the pointer in kinds() stay good. The members named
    // must keep the order in which Kind declares them; those left out keep their defaults.
    static const Kind k{.name = QStringLiteral("GRN"),
                        .heading = QStringLiteral("GRN"),
                        .key = QStringLiteral("grn"),
                        .listedIn = QStringLiteral("GRN History"),
                        .whereToLook = QStringLiteral("Look for its invoice of this distributor in GRN History."),
                        .cart = QStringLiteral("the GRN cart"),
                        .twice = QStringLiteral("received twice"),
                        .nowhere = QStringLiteral("received nowhere"),
                        .savedTitle = QStringLiteral("Grn Saved"),
                        .savedLead = QStringLiteral("This GRN was already saved: ")};
    return k;
}

// Gives no savedTitle or savedLead, as no list can show a return saved, and points the user to the
// stock instead.
const Kind &purchaseReturn()
{
    // Nothing lists returns: only the user, told, drops one.
    static const Kind k{.name = QStringLiteral("return"),
                        .heading = QStringLiteral("Purchase return"),
                        .key = QStringLiteral("prn"),
                        .whereToLook = QStringLiteral("Look at the returned products' stock in Product Info: a saved "
                                                      "return has lowered it."),
                        .cart = QStringLiteral("the return cart"),
                        .twice = QStringLiteral("returned twice"),
                        .nowhere = QStringLiteral("returned nowhere")};
    return k;
}

// Names neither a list nor a cart: a Situation for it should not claim a held cart, whose
// sentences need those words.
const Kind &damage()
{
    static const Kind k{.name = QStringLiteral("damage entry"),
                        .heading = QStringLiteral("Damage"),
                        .key = QStringLiteral("damage"),
                        .whereToLook = QStringLiteral("Look at the product's stock and under Damage in Product Info: a "
                                                      "booked damage has lowered the one and is listed in the other."),
                        .twice = QStringLiteral("booked twice")};
    return k;
}

// The only row with mayRecur set, which makes beforeSending() ask before it takes an equal saved
// entry for this one.
const Kind &expense()
{
    // Two equal expenses of a day may both be genuine.
    static const Kind k{.name = QStringLiteral("expense"),
                        .heading = QStringLiteral("Expense"),
                        .key = QStringLiteral("expense"),
                        .listedIn = QStringLiteral("Shop Expenses"),
                        .whereToLook = QStringLiteral("Look for it in Shop Expenses, in the month it was added."),
                        .mayRecur = true};
    return k;
}

const Kind &distributor()
{
    static const Kind k{.name = QStringLiteral("distributor"),
                        .heading = QStringLiteral("Distributor"),
                        .key = QStringLiteral("distributor"),
                        .listedIn = QStringLiteral("the distributor list"),
                        .whereToLook = QStringLiteral("Search for its name in the distributor field of the counter.")};
    return k;
}

const Kind &role()
{
    static const Kind k{.name = QStringLiteral("role"),
                        .heading = QStringLiteral("Role"),
                        .key = QStringLiteral("role"),
                        .listedIn = QStringLiteral("Define Role"),
                        .whereToLook = QStringLiteral("Look for it in the list of Define Role.")};
    return k;
}

const Kind &category()
{
    static const Kind k{.name = QStringLiteral("category"),
                        .heading = QStringLiteral("Category"),
                        .key = QStringLiteral("category"),
                        .listedIn = QStringLiteral("the category list"),
                        .whereToLook = QStringLiteral("New categories reach the program at the next login: look for "
                                                      "them then in the Category choice of UploadProduct.")};
    return k;
}

const Kind &product()
{
    static const Kind k{.name = QStringLiteral("product"),
                        .heading = QStringLiteral("Product"),
                        .key = QStringLiteral("product"),
                        .listedIn = QStringLiteral("the product list"),
                        .whereToLook = QStringLiteral("Look it up by its barcode or name in Upload Product.")};
    return k;
}

// Holds the addresses of the rows, not copies, so a kind found here is the same object its
// function returns. A new row must be added by hand.
const std::vector<const Kind *> &kinds()
{
    static const std::vector<const Kind *> all{&grn(),     &purchaseReturn(), &damage(),  &category(),
                                               &expense(), &distributor(),    &role(),    &product()};
    return all;
}

Plan plan(const Kind &kind, const Situation &s)
{
    // The first three share a routine since each concerns the goods of the note's own cart;
    // saveBeside is the save of something else.
    switch (s.event) {
    case Event::change:
    case Event::emptying:
    case Event::saveHeld:
        return beforeChange(kind, s);
    case Event::sendAgain:
        return beforeSending(kind, s);
    case Event::saveBeside:
        return beside(kind, s);
    case Event::logout:
        return atLogout(kind, s);
    }
    // Reached only by a value that is none of the events above; the plan is then as constructed.
    return {};
}

namespace Words {
QString earlierSaveUnanswered(const QString &what, const QString &sentAt)
{
    // Has no full stop, so callers can go on with a comma. With "the GRN of A" and "14:05" it
    // reads "An earlier save of the GRN of A (sent 14:05) got no answer from the server".
    return QStringLiteral("An earlier save of ") + what + sentText(sentAt)
        + QStringLiteral(" got no answer from the server");
}

QString notKnown(const QString &what, const QString &sentAt, const QString &why, const QString &whereToLook)
{
    // Whether or not there is a place to look, the text ends in exactly one space.
    return earlierSaveUnanswered(what, sentAt) + QStringLiteral(", so it may already be saved, and ") + why
        + QStringLiteral(". ") + (whereToLook.isEmpty() ? QString() : whereToLook + u' ');
}

QString notFoundYetIn(const QString &where)
{
    // A clause without capital or full stop, made to follow the "and" of notKnown().
    return QStringLiteral("it is not in ") + where + QStringLiteral(" yet: the server may still be booking it");
}

QString dropSends(const QString &thisOne)
{
    // thisOne is the object of the sentence, such as "this GRN now" or "this one".
    return QStringLiteral("Dropping it sends ") + thisOne
        + QStringLiteral(": if that earlier save went through, it is then saved twice.");
}

QString dropForgets(const QString &cart, const QString &twice, const QString &nowhere)
{
    // Covers three ends: the earlier save went through and the next one doubles it; it did not and
    // the next one books the goods once; or the cart is emptied and they are booked by neither.
    return QStringLiteral("Dropping it forgets that save and lets this change go on in ") + cart
        + QStringLiteral(", whose next save is sent with no look-up: if that earlier save went through, its goods "
                         "are then ")
        + twice + QStringLiteral("; if it did not, they are booked by that next save only, and ") + nowhere
        + QStringLiteral(" if the cart is emptied instead.");
}
}

void Settled::add(const Outcome &outcome, const QString &what, const QString &savedAs)
{
    // An outcome marked neither way adds nothing, so outcomes can be passed in without sorting
    // them first. "the GRN of A" with savedAs "no. 7" is listed as "the GRN of A: no. 7".
    if (outcome.listed == Outcome::Listed::saved)
        saved << (savedAs.isEmpty() ? what : what + QStringLiteral(": ") + savedAs);
    else if (outcome.listed == Outcome::Listed::notSaved)
        missing << what;
}

QString Settled::text() const
{
    // One line for each list that holds something, and an empty text when neither does. Two saved
    // and one missing give "Found saved: A; B." and below it "Not saved, enter it again: C."
    QStringList lines;
    if (!saved.isEmpty())
        lines << QStringLiteral("Found saved: ") + saved.join(QStringLiteral("; ")) + u'.';
    if (!missing.isEmpty())
        lines << QStringLiteral("Not saved, enter it again: ") + missing.join(QStringLiteral("; ")) + u'.';
    return lines.join(u'\n');
}
}
