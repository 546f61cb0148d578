#include "backend/connectionnotice.h"

namespace {
ConnectionNotice *&installed()
{
    static ConnectionNotice *notice = nullptr;
    return notice;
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
