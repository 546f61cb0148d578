// The catalogue screens on a generated shop of 100,000 products (some inactive, some low in
// stock, a third without home delivery, eight categories): the name search from text to
// records, as the product search and the upload lookup run it, and page 1 and the last
// non-empty page of each product list and of one category.
#include "../tests/support/runtask.h"
#include "benchshop.h"
#include "catalogue/cataloguedata.h"
#include "common/apppaths.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

private:
    Shop()
    {
        BenchShop::fill(m_dir.path(), productCount);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
        auto db = SqliteConnection::open(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"));
        db->execute("UPDATE product SET "
                    "IsActive = CASE WHEN productCatelogId % 50 = 0 THEN 'N' ELSE 'Y' END, "
                    "quantity = CASE WHEN productCatelogId % 40 = 0 THEN 2 ELSE 1000 END, "
                    "alertOnProductQuantity = 5, "
                    "homeDelivery = CASE WHEN productCatelogId % 3 = 0 THEN 'N' ELSE 'Y' END, "
                    "categoryId = productCatelogId % 8 + 1");
    }
    QTemporaryDir m_dir;
};

ShopProductInfoModel::Info pageOf(std::int64_t page, int list)
{
    ShopProductInfoModel::Info info;
    info.shopId = BenchShop::shopId;
    info.offset = page;
    switch (list) {
    case 1:
        info.type = QStringLiteral("lowInventry");
        break;
    case 2:
        info.type = QStringLiteral("inActive");
        break;
    case 3:
        info.type = QStringLiteral("homeDeliveryOff");
        break;
    case 4:
        info.categoryId = QStringLiteral("5");
        break;
    default:
        break;
    }
    return info;
}

// The last page that holds rows, found once by halving.
std::int64_t lastPage(int list)
{
    std::int64_t low = 1, high = productCount / 20 + 1;
    while (low < high) {
        const std::int64_t mid = (low + high + 1) / 2;
        if (runTask(CatalogueData::productPage(nullptr, pageOf(mid, list))).records->empty())
            high = mid - 1;
        else
            low = mid;
    }
    return low;
}
}

static void BM_NameSearchToRecords(benchmark::State &state)
{
    Shop::get();
    for (auto _ : state) {
        const auto found = runTask(CatalogueData::searchProducts(nullptr, QString(), QStringLiteral("dal ghee")));
        if (found.empty())
            state.SkipWithError("nothing found");
    }
}
BENCHMARK(BM_NameSearchToRecords)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_UploadLookupByName(benchmark::State &state)
{
    Shop::get();
    ProductByNameOrBarcode::Info info;
    info.shop_id = BenchShop::shopId;
    info.field = Field{QStringLiteral("productName"), QStringLiteral("dal ghee")};
    for (auto _ : state) {
        const auto reply = runTask(CatalogueData::lookupProduct(nullptr, info));
        if (!reply.records || reply.records->empty())
            state.SkipWithError("nothing found");
    }
}
BENCHMARK(BM_UploadLookupByName)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Argument 0: list (0 all, 1 low stock, 2 inactive, 3 no home delivery, 4 one category);
// argument 1: 0 page 1, 1 the last non-empty page.
static void BM_ProductPage(benchmark::State &state)
{
    Shop::get();
    const int list = int(state.range(0));
    const std::int64_t page = state.range(1) == 0 ? 1 : lastPage(list);
    state.SetLabel(QStringLiteral("page %1").arg(page).toStdString());
    for (auto _ : state) {
        const auto response = runTask(CatalogueData::productPage(nullptr, pageOf(page, list)));
        if (!response.records || response.records->empty())
            state.SkipWithError("empty page");
    }
}
BENCHMARK(BM_ProductPage)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
