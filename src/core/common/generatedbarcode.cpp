#include "generatedbarcode.h"

#include <QRandomGenerator>

QString GeneratedBarcode::prefix(const QString &shopId, const QDateTime &localNow)
{
    return shopId + localNow.toString(QStringLiteral("yyMMddHHmm"));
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
