/*
 * Models two exchanges as plain structs: one fetches a shop's receipt settings, the other sends
 * them back changed. Each struct pairs its data members with a static fields() tuple that ties
 * every JSON key to a member and a kind of value, so the struct is also the description of its own
 * wire form. A fetched setting sits three levels down, in a row of the list inside the response's
 * holder, while the update carries its settings flat in one record and gets back only a code. The
 * fetched and the sent settings are separate types that overlap without matching, so a caller
 * moves values across member by member.
 */
#pragma once

// The shop's receipt settings as the printer-info and printer-update calls carry them; the
// local `printer` table uses the same names for its columns.

#include "json/record.h"

namespace PrinterSettingModel {
/// The shop whose settings are wanted; contact1 and contact2 always go out as null.
struct Info
{
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    // Static and built from member pointers alone, so the key table can be had at compile time
    // without an instance.
    static constexpr auto fields()
    {
        // The two null keys have no member behind them: no caller can give them a value, and the
        // comparison above does not see them.
        return std::tuple{Json::text("shopId", &Info::shopId), Json::alwaysNull("contact1"),
                          Json::alwaysNull("contact2")};
    }
};

/// One shop's receipt settings (flags "Y" or "N"), 23 keys.
struct Records
{
    std::optional<QString> shopId;
    // Unlike the request's keys of the same name, these carry values. contact1, contact2,
    // thankyou_msg, billTag_flag and composition have no member in ShopPrinterUpdateModel::Info,
    // so the update call cannot carry a change to them.
    std::optional<QString> contact1;
    std::optional<QString> contact2;
    std::optional<QString> gstno_flag;
    std::optional<QString> address_flag;
    std::optional<QString> mrp_flag;
    std::optional<QString> sp_flag;
    std::optional<QString> tnc_content;
    std::optional<QString> thankyou_msg;
    std::optional<QString> pname_wrap_flag;
    std::optional<QString> contact_flag;
    std::optional<QString> yousaved_flag;
    std::optional<QString> policy_flag;
    std::optional<QString> billTag_flag;
    std::optional<QString> printGst;
    std::optional<QString> footerOne;
    std::optional<QString> footerTwo;
    std::optional<QString> footerThree;
    // Each switch is held apart from its footer text, so a footer can be "N" here while footerOne
    // still keeps its words.
    std::optional<QString> footerOneOnOff;
    std::optional<QString> footerTwoOnOff;
    std::optional<QString> footerThreeOnOff;
    std::optional<QString> kot_print;
    std::optional<QString> composition;

    // Compares member by member. An unset optional equals only another unset one, so a row with
    // mrp_flag unset differs from a row with mrp_flag "N".
    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        using R = Records;
        // The keys are string literals, so renaming a member leaves the wire form as it was. A new
        // member needs its own entry here: the compiler does not report a missing one, and the
        // comparison would still count the member. Y/N members use flagText, free texts use text.
        return std::tuple{Json::text("shopId", &R::shopId),
                          Json::text("contact1", &R::contact1),
                          Json::text("contact2", &R::contact2),
                          Json::flagText("gstno_flag", &R::gstno_flag),
                          Json::flagText("address_flag", &R::address_flag),
                          Json::flagText("mrp_flag", &R::mrp_flag),
                          Json::flagText("sp_flag", &R::sp_flag),
                          Json::text("tnc_content", &R::tnc_content),
                          Json::text("thankyou_msg", &R::thankyou_msg),
                          Json::flagText("pname_wrap_flag", &R::pname_wrap_flag),
                          Json::flagText("contact_flag", &R::contact_flag),
                          Json::flagText("yousaved_flag", &R::yousaved_flag),
                          Json::flagText("policy_flag", &R::policy_flag),
                          Json::flagText("billTag_flag", &R::billTag_flag),
                          Json::flagText("printGst", &R::printGst),
                          Json::text("footerOne", &R::footerOne),
                          Json::text("footerTwo", &R::footerTwo),
                          Json::text("footerThree", &R::footerThree),
                          Json::flagText("footerOneOnOff", &R::footerOneOnOff),
                          Json::flagText("footerTwoOnOff", &R::footerTwoOnOff),
                          Json::flagText("footerThreeOnOff", &R::footerThreeOnOff),
                          Json::flagText("kot_print", &R::kot_print),
                          Json::flagText("composition", &R::composition)};
    }
};
}

/// The body of the printer-info call: {"info": PrinterSettingModel::Info}.
struct PrinterSettingRequest
{
    // Held by value, not as an optional, so a request has an info record even when no shop has
    // been set in it.
    PrinterSettingModel::Info info;

