// Saving a 50-line GRN (40 lines of catalogue products, 10 new) on the generated shop of
// 100,000 products with two years of goods received behind it (2,000 GRNs, 100,000 lines),
// through the shop file's worker with a full sync at each commit. Timed by the wall clock:
// the work runs on the worker thread, so the calling thread's CPU time says nothing.
#include "common/apppaths.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "purchasenotebench.h"
#include "records/grn.h"

namespace {
// Past GRNs numbered 1 to 2,000, fifty lines and one ledger row each.
void pastNotes()
{
    runTask(Databasehelper::instance().databse());
    auto file = SqliteConnection::open(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"));
    file->execScript(
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
        "INSERT INTO grn (transactionId, flag, invoiceNo, invoiceDate, shopId, distributorId, quantity, barcode, "
        "productName, purchasePrice, discount, gst, hsnNo, mrp, sellingPrice, categoryId) "
        "SELECT CAST(i / 50 + 1 AS TEXT), 'grn', 'OLD-' || (i / 50 + 1), '2025-01-01', 12, 1, 12, "
        "'89' || printf('%011d', i % 100000), 'Old line ' || i, 90, '0', '12', '0402', 120, 110, 3 FROM n;"
        "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < 2000) "
        "INSERT INTO grn_Transaction (grnTransactionId, shopId, distributorId, stafId, grnInvoiceNo, total, "
        "paidAmount, dueAmount, paymentMode, billing_Date, getDate, status) "
        "SELECT CAST(i AS TEXT), 12, 1, '1', 'OLD-' || i, '45000.0', '45000.0', '0.0', 'Cash', '2025-01-01', "
        "'2025-01-01 10:00:00.000', 0 FROM g;"
        "COMMIT;");
}
}

static void BM_GrnActivity50Lines(benchmark::State &state)
{
    PurchaseNoteBench::shop(pastNotes);
    PurchaseNoteBench::timeSaves(
        state,
        [](int round) {
            // Catalogue products at their own prices match; the others are new to the shop.
            auto note = PurchaseNoteBench::note<SaveGrnModel::Info>(round, QStringLiteral("77"), QStringLiteral("12.0"));
            note.InvoiceDate = QStringLiteral("2026-12-10");
            note.invoiceNo = QStringLiteral("INV-%1").arg(round);
            note.paid = QStringLiteral("1000");
            note.total = QStringLiteral("45000.0");
            for (auto &p : note.products)
                p.measureUnit = QStringLiteral("U");
            return note;
        },
        [](SaveGrnModel::Info note) { return Databasehelper::instance().grnActivity(std::move(note)); });
}
// A fixed number of saves per repetition, so the history grows alike in every run.
BENCHMARK(BM_GrnActivity50Lines)->Apply(PurchaseNoteBench::fixedRounds);
