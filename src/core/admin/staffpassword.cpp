/*
 * Turns a password into a text that carries its own salt and round count, and checks a later
 * password by repeating the derivation with those values. Matching tests the form first, so the
 * split parts can be indexed.
 */
#include "admin/staffpassword.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
constexpr int keyLength = 32;
const QString scheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString &password, const QByteArray &salt, int count)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              count, keyLength);
}
}

QString StaffPassword::hash(const QString &password)
{
    QByteArray salt(16, Qt::Uninitialized);
    // The generator fills 32-bit words, so the 16 bytes are four of them.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return QStringList{scheme, QString::number(rounds), QString::fromLatin1(salt.toHex()),
                       QString::fromLatin1(derive(password, salt, rounds).toHex())}
        .join(QLatin1Char('$'));
}

bool StaffPassword::isHashed(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    return parts.size() == 4 && parts[0] == scheme && parts[1].toInt() > 0 && !parts[2].isEmpty()
           && parts[3].size() == keyLength * 2;
}

bool StaffPassword::matches(const QString &password, const QString &stored)
{
    if (!isHashed(stored))
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    // fromHex skips characters that are not hex digits, so 64 characters can decode to fewer than
    // the 32 bytes the loop below indexes.
    if (expected.size() != keyLength)
        return false;
    // The count comes from the stored text, not from the constant, so texts made with another
    // count still match.
    const QByteArray key = derive(password, salt, parts[1].toInt());
    // Compare every byte so the time taken says nothing about where they differ.
    unsigned char diff = 0;
    for (int i = 0; i < keyLength; ++i)
        diff |= static_cast<unsigned char>(key[i] ^ expected[i]);
    return diff == 0;
}