    // Relies on the comparison of the inner record; without that one, this default would be
    // deleted and comparing two requests would not compile.
    bool operator==(const PrinterSettingRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &PrinterSettingRequest::info)}; }
};

/// The holder of the settings rows; callers use the first row.
struct PrinterDetail
{
    // No list and an empty list are different values, and neither has a first row, so both must be
    // ruled out before taking it.
    std::optional<std::vector<PrinterSettingModel::Records>> records;

    bool operator==(const PrinterDetail &) const = default;
    static constexpr auto fields() { return std::tuple{Json::list("records", &PrinterDetail::records)}; }
};

/// The reply of the printer-info call.
struct PrinterSettingResponse
{
    // Has to be checked before the list inside it, since the holder itself may be unset.
    std::optional<PrinterDetail> printer_detail;

    bool operator==(const PrinterSettingResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("printer_detail", &PrinterSettingResponse::printer_detail)};
    }
};

namespace ShopPrinterUpdateModel {
/// The complete receipt settings, sent whole for every single change; all 23 keys are always
/// written, the unset ones as null.
struct Info
{
    // The order differs from PrinterSettingModel::Records: kot_print is second here and second to
    // last there. All members share one type, so a positional initialiser written for one struct
    // would compile for the other and put values in the wrong settings.
    std::optional<QString> shopId;
    std::optional<QString> kot_print;
    std::optional<QString> gstno_flag;
    std::optional<QString> address_flag;
    std::optional<QString> contact_flag;
    std::optional<QString> mrp_flag;
    std::optional<QString> sp_flag;
    std::optional<QString> yousaved_flag;
    std::optional<QString> policy_flag;
    std::optional<QString> pname_wrap_flag;
    std::optional<QString> printGst;
    std::optional<QString> footerOneOnOff;
    std::optional<QString> footerTwoOnOff;
    std::optional<QString> footerThreeOnOff;
    std::optional<QString> footerOne;
    std::optional<QString> footerTwo;
    std::optional<QString> footerThree;
    std::optional<QString> tnc_content;
    // This member and the four header ones have no counterpart in a fetched row; the other 18 do.
    // Filling this record from a row alone leaves these five unset, and they go out as null.
    std::optional<QString> hsnwith_productflag;
    std::optional<QString> header_1;
    std::optional<QString> header_2;
    std::optional<QString> header_1_flag;
    std::optional<QString> header_2_flag;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        using R = Info;
        // Entries follow the order of the members above, which makes a forgotten one easy to spot
        // when the two lists are compared.
        return std::tuple{Json::text("shopId", &R::shopId),
                          Json::flagText("kot_print", &R::kot_print),
                          Json::flagText("gstno_flag", &R::gstno_flag),
                          Json::flagText("address_flag", &R::address_flag),
                          Json::flagText("contact_flag", &R::contact_flag),
                          Json::flagText("mrp_flag", &R::mrp_flag),
                          Json::flagText("sp_flag", &R::sp_flag),
                          Json::flagText("yousaved_flag", &R::yousaved_flag),
                          Json::flagText("policy_flag", &R::policy_flag),
                          Json::flagText("pname_wrap_flag", &R::pname_wrap_flag),
                          Json::flagText("printGst", &R::printGst),
                          Json::flagText("footerOneOnOff", &R::footerOneOnOff),
                          Json::flagText("footerTwoOnOff", &R::footerTwoOnOff),
                          Json::flagText("footerThreeOnOff", &R::footerThreeOnOff),
                          Json::text("footerOne", &R::footerOne),
                          Json::text("footerTwo", &R::footerTwo),
                          Json::text("footerThree", &R::footerThree),
                          Json::text("tnc_content", &R::tnc_content),
                          Json::flagText("hsnwith_productflag", &R::hsnwith_productflag),
                          Json::text("header_1", &R::header_1),
                          Json::text("header_2", &R::header_2),
                          Json::flagText("header_1_flag", &R::header_1_flag),
                          Json::flagText("header_2_flag", &R::header_2_flag)};
    }
};
}

/// The body of the printer-update call: {"info": ShopPrinterUpdateModel::Info}.
struct ShopPrinterUpdateRequest
{
    ShopPrinterUpdateModel::Info info;

    bool operator==(const ShopPrinterUpdateRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &ShopPrinterUpdateRequest::info)}; }
};

/// The reply of the printer update; the local database answers code 1.
struct ShopPrinterUpdateResponse
{
    // An unset code is distinct from 0, and comparing it with 1 simply gives false, so that test
    // needs no check beforehand.
    std::optional<std::int64_t> code;

    bool operator==(const ShopPrinterUpdateResponse &) const = default;
    static constexpr auto fields() { return std::tuple{Json::integer("code", &ShopPrinterUpdateResponse::code)}; }
};
