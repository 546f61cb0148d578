#pragma once

#include "records/admin.h"
#include "shell/stateholder.h"

/// The staff screen's last staff list and roles. Storing a response (even the same one)
/// notifies. In server mode the list may carry passwords: they stay in memory only.
class ShopStaffProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const ShopStaffResponse &staff() const { return m_staff; }
    ShopStaffResponse &staff() { return m_staff; }
    void setStaff(ShopStaffResponse response)
    {
        m_staff = std::move(response);
        notifyListeners();
    }
    void reset() override
    {
        m_staff = {};
        StateHolder::reset();
    }

private:
    ShopStaffResponse m_staff;
};
