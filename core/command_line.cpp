#include "core/command_line.h"

#include <cstddef>
#include <string_view>

#include "core/failure.h"

namespace {

// What the interpreter's command tail can hold behind its "/C ".
constexpr std::size_t kMaxCommandLine = 124;

}  // namespace

std::string_view BatchPathOf(const Text& command_line, CallSite at) {
  const std::string_view line = command_line;
  if (line.size() > kMaxCommandLine || !line.starts_with(kInterpreterCall)) {
    ReportRunTimeError(Failure::kIllegalFunctionCall, at);
  }
  return line.substr(std::string_view(kInterpreterCall).size());
}

std::optional<Text> PlaceholderInOtherCase(std::string_view text) {
  const std::string_view placeholder = kPlaceholder;
  const Text lowered = AsciiLowered(text);
  for (std::size_t at = lowered.find("%pwd%"); at != Text::npos;
       at = lowered.find("%pwd%", at + 1)) {
    const std::string_view found = text.substr(at, placeholder.size());
    if (found != placeholder) return Text(found);
  }
  return std::nullopt;
}
