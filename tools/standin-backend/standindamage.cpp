// The stand-in's damaged stock: each booking is kept and lowers the product's stock, so a
// later damage list ("damageProduct" of the product pages) shows it.

#include "standinrequest.h"
#include "standinstore.h"

#include "common/comman.h"

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {

using StandinRequest::text;

// Checks the amount and the product first, then writes the booking and the lowered stock together.
StandinReply bookDamage(StandinStore &store, const json &request)
{
    const json &info = StandinRequest::info(request);
    const QString productId = text(info, "productCatalogId");
    const QString shopId = text(info, "shopId");
    const QString typed = text(info, "quantity").trimmed();
    // The parsed number serves the check and the sum, while the booking keeps the trimmed text as
    // typed.
    const std::optional<double> quantity = Comman::tryParseAmount(typed);
    if (!quantity || *quantity <= 0)
        return StandinStore::reply(400, {{"message", "Invalid quantity"}});
    // Asking for the shop too matters because the UPDATE below goes by product id alone.
    const auto product = store.db().query("SELECT quantity FROM product WHERE productCatelogId = ? AND shopId = ?",
                                          {productId, shopId});
    if (product.empty())
        return StandinStore::reply(400, {{"message", "No such product"}});
    // A stock that is null or no number counts as 0. Nothing stops at zero: a stock of 2 less 5
    // damaged is stored as -3.
    const double stock =
        Comman::tryParseDouble(product[0].at(QStringLiteral("quantity")).value_or(QString())).value_or(0);
    // Without the transaction a failed UPDATE would leave a booking whose amount never left the
    // stock.
    StandinDb::Transaction transaction(store.db());
    store.db().exec("INSERT INTO damage_entry (productCatelogId, shopId, empId, quantity) VALUES (?, ?, ?, ?)",
                    {productId, shopId, text(info, "empId"), typed});
    store.db().exec("UPDATE product SET quantity = ? WHERE productCatelogId = ?",
                    {Comman::numberText(stock - *quantity), productId});
    transaction.commit();
    return StandinStore::reply(200, {{"message", "Damage product saved"}});
}

}

// Has to run before the "damageProduct" list is asked for, as that query joins this table.
void registerDamageRoutes(StandinStore &store)
{
    store.db().script(R"(
CREATE TABLE IF NOT EXISTS damage_entry (
  damageId INTEGER PRIMARY KEY AUTOINCREMENT, productCatelogId INTEGER NOT NULL, shopId TEXT NOT NULL,
  empId TEXT, quantity TEXT NOT NULL, date TEXT NOT NULL DEFAULT (datetime('now', 'localtime')));
)");
    store.route(QStringLiteral("/api/DamagedProduct/damageProductInfo"), bookDamage);
}
