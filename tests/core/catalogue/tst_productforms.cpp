/*
 * Checks what the product forms accept, what they complain about and what they put in a request,
 * without a server or a screen. Small builders make a shop with two categories, a login and
 * filled-in forms; a test changes a field or two, passes the form to its check and compares the
 * messages or the request built from it. The edit form goes through one call that gives either
 * messages or an update, while the barcode and name forms have a check separate from their upload
 * and update builders. Message lists are compared whole, so both wording and order are fixed here.
 */
#include "catalogue/productforms.h"
#include "json/codec.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace ProductForms;

namespace {
// The forms hold a category by name and the requests carry its id, so these pairs give the
// expected values below: "Dairy" is sent as "3" and "Snacks" as "4".
Categories shopCategories()
{
    Categories list;
    for (const auto &[id, name] : {std::pair{"3", "Dairy"}, std::pair{"4", "Snacks"}}) {
        ShopCategory::Records c;
        c.categoryId = QString::fromLatin1(id);
        c.Name = Json::Value(nlohmann::ordered_json(name));
        list.push_back(c);
    }
    return list;
}

// Passing std::nullopt stands for a login with no staff id. The barcode requests below treat that
// differently: an upload sends a null empId, an update sends "1".
LoginResponse session(std::optional<QString> staff = QStringLiteral("7"))
{
    LoginResponse s;
    s.shopId = QStringLiteral("12");
    s.staffId = std::move(staff);
    return s;
}

// A form that passes checkEdit when the prices do, so a test can spoil one field and see only that
// field's message. Weight is left unset, which is accepted only because openStock is "N".
EditForm editForm(const QString &mrp, const QString &sp, const QString &pp = QString())
{
    EditForm f;
    f.name = QStringLiteral("Ghee");
    f.mrp = mrp;
    f.sellingPrice = sp;
    f.purchasePrice = pp;
    f.stock = QStringLiteral("4");
    f.categoryName = QStringLiteral("Dairy");
    f.gst = QStringLiteral("5");
    f.unitLabel = QStringLiteral("Gram");
    f.isActive = f.homeDelivery = f.openStock = f.isMeasurable = QStringLiteral("N");
    f.isOffer = QStringLiteral("Y");
    f.expiryDate = QStringLiteral("2099-01-01");
    return f;
}

// The weight of 250 and unit GM matter to the name form; the barcode form's requests do not take
// them from here. Stock is "0", which both checks let through when the form is otherwise complete.
UploadForm uploadForm(const QString &mrp, const QString &sp, const QString &pp)
{
    UploadForm f;
    f.name = QStringLiteral("Dal");
    f.barcode = QStringLiteral("890123");
    f.mrp = mrp;
    f.sellingPrice = sp;
    f.purchasePrice = pp;
    f.stock = QStringLiteral("0");
    f.categoryName = QStringLiteral("Snacks");
    f.weight = QStringLiteral("250");
    f.unitCode = QStringLiteral("GM");
    return f;
}
}

// Prices are read as numbers and written back with at least one decimal, so "100" goes out as
// "100.0". A purchase price that is empty or only blanks becomes "0.0".
TEST(ProductForms, EditSendsPricesAsNumberTexts)
{
    struct Case
    {
        const char *mrp, *sp, *pp;
        const char *price, *selling, *discount, *purchase;
    };
    // The discount is MRP less selling price in floating point and is not rounded: 100.1 - 90.2
    // gives 9.899999999999991, and that full text is expected. MRP equal to selling price is
    // accepted, even at 0.
    const Case cases[] = {
        {"100", "90", "", "100.0", "90.0", "10.0", "0.0"},
        {"100.1", "90.2", "  ", "100.1", "90.2", "9.899999999999991", "0.0"},
        {"50", "50", "12.5", "50.0", "50.0", "0.0", "12.5"},
        {"0", "0", "", "0.0", "0.0", "0.0", "0.0"},
    };
    for (const Case &c : cases) {
        const EditOutcome out = checkEdit(editForm(c.mrp, c.sp, c.pp), {QStringLiteral("9"), QStringLiteral("123"), QStringLiteral("N")},
                                          shopCategories(), session());
        // Stops the test here if the form was refused, because the lines below read through the
        // optional.
        ASSERT_TRUE(out.update) << c.mrp;
        EXPECT_EQ(out.update->price, c.price);
        EXPECT_EQ(out.update->sellingPrice, c.selling);
        EXPECT_EQ(out.update->discount, c.discount);
        EXPECT_EQ(out.update->purchaseprice, c.purchase);
        EXPECT_EQ(out.update->categoryId, "3");
        EXPECT_EQ(out.update->MeasureUnit, "GM");
        EXPECT_EQ(out.update->offer_present, "1");
        EXPECT_EQ(out.update->empId, "7");
    }
}

