/*
 * A state holder with no data of its own.
 */
#pragma once

#include "shell/stateholder.h"

class LowInventryProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
