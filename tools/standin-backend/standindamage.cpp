#include "standinstore.h"

void registerDamageRoutes(StandinStore &store)
{
    Q_UNUSED(store);
}
