// The environment on POSIX: values are bytes, taken as they are.
#include <cstdlib>

#include "platform/host/host_environment.h"

HostValue HostEnvironmentValue(const Text& name) {
  const char* value = std::getenv(name.c_str());
  return {value == nullptr ? Text() : Text(value), true};
}
