#pragma once

#include "catalogue/productclash.h"

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

/// The screens' side of ProductClash: asks the rule before a write and tells a refusal.
namespace ClashRefusal {
/// True when `write` must not be sent: the rule refused it (told over `context` in a dialog
/// titled `title`, naming the stored product) or `context` went away while it was asked.
QCoro::Task<bool> refuses(QWidget *context, ProductClash::Write write, QString title);
}
