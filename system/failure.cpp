// Placeholder: being written.
#include "system/failure.h"
#include <cstdlib>
Text FailureMessage(Failure) { return {}; }
CodePosition PositionOf(const std::source_location&) { return {}; }
Text FormatReport(Failure, CodePosition) { return {}; }
void ReportRunTimeError(Failure, CallSite) { std::exit(0); }
void ReportStartupFailure(std::string_view) { std::exit(0); }
