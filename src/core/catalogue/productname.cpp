#include "catalogue/productname.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {
constexpr auto formC = QString::NormalizationForm_C;

// Every canonical composition of two characters, those that normal form C leaves apart
// (Devanagari letters with nukta) included: a stored name may hold either way of writing them.
struct Compositions
{
    QHash<quint32, QChar> joined; // first << 16 | second -> the character they make
    static quint32 pair(QChar first, QChar second) { return quint32(first.unicode()) << 16 | second.unicode(); }

    Compositions()
    {
        for (char32_t u = 0; u <= 0xFFFF; ++u) {
            if (QChar::decompositionTag(u) != QChar::Canonical)
                continue;
            const QString parts = QChar::decomposition(u);
            if (parts.size() == 2)
                joined.insert(pair(parts.at(0), parts.at(1)), QChar(char16_t(u)));
        }
    }
};

const Compositions &compositions()
{
    static const Compositions table;
    return table;
}

bool caseBeyondAscii(QChar c)
{
    return c.unicode() >= 0x80 && (c.toLower() != c || c.toUpper() != c || c.toCaseFolded() != c);
}

// Whether the character at `at` is written the same in every spelling of the name that a
// search folding ASCII letter case only must match: not a blank, not a letter whose other case
// the search would miss, not a character that may be stored decomposed or joined with the next.
bool writtenOneWay(const QString &text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c.isSpace() || c.isSurrogate() || caseBeyondAscii(c) || c.decompositionTag() == QChar::Canonical)
        return false;
    return at + 1 >= text.size() || !compositions().joined.contains(Compositions::pair(c, text.at(at + 1)));
}

// The longest start of `text` written one way in every spelling (its blanks aside).
QString leadOf(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && (text.at(end).isSpace() || writtenOneWay(text, end)))
        ++end;
    return text.left(end).trimmed();
}

// Where a spelling may most likely put a blank inside the first word, from `from` on: where a
// small letter is followed by a capital, or letters meet digits ("KajuPack", "Paneer200g",
// "A1Chilli"); a letter's marks count with it.
qsizetype firstInnerBreak(const QString &word, qsizetype from)
{
    const auto letter = [](QChar c) { return c.isLetter() || c.isMark(); };
    for (qsizetype i = std::max<qsizetype>(from, 1); i < word.size(); ++i) {
        const QChar a = word.at(i - 1), b = word.at(i);
        if ((a.isLower() && b.isUpper()) || (letter(a) && b.isDigit()) || (a.isDigit() && letter(b)))
            return i;
    }
    return word.size();
}

// The first word's start that a spelling splitting the word still begins with: at most three
// characters, fewer where a blank is likelier (see firstInnerBreak).
QString startOf(const QString &word, qsizetype from = 2)
{
    return word.left(std::min<qsizetype>(3, firstInnerBreak(word, from)));
}

QString composedFully(QString text)
{
    for (qsizetype i = 0; i + 1 < text.size();) {
        const auto found = compositions().joined.constFind(Compositions::pair(text.at(i), text.at(i + 1)));
        if (found == compositions().joined.constEnd()) {
            ++i;
            continue;
        }
        text.replace(i, 2, *found);
    }
    return text;
}

// Each way of writing the first character with its marks: composed or not, in either case.
QStringList waysOfWriting(const QString &cluster)
{
    QStringList ways;
    const QString decomposed = cluster.normalized(QString::NormalizationForm_D);
    for (const QString &form : {cluster.normalized(formC), decomposed, composedFully(decomposed)}) {
        for (const QString &cased : {form.toLower(), form.toUpper()}) {
            if (!ways.contains(cased))
                ways.append(cased);
        }
    }
    return ways;
}

// Every character that the sameness rule takes for a blank: a stored name may hold any of them
// between its first character and its second.
const QStringList &blanks()
{
    static const QStringList all = [] {
        QStringList found;
        for (char32_t u = 0; u <= 0xFFFF; ++u) {
            if (QChar(char16_t(u)).isSpace())
                found.append(QString(QChar(char16_t(u))));
        }
        return found;
    }();
    return all;
}

