// Export and check-and-import of the shop file on a generated shop of 100,000 products: the
// copy through the database worker, and the full check, the one-step replacement and the
// table refresh of an import. The longest pause of the event loop while each runs is counted
// too: the file work belongs to the database worker, never to the event thread.
#include "../tests/support/runtask.h"
#include "benchshop.h"
#include "common/apppaths.h"
#include "localdb/databasehelper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
constexpr int productCount = 100000;

class Shop
{
public:
    static Shop &get()
    {
        static Shop shop;
        return shop;
    }
    QString exportFile() const { return QDir(AppPaths::documentsDir()).filePath(QStringLiteral("velnodb.sqlite")); }

private:
    Shop() { BenchShop::fill(m_dir.path(), productCount); }
    QTemporaryDir m_dir;
};

// Ticks every millisecond while it lives and keeps the longest gap between two ticks.
class EventLoopWatch
{
public:
    EventLoopWatch()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start(1);
    }
    qint64 longestGapMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
}

static void BM_ExportShopFile(benchmark::State &state)
{
    Shop &shop = Shop::get();
    qint64 longestGap = 0;
    for (auto _ : state) {
        EventLoopWatch watch;
        // Each round's export replaces the last: kept, they would fill the disk.
        runTask(Databasehelper::instance().exportTo(shop.exportFile(), Databasehelper::EarlierFile::Replace));
        longestGap = std::max(longestGap, watch.longestGapMs());
    }
    state.counters["file_MB"] = double(QFileInfo(shop.exportFile()).size()) / (1024.0 * 1024.0);
    state.counters["longest_event_loop_pause_ms"] = double(longestGap);
}
BENCHMARK(BM_ExportShopFile)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

static void BM_CheckAndImportShopFile(benchmark::State &state)
{
    Shop &shop = Shop::get();
    runTask(Databasehelper::instance().exportTo(shop.exportFile()));
    qint64 longestGap = 0;
    for (auto _ : state) {
        EventLoopWatch watch;
        Databasehelper &db = Databasehelper::instance();
        runTask(db.checkImportFile(shop.exportFile()));
        runTask(db.importFrom(shop.exportFile()));
        runTask(db.updateimport());
        longestGap = std::max(longestGap, watch.longestGapMs());
    }
    state.counters["longest_event_loop_pause_ms"] = double(longestGap);
}
BENCHMARK(BM_CheckAndImportShopFile)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
