#pragma once

#include "shell/notelookup.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>

class QWidget;

/// The notes of products being created, whichever screen creates them (the upload forms, Add
/// Product at the counter): one kind, so a product kept by one is found by every other and
/// looked up before a logout. A note names its product by the barcode it went with and its
/// name, under a key that holds what the user typed for it.
namespace ProductNotes {
/// Before the product of `key` is sent: a note kept for it is looked up first. Found saved,
/// `found` holds its "barcode" and "productCatelogId".
QCoro::Task<NoteLookup::Answer> beforeSending(QWidget *context, QString key);
/// Keeps the product of `key` just before it goes out with `barcode` and `productName`.
void keep(const QString &key, const QString &barcode, const QString &productName);
/// The send of `key` ended (`error` none: answered); see NoteLookup::sent.
void sent(const QString &key, std::exception_ptr error = {});
/// Looks up every product note before they would be left behind (a logout).
QCoro::Task<bool> settleAll(QWidget *context);
}
