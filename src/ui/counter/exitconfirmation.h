#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

/// "Are you sure?" / "Do you want to exit an App" with "NO" and "YES" over the context's
/// window: true for "YES"; "NO" or a tap beside the dialog answer false.
QCoro::Task<bool> confirmExit(QWidget *context);
