#pragma once

#include "shell/stateholder.h"

class LogoSignatureProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
