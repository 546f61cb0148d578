#pragma once

#include "records/session.h"

/// The signed-in shop's session record as stored under the preference "shop_info".
namespace ShopSession {
/// Rebuilds the record from "shop_info". A missing preference counts as the empty text, so
/// it throws Json::ReadError like an unreadable one; nothing is cached, so a change to the
/// preference is seen by the next call.
LoginResponse restore();
/// Stores the record as JSON text under "shop_info". The record has no password field, so no
/// password can reach the store.
void store(const LoginResponse &session);
}
