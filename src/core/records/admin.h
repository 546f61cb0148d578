/*
 * Describes the JSON bodies for roles, access tabs, staff, expenses and loyalty as plain structs.
 * Each struct has a static fields() that ties JSON keys to members and gives the kind of each
 * value, so one general reader and writer can serve them all. A request wraps its Info under the
 * key "info", and a list reply holds an optional list beside an optional count. The structs check
 * no values and keep no shared state; whoever fills or reads them must know which fields matter.
 */
#pragma once

// The administration's records: roles and their access tabs, staff accounts, shop expenses
// with their log, and the loyalty scheme. Request writers put their fixed values whatever the
// record's field holds; the staff records carry passwords, so nothing here is ever logged.

#include "json/record.h"

#include <cstdint>
#include <optional>
#include <vector>

// Roles and access tabs.

namespace ShopAllRole {
/// The question for the shop's roles (and, as ShopStaff::Info, for its staff).
struct Info
{
    // Written as "Y" through fixedText, so a caller need not set it. What it holds still counts in
    // operator==, so two questions that write the same body can compare unequal.
    std::optional<QString> isOwner;
    std::optional<QString> shopId;

    // Compares member by member. An unset optional differs from one that holds an empty text, so a
    // field that was never filled is not equal to "".
    bool operator==(const Info &) const = default;
    // Static, so the layout is known without an object. A new member must be entered here as well:
    // without an entry it would take part in comparisons but never be read or written as JSON.
    static constexpr auto fields()
    {
        return std::tuple{Json::fixedText("isOwner", &Info::isOwner, "Y"),
                          Json::text("shopId", &Info::shopId)};
    }
};

/// One role of the shop.
struct Records
{
    // A text here, while AddNewRoleResponse gives the id as an integer: role 7 is "7" in this list
    // and 7 there, so convert before comparing the two.
    std::optional<QString> roleId;
    std::optional<QString> shopId;
    std::optional<QString> role_name;
    // UpdateAccessTab::Info sends a role's first page back under another key, "url".
    std::optional<QString> first_page;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("roleId", &Records::roleId),
                          Json::text("shopId", &Records::shopId),
                          Json::text("role_name", &Records::role_name),
                          Json::text("first_page", &Records::first_page)};
    }
};
}

// The body sent for the role list. For shop "12" it is {"info":{"isOwner":"Y","shopId":"12"}}.
struct ShopAllRoleRequest
{
    // Not optional, so a default-made request already holds an Info, though its texts are still
    // unset.
    ShopAllRole::Info info;

    bool operator==(const ShopAllRoleRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &ShopAllRoleRequest::info)}; }
};

// The list of roles as answered. Both members can be unset, so test each before reading it.
struct ShopAllRoleResponse
{
    // An unset list and a list with no entries are different states, and operator== tells them
    // apart.
    std::optional<std::vector<ShopAllRole::Records>> records;
    // Read from its own key; nothing here ties it to the size of records, so loop over the list
    // itself and not up to this number.
    std::optional<std::int64_t> count;

    bool operator==(const ShopAllRoleResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &ShopAllRoleResponse::records),
                          Json::integer("count", &ShopAllRoleResponse::count)};
    }
};

namespace AddNewRole {
// What a new role is made from. It carries no role id, since the id comes back in
// AddNewRoleResponse.
struct Info
{
    std::optional<QString> shopId;
    std::optional<QString> role_name;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("shopId", &Info::shopId), Json::text("role_name", &Info::role_name)};
    }
};
}

// Wraps the new role's shop and name under "info", the same envelope as the other requests use.
struct AddNewRoleRequest
{
    AddNewRole::Info info;

    bool operator==(const AddNewRoleRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &AddNewRoleRequest::info)}; }
};

/// The role just created; its id is a JSON integer here.
struct AddNewRoleResponse
{
    // To ask for the tabs of the role just created, turn this into text first, because
    // AllAccessTab::Info takes its roleId as a QString: 7 becomes "7".
    std::optional<std::int64_t> roleId;
    std::optional<QString> role_name;