// Each case starts from a valid form, and any message at all must leave the update empty, so a
// refused form has nothing to send.
TEST(ProductForms, EditMessagesAndRefusals)
{
    struct Case
    {
        const char *name;
        std::function<void(EditForm &)> change;
        QStringList messages;
    };
    // One pass reports several faults together, in form order: name, stock, category. Missing and
    // unreadable fields can share a list, as the last case shows. A weight is demanded only once
    // openStock is "Y", where unset and "0.0" get the same message.
    const std::vector<Case> cases{
        {"mrp below sp", [](EditForm &f) { f.mrp = "80"; }, {"Mrp should be greater than Selling Price"}},
        {"empty name and stock",
         [](EditForm &f) { f.name.clear(); f.stock.clear(); },
         {"Please Enter Product Name", "Please Enter Stock"}},
        {"zero stock and no category",
         [](EditForm &f) { f.stock = "0"; f.categoryName = "None"; },
         {"Stock Should be greater than Zero", "Please Select Category"}},
        {"unreadable numbers",
         [](EditForm &f) { f.mrp = "1.2.3"; f.weight = "2..5"; f.alertQuantity = "."; },
         {"Enter valid number for MRP", "Enter valid number for Weight", "Enter valid number for Alert Quantity"}},
        {"an open-stock item of weight 0 or none",
         [](EditForm &f) { f.openStock = "Y"; f.weight = "0.0"; },
         {"Weight Should be greater than Zero"}},
        {"an open-stock item without a weight",
         [](EditForm &f) { f.openStock = "Y"; },
         {"Weight Should be greater than Zero"}},
        {"unreadable stock in the incomplete form",
         [](EditForm &f) { f.name.clear(); f.stock = "1.2.3"; },
         {"Please Enter Product Name", "Enter valid number for Stock"}},
    };
    for (const Case &c : cases) {
        // Built anew for each case so that one case's change does not reach the next.
        EditForm f = editForm("100", "90");
        c.change(f);
        const EditOutcome out = checkEdit(f, {}, shopCategories(), session());
        EXPECT_EQ(out.messages, c.messages) << c.name;
        EXPECT_FALSE(out.update) << c.name;
    }
}

// Both "GM" and "Gm" are read as gram, but only "GM" is written. An unknown code gives an empty
// label, and the name form turns "NA" into "U".
TEST(ProductForms, UnitCodesKeepGramAsGM)
{
    EXPECT_EQ(editUnitCode("Gram"), "GM");
    EXPECT_EQ(editUnitLabel(QStringLiteral("GM")), "Gram");
    EXPECT_EQ(editUnitLabel(QStringLiteral("Gm")), "Gram");
    EXPECT_EQ(editUnitLabel(QStringLiteral("X")), "");
    EXPECT_EQ(nameUnitCode(QStringLiteral("Gm")), "GM");
    EXPECT_EQ(nameUnitCode(QStringLiteral("NA")), "U");

    // After a save the list record shows the sent values; the hidden measurable choice stays.
    ShopProductInfoModel::Records record;
    record.isMeasurable = QStringLiteral("Y");
    // The form says isOffer "Y", which is sent as offer_present "1", yet the record must still
    // hold "0" afterwards: applyEdit does not carry the offer mark over to the list.
    record.offer_present = QStringLiteral("0");
    EditForm f = editForm("100", "90");
    f.isMeasurable = QStringLiteral("Y");
    const EditOutcome out = checkEdit(f, {}, shopCategories(), session());
    applyEdit(record, f, *out.update);
    EXPECT_EQ(record.MeasureUnit, "GM");
    EXPECT_EQ(record.price, "100.0");
    EXPECT_EQ(record.isMeasurable, "Y");
    EXPECT_EQ(record.offer_present, "0");
}

