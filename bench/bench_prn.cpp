// Saving a 50-line purchase return (40 lines of catalogue products, whose stock goes down, and
// 10 that match none) on the generated shop of 100,000 products, through the shop file's
// worker with a full sync at each commit.
#include "localdb/databasehelper.h"
#include "purchasenotebench.h"
#include "records/prn.h"

static void BM_PrnActivity50Lines(benchmark::State &state)
{
    PurchaseNoteBench::shop();
    PurchaseNoteBench::timeSaves(
        state,
        [](int round) {
            auto note = PurchaseNoteBench::note<SavePrnModel::Info>(round, QStringLiteral("66"), QStringLiteral("1.0"));
            note.InvoiceDate = QStringLiteral("2026-12-14");
            note.paid = QStringLiteral("0");
            note.total = QStringLiteral("5040.5");
            return note;
        },
        [](SavePrnModel::Info note) { return Databasehelper::instance().prnactivity(std::move(note)); });
}
BENCHMARK(BM_PrnActivity50Lines)->Apply(PurchaseNoteBench::fixedRounds);
