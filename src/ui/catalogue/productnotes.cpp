/*
 * Ties product creation to the general note mechanism by saying how a product note is described
 * and how its product is found again. A note is kept before the send and closed with the send's
 * result. If one is left over, the lookup searches the shop's products by the barcode in the note
 * and returns the stored identity, or an empty object.
 */
#include "catalogue/productnotes.h"

#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/productname.h"

#include <QJsonObject>

namespace {
QString describeProduct(const QJsonObject &note)
{
    return QStringLiteral("the product ") + note.value(u"productName").toString() + QStringLiteral(" (barcode ")
           + note.value(u"barcode").toString() + u')';
}

// The shop's product of the barcode the note was sent with, under the same name (as the shop
// knows names: a back end may store it in another case, spacing or Unicode form).
QCoro::Task<QJsonObject> findProduct(QWidget *context, QJsonObject note)
{
    // Copied out first, since it is both the search value and part of the comparison below.
    const QString barcode = note.value(u"barcode").toString();
    ProductByNameOrBarcode::Info info;
    info.shop_id = ShopSession::restore().shopId;
    info.field.name = QStringLiteral("barcode");
    info.field.value = barcode;
    info.searchFromMasterTable = QStringLiteral("N");
    auto call = CatalogueData::lookupProduct(context, std::move(info));
    const ProductByNameOrBarcodeResponse reply = co_await std::move(call);
    for (const ProductByNameOrBarcode::Records &r : reply.records.value_or(std::vector<ProductByNameOrBarcode::Records>{})) {
        // Barcode and name must both agree: another product may hold the same code, and it must
        // not pass for the one that was sent.
        if (r.barcode == barcode && ProductName::same(r.productName.value_or(QString()), note.value(u"productName").toString()))
            co_return QJsonObject{{QStringLiteral("barcode"), barcode},
                                  {QStringLiteral("productCatelogId"), r.productCatelogId.toText()}};
    }
    co_return QJsonObject{};
}

// "key" names the field that holds a note's key, so it must stay the same as the one written in
// keep().
const NoteLookup::Kind productNotes{&KeptWrite::product(), QStringLiteral("key"), describeProduct, findProduct};
}

QCoro::Task<NoteLookup::Answer> ProductNotes::beforeSending(QWidget *context, QString key)
{
    return NoteLookup::beforeSending(context, productNotes, std::move(key));
}

void ProductNotes::keep(const QString &key, const QString &barcode, const QString &productName)
{
    NoteLookup::keep(productNotes, QJsonObject{{QStringLiteral("key"), key},
                                               {QStringLiteral("barcode"), barcode},
                                               {QStringLiteral("productName"), productName}});
}

void ProductNotes::sent(const QString &key, std::exception_ptr error)
{
    NoteLookup::sent(productNotes, key, std::move(error));
}

QCoro::Task<bool> ProductNotes::settleAll(QWidget *context)
{
    return NoteLookup::settleAll(context, productNotes);
}