TEST(ProductForms, BarcodeFormChecksAndRequests)
{
    struct Case
    {
        const char *mrp, *sp, *pp;
        QStringList messages;
    };
    // The two price rules differ at equality: MRP 100 with selling price 100 passes, but selling
    // price 80 with purchase price 80 is refused. With an unreadable price only that message is
    // expected, not a comparison message as well.
    const Case cases[] = {
        {"100", "100", "80", {}},
        {"100", "80", "80", {"Selling Price should be greater than Purchase Price"}},
        {"90", "100", "120", {"Mrp should be greater than Selling Price", "Selling Price should be greater than Purchase Price"}},
        {"100", "90", "0", {}},
        {"100", "1.2.3", "10", {"Enter valid number for Selling Price"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkBarcodeForm(uploadForm(c.mrp, c.sp, c.pp)), c.messages) << c.mrp << c.sp << c.pp;

    // An untouched form lists every field this check requires. Weight and unit are not among them.
    UploadForm empty;
    EXPECT_EQ(checkBarcodeForm(empty),
              QStringList({"Please Enter Product Name", "Please Enter Barcode", "Please Enter MRP",
                           "Please Enter Selling Price", "Please Enter Purchase Price", "Please Enter Stock",
                           "Please Select Category"}));

    // The whole text is compared, so key order and value types count too: price is a JSON number
    // while sellingPrice stays the typed text. The form's 250 GM is not sent; weight goes as "0"
    // and the unit as "NA".
    const InsertProduct::Info insert = barcodeUpload(uploadForm("100", "90", "80"), shopCategories(), session(std::nullopt));
    EXPECT_EQ(Json::toText(insert),
              QByteArray(R"({"barcode":"890123","categoryId":"4","discount":"10.0","empId":null,"gstPercent":"0",)"
                         R"("homeDelivery":"Y","hsn":"0","isAdded":"Z","openStock":"N","price":100.0,"productName":"Dal",)"
                         R"("purchaseprice":"80","quantity":"0","rouge":"N","sellingPrice":"90","shopId":"12",)"
                         R"("weight":"0","MeasureUnit":"NA","isMeasurable":"N"})"));

    // For an update the stored record supplies what the barcode form does not decide: weight 0.5
    // and unit K win over the form's 250 GM. The id arrives as the number 57 and must leave as the
    // text "57".
    ProductByNameOrBarcode::Records record;
    record.productCatelogId = Json::Value(nlohmann::ordered_json(57));
    record.weight = QStringLiteral("0.5");
    record.MeasureUnit = QStringLiteral("K");
    record.openStock = record.isMeasurable = QStringLiteral("Y");
    record.offer_present = QStringLiteral("1");
    UploadForm change = uploadForm("100", "90", "80");
    change.homeDelivery = false;
    const UpdateProductModel::Info update = barcodeUpdate(change, record, shopCategories(), session(std::nullopt));
    EXPECT_EQ(update.weight, "0.5");
    EXPECT_EQ(update.productCatelogId, "57");
    // Unlike the edit form's "100.0", the typed text is sent unchanged.
    EXPECT_EQ(update.price, "100");
    EXPECT_EQ(update.empId, "1");
    EXPECT_EQ(update.homeDelivery, "N");
    EXPECT_EQ(update.IsActive, "Y");
    EXPECT_FALSE(update.expiry_date);
    EXPECT_EQ(update.MeasureUnit, "K");
}

TEST(ProductForms, NameFormChecksAndRequests)
{
    UploadForm noWeight = uploadForm("100", "90", "80");
    noWeight.weight.clear();
    // Raised from "0" so that the missing weight is the only thing left to report.
    noWeight.stock = QStringLiteral("5");
    // The first flag decides whether an empty weight is refused; with false the same form passes.
    // A weight of zero is refused under either value, as checked further down.
    EXPECT_EQ(checkNameForm(noWeight, true, true), QStringList({"Please Enter Weight"}));
    EXPECT_TRUE(checkNameForm(noWeight, false, true).isEmpty());

    UploadForm onlyName;
    onlyName.name = QStringLiteral("Loose rice");
    onlyName.stock = QStringLiteral("0");
    // No barcode is asked for here, unlike in the barcode form. Stock "0" is reported beside the
    // missing fields, though the complete forms below, also with stock "0", get no stock message.
    EXPECT_EQ(checkNameForm(onlyName, true, true),
              QStringList({"Please Enter MRP", "Please Enter Selling Price", "Please Enter Purchase Price",
                           "Stock Should be greater than Zero", "Please Select Category", "Please Enter Weight"}));
    EXPECT_EQ(checkNameForm(uploadForm("50", "60", "70"), true, true),
              QStringList({"Mrp should be greater than Selling Price",
                           "Selling Price should be greater than Purchase Price"}));
    UploadForm badWeight = uploadForm("100", "90", "80");
    badWeight.weight = QStringLiteral("1.2.3");
    EXPECT_EQ(checkNameForm(badWeight, true, true), QStringList({"Enter valid number for Weight"}));
    UploadForm zeroWeight = uploadForm("100", "90", "80");
    zeroWeight.weight = QStringLiteral("0");
    EXPECT_EQ(checkNameForm(zeroWeight, true, true), QStringList({"Weight Should be greater than Zero"}));
    EXPECT_EQ(checkNameForm(zeroWeight, false, true), QStringList({"Weight Should be greater than Zero"}));

    UploadForm gram = uploadForm("100", "80", "70");
    // The barcode is handed in separately. Unit GM makes the product both openStock and
    // isMeasurable, and the weight is written as a number text, 250 becoming "250.0".
    const InsertProduct::Info insert = nameUpload(gram, QStringLiteral("1226030514077"), shopCategories(), session());
    EXPECT_EQ(insert.weight, "250.0");
    EXPECT_EQ(insert.MeasureUnit, "GM");
    EXPECT_EQ(insert.openStock, "Y");
    EXPECT_EQ(insert.isMeasurable, "Y");
    EXPECT_EQ(insert.discount, "20.0");
    // This form is reused: the unit "U" set here also applies to both updates below.
    gram.unitCode = QStringLiteral("U");
    EXPECT_EQ(nameUpload(gram, QString(), shopCategories(), session()).openStock, "N");

    ProductByNameOrBarcode::Records na;
    na.productCatelogId = Json::Value(nlohmann::ordered_json("8"));
    na.MeasureUnit = QStringLiteral("NA");
    na.barcode = QStringLiteral("555");
    // A record with unit "NA" keeps that unit and weight "0", although the form says "U" and 250.
    const UpdateProductModel::Info naUpdate = nameUpdate(gram, na, shopCategories(), session());
    EXPECT_EQ(naUpdate.weight, "0");
    EXPECT_EQ(naUpdate.MeasureUnit, "NA");
    EXPECT_EQ(naUpdate.openStock, "N");
    EXPECT_EQ(naUpdate.barcode, "555");
    ProductByNameOrBarcode::Records kilo = na;
    kilo.MeasureUnit = QStringLiteral("K");
    // With no weight typed and the unit changed from K to U, the update falls back to a weight of
    // "1".
    gram.weight.clear();
    const UpdateProductModel::Info kiloUpdate = nameUpdate(gram, kilo, shopCategories(), session());
    EXPECT_EQ(kiloUpdate.weight, "1");
    EXPECT_EQ(kiloUpdate.MeasureUnit, "U");
    // "Unit" chosen: counted in pieces from now on.
    EXPECT_EQ(kiloUpdate.isMeasurable, "N");

    // A jar counted in pieces (unit U, weight 0, as the product sheet makes it) whose prices are
    // changed: its weight is not demanded, and neither its unit, weight nor flags change. A unit
    // sold by measure chosen over it does need a weight.
    ProductByNameOrBarcode::Records jar = na;
    jar.MeasureUnit = QStringLiteral("U");
    jar.weight = QStringLiteral("0");
    jar.isMeasurable = jar.openStock = QStringLiteral("N");
    // The form as it stood before any typing. Passed by pointer to the check and the builder, it
    // lets them tell an untouched unit and weight from ones the user chose.
    UploadForm opened = uploadForm("100", "90", "80");
    opened.unitCode = QStringLiteral("U");
    opened.weight = QStringLiteral("0");
    UploadForm repriced = opened;
    repriced.sellingPrice = QStringLiteral("85");
    EXPECT_TRUE(checkNameForm(repriced, false, true, &opened).isEmpty());
    const UpdateProductModel::Info jarUpdate = nameUpdate(repriced, jar, shopCategories(), session(), &opened);
    EXPECT_EQ(jarUpdate.isMeasurable, "N");
    EXPECT_EQ(jarUpdate.openStock, "N");
    EXPECT_EQ(jarUpdate.weight, "0");
    EXPECT_EQ(jarUpdate.MeasureUnit, "U");
    // Only the unit differs from the repriced form, so the weight is still the jar's "0" and is
    // now refused. Typing 1 makes the product measurable.
    UploadForm weighed = repriced;
    weighed.unitCode = QStringLiteral("K");
    EXPECT_EQ(checkNameForm(weighed, false, true, &opened), QStringList({"Weight Should be greater than Zero"}));
    weighed.weight = QStringLiteral("1");
    EXPECT_EQ(nameUpdate(weighed, jar, shopCategories(), session(), &opened).isMeasurable, "Y");

    const UpdateProductModel::Info off = deactivation(na, session());
    // Counts the fields written as null, which pins that unset fields stay in the request instead
    // of being dropped. A new optional field left unset by deactivation would change this number.
    EXPECT_EQ(Json::toText(off).count("null"), 20);
}
