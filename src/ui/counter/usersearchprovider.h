#pragma once

#include "shell/stateholder.h"

class UserSearchProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
