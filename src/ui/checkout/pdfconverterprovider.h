#pragma once

#include "shell/stateholder.h"

class PdfConverterProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
