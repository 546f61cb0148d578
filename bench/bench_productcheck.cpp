// One product write's check in the server mode (ProductClash::find: the code and the name a new
// product would hold) against the stand-in back end on loopback, for a shop of 200 and of 20,000
// products, one in fifty of them inactive: the check's cost is its fixed number of calls and
// what they answer, not the size of the catalogue's lists.
#include "../tests/support/runtask.h"
#include "backend/shopsession.h"
#include "benchshop.h"
#include "catalogue/productclash.h"
#include "common/apppaths.h"
#include "common/installsettings.h"
#include "common/preferences.h"
#include "localstandin.h"
#include "standindb.h"
#include "standinstore.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {
const QString shopId = QStringLiteral("501"); // the stand-in's demo shop

// A stand-in whose shop holds `products` generated products besides its demo ones.
class Catalogue
{
public:
    static LocalStandin &of(int products)
    {
        static std::map<int, std::unique_ptr<Catalogue>> made;
        std::unique_ptr<Catalogue> &one = made[products];
        if (!one)
            one.reset(new Catalogue(products));
        return one->m_standin;
    }

private:
    explicit Catalogue(int products)
    {
        static QTemporaryDir documents;
        AppPaths::setDocumentsDir(documents.path());
        AppPaths::setPreferencesFile(QDir(documents.path()).filePath(QStringLiteral("preferences.ini")));
        Preferences::reset();
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
        LoginResponse session;
        session.shopId = shopId;
        session.name = QStringLiteral("Bench Store");
        ShopSession::store(session);
        StandinDb &db = m_standin->store().db();
        StandinDb::Transaction transaction(db);
        for (int i = 1; i <= products; ++i) {
            db.exec("INSERT INTO product (shopId, barcode, productName, categoryId, price, sellingPrice, purchaseprice,"
                    " quantity, gstPercent, hsn, MeasureUnit, isMeasurable, openStock, weight, IsActive)"
                    " VALUES (?, ?, ?, '2', '120', '110', '90', '40', '5', '1006', 'U', 'N', 'N', '1', ?)",
                    {shopId, QStringLiteral("77%1").arg(10000000000LL + i), BenchShop::nameOf(i),
                     i % 50 == 0 ? QStringLiteral("N") : QStringLiteral("Y")});
        }
        transaction.commit();
    }

    LocalStandin m_standin;
};

// A new product of a new code whose name starts as many stored ones do: the check asks every
// search of the name and finds nothing to refuse.
void BM_NewProductCheck(benchmark::State &state)
{
    LocalStandin &standin = Catalogue::of(int(state.range(0)));
    InstallSettings settings = InstallSettings::get();
    settings.baseUrl = standin->baseUrl();
    InstallSettings::set(settings);
    ProductClash::Write write;
    write.code = QStringLiteral("8909999999999");
    write.name = QStringLiteral("Basmati Rice 250g pack new");
    for (auto _ : state) {
        standin->clearReceived();
        const std::optional<ProductClash::Clash> clash = runTask(ProductClash::find(nullptr, write));
        if (clash)
            state.SkipWithError("a new product met a clash");
    }
    state.counters["calls"] = double(standin->received().size());
}
BENCHMARK(BM_NewProductCheck)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
}
