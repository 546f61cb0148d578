#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>

/// The barcode a product gets when it is saved without one of its own: the shop id, the
/// local date and time as "yyMMddHHmm", then a random whole number from 0 to 99 without
/// leading zeros (shop 12 at 2026-03-05 14:07 with 7 gives "1226030514077").
namespace GeneratedBarcode {
/// The shop id and the minute: every code generated in that minute starts with it. Callers
/// read the codes in use that start with it (catalogue, carts) and hand them to `pick`.
QString prefix(const QString &shopId, const QDateTime &localNow);

/// `prefix` followed by a random number from 0 to 99 not in `taken`, drawn again while it
/// is; when 0 to 99 are all taken, the first free of 100, 101, … . `random` answers 0–99
/// (a uniform draw when not given).
QString pick(const QString &prefix, const QSet<QString> &taken,
             const std::function<int()> &random = {});

/// The codes of many products saved in the same minute, one after the other: each is drawn
/// as `pick` draws it, against `taken` and the codes made before; once 0 to 99 are all
/// taken, the codes continue upward from the last one made, so making n codes costs O(n).
class Sequence
{
public:
    Sequence(QString prefix, QSet<QString> taken, std::function<int()> random = {});
    QString next();

private:
    QString m_prefix;
    QSet<QString> m_taken;
    std::function<int()> m_random;
    int m_freeBelow100 = 0;
    int m_upward = 100;
};
}
