#include "generatedbarcode.h"

#include <QRandomGenerator>

QString GeneratedBarcode::prefix(const QString &shopId, const QDateTime &localNow)
{
    return shopId + localNow.toString(QStringLiteral("yyMMddHHmm"));
}

bool GeneratedBarcode::isGenerated(const QString &code, const QString &shopId)
{
    if (shopId.isEmpty() || !code.startsWith(shopId) || code.size() < shopId.size() + 11)
        return false;
    const QStringView rest = QStringView(code).mid(shopId.size());
    for (const QChar c : rest) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // The minute's month, day, hour and minute in their ranges; read by hand, for an import
    // asks this of every row and every stored code of the shop.
    auto two = [&](qsizetype at) { return (rest[at].unicode() - u'0') * 10 + (rest[at + 1].unicode() - u'0'); };
    const int month = two(2), day = two(4), hour = two(6), minute = two(8);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59;
}

QString GeneratedBarcode::pick(const QString &prefix, const QSet<QString> &taken,
                               const std::function<int()> &random)
{
    return Sequence(prefix, taken, random).next();
}

GeneratedBarcode::Sequence::Sequence(QString prefix, QSet<QString> taken, std::function<int()> random)
    : m_prefix(std::move(prefix)), m_taken(std::move(taken)), m_random(std::move(random))
{
    if (!m_random)
        m_random = [] { return static_cast<int>(QRandomGenerator::global()->bounded(100)); };
    for (int n = 0; n < 100; ++n)
        m_freeBelow100 += m_taken.contains(m_prefix + QString::number(n)) ? 0 : 1;
}

QString GeneratedBarcode::Sequence::next()
{
    QString code;
    if (m_freeBelow100 > 0) {
        // Drawing among the free numbers only would bias nothing and always ends; drawing
        // again keeps the single draw of the common case, where nothing is taken.
        do
            code = m_prefix + QString::number(m_random());
        while (m_taken.contains(code));
        --m_freeBelow100;
    } else {
        do
            code = m_prefix + QString::number(m_upward++);
        while (m_taken.contains(code));
    }
    m_taken.insert(code);
    return code;
}
