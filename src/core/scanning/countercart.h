#pragma once

#include <QString>

#include <functional>

class Database;
class DbRow;
struct ProductFav;
struct ProductTableData;
namespace BillingPage { struct Products; }

/// How the billing counter turns a found product into a cart line: the add-to-cart rule that
/// every adding path shares (scan, pick list, panels, the favourites setup), the new line each
/// path builds, and the classification of the search field's text.
///
/// A product record that lacks a value a new line needs, or whose number texts do not read as
/// numbers, throws PosError before anything is written.
namespace CounterCart {

/// What the add-to-cart rule did.
enum class Added { Inserted, Stepped };

/// How far a second add of a product raises its line: the line's weight when it reads as a
/// number of at least 1 (a 500 g pack steps by 500), otherwise 1.
double quantityStep(const QString &lineWeight);

/// The add-to-cart rule on one cart: when the cart has a line of the product, raises the
/// first such line's quantity by its step and sets its amount to SP × quantity ÷ step (on
/// every line of the product); otherwise inserts the line `newLine` builds, which is called
/// only then.
Added addProductToCart(Database &store, int cartNo, const QString &catelogId,
                       const std::function<ProductTableData()> &newLine);

/// Where a new line from a search record comes from: a scan needs the record's offer flag,
/// the pick list takes a missing one as "N".
enum class OfferFlag { Required, DefaultNo };

/// The new line of a scanned or picked product (also the favourites setup's line from a
/// search record).
ProductTableData lineFromProduct(const BillingPage::Products &product, int cartNo,
                                 OfferFlag offer = OfferFlag::Required);

/// Which panel a product tile belongs to: the favourites keep the record's shop and discount;
/// top sellers and category products take the session's shop and, without a discount, MRP − SP.
enum class Panel { Favourites, TopSelling, Category };

/// The new line of a product tile of the counter's panels.
ProductTableData lineFromPanelProduct(const ProductFav &product, int cartNo, Panel panel,
                                      const QString &sessionShopId);

/// Whether `now`, a product read again from the shop's data, is the product a panel's tile names:
/// the tile's id, with the tile's code (letter case aside; a tile without a code: none) and, when
/// the tile has one, its name (ProductName::same). Prices and every other value are the
/// product's as stored now: a tile's record is a copy read when the panel was filled, and the
/// product may have been repriced since. Its id may also name another product by now (the data
/// replaced, the product's code or name changed): that one is not the tile's.
bool isTilesProduct(const ProductFav &tile, const BillingPage::Products &now);
/// The tile of `tile`'s product as `now` holds it: every value the panels bill or show from the
/// stored product.
ProductFav tileAsStoredNow(const ProductFav &tile, const BillingPage::Products &now);
/// What the cashier is told when a tile's id no longer names its product.
QString tileGoneText(const ProductFav &tile);

/// The favourites setup's line for a stored favourite (offer "N", stock 1, rouge "N").
ProductTableData lineFromFavourite(const ProductFav &product, int cartNo);

/// A row of the local product table read as a search record: every column under the key of the
/// same name, each value as its text (SQL NULL as "null"); description, product type and
/// product id left out. Throws Json::ReadError when a required key is missing.
BillingPage::Products productFromLocalRow(const DbRow &row);

/// What the counter's search field asks for as the cashier types.
enum class SearchKind {
    Clear,       ///< nothing to search: empty the pick list
    BarcodeTail, ///< a number of exactly five characters: barcodes ending in it
    Name,        ///< other text of three characters or more: names containing it
};
SearchKind classifySearch(const QString &text);

}
