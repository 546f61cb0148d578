#pragma once

#include "shell/stateholder.h"

class GrnTotalStockPurchasePriceProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
