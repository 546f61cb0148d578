#pragma once

#include "shell/stateholder.h"

class CreditorsReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
