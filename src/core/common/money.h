#pragma once

/// Money and quantities are doubles. This is the one rounding to two decimals the counter,
/// receipts and invoices use: the value of its two-decimal text (ties away from zero). A zero
/// result is always +0.
double round2(double value);
