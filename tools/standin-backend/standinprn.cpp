#include "standinstore.h"

void registerPrnRoutes(StandinStore &store)
{
    Q_UNUSED(store);
}
