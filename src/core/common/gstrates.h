#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

/// The GST rates a product may carry: those its forms offer. Every road that makes a product
/// or changes its rate (the forms, a received line, the product sheet) takes its rates from
/// here, so a sheet cannot store a rate that no form would let a person choose.
namespace GstRates {
/// "0", "3", "5", "12", "18" and "28": the drop-downs of the product edit and of the upload by
/// name.
const QStringList &offered();
/// The same without 3 %: the drop-downs of the upload by barcode and of a received or
/// returned line.
const QStringList &offeredWithoutThree();
/// Whether a whole-number rate is one of `offered()`.
bool isOffered(std::int64_t rate);
/// `offered()` for a message: "0, 3, 5, 12, 18 or 28".
QString offeredWords();
}
