#pragma once

#include "shell/stateholder.h"

class PaymentModeProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
