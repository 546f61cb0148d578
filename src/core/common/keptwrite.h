#pragma once

#include <QString>
#include <QStringList>

#include <vector>

/// The rule of every kept write but the bill (whose goods and figures need more: KeptBill), in
/// one place. A write whose answer was lost may or may not have been booked; until that is
/// known a note of it is kept (PendingWrite), and whatever would send the same again, change or
/// empty the cart it was sent from, or log out (which forgets every note) looks it up first.
/// What the look-up found, the event and the kind decide what is asked, what each answer does
/// and the words, here and nowhere else; the screens report the event, ask and carry out.
///
/// The rule: a note ends only when its outcome is known (found saved; found not saved once it
/// can no longer land) or when the user, told what may follow, drops it. An answer decides the
/// event it was asked about only. Nothing is sent a second time unless the words said it may be
/// booked twice, and goods of a write not booked never leave a cart or a logout untold.
namespace KeptWrite {

/// One kind of kept write, a row of the rule: what it books, where it shows when booked, what
/// its answers do.
struct Kind
{
    /// How the user knows the kind in the words ("GRN", "expense").
    QString name{};
    /// Its heading in a list of notes ("GRN", "Purchase return", "Expense").
    QString heading{};
    /// The note's name among the kept writes (PendingWrite::keyOf): "grn", "expense".
    QString key{};
    /// Where a booked one shows ("GRN History"); empty: nothing lists it, so no look-up can
    /// find its outcome and only the user, told so, drops it.
    QString listedIn{};
    /// Where the user can look himself (a kind's own words; a note may give its own).
    QString whereToLook{};
    /// The cart its note holds as it was sent ("the GRN cart"); empty: it holds none.
    QString cart{};
    /// What its goods or record become when it is booked a second time ("received twice").
    QString twice = QStringLiteral("saved twice");
    /// What its goods become when it was not booked and its cart is emptied ("received nowhere").
    QString nowhere{};
    /// Told over a note found saved from its cart: the title ("Grn Saved") and the text before
    /// how it was found ("This GRN was already saved: ").
    QString savedTitle{};
    QString savedLead{};
    /// A second one of the same key may be a genuine one (two equal expenses of a day): found
    /// saved, the same entered again is asked about, not refused.
    bool mayRecur = false;

    bool listed() const { return !listedIn.isEmpty(); }
    bool holdsCart() const { return !cart.isEmpty(); }
};

const Kind &grn();
const Kind &purchaseReturn();
const Kind &damage();
const Kind &expense();
const Kind &distributor();
const Kind &role();
const Kind &category();
const Kind &product();
/// Every kind but the bill.
const std::vector<const Kind *> &kinds();

/// What the user did while a note stands.
enum class Event {
    /// A change of the held cart that keeps goods in it (a line added, edited, deleted while
    /// others stay, another distributor).
    change,
    /// A change that empties the held cart (Reset Supplier, the delete of its last line).
    emptying,
    /// The held cart's own save: it sends the cart at once.
    saveHeld,
    /// The same entered again and sent (a creation of the same key, a damage of the same
    /// product, a return of the same goods).
    sendAgain,
    /// A save of the kind while this note holds no cart of it (another GRN saved).
    saveBeside,
    /// The logout, which forgets every note.
    logout,
};

/// What the look-up found.
enum class Found {
    saved,
    /// Saved, found so by an earlier read of its list and told then: not looked up again.
    savedEarlier,
    /// Not where a booked one shows, and it can no longer be booked.
    notSaved,
    /// Not where a booked one shows yet, while the back end may still book it.
    notFoundYet,
    /// Where it would show could not be read, or nothing lists the kind.
    unreadable,
    /// Sent in the other data mode: it cannot be looked up now.
    otherMode,
};

struct Situation
{
    Event event = Event::change;
    Found found = Found::unreadable;
    /// The cart still holds the goods the note was sent with.
    bool cartHolds = false;
    /// How the user knows the note ("the GRN of invoice 12 (Rice × 2)") and when it was sent.
    QString what;
    QString sentAt;
    /// Where to look for this note; empty: the kind's whereToLook.
    QString whereToLook;
    /// How it was found booked ("GRN 7, invoice 12"), when the look-up tells.
    QString savedAs;
};

/// What a cart that holds the note's goods becomes.
enum class Cart {
    asIs,
    /// It ends as after that save (found saved: its goods were booked with it).
    endAsSaved,
    /// Its goods are taken out, booked or not.
    empty,
};

struct Outcome
{
    /// The event goes on: the change, the send, the save, the logout.
    bool goOn = false;
    /// The note ends.
    bool endNote = false;
    Cart cart = Cart::asIs;
    /// Found saved: the screen ends as after its own save (nothing is sent).
    bool foundSaved = false;
    /// Told after, in a dialog that stays until closed (title, text); empty: nothing.
    QString toldTitle;
    QString told;
    /// Listed among the notes a logout settled: saved, or not saved and to be entered again.
    enum class Listed { no, saved, notSaved };
    Listed listed = Listed::no;
};

struct Plan
{
    /// The question; an empty text asks nothing and `first` is the outcome.
    QString title;
    QString text;
    /// The choices: the first leaves everything as it is (the default), the second goes on.
    QString firstChoice;
    QString secondChoice;
    Outcome first;
    Outcome second;

