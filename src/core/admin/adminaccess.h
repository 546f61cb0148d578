#pragma once

#include <QString>

struct LoginResponse;

/// Who may use the administration: decided here once, for the drawer's menus and for the
/// screens' own check. The owner's login (the local data mode) and staff of role "3" have the
/// full menu; any other employee has only the entries of the access tabs of their session.
namespace AdminAccess {
/// The session is the owner's login: the data-mode preference "Y" holds "Y".
bool isOwnerLogin();
/// The owner's login, or staff of role "3".
bool hasFullMenu(const LoginResponse &session);
/// Whether the session may open an administration screen by its route: with the full menu
/// every one; "/payment_mode_screen" also with access tab "10"; nothing else.
bool mayOpen(const LoginResponse &session, const QString &route);
/// The same for the stored session; false when none can be read.
bool mayOpen(const QString &route);
/// What a refused screen shows instead of its content.
inline const QString refusal = QStringLiteral("You have no access to this page.");
}
