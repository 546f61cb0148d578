/*
 * Keeps the store-type label and calls notifyListeners on every set, even for an unchanged label;
 * reset uses the same setter, so listeners hear of it too.
 */
#pragma once

#include "shell/stateholder.h"

#include <QString>

/// The store-type label of the category screen.
class CategorytypeProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    QString storeType() const { return m_storeType; }
    void setStoreType(const QString &label)
    {
        m_storeType = label;
        notifyListeners();
    }
    void reset() override { setStoreType(QStringLiteral("Select Store Type")); }

private:
    QString m_storeType = QStringLiteral("Select Store Type");
};