    bool operator==(const AddNewRoleResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::integer("roleId", &AddNewRoleResponse::roleId),
                          Json::text("role_name", &AddNewRoleResponse::role_name)};
    }
};

namespace AllAccessTab {
// Asks for the tabs of one role by its id alone; unlike UpdateAccessTab::Info it names no shop.
struct Info
{
    std::optional<QString> roleId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields() { return std::tuple{Json::text("roleId", &Info::roleId)}; }
};

/// One menu tab and whether the role may open it ("Flag" "1") or not ("0").
struct Records
{
    std::optional<QString> access_tab_name;
    std::optional<QString> access_tabId;
    // The address of this one tab; it is not the role's first page, which UpdateAccessTab::Info
    // holds in a member that is also called url.
    std::optional<QString> url;
    // Compare the text, not the presence: an optional holding "0" is still set, so a plain test of
    // the optional would take a forbidden tab for an allowed one.
    std::optional<QString> Flag;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("access_tab_name", &Records::access_tab_name),
                          Json::text("access_tabId", &Records::access_tabId),
                          Json::text("url", &Records::url),
                          Json::text("Flag", &Records::Flag)};
    }
};
}

// For role "7" the body is {"info":{"roleId":"7"}}.
struct AllAccessTabRequest
{
    AllAccessTab::Info info;

    bool operator==(const AllAccessTabRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &AllAccessTabRequest::info)}; }
};

// The tabs of the role asked for. The reply does not repeat the role id, so the caller has to
// remember which role it asked about.
struct AllAccessTabResponse
{
    // The same record type goes into UpdateAccessTab::Info::tabList, so a received list can have
    // its flags changed and be sent back without conversion.
    std::optional<std::vector<AllAccessTab::Records>> records;
    std::optional<std::int64_t> count;

    bool operator==(const AllAccessTabResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &AllAccessTabResponse::records),
                          Json::integer("count", &AllAccessTabResponse::count)};
    }
};

namespace UpdateAccessTab {
/// A role's whole tab list, ticked and unticked, and its first page unchanged.
struct Info
{
    std::optional<QString> roleId;
    std::optional<QString> shopId;
    // Rows that are switched off stay in the list with Flag "0"; leaving them out would not send
    // the whole list this request stands for. A plain vector has no unset state, unlike the lists
    // in the replies.
    std::vector<AllAccessTab::Records> tabList;
    // Belongs to the role, not to a tab; copy it from the role's first_page to keep that page as
    // it is.
    std::optional<QString> url;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("roleId", &Info::roleId), Json::text("shopId", &Info::shopId),
                          Json::listOrEmpty("tabList", &Info::tabList), Json::text("url", &Info::url)};
    }
};
}

// The envelope of a tab update. The rows lie one level deeper, as in
// {"info":{"roleId":"7","shopId":"12","tabList":[{"Flag":"1"}]}}, shortened here.
struct UpdateAccessTabRequest
{
    UpdateAccessTab::Info info;

    bool operator==(const UpdateAccessTabRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &UpdateAccessTabRequest::info)}; }
};

// Staff.

namespace ShopStaff {
using Info = ShopAllRole::Info;

/// One staff account. The password is listed as "" by this program's own stores.
struct Records
{
    // Identifies the account in updates and deletions too. The key is spelled with one f in all of
    // them, and a reader looks for exactly that spelling.
    std::optional<QString> stafId;
    std::optional<QString> name;
    std::optional<QString> mobile;
    std::optional<QString> shopId;
    // An empty text does not mean that the account has no password. Passing it on unchanged in
    // UpdateStaffInfo::Info is harmless, because an empty password there keeps the stored one.
    std::optional<QString> password;
    // InsertNewStaff writes "Y" into this key and DeleteStaff writes "D", so the text has to be
    // compared and not just tested for presence.
    std::optional<QString> active;
    std::optional<QString> admin_flag;
    std::optional<QString> role;
    // The key here is "role_name", but UpdateStaffInfo::Info calls its own "roleName"; copy the
    // value by member when an edit is built from a listed account.
    std::optional<QString> role_name;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("stafId", &Records::stafId),
                          Json::text("name", &Records::name),
                          Json::text("mobile", &Records::mobile),
                          Json::text("shopId", &Records::shopId),
                          Json::text("password", &Records::password),
                          Json::flagText("active", &Records::active),
                          Json::text("admin_flag", &Records::admin_flag),
                          Json::text("role", &Records::role),
                          Json::text("role_name", &Records::role_name)};
    }
};
}

