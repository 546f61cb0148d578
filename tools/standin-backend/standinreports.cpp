#include "standinstore.h"

void registerReportRoutes(StandinStore &store)
{
    Q_UNUSED(store);
}
