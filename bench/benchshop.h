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

/// Gives the products of fill() five GST slabs (0, 5, 12, 18, 28 %), HSN codes, eight named
/// categories, varied prices, loose goods sold by the gram (every 25th) and rouge products
/// (every 10th), then stores `bills` saved bills of 2025 by India time, spread over the year,
/// as the local checkout and its save store them: `orders` rows with the request and its GST
/// split in `raw` (rate-0 lines taxed 5 % on top) and the payment panel's update map in
/// `update_raw` (pay modes Cash, Card, Paytm, Google Pay and splits, staff 1 to 3, credit on
/// every 15th bill), invoice numbers, a cart row per bill, every 20th bill one of the return
/// cart, 500 customers (30 % of bills on the skipped number) with their totals and last
/// credit row. Deterministic: the same call gives the same shop.
void fillBills(int bills);

/// Once per program: India time, a temporary documents folder, fill(`products`) and
/// fillBills(`bills`). Later calls do nothing; the folder lives until the program ends.
void openBillsShop(int products, int bills);
}
