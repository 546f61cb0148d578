#pragma once

#include <QString>

/// A product's name as the shop knows it: "Kaju Pack", "kaju pack", "KajuPack" and
/// "Kaju  Pack" are one name, whatever road (the counter, the sheet, a form) typed it.
namespace ProductName {
/// The name with its letter case folded and every blank removed; "" for a blank name.
QString key(const QString &name);
/// Whether two names are one name.
inline bool same(const QString &a, const QString &b)
{
    const QString k = key(a);
    return !k.isEmpty() && k == key(b);
}
/// One character that every name of the same key holds, to search a catalogue whose name
/// search matches a part of the name (letter case aside): blanks can fall anywhere, so only a
/// single character is sure to be in each spelling. The rarest in shop names is taken, so the
/// list to sift is short. "" for a blank name.
QString searchFragment(const QString &name);
}