    bool asks() const { return !text.isEmpty(); }
};

/// The whole rule: what is asked and what each answer does, for the event once the note was
/// looked up.
Plan plan(const Kind &kind, const Situation &s);

/// The words the rule shares with the bill's.
namespace Words {
inline const QString keepChoice = QStringLiteral("Keep it");
inline const QString dropChoice = QStringLiteral("Drop it");
inline const QString notFoundYetTitle = QStringLiteral("Not found yet");
inline const QString unknownTitle = QStringLiteral("Saved already?");
/// A note of a kind that may recur, found saved, and the same entered again.
inline const QString savedTitle = QStringLiteral("Saved already");
inline const QString notAgainChoice = QStringLiteral("Don't save");
inline const QString saveAgainChoice = QStringLiteral("Save another");
/// A GRN not saved whose goods are in its cart, at a logout: the logout stops, or goes on.
inline const QString saveNowChoice = QStringLiteral("Save it now");
inline const QString letGoChoice = QStringLiteral("Log out");
/// "An earlier save of `what` (sent `sentAt`) got no answer from the server"
QString earlierSaveUnanswered(const QString &what, const QString &sentAt);
/// Why the outcome of a note that was looked up is not known, when its list could not be read.
inline const QString unreadable = QStringLiteral("whether it was could not be read now");
/// How every question about a note whose outcome is not known begins: "An earlier save of `what`
/// (sent `sentAt`) got no answer from the server, so it may already be saved, and `why`.
/// `whereToLook` " (the last when given).
QString notKnown(const QString &what, const QString &sentAt, const QString &why, const QString &whereToLook);
/// "it is not in `where` yet: the server may still be booking it"
QString notFoundYetIn(const QString &where);
/// "Dropping it sends `thisOne`: if that earlier save went through, it is then saved twice."
QString dropSends(const QString &thisOne);
/// "Dropping it forgets that save and lets this change go on in `cart`, whose next save is sent
/// with no look-up: if that earlier save went through, its goods are then `twice`; if it did not,
/// …, and `nowhere` if the cart is emptied instead."
QString dropForgets(const QString &cart, const QString &twice, const QString &nowhere);
}

/// What settling a kind's notes found, told together at its end, also when a later answer stopped
/// it: the notes found saved and those found not saved.
struct Settled
{
    QStringList saved{};
    QStringList missing{};

    /// Notes `what` (how the user knows it) as `outcome` lists it; `savedAs` follows a saved one
    /// ("…: GRN 7, invoice 12").
    void add(const Outcome &outcome, const QString &what, const QString &savedAs = {});
    bool empty() const { return saved.isEmpty() && missing.isEmpty(); }
    /// "Found saved: …." and "Not saved, enter it again: …."
    QString text() const;
};
}
