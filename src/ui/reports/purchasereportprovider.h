#pragma once

#include "shell/stateholder.h"

class PurchaseReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
