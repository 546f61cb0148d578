#include "catalogue/productname.h"

QString ProductName::key(const QString &name)
{
    QString folded;
    folded.reserve(name.size());
    for (const QChar c : name) {
        if (!c.isSpace())
            folded.append(c);
    }
    return folded.toCaseFolded();
}

QString ProductName::searchFragment(const QString &name)
{
    // Letters from the most to the least common in English words; a digit or any other
    // character without letter case is rarer in names than any letter. A letter with case
    // beyond ASCII comes last: a search may match its other case only in ASCII.
    static const QString common = QStringLiteral("etaoinsrhldcumfpgwybvkxjqz");
    const QString k = key(name);
    QChar best;
    qsizetype bestRank = -1;
    for (const QChar c : k) {
        const QChar lower = c.toLower();
        const qsizetype at = common.indexOf(lower);
        const bool caseless = lower == c.toUpper();
        const qsizetype rank = at >= 0 ? at + 1 : caseless ? common.size() + 1 : 0;
        if (rank > bestRank) {
            bestRank = rank;
            best = lower;
        }
    }
    return bestRank < 0 ? QString() : QString(best);
}
