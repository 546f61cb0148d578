#pragma once

#include "records/counter.h"

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

/// The roads that meet an inactive product of a name being entered again ("+" at the counter,
/// a GRN's New Product) make it active again when that is the answer to their question.
namespace InactiveProduct {
/// Makes `product` active again, with the progress shown over `context`'s window: true when it
/// is. A refusal or a failure is told over `context` and answers false; so does an answer that
/// did not arrive, told as such (sending it again does no harm).
QCoro::Task<bool> makeActive(QWidget *context, BillingPage::Products product, QString shopId);
}
