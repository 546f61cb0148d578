#pragma once

#include "grn/distributorchoiceholder.h"

/// The PRN counter's state.
class PrnPageProvider : public DistributorChoiceHolder
{
    Q_OBJECT
public:
    using DistributorChoiceHolder::DistributorChoiceHolder;
};
