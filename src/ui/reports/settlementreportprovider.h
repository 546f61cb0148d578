#pragma once

#include "shell/stateholder.h"

class SettlementReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
