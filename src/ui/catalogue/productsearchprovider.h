#pragma once

#include "shell/stateholder.h"

class ProductSearchProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
