#pragma once

#include <QJsonObject>
#include <QString>

#include <chrono>
#include <vector>

class Preferences;
class QDateTime;

/// Writes whose outcome is unknown: the request may have reached the back end and its answer
/// did not come back, so the change may or may not have been made. Until the writer settles
/// one (found made, made by a confirmed save, or dropped by the user who was told), it is kept
/// in the preferences: it outlives leaving the screen, emptying its cart and a restart. Logout
/// clears the preferences, so the notes are settled before it (KeptNotes, src/ui/shell). Each write is a JSON object of its writer's own; a key holds a list of them,
/// oldest first.
namespace PendingWrite {

/// The key of `what`'s pending writes in a data mode ("pending_<what>_local" or
/// "pending_<what>_server"): a note sent to the back end is not looked for in the shop file,
/// nor the reverse.
QString keyOf(const QString &what, bool localMode);
/// The key of `what`'s pending writes in the data mode now.
QString keyInDataMode(const QString &what);

/// The writes kept under `key`; none when there are none or the text does not read.
std::vector<QJsonObject> entries(const Preferences &store, const QString &key);
/// Keeps `writes` under `key`; none removes the key.
void keep(Preferences &store, const QString &key, const std::vector<QJsonObject> &writes);
/// Adds `write` under `key`, in the place of the one whose `field` holds the same text.
void add(Preferences &store, const QString &key, const QJsonObject &write, const QString &field);
/// Drops the writes under `key` whose `field` holds `value`.
void drop(Preferences &store, const QString &key, const QString &field, const QString &value);
/// The write under `key` whose `field` holds `value`; an empty object when there is none.
QJsonObject find(const Preferences &store, const QString &key, const QString &field, const QString &value);

/// What a look-up of a kept write learnt.
enum class Outcome {
    /// It is not where a saved one would be: it was not made.
    notSaved,
    /// It was made.
    saved,
    /// Where it would be could not be read: nothing is known.
    unknown,
};

/// One line of a cart a write was sent from: what, how much, at what price.
struct Line
{
    QString id;
    double quantity = 0;
    double price = 0;
};
/// The goods of a cart in a text that does not depend on the lines' order ("id*quantity@price"
/// sorted, joined by ";"), to tell whether the cart changed since its write was sent.
QString goodsText(const std::vector<Line> &lines);
/// The lines of a goods text read back (an item that does not read is passed over).
std::vector<Line> linesOf(const QString &goods);

/// `write` with the local date and time now ("dd-MM-yyyy HH:mm") as when it was sent.
QJsonObject stamped(QJsonObject write);
/// `write` stamped as sent now in the data mode now: sent to a back end, it also keeps until
/// when that back end may still carry it out (landingWindow from now, to the millisecond), for a
/// back end carries a write out whether or not the program still waits for its answer. The shop
/// file books a write or not within its save: a write to it keeps no such time.
QJsonObject stampedSend(QJsonObject write);
/// How long after it was sent a write may still be carried out by a back end: the write limit,
/// past which the program stops waiting for the answer, and as long again for a back end (or a
/// gateway answering 502/504 in its stead) slower than that.
std::chrono::milliseconds landingWindow();
/// Whether a write (stampedSend) may still be carried out at `now`: a look-up that does not find
/// it then is no "not saved", only "not found yet".
bool mayStillLand(const QJsonObject &write, const QDateTime &now);
bool mayStillLand(const QJsonObject &write);
/// Until when a write (stampedSend) may still be carried out; invalid for one kept without that
/// time (a write to the shop file, or one kept by an older version).
QDateTime mayLandUntil(const QJsonObject &write);
/// When a stamped write was sent; empty for one not stamped.
QString sentAtOf(const QJsonObject &write);
/// A stamp (sentAtOf) as a local time; invalid when it does not read.
QDateTime timeOfStamp(const QString &sentAt);
}
