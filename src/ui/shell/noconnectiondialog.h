#pragma once

#include "backend/connectionnotice.h"

/// The no-connection dialogs of the back-end calls, shown over the calling screen's window
/// (the active window when the call names no screen).
class NoConnectionDialog : public ConnectionNotice
{
public:
    void showNoConnection(NoConnection reaction, QObject *context,
                          std::function<void()> onOk) override;
};
