#pragma once

#include "shell/stateholder.h"

class ShopStaffProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
