#pragma once

#include <QApplication>

/// The program's QApplication: an exception escaping any event handler is printed to the
/// console and appended to the error log, and the program goes on.
class PosApplication : public QApplication
{
public:
    PosApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
