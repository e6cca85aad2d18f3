#include "platform/environment.h"

#include <cstdlib>

#include "core/failure.h"

Text GetEnvironmentValue(const Text& name, CallSite at) {
  if (name.empty() || name.find_first_of(" =") != Text::npos) {
    ReportRunTimeError(Failure::kIllegalFunctionCall, at);
  }
  // No entry can match a name that holds a zero byte; getenv would cut it.
  if (name.find('\0') != Text::npos) return {};
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? Text() : Text(value);
}
