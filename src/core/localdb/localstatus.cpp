/*
 * Pure mappings from an operation's outcome to a fixed status; fromRowsChanged passes a negative
 * count through unchanged, as it does 0.
 */
#include "localstatus.h"

int LocalStatus::fromRowsChanged(int rowsChanged)
{
    return rowsChanged >= 1 ? 204 : rowsChanged;
}

int LocalStatus::updateDone(bool done)
{
    return done ? 204 : 0;
}

int LocalStatus::stored(bool done)
{
    return done ? 200 : 0;
}

int LocalStatus::saved(bool done)
{
    return done ? 1 : 0;
}

QString LocalStatus::importResult(bool done)
{
    return done ? QStringLiteral("success") : QStringLiteral("error");
}
