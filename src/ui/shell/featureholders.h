#pragma once

class FeatureRegistry;

/// Registers the 42 feature state holders in their order, the cart store and the counter first.
void registerFeatureHolders(FeatureRegistry &registry);
