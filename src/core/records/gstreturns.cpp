/*
 * Applies VELNO_JSON_RECORD once to each GST return record declared in records/gstreturns.h, so a
 * record added there needs its own line here.
 */
#include "records/gstreturns.h"

#include "json/codec.h"

VELNO_JSON_RECORD(Report)
VELNO_JSON_RECORD(B2cs)
VELNO_JSON_RECORD(FinalB2csReport)
VELNO_JSON_RECORD(Report_1)
VELNO_JSON_RECORD(Hsn)
VELNO_JSON_RECORD(FinalHsnReport)
VELNO_JSON_RECORD(Report_2)
VELNO_JSON_RECORD(FinalDocReport)
VELNO_JSON_RECORD(GSTROneReportResponse)
VELNO_JSON_RECORD(GstrDetail)
VELNO_JSON_RECORD(GSTRThreeBResponse)
VELNO_JSON_RECORD(GstCompositionReport::GstDetail)
VELNO_JSON_RECORD(GstCompositionResponse)
