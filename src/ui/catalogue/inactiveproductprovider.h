/*
 * A state holder that adds nothing to its base class.
 */
#pragma once

#include "shell/stateholder.h"

class InactiveProductProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
