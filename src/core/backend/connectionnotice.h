#pragma once

#include <functional>

class QObject;

/// The reactions of a call to a failed connection: which dialog opens and what its "Ok" does
/// after closing it.
enum class NoConnection {
    closeOnly,   ///< the no-connection dialog (not closed by a tap beside it); "Ok" closes it
    retry,       ///< the same dialog; "Ok" closes it, then runs the caller's retry action
    closeTwo,    ///< the same dialog; "Ok" closes it and then the screen under it
    dismissible, ///< the one-button dialog with the same texts, closed also by a tap beside it
    none,        ///< no dialog
};

/// Shows the no-connection dialog. The UI installs the real one; tests install a recorder.
class ConnectionNotice
{
public:
    virtual ~ConnectionNotice() = default;
    /// Opens the dialog of `reaction` over `context` (the calling screen, may be null) and
    /// returns at once, without waiting for the user. "Ok" closes the dialog (and for closeTwo
    /// the context's screen) and then runs `onOk` when it is set. Never called for `none`.
    virtual void showNoConnection(NoConnection reaction, QObject *context,
                                  std::function<void()> onOk) = 0;
};

/// Installs the notice used by every call (not owned; null: no dialog is shown).
void setConnectionNotice(ConnectionNotice *notice);
ConnectionNotice *connectionNotice();
