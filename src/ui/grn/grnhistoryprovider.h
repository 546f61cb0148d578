#pragma once

#include "shell/stateholder.h"

class GrnHistoryProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