namespace StaffRoles {
using Records = ShopAllRole::Records;
}

// Writes the same body as ShopAllRoleRequest, since both hold the same Info type. Being a type of
// its own, it cannot be passed by mistake where the role request is expected.
struct ShopStaffRequest
{
    ShopStaff::Info info;

    bool operator==(const ShopStaffRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &ShopStaffRequest::info)}; }
};

// The staff half of ShopStaffResponse: a list with its count, nested under a key of that reply.
struct AllStaff
{
    std::optional<std::vector<ShopStaff::Records>> records;
    std::optional<std::int64_t> count;

    bool operator==(const AllStaff &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &AllStaff::records), Json::integer("count", &AllStaff::count)};
    }
};

// The role half of ShopStaffResponse. It has the layout of ShopAllRoleResponse and the same
// element type, so code that works on the records fits both.
struct Roles
{
    std::optional<std::vector<StaffRoles::Records>> records;
    std::optional<std::int64_t> count;

    bool operator==(const Roles &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &Roles::records), Json::integer("count", &Roles::count)};
    }
};

// Brings accounts and roles in one reply. Reading a list passes two optionals, first the half and
// then its records, and either can be unset.
struct ShopStaffResponse
{
    std::optional<AllStaff> allStaff;
    // The key is "Roles" with a capital R, although the member and the neighbouring key "allStaff"
    // begin with a small letter.
    std::optional<Roles> roles;

    bool operator==(const ShopStaffResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("allStaff", &ShopStaffResponse::allStaff),
                          Json::record("Roles", &ShopStaffResponse::roles)};
    }
};

namespace InsertNewStaff {
// A new account as it is sent. Two of its values are fixed by the writer, so the caller supplies
// only mobile, name, password, role and shop.
struct Info
{
    std::optional<QString> active;
    // Written as "0" whatever is set here, so this request cannot ask for another admin flag.
    std::optional<QString> admin_flag;
    std::optional<QString> mobile;
    std::optional<QString> name;
    std::optional<QString> password;
    std::optional<QString> role;
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::fixedText("active", &Info::active, "Y"),
                          Json::fixedText("admin_flag", &Info::admin_flag, "0"),
                          Json::text("mobile", &Info::mobile),
                          Json::text("name", &Info::name),
                          Json::text("password", &Info::password),
                          Json::text("role", &Info::role),
                          Json::text("shopId", &Info::shopId)};
    }
};
}

// Puts the new account under "info"; the fixed values come from the inner fields(), so the wrapper
// adds nothing of its own.
struct InsertNewStaffRequest
{
    InsertNewStaff::Info info;

    bool operator==(const InsertNewStaffRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &InsertNewStaffRequest::info)}; }
};

// Answers with a text only. The id of the new account is not part of it, so an edit or deletion
// needs the id from the staff list.
struct InsertNewStaffResponse
{
    std::optional<QString> response;

    bool operator==(const InsertNewStaffResponse &) const = default;
    static constexpr auto fields() { return std::tuple{Json::text("response", &InsertNewStaffResponse::response)}; }
};