// The length of the character at the start of `text` with the marks that follow it.
qsizetype clusterLength(const QString &text)
{
    if (text.isEmpty())
        return 0;
    qsizetype end = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    while (end < text.size() && text.at(end).isMark())
        ++end;
    return end;
}

// The ways a stored name may write the character (with its marks) at the start of `text`.
QStringList writingsOfFirst(const QString &text)
{
    const QString cluster = text.left(clusterLength(text));
    if (cluster.size() == 1 && writtenOneWay(text, 0))
        return {cluster};
    return waysOfWriting(cluster);
}

// The texts that every spelling of a name begins with, for a spelling may put a blank between
// any two of its characters: its first character followed by its second or by a blank of any
// kind, each in every way of writing them. The ordinary blank also comes with the second
// character after it, for a search that trims the text it is asked with.
QStringList headsOf(const QString &typed)
{
    QString compact;
    for (const QChar c : typed) {
        if (!c.isSpace())
            compact.append(c);
    }
    const QStringList firsts = writingsOfFirst(compact);
    const QString rest = compact.mid(clusterLength(compact));
    if (rest.isEmpty())
        return firsts;
    QStringList seconds;
    for (const QString &way : writingsOfFirst(rest))
        seconds.append(way.left(way.at(0).isHighSurrogate() && way.size() > 1 ? 2 : 1));
    QStringList heads;
    for (const QString &first : firsts) {
        for (const QString &second : seconds)
            heads.append(first + u' ' + second);
    }
    for (const QString &first : firsts) {
        for (const QString &second : seconds)
            heads.append(first + second);
        for (const QString &blank : blanks())
            heads.append(first + blank);
    }
    return heads;
}

// As a search folding ASCII letter case compares texts.
QString asciiLowered(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x80)
            c = c.toLower();
    }
    return text;
}
}

QString ProductName::key(const QString &name)
{
    const QString composed = name.normalized(formC);
    QString folded;
    folded.reserve(composed.size());
    for (const QChar c : composed) {
        if (!c.isSpace())
            folded.append(c);
    }
    return folded.toCaseFolded().normalized(formC);
}

QStringList ProductName::searchTexts(const QString &name)
{
    const QString typed = name.normalized(formC).trimmed();
    if (key(typed).isEmpty())
        return {};
    const qsizetype blank = std::ranges::find_if(typed, [](QChar c) { return c.isSpace(); }) - typed.begin();
    const QString firstWord = typed.left(blank);
    QStringList texts;
    QSet<QString> asked;
    auto add = [&texts, &asked](const QString &text) {
        if (!text.isEmpty() && !asked.contains(asciiLowered(text))) {
            asked.insert(asciiLowered(text));
            texts.append(text);
        }
    };
    const QString lead = leadOf(typed);
    if (lead.isEmpty()) {
        const qsizetype end = clusterLength(firstWord);
        const QString rest = leadOf(firstWord.mid(end));
        const QString restStart = startOf(rest, 1).left(2);
        for (const QString &way : waysOfWriting(firstWord.left(end))) {
            add(way + rest);
            add(way + restStart);
        }
    } else {
        add(lead);
        const QString leadWord = lead.left(std::min(lead.size(), blank));
        add(leadWord);
        add(startOf(leadWord));
    }
    // The texts above find the spellings that keep the typed blanks; these find every other.
    for (const QString &head : headsOf(typed))
        add(head);
    return texts;
}

QStringList ProductName::fewestTexts(const QStringList &texts)
{
    QStringList folded;
    for (const QString &text : texts)
        folded.append(asciiLowered(text));
    QStringList fewest;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The first, the whole name where it can be asked, is kept for a search that answers
        // only so many rows: the broad starts would then miss what it finds.
        const bool covered = i > 0 && std::ranges::any_of(folded, [&](const QString &other) {
            return other.size() >= 2 && !other.back().isSpace() && other.size() < folded.at(i).size()
                   && folded.at(i).startsWith(other);
        });
        if (!covered)
            fewest.append(texts.at(i));
    }
    return fewest;
}
