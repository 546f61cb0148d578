#pragma once

#include "records/counter.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

/// The roads that meet an inactive product, by a name being entered again ("+" at the counter,
/// a GRN's New Product) or by its code scanned, make it active again when that is the answer to
/// their question.
namespace InactiveProduct {
/// Makes `product` active again unless another product on sale has its name or code (that is
/// refused over `context`, naming the stored product, and answers none), with the progress shown over `context`'s window, and answers
/// it as the counter's scanner lookup finds it then (a product from the inactive list lacks
/// some of the search's fields). A refusal or a failure is told over `context` and answers
/// none; so does an answer that did not arrive, told as such (sending it again does no harm).
QCoro::Task<std::optional<BillingPage::Products>> makeActive(QWidget *context, BillingPage::Products product,
                                                             QString shopId);

/// The question of a road that met the inactive `product` by its code and sells or receives
/// it: "Inactive Product" names the product, its prices and code and says what `goLabel`
/// ("Make Active, Put In Cart") does, which is `purpose` ("put it into the cart"); the product
/// keeps its stored values. On `goLabel` the product is made active (makeActive) and answered;
/// "Cancel", a tap beside or a failure answers none.
QCoro::Task<std::optional<BillingPage::Products>> offerToMakeActive(QWidget *context, BillingPage::Products product,
                                                                    QString goLabel, QString purpose);
}
