#include "standinstore.h"

void registerOrdersRoutes(StandinStore &store)
{
    Q_UNUSED(store);
}
