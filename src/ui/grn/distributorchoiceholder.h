#pragma once

#include "shell/stateholder.h"

#include <QString>

/// The distributor chosen on a purchase counter (goods received or returned); none at first.
class DistributorChoiceHolder : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    QString distributorId() const { return m_distributorId; }
    void setDistributorId(const QString &id)
    {
        m_distributorId = id;
        notifyListeners();
    }
    void reset() override { setDistributorId(QString()); }

private:
    QString m_distributorId = QStringLiteral("");
};
