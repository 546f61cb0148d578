/*
 * Builds text filters as closures and chains them: each one gets the text from before the edit and
 * the result of the previous filter.
 */
#include "inputfilter.h"

#include <QRegularExpression>

namespace {
InputFilter filterCharacters(const QString &characterClass, bool keepMatches)
{
    const QRegularExpression re(characterClass);
    return [re, keepMatches](const QString &, const QString &newText) {
        QString kept;
        kept.reserve(newText.size());
        for (const QChar c : newText) {
            // Each UTF-16 unit is tested alone, so "[0-9.]" turns "a1.5b" into "1.5" when matches
            // are kept and "ab" when they are removed.
            if (re.match(QString(c)).hasMatch() == keepMatches)
                kept += c;
        }
        return kept;
    };
}
}

namespace InputFilters {
InputFilter lengthLimit(int maxLength)
{
    return [maxLength](const QString &, const QString &newText) { return newText.left(maxLength); };
}

InputFilter allow(const QString &characterClass)
{
    return filterCharacters(characterClass, true);
}

InputFilter deny(const QString &characterClass)
{
    return filterCharacters(characterClass, false);
}

QString apply(const QList<InputFilter> &filters, const QString &oldText, const QString &newText)
{
    // Order matters: "a1234" cut to 3 and then reduced to digits gives "12", the other way round
    // "123".
    QString text = newText;
    for (const InputFilter &filter : filters)
        text = filter(oldText, text);
    return text;
}
}
