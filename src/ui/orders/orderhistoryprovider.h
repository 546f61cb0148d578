/*
 * Gives the order history its own StateHolder type, adding no state.
 */
#pragma once

#include "shell/stateholder.h"

class OrderHistoryProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
