#pragma once

#include "shell/stateholder.h"

class ExpiryReportProductProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
