#pragma once

#include <QString>
#include <QStringList>

/// A product's name as the shop knows it: "Kaju Pack", "kaju pack", "KajuPack" and
/// "Kaju  Pack" are one name, whatever road (the counter, the sheet, a form) typed it, and so
/// are "Café" typed with its accent as one character or as "e" and a combining accent.
namespace ProductName {
/// The name in Unicode normal form C with every blank removed and its letter case folded; ""
/// for a blank name.
QString key(const QString &name);
/// Whether two names are one name.
inline bool same(const QString &a, const QString &b)
{
    const QString k = key(a);
    return !k.isEmpty() && k == key(b);
}
/// The texts to ask a catalogue's name search with so that it answers every stored spelling
/// of the name, whether the search matches a part of a name or only its start, folds letter
/// case in ASCII only, and refuses a text of one character: first the whole name and its first
/// word, each cut before the first character that another spelling may hold otherwise (a
/// letter with case beyond ASCII, an accent that may be stored apart or joined), and the start
/// of the first word; then, as a spelling may put a blank of any kind between any two
/// characters, the name's first character followed by its second or by each kind of blank,
/// each character in every way of writing it. None for a blank name.
QStringList searchTexts(const QString &name);
/// Of `texts` (as searchTexts gives them), the first and each that no other begins with, ASCII
/// letter case aside: a search that finds a name by a text finds it by that text's start too,
/// whether it matches a part of a name or its start. A text of one character or ending in a
/// blank stands for none (a search may refuse the one, and trim the other to it).
QStringList fewestTexts(const QStringList &texts);
}
