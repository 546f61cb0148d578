#pragma once

#include "shell/stateholder.h"

class ShopRolesProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
