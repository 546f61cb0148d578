#pragma once

#include "shell/stateholder.h"

class UserReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
