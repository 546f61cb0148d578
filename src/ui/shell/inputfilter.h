#pragma once

#include <QList>
#include <QString>

#include <functional>

/// One step of the filtering of an edit: takes the text before and after the edit and
/// returns the text the field keeps (returning `oldText` refuses the edit).
using InputFilter = std::function<QString(const QString &oldText, const QString &newText)>;

namespace InputFilters {
/// Cuts the new text to its first `maxLength` characters.
InputFilter lengthLimit(int maxLength);
/// Keeps only the characters matched by the character class (such as "[0-9.]").
InputFilter allow(const QString &characterClass);
/// Removes the characters matched by the character class.
InputFilter deny(const QString &characterClass);
/// Runs the filters in order.
QString apply(const QList<InputFilter> &filters, const QString &oldText, const QString &newText);
}
