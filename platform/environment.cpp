#include "platform/environment.h"

#include "core/failure.h"
#include "platform/host/host_environment.h"

namespace {

HostValue ValueOf(const Text& name, CallSite at) {
  if (name.empty() || name.find_first_of(" =") != Text::npos) {
    ReportRunTimeError(Failure::kIllegalFunctionCall, at);
  }
  // No entry can match a name that holds a zero byte; the host would cut it.
  if (name.find('\0') != Text::npos) return {};
  return HostEnvironmentValue(name);
}

}  // namespace

Text GetEnvironmentValue(const Text& name, CallSite at) {
  return ValueOf(name, at).text;
}

bool EnvironmentValueIsSpelled(const Text& name, CallSite at) {
  return ValueOf(name, at).spelled;
}
