#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <vector>

class QWidget;

/// Every kind of kept note (a bill, a GRN, a return, a category... whose write got no answer,
/// so that it may or may not have been made) in one place for the roads that end a session.
/// A note ends only when its outcome is known or when the user, told what may have been
/// booked, chooses to drop it: before a logout clears the preferences, each kind settles its
/// own notes, and whatever is still kept is shown to the user, who stays logged in unless
/// they knowingly drop it.
///
/// A kind registers once, at start-up, with:
///   KeptNotes::add(QStringLiteral("GRN"), settleGrnNotes, KeptNotes::keptUnder(QStringLiteral("GRN"), GrnRules::pendingGrn));
/// where `settleGrnNotes(QWidget *context)` looks its notes up and ends those it learns about.
namespace KeptNotes {

/// One note still kept: its kind ("Bill"), what it holds (goods, a name) and when it was sent.
struct Note
{
    QString kind;
    QString what;
    QString sentAt;
};

/// Looks the kind's notes up and ends those whose outcome it learns (asking the user where it
/// must). Answers true when it is done (what stays kept is listed by the kind's Lister), false
/// when the user chose to stop there: the logout then does not happen.
using Settler = std::function<QCoro::Task<bool>(QWidget *context)>;
/// The kind's notes still kept.
using Lister = std::function<std::vector<Note>()>;

/// Registers a kind; registering the same kind again replaces it. A kind without a settler
/// (empty) is only listed. `loggedOut`: what logging out does to what the kind's notes were sent
/// from, told when one of them is listed ("Their carts are emptied: ..."); empty when nothing of
/// them stays on screen.
void add(const QString &kind, Settler settle, Lister outstanding, QString loggedOut = {});

/// Lists the notes PendingWrite keeps of `what` in either data mode: each one's "goods" (else
/// the first text it holds) and its stamp.
Lister keptUnder(const QString &kind, const QString &what);

/// Every kind's notes still kept.
std::vector<Note> outstanding();

/// Before a logout: every kind settles its notes; if any is still kept, one dialog lists them
/// with "Cancel" (stay logged in) and "Log out and forget them", each with what follows.
/// Answers whether the logout may go on.
QCoro::Task<bool> settleBeforeLogout(QWidget *context);

/// The dialog's text for `notes`.
QString listText(const std::vector<Note> &notes);
inline const QString dropChoice = QStringLiteral("Log out and forget them");
inline const QString stayChoice = QStringLiteral("Cancel");
inline const QString dialogTitle = QStringLiteral("Not known whether saved");
}
