/*
 * A state holder that only inherits its base's behaviour.
 */
#pragma once

#include "shell/stateholder.h"

class NoHomeDeliveryProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
