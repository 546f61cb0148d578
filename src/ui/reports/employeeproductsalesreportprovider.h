#pragma once

#include "shell/stateholder.h"

class EmployeeProductSalesReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
