/*
 * Converts the session record to JSON text and back, through UTF-8 both ways, so names in any
 * script survive.
 */
#include "backend/shopsession.h"

#include "common/preferences.h"

LoginResponse ShopSession::restore()
{
    const QString text = Preferences::instance().getString(PrefKey::shopInfo, QString());
    return Json::fromText<LoginResponse>(text.toUtf8());
}

void ShopSession::store(const LoginResponse &session)
{
    Preferences::instance().setString(PrefKey::shopInfo, QString::fromUtf8(Json::toText(session)));
}
