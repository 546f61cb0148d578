/*
 * Turns exceptions into text, rethrowing a stored one to recover its type.
 */
#include "errors.h"

QString exceptionText(const std::exception &e)
{
    if (auto *pos = dynamic_cast<const PosError *>(&e))
        return pos->text();
    return QString::fromUtf8(e.what());
}

QString exceptionText(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return exceptionText(ex);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
    // Only a null pointer gets here, giving an empty text.
    return {};
}
