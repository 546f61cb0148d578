// The counter's scan in the local mode on a shop of 100,000 products: from the Enter that
// ends a 13-digit code in the key buffer to the new line in the cart store (clean-up, lookup
// in the shop file, add-to-cart rule, insert). The digits before Enter are not timed.
#include "../tests/support/runtask.h"
#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/apppaths.h"
#include "common/installsettings.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "records/counter.h"
#include "records/session.h"
#include "scanning/countercart.h"
#include "scanning/counterlookup.h"
#include "scanning/scankeybuffer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int productCount = 100000;

QString barcodeOf(int i)
{
    return QStringLiteral("890%1").arg(1000000000 + i);
}

class ScanShop
{
public:
    static ScanShop &get()
    {
        static ScanShop shop;
        return shop;
    }
    Database &carts() { return m_carts; }

private:
    ScanShop() : m_carts(m_dir.filePath(QStringLiteral("carts.sqlite")))
    {
        AppPaths::setDocumentsDir(m_dir.path());
        AppPaths::setPreferencesFile(m_dir.filePath(QStringLiteral("preferences.ini")));
        Preferences::reset();
        InstallSettings settings = InstallSettings::get();
        settings.staffPlaceholderPassword = QStringLiteral("placeholder-19-char");
        InstallSettings::set(settings);
        LoginResponse session;
        session.shopId = QStringLiteral("12");
        session.name = QStringLiteral("Bench Store");
        session.latitude = session.longitude = QStringLiteral("0");
        session.gst = QStringLiteral("5");
        ShopSession::store(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));

        runTask(Databasehelper::instance().databse());
        auto db = SqliteConnection::open(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"));
        SqliteTransaction fill(*db);
        for (int i = 0; i < productCount; ++i)
            db->execute("INSERT INTO product (shopId, productName, barcode, price, sellingPrice, "
                        "purchaseprice, quantity, categoryId) VALUES ('12', ?, ?, 120, 110, 90, 1000, 3)",
                        {QStringLiteral("Product %1").arg(i), barcodeOf(i)});
        fill.commit();
    }

    QTemporaryDir m_dir;
    Database m_carts;
};

// The counter's path after Enter, as BillingPosScreen::scanProduct takes it; without a cart
// store only the lookup.
QCoro::Task<> scanToCart(Database *carts, QString collected)
{
    const QString code = ScanKeyBuffer::cleanCode(collected);
    auto lookup = CounterLookup::byBarcode(nullptr, code);
    const auto found = co_await std::move(lookup);
    if (found.size() != 1)
        throw std::runtime_error("scan did not find its product");
    const BillingPage::Products &product = found.front();
    if (carts) {
        CounterCart::addProductToCart(*carts, 1, product.productCatelogId,
                                      [&] { return CounterCart::lineFromProduct(product, 1); });
    }
}
}

// Argument 1: up to the new line in the cart store; 0: up to the product found, which
// shows how much of the time the cart store's own write takes.
static void BM_EnterToNewCartLine(benchmark::State &state)
{
    ScanShop &shop = ScanShop::get();
    Database &carts = shop.carts();
    Database *target = state.range(0) ? &carts : nullptr;
    auto lines = carts.watchAllCartProduct(1); // the counter's cart list follows every insert
    ScanKeyBuffer buffer([](std::chrono::milliseconds, std::function<void()>) {});
    QString scanned;
    QObject::connect(&buffer, &ScanKeyBuffer::codeScanned, [&](const QString &code) { scanned = code; });
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (carts.numProductInCart(1) >= 50)
            carts.deleteProductInCart(1);
        for (QChar digit : barcodeOf((i++ * 7919) % productCount))
            buffer.keyEvent({true, false, QString(digit)});
        state.ResumeTiming();
        buffer.keyEvent({true, true, {}});
        runTask(scanToCart(target, scanned));
    }
}
BENCHMARK(BM_EnterToNewCartLine)
    ->ArgName("insert")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
