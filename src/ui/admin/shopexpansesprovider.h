#pragma once

#include "shell/stateholder.h"

class ShopExpansesProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
