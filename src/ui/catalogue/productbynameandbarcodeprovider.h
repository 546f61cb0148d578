#pragma once

#include "shell/stateholder.h"

class ProductByNameAndBarcodeProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;
};
