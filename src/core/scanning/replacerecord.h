#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>

class Preferences;

/// The record of a replace of the shop's data (Import (Local), a restore), kept in the
/// preferences from before the replace until the person has been told of it, and written again
/// at each step, so that a start after the program ended at any moment knows what took place
/// and what is left: whether the data was replaced (the shop file tells: the replace takes the
/// record's token away with the data it replaces, see Databasehelper::markReplacing), the copy
/// kept, the older copies removed, each step of the settle done and its words.
struct ReplaceRecord
{
    QString token;
    /// What the person is told once the data is replaced ("Import done"), and when the program
    /// ended before it was ("The import of … was cut off …").
    QString doneWords;
    QString cutOffWords;
    /// Known to have taken place (a record without it asks the shop file).
    bool replaced = false;
    QString kept;
    /// The older copies beyond the bound, listed before they are removed; none before they are.
    std::optional<QStringList> beyondBound;
    bool bounded = false;
    /// Each step's words, kept before its writes, and the steps whose writes are done.
    std::map<int, QString> told;
    std::set<int> done;
    bool settled = false;
    /// The record of a replace before this one that was not settled or not told yet: told
    /// first, and put back should this replace not take place.
    std::optional<QJsonObject> earlier;

    QJsonObject toJson() const;
    static ReplaceRecord fromJson(const QJsonObject &json);

    /// The record kept now, if any.
    static std::optional<ReplaceRecord> read(const Preferences &prefs);
    void write(Preferences &prefs) const;
    static void remove(Preferences &prefs);

    /// The words of the steps whose writes are done, in their order, one paragraph each.
    QString stepsWords() const;
};
