#pragma once

#include <QString>

// A generated shop of the local mode, shared by the benchmarks that need a realistic shop file.
namespace BenchShop {
inline const QString shopId = QStringLiteral("12");

/// The barcode of the i-th generated product (13 digits).
QString barcodeOf(int i);
/// The name of the i-th generated product: grocery words, a pack size and the number.
QString nameOf(int i);

/// Makes `documentsDir` the program's documents folder (preferences beside it), stores the
/// session of shop "12" and fills its shop file with `products` products, 1000 in stock each.
void fill(const QString &documentsDir, int products);
}
