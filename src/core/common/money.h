#pragma once

/// Money and quantities are doubles. This is the one rounding to two decimals the counter,
/// receipts and invoices use: the value of its two-decimal text (ties away from zero). A zero
/// result is always +0.
double round2(double value);
/// Quantities to the gram: the value of its three-decimal text (ties away from zero), so a
/// sum of 0.3 and 0.125 is 0.425 and not the 0.42500000000000004 binary adding leaves.
double round3(double value);
