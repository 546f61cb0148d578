#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// The sales report by GST, HSN and category, and the GST return workbooks.
QHash<QString, ScreenBuilder> gstReportRoutes(ZandrelApp &app);
