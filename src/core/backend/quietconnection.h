#pragma once

#include <QPointer>

class QObject;

/// While one lives, the calls made for `context` (or for anything inside it) open no
/// no-connection dialog: their caller says in its own words that the back end could not be
/// reached (a logout's look-ups, whose question already tells it). The calls fail as before.
class QuietConnection
{
public:
    explicit QuietConnection(QObject *context);
    ~QuietConnection();
    QuietConnection(const QuietConnection &) = delete;
    QuietConnection &operator=(const QuietConnection &) = delete;

    /// A call made for `context` opens no dialog now.
    static bool covers(const QObject *context);

private:
    QPointer<QObject> m_context;
};
