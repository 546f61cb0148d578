#pragma once

// Catches the style sheets Qt cannot parse while it lives: Qt only warns ("Could not parse
// stylesheet of object ...") and draws the widget without its look. Every message still goes
// on to the handler installed before.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class StyleSheetWatch
{
public:
    StyleSheetWatch()
    {
        faultList().clear();
        previous() = qInstallMessageHandler(&handle);
    }
    ~StyleSheetWatch() { qInstallMessageHandler(previous()); }
    StyleSheetWatch(const StyleSheetWatch &) = delete;
    StyleSheetWatch &operator=(const StyleSheetWatch &) = delete;

    /// The warnings of style sheets that did not parse, in the order they came.
    static QStringList faults() { return faultList(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.contains(QLatin1String("Could not parse")) && message.contains(QLatin1String("stylesheet")))
            faultList().append(message);
        if (previous())
            previous()(type, context, message);
    }
    static QStringList &faultList()
    {
        static QStringList list;
        return list;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};
