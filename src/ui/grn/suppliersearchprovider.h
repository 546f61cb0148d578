#pragma once

#include "shell/stateholder.h"

class SupplierSearchProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
