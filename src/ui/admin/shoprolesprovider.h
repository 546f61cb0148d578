#pragma once

#include "records/admin.h"
#include "shell/stateholder.h"

/// The role list of the role screen and the tab list of the role opened last.
class ShopRolesProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const ShopAllRoleResponse &roles() const { return m_roles; }
    void setRoles(ShopAllRoleResponse roles)
    {
        m_roles = std::move(roles);
        notifyListeners();
    }
    const AllAccessTabResponse &tabs() const { return m_tabs; }
    AllAccessTabResponse &tabs() { return m_tabs; }
    void setTabs(AllAccessTabResponse tabs)
    {
        m_tabs = std::move(tabs);
        notifyListeners();
    }
    void reset() override
    {
        m_roles = {};
        m_tabs = {};
        StateHolder::reset();
    }

private:
    ShopAllRoleResponse m_roles;
    AllAccessTabResponse m_tabs;
};
