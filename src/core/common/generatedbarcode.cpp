#include "generatedbarcode.h"

#include <QRandomGenerator>

QString GeneratedBarcode::prefix(const QString &shopId, const QDateTime &localNow)
{
    return shopId + localNow.toString(QStringLiteral("yyMMddHHmm"));
}

QString GeneratedBarcode::pick(const QString &prefix, const QSet<QString> &taken,
                               const std::function<int()> &random)
{
    auto draw = random ? random : [] { return static_cast<int>(QRandomGenerator::global()->bounded(100)); };
    int freeBelow100 = 0;
    for (int n = 0; n < 100; ++n)
        freeBelow100 += taken.contains(prefix + QString::number(n)) ? 0 : 1;
    if (freeBelow100 > 0) {
        // Drawing among the free numbers only would bias nothing and always ends; drawing
        // again keeps the single draw of the common case, where nothing is taken.
        for (;;) {
            const QString code = prefix + QString::number(draw());
            if (!taken.contains(code))
                return code;
        }
    }
    for (int n = 100;; ++n) {
        const QString code = prefix + QString::number(n);
        if (!taken.contains(code))
            return code;
    }
}
