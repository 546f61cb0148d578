// The spreadsheet product import of a workbook of 100,000 products without barcodes, as the
// import screen runs it: the generated codes in use, the file read and checked on a worker
// thread, then the batch stored by the database worker. Meanwhile a timer on the event
// thread records the longest pause of the event loop ("longestPauseMs"): the window must
// never stop for more than 100 ms. Goal: the whole import under 10 s.
#include "../tests/support/runtask.h"
#include "benchshop.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/productsheetimport.h"
#include "common/generatedbarcode.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <xlsxwriter.h>

namespace {
// The rows written to the workbook and the products the import must read back; any other count
// ends the benchmark with an error.
constexpr int rowCount = 100000;

class Book
{
public:
    // The workbook and the shop are made on the first call and kept until the program ends, so
    // writing 100,000 rows happens once.
    static Book &get()
    {
        static Book book;
        return book;
    }
    QString path() const { return m_dir.filePath(QStringLiteral("products.xlsx")); }

private:
    Book()
    {
        // Zero products: this sets up the folders, the session and the shop file, but the
        // catalogue starts empty.
        BenchShop::fill(m_dir.path(), 0);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
        const QByteArray file = path().toUtf8();
        lxw_workbook *workbook = workbook_new(file.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
        // The header row takes its titles from the importer itself, so the sheet follows a change
        // of the titles' wording; the column numbers below are fixed and must be kept in step by
        // hand.
        const QStringList &titles = ProductSheetImport::titles();
        for (int c = 0; c < titles.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), titles.at(c).toUtf8().constData(), nullptr);
        // Row 0 holds the titles, so data starts at row 1. Columns 1 and 9 get no cell.
        for (int r = 1; r <= rowCount; ++r) {
            const QByteArray name = BenchShop::nameOf(r).toUtf8();
            worksheet_write_string(sheet, lxw_row_t(r), 0, name.constData(), nullptr);
            worksheet_write_string(sheet, lxw_row_t(r), 2, "Grocery", nullptr);
            worksheet_write_number(sheet, lxw_row_t(r), 3, 10 + r % 50, nullptr);
            // Columns 4 to 6 share the term r % 7, so their distances stay the same in every row:
            // r = 7 gives 40, 60 and 55, r = 13 gives 46, 66 and 61.
            worksheet_write_number(sheet, lxw_row_t(r), 4, 40 + r % 7, nullptr);
            worksheet_write_number(sheet, lxw_row_t(r), 5, 60 + r % 7, nullptr);
            worksheet_write_number(sheet, lxw_row_t(r), 6, 55 + r % 7, nullptr);
            worksheet_write_string(sheet, lxw_row_t(r), 7, "unit", nullptr);
            worksheet_write_number(sheet, lxw_row_t(r), 8, 5, nullptr);
            worksheet_write_string(sheet, lxw_row_t(r), 10, "2027-03-31", nullptr);
        }
        // libxlsxwriter writes the file and frees the workbook on closing; before this line there
        // is nothing at the path to import.
        workbook_close(workbook);
        // The shop file is open long before an import starts: opening it is not timed here.
        runTask(CatalogueData::barcodesInUse(QStringLiteral("0")));
    }
    QTemporaryDir m_dir;
};

// The one category handed to the reader; its name must equal the text written in column 2 of every
// data row.
std::vector<ShopCategory::Records> categories()
{
    ShopCategory::Records grocery;
    grocery.categoryId = QStringLiteral("1");
    grocery.Name = Json::Value(nlohmann::ordered_json("Grocery"));
    return {grocery};
}
}

static void BM_SheetImportWithBlankBarcodes(benchmark::State &state)
{
    // Fetched before the loop, so making the workbook is not part of the timing.
    const QString path = Book::get().path();
    // Kept outside the loop: the result is the worst pause of all iterations, not of the last one.
    qint64 longestPause = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Zero is the start of the clock, so a block before the first tick counts as a pause too.
        qint64 last = 0;
        QTimer ticker;
        // The interval is part of every measured gap: an idle event loop shows about 5 ms, not 0.
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            if (now - last > 50 && qEnvironmentVariableIsSet("BENCH_TRACE"))
                fprintf(stderr, "pause %lld ms ending at %lld\n", now - last, now);
            // Ticks at 5, 10 and 130 ms give gaps of 5, 5 and 120, so 120 is kept; being over 50,
            // it is also printed when BENCH_TRACE is set.
            longestPause = std::max(longestPause, now - last);
            last = now;
        });
        ticker.start();
        // One moment serves both the prefix of the lookup and the reading, so the codes in use are
        // fetched for the same time the reader works with.
        const QDateTime now = QDateTime::currentDateTime();
        auto mark = [&](const char *what) {
            if (qEnvironmentVariableIsSet("BENCH_TRACE"))
                fprintf(stderr, "%s at %lld\n", what, clock.elapsed());
        };
        mark("start");
        QSet<QString> taken = runTask(CatalogueData::barcodesInUse(GeneratedBarcode::prefix(BenchShop::shopId, now)));
        mark("taken");
        ProductSheetImport::Result read = runTask(
            ProductSheetImport::readFile(path, BenchShop::shopId, categories(), now, std::move(taken)));
        mark("read");
        // A short read would make the time meaningless, and the store step below dereferences the
        // sheet, so both are checked first.
        if (!read.sheet || read.sheet->products.size() != std::size_t(rowCount)) {
            const std::string why = QString(QStringLiteral("not read: ") + read.problem).toStdString();
            state.SkipWithError(why.c_str());
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            break;
        }
        if (runTask(Databasehelper::instance().AllProduct(std::move(*read.sheet))) != u"success") {
            state.SkipWithError("not stored");
            break;
        }
        mark("stored");
        // No tick may have come since the event loop last stopped, so the stretch up to the end of
        // the iteration is counted here.
        longestPause = std::max(longestPause, clock.elapsed() - last);
    }
    state.counters["longestPauseMs"] = double(longestPause);
}
BENCHMARK(BM_SheetImportWithBlankBarcodes)->Unit(benchmark::kMillisecond)->Iterations(3);
