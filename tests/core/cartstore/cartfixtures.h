/*
 * Builds ready-made billing lines and purchase-line values for the cart store tests. The tests
 * compare against these exact values, so a change here can alter expected results elsewhere.
 */
#pragma once

#include "cartstore/database.h"
#include "cartstore/purchaselinevalues.h"

#include <QString>

/// A billing line as the counter builds it: every required field given.
inline ProductTableData billingLine(qint64 cartNo, const QString &catelogId, double total)
{
    ProductTableData row;
    // Id "7" gives the name "Item 7", which tests compare literally.
    row.productName = QStringLiteral("Item ") + catelogId;
    row.shopId = QStringLiteral("7");
    row.barcode = QStringLiteral("890") + catelogId;
    row.catelogId = catelogId;
    row.categoryId = QStringLiteral("3");
    row.weight = QStringLiteral("1");
    row.measureUnit = QStringLiteral("U");
    row.gstPercent = QStringLiteral("18");
    row.isAdded = QStringLiteral("N");
    row.isOffer = QStringLiteral("N");
    row.offerProduct = QStringLiteral("N");
    row.quantity = 12;
    row.count = 1;
    row.needQuantity = 1;
    row.total = total;
    row.price = total;
    row.sellingPrice = total;
    // Half the total: a line of 10 is bought at 5. The optional description and parentCatelogId
    // stay unset, and the JSON tests rely on that.
    row.purchasePrice = total / 2;
    row.stock = 12;
    row.rouge = QStringLiteral("N");
    row.cartNo = cartNo;
    return row;
}

/// The values of the GRN dialog for one line.
inline GrnLineValues grnValues(double purchasePrice, double quantity, const QString &discount,
                               const QString &gst, const QString &cess)
{
    GrnLineValues v;
    v.measureUnit = QStringLiteral("U");
    v.productName = QStringLiteral("Rice 5kg");
    v.barcode = QStringLiteral("8901");
    v.categoryId = QStringLiteral("3");
    v.gst = gst;
    v.hsnNo = QStringLiteral("1006");
    v.cess = cess;
    v.exp_time = QStringLiteral("2026-01-31");
    v.distributorId = QStringLiteral("42");
    v.alertOnProductQuantity = QStringLiteral("5");
    v.discount = discount;
    v.quantity = quantity;
    v.parentPosition = -1;
    // The plain product, with discount, GST and cess left out: a price of 50 and a quantity of 4
    // give 200.
    v.total = purchasePrice * quantity;
    v.mrp = 70;
    v.sellingPrice = 65;
    v.purchasePrice = purchasePrice;
    v.rouge = QStringLiteral("N");
    return v;
}
