#pragma once

#include "shell/stateholder.h"

class PurchaseReportDetailsProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
