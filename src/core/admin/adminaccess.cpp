/*
 * Each wider check here builds on a narrower one, from the stored data mode through the full menu
 * to a single route; no answer is cached.
 */
#include "admin/adminaccess.h"

#include "backend/shopsession.h"
#include "common/preferences.h"
#include "records/session.h"

bool AdminAccess::isOwnerLogin()
{
    return Preferences::instance().getString(PrefKey::localMode, QStringLiteral("N")) == u"Y";
}

bool AdminAccess::hasFullMenu(const LoginResponse &session)
{
    return isOwnerLogin() || session.staff_roleId == u"3";
}

bool AdminAccess::mayOpen(const LoginResponse &session, const QString &route)
{
    if (hasFullMenu(session))
        return true;
    if (route == u"/payment_mode_screen") {
        for (const AccessTabs &tab : session.access_tabs) {
            if (tab.tabId == u"10")
                return true;
        }
    }
    return false;
}

bool AdminAccess::mayOpen(const QString &route)
{
    // The session is restored before the data mode is looked at, so an unreadable one refuses even
    // the owner's login.
    try {
        return mayOpen(ShopSession::restore(), route);
    } catch (const std::exception &) {
        return false;
    }
}
