#include "standinstore.h"

void registerGrnRoutes(StandinStore &store)
{
    Q_UNUSED(store);
}
