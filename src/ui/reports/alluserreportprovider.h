#pragma once

#include "shell/stateholder.h"

class AllUserReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
