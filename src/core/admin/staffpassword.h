#pragma once

#include <QString>

/// Staff passwords as this program stores them: never in clear, but as a salted
/// PBKDF2-SHA256 text "pbkdf2-sha256$<rounds>$<salt hex>$<key hex>" (16 random salt bytes).
/// Staff sign in through the back end, so a stored text is only ever kept, never shown.
namespace StaffPassword {
inline constexpr int rounds = 100000;
/// A new stored text for the password (a new salt each time).
QString hash(const QString &password);
/// Whether the password matches a stored text; false for any text not of the form above.
bool matches(const QString &password, const QString &stored);
/// Whether the text has the stored form (so it is not a clear password).
bool isHashed(const QString &stored);
}
