#pragma once

#include "common/comman.h"
#include "runtask.h"
#include "scanning/counterlookup.h"

#include <gtest/gtest.h>

#include <QString>

/// How a product made by a goods-received note is sold, as the counter's look-up finds it:
/// by measure ("Y" for isMeasurable and openStock alike, weight 1) or by pieces ("N", 0).
inline void expectSoldAs(const char *barcode, const char *flag, double weight)
{
    SCOPED_TRACE(barcode);
    const auto found = runTask(CounterLookup::byBarcode(nullptr, QString::fromLatin1(barcode)));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].isMeasurable, flag);
    EXPECT_EQ(found[0].openStock, flag);
    EXPECT_EQ(Comman::parseDouble(found[0].weight.value_or(QString())), weight);
}
