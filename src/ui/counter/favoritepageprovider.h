#pragma once

#include "shell/stateholder.h"

/// The favourite products setup: its flag starts off.
class FavoritePageProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    bool flag() const { return m_flag; }
    void setFlag(bool on)
    {
        m_flag = on;
        notifyListeners();
    }
    void reset() override { setFlag(false); }

private:
    bool m_flag = false;
};