namespace UpdateStaffInfo {
/// An empty password keeps the stored one.
struct Info
{
    // Not a fixed value, unlike in the insert and the deletion: the caller has to supply it,
    // normally from the listed account.
    std::optional<QString> active;
    // Fixed at "0": the value of the listed account is not carried over, whatever was copied into
    // this member.
    std::optional<QString> admin_flag;
    std::optional<QString> mobile;
    std::optional<QString> name;
    std::optional<QString> password;
    std::optional<QString> role;
    std::optional<QString> roleName;
    std::optional<QString> shopId;
    // Tells which account is meant; an insert has no such member, which is the main difference
    // between the two bodies.
    std::optional<QString> stafId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::flagText("active", &Info::active),
                          Json::fixedText("admin_flag", &Info::admin_flag, "0"),
                          Json::text("mobile", &Info::mobile),
                          Json::text("name", &Info::name),
                          Json::text("password", &Info::password),
                          Json::text("role", &Info::role),
                          Json::text("roleName", &Info::roleName),
                          Json::text("shopId", &Info::shopId),
                          Json::text("stafId", &Info::stafId)};
    }
};
}

// The wrapper is named UpdateStaffRequest while its content lies in the namespace UpdateStaffInfo;
// the other requests share the name of their namespace.
struct UpdateStaffRequest
{
    UpdateStaffInfo::Info info;

    bool operator==(const UpdateStaffRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &UpdateStaffRequest::info)}; }
};

namespace DeleteStaff {
// A deletion is expressed as a state: the body carries "D" under "active", together with the id,
// mobile and shop of the account.
struct Info
{
    // Need not be set, as "D" is written in any case.
    std::optional<QString> active;
    std::optional<QString> mobile;
    std::optional<QString> shopId;
    std::optional<QString> stafId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::fixedText("active", &Info::active, "D"),
                          Json::text("mobile", &Info::mobile),
                          Json::text("shopId", &Info::shopId),
                          Json::text("stafId", &Info::stafId)};
    }
};
}

// For account "5" the body has {"info":{"active":"D","stafId":"5"}} plus the mobile number and the
// shop.
struct DeleteStaffRequest
{
    DeleteStaff::Info info;

    bool operator==(const DeleteStaffRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &DeleteStaffRequest::info)}; }
};

// Expenses and their log.

namespace ShopExpenses {
// Asks for one month's expenses of a shop. The month is free text here and its form is not
// checked, so the caller must bring it into the form the receiver expects.
struct Info
{
    std::optional<QString> month;
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("month", &Info::month), Json::text("shopId", &Info::shopId)};
    }
};

/// The present state of one expense.
struct Records
{
    std::optional<QString> expenseId;
    std::optional<QString> shopId;
    std::optional<QString> empId;
    std::optional<QString> expenseType;
    std::optional<QString> flag;
    // A text, so it must be turned into a number before adding or comparing: as texts, "100" comes
    // before "20".
    std::optional<QString> amount;
    std::optional<QString> dateEntered;
    std::optional<QString> paymentMode;
    std::optional<QString> paidTo;
    std::optional<QString> comments;
    std::optional<QString> IsActive;
    // InsertShopExpenses writes "N" under this key and UpdateShopExpenses writes "Y".
    std::optional<QString> isUpdated;
    // Appears in what is read only; neither the insert nor the update has a member for it, so it
    // cannot be changed through them.
    std::optional<QString> name;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("expenseId", &Records::expenseId),
                          Json::text("shopId", &Records::shopId),
                          Json::text("empId", &Records::empId),
                          Json::text("expenseType", &Records::expenseType),
                          Json::text("flag", &Records::flag),
                          Json::text("amount", &Records::amount),
                          Json::text("dateEntered", &Records::dateEntered),
                          Json::text("paymentMode", &Records::paymentMode),
                          Json::text("paidTo", &Records::paidTo),
                          Json::text("comments", &Records::comments),
                          Json::flagText("IsActive", &Records::IsActive),
                          Json::flagText("isUpdated", &Records::isUpdated),
                          Json::text("name", &Records::name)};
    }
};
}

// For example {"info":{"month":"...","shopId":"12"}}, with the month as the caller wrote it.
struct ShopExpensesRequest
{
    ShopExpenses::Info info;

    bool operator==(const ShopExpensesRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &ShopExpensesRequest::info)}; }
};

// The expenses of the month asked for, each in its present state; earlier versions come through
// ShopExpensesLogResponse.
struct ShopExpensesResponse
{
    std::optional<std::vector<ShopExpenses::Records>> records;
    std::optional<std::int64_t> count;
    // Stands beside the list and not in its rows, so it can be read even when there are no
    // expenses.
    std::optional<QString> month;

