#pragma once

/// Hands the counter its "Add Now" dialog (CounterExtensions::addProduct); called once at
/// start-up, after the root view exists.
namespace AddProductExtension {
void install();
}
