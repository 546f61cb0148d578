#include "backend/connectionnotice.h"
#include "backend/quietconnection.h"

#include <QList>
#include <QObject>

namespace {
ConnectionNotice *&installed()
{
    static ConnectionNotice *notice = nullptr;
    return notice;
}

// A list, not a set: the same screen may be quieted by two callers at once.
QList<QPointer<QObject>> &quieted()
{
    static QList<QPointer<QObject>> contexts;
    return contexts;
}
}

void setConnectionNotice(ConnectionNotice *notice)
{
    installed() = notice;
}

ConnectionNotice *connectionNotice()
{
    return installed();
}

QuietConnection::QuietConnection(QObject *context) : m_context(context)
{
    quieted().append(m_context);
}

QuietConnection::~QuietConnection()
{
    // One entry of its own: another guard of the same context keeps its own. Entries of
    // contexts gone since go too.
    quieted().removeOne(m_context);
    quieted().removeAll(nullptr);
}

bool QuietConnection::covers(const QObject *context)
{
    for (const QObject *o = context; o; o = o->parent()) {
        for (const QPointer<QObject> &q : std::as_const(quieted())) {
            if (q == o)
                return true;
        }
    }
    return false;
}
