// The environment on Windows, read in wide characters: getenv would give
// the ANSI code page's bytes (1252 for "Jürgen"), which are not the code
// page 437 text the program holds everywhere else. A value becomes a path
// in the batch line (TEMP), so it must also reach cmd as it is.
#include <optional>
#include <string>

#include "core/wide_text.h"
#include "platform/host/host_environment.h"
#include "platform/windows/code_page_windows.h"
#include "platform/windows/wide_calls_windows.h"

HostValue HostEnvironmentValue(const Text& name) {
  const std::wstring value = WideEnvironmentValue(WideFromCp437(name).c_str());
  if (const std::optional<Text> text = SpelledForCommand(value)) {
    return {*text, true};
  }
  // A profile folder such as C:\Users\Łukasz, or one whose name the
  // console's code page lacks: its short form names the same folder in
  // characters that cmd reads as they are.
  if (const std::optional<std::wstring> short_path = ShortPathOf(value)) {
    if (const std::optional<Text> text = SpelledForCommand(*short_path)) {
      return {*text, true};
    }
  }
  return {Cp437ShownFromWide(value), false};
}
