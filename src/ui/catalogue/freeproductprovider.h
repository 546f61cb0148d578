#pragma once

#include "shell/stateholder.h"

class FreeProductProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
