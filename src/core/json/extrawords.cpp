/*
 * Reads a whole number for the parsedInteger word, from a JSON integer or from text.
 */
#include "json/extrawordscodec.h"

std::int64_t Json::detail::parsedInteger(const ordered_json &value, const char *key)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_string()) {
        bool ok = false;
        // Spaces around the digits are allowed: " 42 " gives 42. "3.0" or an overflowing number
        // clears ok and fails below.
        const qlonglong whole = toQString(value).trimmed().toLongLong(&ok);
        if (ok)
            return whole;
    }
    fail(key, "a whole number or a text holding one");
}
