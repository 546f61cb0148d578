#pragma once

#include "common/comman.h"
#include "shell/inputfilter.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;
class TextController;

/// The shared dialogs and the snack bar. Each dialog is an OverlayDialog over the window of
/// `context`. Every operation that fails (no context, ...) sends a crash report and throws
/// PosError("Exception").
///
/// Dialogs whose actions are tappable texts never close themselves: the callback does, with
/// Comman::closeDialog(context) (the caller's "pop").
///
/// Inside a coroutine, put a callback that captures by value into a named variable before the
/// co_await (`Comman::Callback retry = [...] {...}; co_await Comman::...(std::move(retry), ...)`):
/// g++ 12 destroys a lambda temporary of a co_await expression twice.
namespace Comman {
using Callback = std::function<void()>;
using TextCallback = std::function<void(const QString &text)>;

/// "No internate connection" with a tappable "Ok" that runs `callback` only. A tap beside
/// does not close it. Completes with 0 once closed.
QCoro::Task<int> DialogForNoInternetConnection(Callback callback, QWidget *context);

/// The same dialog, closed also by a tap beside it (which runs no callback). Completes with 0.
QCoro::Task<int> DialogWithOneButton(Callback callback, QWidget *context);

/// Title, message and two tappable texts running their callbacks; neither closes the dialog,
/// a tap beside does. Completes with 0 once closed.
QCoro::Task<int> DialogWithTwoButton(QString firstLabel, QString secondLabel, Callback first,
                                     Callback second, QWidget *context, QString message,
                                     QString title);

/// DialogWithTwoButton whose texts only answer: 1 after `firstLabel`, 2 after `secondLabel`, 0
/// after a tap beside. Completes once closed.
QCoro::Task<int> askWhich(QWidget *context, QString firstLabel, QString secondLabel, QString message, QString title);

/// DialogWithTwoButton whose texts only answer: true after `goLabel`, false after `cancelLabel`
/// or a tap beside. Completes once closed.
QCoro::Task<bool> askTwoWays(QWidget *context, QString cancelLabel, QString goLabel, QString message, QString title);

/// Title, a scrollable message and "Done", which closes the dialog and then runs `callback`.
/// A tap beside does not close it. Completes once closed.
QCoro::Task<> showMyDialogOneButton(Callback callback, QWidget *context, QString message,
                                    QString title);

/// Title, message and "OK", which closes the dialog and then runs `callback`; a tap beside
/// closes it without the callback. Completes at once, without waiting for the dialog.
QCoro::Task<> showAlertDialog(Callback callback, QWidget *context, QString message, QString title);

/// One field (an EditTextWithValue of `kind` with its default filters, starting with
/// `initialValue`, reporting every edit to `onChanged`) with "Cancel" and "Save".
/// Completes with 1 after Cancel, 2 after Save, 0 when closed by a tap beside.
QCoro::Task<int> EditTwoButtonDialog(QWidget *context, QString initialValue, TextCallback onChanged,
                                     QString hint, int kind);

/// Fields "Name" and "Address" (kind 4, editing the given controllers, starting with the
/// trimmed initial texts; `textInputFormater` replaces both fields' default filters) with
/// "Cancel" and "Save". Save refuses a blank name ("Name field not empty") or a blank
/// address ("Address field not empty") with a snack bar and keeps the dialog open.
/// Completes with 2 after Cancel, 1 after Save, 0 when closed by a tap beside.
QCoro::Task<int> TwoEditTwoButtonDialog(TextCallback onNameChanged, TextCallback onAddressChanged,
                                        QWidget *context, TextController *nameController,
                                        TextController *addressController, QString initialName,
                                        QString initialAddress,
                                        std::optional<QList<InputFilter>> textInputFormater
                                        = std::nullopt);

/// Shows `message` in a bar at the bottom of the context's window for 5 seconds; a newer
/// bar replaces it.
void showSnackBar(QWidget *context, QString message);

/// Closes the top dialog of the context's window with `result` (what the callbacks of the
/// tappable-text dialogs call). False when no dialog is open.
bool closeDialog(QWidget *context, int result = 0);
}
