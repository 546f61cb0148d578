/*
 * Builds the generated shop that the benchmarks run on. The folders and the session are set first,
 * then the database helper prepares the shop file, and only then does a direct connection insert
 * the products. Names and barcodes are computed from the product's number, so a benchmark can name
 * product i without a query. The shop with bills is made once per program and shared.
 */
#include "benchshop.h"

#include "../tests/support/runtask.h"
#include "backend/shopsession.h"
#include "common/apppaths.h"
#include "common/installsettings.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "records/session.h"

#include <QDir>
#include <QTemporaryDir>

#include <ctime>
#include <iterator>

namespace {
const char *const words[] = {"Basmati", "Rice", "Toor", "Dal", "Sunflower", "Oil", "Masala", "Tea",
                             "Coffee", "Sugar", "Salt", "Atta", "Biscuit", "Soap", "Shampoo", "Paste",
                             "Ghee", "Paneer", "Milk", "Curd", "Namkeen", "Poha", "Rava", "Jaggery"};
}

QString BenchShop::barcodeOf(int i)
{
    // The sum keeps ten digits, so with the prefix there are 13: product 7919 gets 8901000007919.
    return QStringLiteral("890%1").arg(1000000000 + i);
}

// The two words repeat after 576 products; the number at the end keeps names unique. Product 25 is
// "Rice Rice 125g pack 25".
QString BenchShop::nameOf(int i)
{
    const int n = static_cast<int>(std::size(words));
    return QStringLiteral("%1 %2 %3g pack %4")
        .arg(QLatin1String(words[i % n]), QLatin1String(words[(i / n) % n]))
        .arg(100 + i % 900)
        .arg(i);
}

void BenchShop::fill(const QString &documentsDir, int products)
{
    AppPaths::setDocumentsDir(documentsDir);
    AppPaths::setPreferencesFile(QDir(documentsDir).filePath(QStringLiteral("preferences.ini")));
    Preferences::reset();
    InstallSettings settings = InstallSettings::get();
    settings.staffPlaceholderPassword = QStringLiteral("placeholder-19-char");
    InstallSettings::set(settings);
    LoginResponse session;
    session.shopId = shopId;
    session.name = QStringLiteral("Bench Store");
    session.latitude = session.longitude = QStringLiteral("0");
    session.gst = QStringLiteral("5");
    session.skipNumber = QStringLiteral("11111111");
    session.printerSize = QStringLiteral("58");
    session.ProductAddedWhileBilling = QStringLiteral("N");
    session.zoneId = QStringLiteral("7");
    session.shopCode = shopId;
    ShopSession::store(session);

    // Has to finish before the file is opened directly below, as the inserts need its tables.
    runTask(Databasehelper::instance().databse());
    auto db = SqliteConnection::open(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"));
    SqliteTransaction transaction(*db);
    for (int i = 0; i < products; ++i)
        db->execute("INSERT INTO product (shopId, productName, barcode, price, sellingPrice, "
                    "purchaseprice, gstPercent, quantity, hsn, categoryId) "
                    "VALUES (?, ?, ?, 120, 110, 90, ?, 1000, '0402', 3)",
                    {shopId, nameOf(i), barcodeOf(i), (i % 4) * 6});
    transaction.commit();
}

void BenchShop::openBillsShop(int products, int bills)
{
    static bool open = false;
    if (open)
        return;
    open = true;
    // Days and months of the reports and history are the shop's local ones: India's.
    qputenv("TZ", "IST-5:30");
    // Makes the C library take up the new TZ before any date is computed.
    tzset();
    static QTemporaryDir dir;
    fill(dir.path(), products);
    fillBills(bills);
}
