#include "standinstore.h"

void registerAdminRoutes(StandinStore &store)
{
    Q_UNUSED(store);
}
