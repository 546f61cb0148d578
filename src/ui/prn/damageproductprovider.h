/*
 * A change notifier of its own type, adding no state itself.
 */
#pragma once

#include "shell/stateholder.h"

class DamageProductProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
