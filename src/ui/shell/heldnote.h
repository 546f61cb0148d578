#pragma once

#include "common/keptwrite.h"
#include "common/pendingwrite.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

/// A cart or form whose write got no answer holds what it wrote while the write's note stands:
/// what it holds is all that tells the note's write from what comes after it. Nothing is ever
/// guessed from a changed cart, so the first change of a held cart or form (a line added,
/// edited or deleted, an emptying, another customer or invoice, a new sale) asks here first.
namespace HeldNote {

/// The note that holds a cart or form, and how it ends.
struct Hold
{
    /// How the user knows the write ("the bill of Rice × 2, Dal × 1").
    QString what;
    /// When it was sent (PendingWrite::sentAtOf); empty when not stamped.
    QString sentAt;
    /// Where the user can look when the outcome cannot be read ("Look in the order history.").
    QString whereToLook;
    /// Looks the note up: a read only, which raises no dialog of its own (a failure to read is
    /// Outcome::unknown, or a throw). Its calls made for the context passed to beforeChange (or
    /// anything inside it) open no no-connection dialog while it runs (QuietConnection).
    std::function<QCoro::Task<PendingWrite::Outcome>()> lookUp;
    /// Found saved: ends the cart or form as after its own save (its receipt or invoice as
    /// that save asked, the cart emptied) and ends the note.
    std::function<QCoro::Task<>()> endSaved;
    /// Found not saved, or dropped by the user: ends the note; the cart stays as it is.
    std::function<void()> endNotSaved;
    /// Dropped by the user, when that answers the change asked about only: called in place of
    /// endNotSaved, it ends the note only as far as the drop lets it (a cart whose goods stay is
    /// still held, and its next change is asked again).
    std::function<void()> endDropped{};
    /// Found not saved: tells the user what was not saved, before anything joins it, carries out
    /// the answer, and answers whether the change goes on; the note ends after it (endNotSaved),
    /// unless the screen went meanwhile. None: the note ends and the change goes on untold (what
    /// the note held is the user's own work still on screen).
    std::function<QCoro::Task<bool>()> tellNotSaved{};
    /// The look-up read where the note would be and did not find it there, while its write may
    /// still be carried out (a back end slower than the write limit): why that is no "not saved",
    /// asked after the look-up ("it is not in the order history yet: ..."). None or empty: the
    /// outcome could not be read.
    std::function<QString()> notFoundYet{};
    /// What "Drop it" does, in the shop's words, with the risk of a second booking when it sends
    /// or lets what it was sent from be sent again. Empty: it forgets that save and the change
    /// goes on in what it was sent from.
    QString dropping{};
    /// The screen's own sign of work, which also refuses its input while the look-up runs
    /// (on at once; off after the ending, or before a question); none: a loading overlay after a
    /// moment.
    std::function<void(bool busy)> busy{};
};

/// How long a look-up may run before the screen shows that work is going on.
inline constexpr int momentMs = 300;

inline const QString &keepChoice = KeptWrite::Words::keepChoice;
inline const QString &dropChoice = KeptWrite::Words::dropChoice;

/// The question when the note's outcome could not be read, or (`notFoundYet`, as the hold's
/// function answered it) its write was not found yet.
QString unknownText(const Hold &hold, const QString &notFoundYet = {});
inline const QString &notFoundYetTitle = KeptWrite::Words::notFoundYetTitle;

/// Before the first change of a held cart or form: looks the note up. True when the change may
/// go on: the note was found saved and its cart or form ended (now empty), found not saved and
/// ended (and, told so, the user let the change go on), or could not be looked up and the user
/// knowingly dropped it. False when the user kept it (the default): nothing changes, and the
/// cart or form stays held.
///
/// Make the task in a named variable before awaiting it: `hold` is taken by value.
QCoro::Task<bool> beforeChange(QWidget *context, Hold hold);

/// Asks `plan`'s question over `context`, when it asks one, and answers the outcome of the
/// answer: the plan's only outcome when it asks nothing; nothing goes on when the screen went
/// before the answer. Make the task in a named variable before awaiting it.
QCoro::Task<KeptWrite::Outcome> choose(QWidget *context, KeptWrite::Plan plan);

/// Tells over `context`, in one "Earlier saves" dialog, what settling a kind's notes found;
/// nothing when it found nothing to tell or the screen went.
QCoro::Task<> tellSettled(QWidget *context, KeptWrite::Settled settled);

/// Runs `read` (a look-up, which keeps what it found itself) over `context`: its calls open no
/// no-connection dialog (the question that follows tells a read that failed), and a read that
/// takes longer than a moment shows that work goes on. False when it threw (logged, as `what`).
QCoro::Task<bool> lookingUp(QWidget *context, QString what, std::function<QCoro::Task<>()> read);
}
