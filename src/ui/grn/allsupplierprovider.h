#pragma once

#include "shell/stateholder.h"

class AllSupplierProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
