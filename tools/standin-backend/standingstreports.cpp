#include "standinstore.h"

void registerGstReportRoutes(StandinStore &store)
{
    Q_UNUSED(store);
}
