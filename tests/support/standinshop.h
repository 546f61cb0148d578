#pragma once

#include "backend/shopsession.h"
#include "common/preferences.h"

/// Signs the test's session into the stand-in's demo shop ("501") in the server mode.
inline void useStandinShop()
{
    LoginResponse session = ShopSession::restore();
    session.shopId = QStringLiteral("501");
    ShopSession::store(session);
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
}
