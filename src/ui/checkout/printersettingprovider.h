/*
 * A StateHolder subtype that adds no state of its own.
 */
#pragma once

#include "shell/stateholder.h"

class PrinterSettingProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
