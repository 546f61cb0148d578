#pragma once

#include "shell/stateholder.h"

#include <QString>

/// The sales report's state; the grouping of its rows starts as "GST".
class SalesReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    QString grouping() const { return m_grouping; }
    void setGrouping(const QString &grouping)
    {
        m_grouping = grouping;
        notifyListeners();
    }
    void reset() override { setGrouping(QStringLiteral("GST")); }

private:
    QString m_grouping = QStringLiteral("GST");
};