    bool operator==(const ShopExpensesResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &ShopExpensesResponse::records),
                          Json::integer("count", &ShopExpensesResponse::count),
                          Json::text("month", &ShopExpensesResponse::month)};
    }
};

namespace InsertShopExpenses {
// A new expense. It has no expenseId, because the expense does not exist yet; the update below
// needs one.
struct Info
{
    // Fixed at "Y", so an expense cannot be entered as already deleted.
    std::optional<QString> IsActive;
    std::optional<QString> amount;
    std::optional<QString> comments;
    std::optional<QString> dateEntered;
    std::optional<QString> empId;
    std::optional<QString> expenseType;
    std::optional<QString> flag;
    // Fixed at "N"; the update writes "Y" under the same key.
    std::optional<QString> isUpdated;
    std::optional<QString> paidTo;
    std::optional<QString> paymentMode;
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::fixedText("IsActive", &Info::IsActive, "Y"),
                          Json::text("amount", &Info::amount),
                          Json::text("comments", &Info::comments),
                          Json::text("dateEntered", &Info::dateEntered),
                          Json::text("empId", &Info::empId),
                          Json::text("expenseType", &Info::expenseType),
                          Json::text("flag", &Info::flag),
                          Json::fixedText("isUpdated", &Info::isUpdated, "N"),
                          Json::text("paidTo", &Info::paidTo),
                          Json::text("paymentMode", &Info::paymentMode),
                          Json::text("shopId", &Info::shopId)};
    }
};
}

// Wraps the new expense under "info". The amount inside goes out as the text it was given, without
// rounding or reformatting.
struct InsertShopExpensesRequest
{
    InsertShopExpenses::Info info;

    bool operator==(const InsertShopExpensesRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &InsertShopExpensesRequest::info)}; }
};

namespace UpdateShopExpenses {
/// An edit ("IsActive" "Y") or a deletion ("N").
struct Info
{
    // The caller must choose this value, since it alone separates the two uses of the request; the
    // insert fixes it instead.
    std::optional<QString> IsActive;
    std::optional<QString> amount;
    std::optional<QString> comments;
    std::optional<QString> dateEntered;
    std::optional<QString> empId;
    // Names the expense to change. The other members describe its new content, so fill them all
    // and not just the ones that differ.
    std::optional<QString> expenseId;
    std::optional<QString> expenseType;
    std::optional<QString> flag;
    // Fixed at "Y" for a deletion as well as for an edit, so it does not tell the two apart;
    // IsActive does.
    std::optional<QString> isUpdated;
    std::optional<QString> paidTo;
    std::optional<QString> paymentMode;
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::flagText("IsActive", &Info::IsActive),
                          Json::text("amount", &Info::amount),
                          Json::text("comments", &Info::comments),
                          Json::text("dateEntered", &Info::dateEntered),
                          Json::text("empId", &Info::empId),
                          Json::text("expenseId", &Info::expenseId),
                          Json::text("expenseType", &Info::expenseType),
                          Json::text("flag", &Info::flag),
                          Json::fixedText("isUpdated", &Info::isUpdated, "Y"),
                          Json::text("paidTo", &Info::paidTo),
                          Json::text("paymentMode", &Info::paymentMode),
                          Json::text("shopId", &Info::shopId)};
    }
};
}

// Serves edits and deletions alike. Deleting expense "9" sends
// {"info":{"IsActive":"N","expenseId":"9","isUpdated":"Y"}} plus its remaining fields.
struct UpdateShopExpensesRequest
{
    UpdateShopExpenses::Info info;

    bool operator==(const UpdateShopExpensesRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &UpdateShopExpensesRequest::info)}; }
};

namespace ShopExpensesLog {
// Asks for the history of a single expense, so it takes an expense id where ShopExpenses::Info
// takes a month.
struct Info
{
    std::optional<QString> expenseId;
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("expenseId", &Info::expenseId), Json::text("shopId", &Info::shopId)};
    }
};

