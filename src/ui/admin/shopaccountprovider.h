/*
 * Gives StateHolder's notifications a type of their own, adding no state.
 */
#pragma once

#include "shell/stateholder.h"

class ShopAccountProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
