/*
 * Gives the handlers one way to read JSON fields and database columns, in which a missing key, a
 * null or an absent column becomes an empty value instead of an error.
 */
#include "standinrequest.h"

#include "json/codec.h"

namespace StandinRequest {

using json = nlohmann::ordered_json;

QString text(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return Json::detail::textForm(*it);
}

const json &info(const json &request)
{
    // Static, because the returned reference has to outlive the call.
    static const json none = json::object();
    const auto it = request.find("info");
    return it != request.end() && it->is_object() ? *it : none;
}

QString column(const StandinDb::Row &row, const char *name)
{
    const auto it = row.find(QString::fromLatin1(name));
    // Two cases give "": no such column, and a column holding NULL.
    return it != row.end() && it->second ? *it->second : QString();
}

std::optional<QString> maybe(const StandinDb::Row &row, const char *name)
{
    const auto it = row.find(QString::fromLatin1(name));
    return it != row.end() ? it->second : std::nullopt;
}

} // namespace StandinRequest
