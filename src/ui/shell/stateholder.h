#pragma once

#include <QObject>

/// A feature's change-notifying state, shared by its screens through the registry.
/// Holders are widget-free so they are tested without a window. reset() brings a holder back
/// to the state its constructor gives; logout resets every holder so nothing of one user's
/// session shows to the next.
class StateHolder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Back to the initial state, then one `changed`.
    virtual void reset() { Q_EMIT changed(); }

    /// Tells the listeners to rebuild; holders without fields are only ever notified.
    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};
