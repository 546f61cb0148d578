#include "reports/shopfilereport.h"

#include "scanning/counterlookup.h"
#include "shell/commandialogs.h"

#include <QLabel>

namespace ShopFileReport {
bool readable()
{
    return CounterLookup::isLocalMode();
}

QString elsewhereText(const QString &report)
{
    return report + QStringLiteral(" is made from the shop's data on the owner's PC: open it there, "
                                   "signed in as Owner.");
}

QLabel *notice(const QString &report, QWidget *parent)
{
    if (readable())
        return nullptr;
    auto *label = new QLabel(elsewhereText(report), parent);
    label->setObjectName(QStringLiteral("shopFileNotice"));
    label->setWordWrap(true);
    label->setContentsMargins(12, 8, 12, 8);
    label->setStyleSheet(QStringLiteral("background: #FFF3E0; color: #BF360C; font-weight: 600;"));
    return label;
}

bool refuse(QWidget *screen, const QString &report)
{
    if (readable())
        return false;
    Comman::showSnackBar(screen, elsewhereText(report));
    return true;
}
}
