#pragma once

#include "shell/stateholder.h"

class ProductPerformanceReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
