#pragma once

#include "shell/stateholder.h"

class LoginDataProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