/// One recorded version of an expense.
struct Records
{
    // Several entries of one reply can carry the same id, as they are versions of one expense; do
    // not use it as a unique key for rows.
    std::optional<QString> expenseId;
    std::optional<QString> shopId;
    std::optional<QString> empId;
    std::optional<QString> expenseType;
    std::optional<QString> flag;
    std::optional<QString> amount;
    std::optional<QString> dateEntered;
    std::optional<QString> paymentMode;
    std::optional<QString> paidTo;
    std::optional<QString> comments;
    std::optional<QString> name;
    std::optional<QString> isUpdated;
    // The log has this member and no IsActive, so an entry cannot simply be treated as a
    // ShopExpenses::Records.
    std::optional<QString> Action;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("expenseId", &Records::expenseId),
                          Json::text("shopId", &Records::shopId),
                          Json::text("empId", &Records::empId),
                          Json::text("expenseType", &Records::expenseType),
                          Json::text("flag", &Records::flag),
                          Json::text("amount", &Records::amount),
                          Json::text("dateEntered", &Records::dateEntered),
                          Json::text("paymentMode", &Records::paymentMode),
                          Json::text("paidTo", &Records::paidTo),
                          Json::text("comments", &Records::comments),
                          Json::text("name", &Records::name),
                          Json::flagText("isUpdated", &Records::isUpdated),
                          Json::text("Action", &Records::Action)};
    }
};
}

// For expense "9" of shop "12" the body is {"info":{"expenseId":"9","shopId":"12"}}.
struct ShopExpensesLogRequest
{
    ShopExpensesLog::Info info;

    bool operator==(const ShopExpensesLogRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &ShopExpensesLogRequest::info)}; }
};

// The recorded versions of the expense asked for. No sort order is stated or applied here, so a
// screen that needs one has to sort by itself.
struct ShopExpensesLogResponse
{
    std::optional<std::vector<ShopExpensesLog::Records>> records;
    std::optional<std::int64_t> count;

    bool operator==(const ShopExpensesLogResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &ShopExpensesLogResponse::records),
                          Json::integer("count", &ShopExpensesLogResponse::count)};
    }
};

// Loyalty.

namespace Loyality {
// The shop is all that is needed to ask for its loyalty schemes.
struct Info
{
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields() { return std::tuple{Json::text("shopId", &Info::shopId)}; }
};

/// One loyalty scheme; every value travels as text.
struct Records
{
    // A text in this list but an integer in SetUpLoyalityResponse, so convert before looking for a
    // scheme that was just set up.
    std::optional<QString> LoyaltyID;
    // Written with a capital S here, while the question and the set-up use "shopId"; the keys are
    // not interchangeable.
    std::optional<QString> ShopId;
    // The limits and rates below are texts too. Convert them before calculating or comparing,
    // because "50" is greater than "100" as text.
    std::optional<QString> Min_Point_To_Redeem;
    std::optional<QString> Min_Amt_To_Redeem_LP;
    std::optional<QString> Reward_Amount_Key;
    std::optional<QString> Reward_Point_Value;
    std::optional<QString> Redeem_Point_Key;
    std::optional<QString> Redeem_Amount_Value;
    std::optional<QString> IsActive;
    std::optional<QString> Lastdate_To_Redeem_LP;
    std::optional<QString> ActivationDate;
    std::optional<QString> DeactivationDate;
    // The same word is "expiryDate", with a small e, in SetUpLoyality::Info.
    std::optional<QString> ExpiryDate;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("LoyaltyID", &Records::LoyaltyID),
                          Json::text("ShopId", &Records::ShopId),
                          Json::text("Min_Point_To_Redeem", &Records::Min_Point_To_Redeem),
                          Json::text("Min_Amt_To_Redeem_LP", &Records::Min_Amt_To_Redeem_LP),
                          Json::text("Reward_Amount_Key", &Records::Reward_Amount_Key),
                          Json::text("Reward_Point_Value", &Records::Reward_Point_Value),
                          Json::text("Redeem_Point_Key", &Records::Redeem_Point_Key),
                          Json::text("Redeem_Amount_Value", &Records::Redeem_Amount_Value),
                          Json::flagText("IsActive", &Records::IsActive),
                          Json::text("Lastdate_To_Redeem_LP", &Records::Lastdate_To_Redeem_LP),
                          Json::text("ActivationDate", &Records::ActivationDate),
                          Json::text("DeactivationDate", &Records::DeactivationDate),
                          Json::text("ExpiryDate", &Records::ExpiryDate)};
    }
};
}

