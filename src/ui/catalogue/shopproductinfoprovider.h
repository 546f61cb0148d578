#pragma once

#include "shell/stateholder.h"

class ShopProductInfoProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
