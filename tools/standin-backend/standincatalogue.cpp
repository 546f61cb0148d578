#include "standinstore.h"

void registerCatalogueRoutes(StandinStore &store)
{
    Q_UNUSED(store);
}