// For shop "12" the body is {"info":{"shopId":"12"}}.
struct LoyalityRequest
{
    Loyality::Info info;

    bool operator==(const LoyalityRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &LoyalityRequest::info)}; }
};

// Holds a list, so more than one scheme can arrive; look at IsActive of each before choosing one.
struct LoyalityResponse
{
    std::optional<std::vector<Loyality::Records>> records;
    std::optional<std::int64_t> count;
    // Given once for the whole reply, apart from the dates that each scheme carries.
    std::optional<QString> currentDate;

    bool operator==(const LoyalityResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &LoyalityResponse::records),
                          Json::integer("count", &LoyalityResponse::count),
                          Json::text("currentDate", &LoyalityResponse::currentDate)};
    }
};

namespace AuthenticateForSetLoyality {
/// The admin password to verify; it lives only in this request's body.
struct Info
{
    std::optional<QString> password;
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("password", &Info::password), Json::text("shopId", &Info::shopId)};
    }
};
}

// Keeps the password in a request of its own, so the set-up body that follows it has no member for
// a password.
struct AuthenticateForSetLoyalityRequest
{
    AuthenticateForSetLoyality::Info info;

    bool operator==(const AuthenticateForSetLoyalityRequest &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("info", &AuthenticateForSetLoyalityRequest::info)};
    }
};

namespace SetUpLoyality {
// The terms of a scheme to set up. No scheme id is sent; SetUpLoyalityResponse returns it.
struct Info
{
    std::optional<QString> expiryDate;
    // Fixed at "Y", so a scheme cannot be set up inactive through this request.
    std::optional<QString> IsActive;
    std::optional<QString> Min_Amt_To_Redeem_LP;
    std::optional<QString> Min_Point_To_Redeem;
    std::optional<QString> Redeem_Amount_Value;
    std::optional<QString> Redeem_Point_Key;
    std::optional<QString> Reward_Amount_Key;
    std::optional<QString> Reward_Point_Value;
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("expiryDate", &Info::expiryDate),
                          Json::fixedText("IsActive", &Info::IsActive, "Y"),
                          Json::text("Min_Amt_To_Redeem_LP", &Info::Min_Amt_To_Redeem_LP),
                          Json::text("Min_Point_To_Redeem", &Info::Min_Point_To_Redeem),
                          Json::text("Redeem_Amount_Value", &Info::Redeem_Amount_Value),
                          Json::text("Redeem_Point_Key", &Info::Redeem_Point_Key),
                          Json::text("Reward_Amount_Key", &Info::Reward_Amount_Key),
                          Json::text("Reward_Point_Value", &Info::Reward_Point_Value),
                          Json::text("shopId", &Info::shopId)};
    }
};
}

// Wraps the terms under "info". Unset members are not caught here, so the caller has to see that
// the form is complete before sending.
struct SetUpLoyalityRequest
{
    SetUpLoyality::Info info;

    bool operator==(const SetUpLoyalityRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &SetUpLoyalityRequest::info)}; }
};

/// The scheme just set up; its id is a JSON integer here.
struct SetUpLoyalityResponse
{
    // Test that it holds a value before use: an unset id means the reply named no scheme, which is
    // not the same as an id of 0.
    std::optional<std::int64_t> LoyaltyID;

    bool operator==(const SetUpLoyalityResponse &) const = default;
    static constexpr auto fields() { return std::tuple{Json::integer("LoyaltyID", &SetUpLoyalityResponse::LoyaltyID)}; }
};
