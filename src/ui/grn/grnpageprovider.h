#pragma once

#include "grn/distributorchoiceholder.h"

/// The GRN counter's state.
class GrnPageProvider : public DistributorChoiceHolder
{
    Q_OBJECT
public:
    using DistributorChoiceHolder::DistributorChoiceHolder;
};
