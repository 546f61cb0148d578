#pragma once

#include "shell/stateholder.h"

class LoyalityProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
