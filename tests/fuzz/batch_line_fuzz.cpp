// Batch lines of arbitrary bytes: what the parser must keep whatever the
// line holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "core/batch_line.h"
#include "tests/fuzz/check.h"

namespace {

bool HasDrivePrefix(std::string_view line) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    if ((line[i] == 'Z' || line[i] == 'z') && line[i + 1] == ':') return true;
  }
  return false;
}

// A host path the parser hands on: quotes and DOS separators are gone. It
// may be empty (" >Z:"); opening it then fails as a path not found.
void CheckTarget(const std::optional<std::string>& target) {
  if (!target) return;
  Check(target->find('"') == std::string::npos);
  Check(target->find('\\') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const BatchLine result = ParseBatchLine(line);

  Check(result.echo_off == (!line.empty() && line[0] == '@'));
  // Escaping at most doubles a byte.
  Check(result.shell_command.size() <= 2 * line.size());
  Check(result.error.empty() ||
        result.error == "Die Syntax des Befehls ist falsch." ||
        result.error == "Das System kann den angegebenen Pfad nicht finden.");
  CheckTarget(result.stdout_target);
  CheckTarget(result.stderr_target);

  if (line.find('>') == std::string_view::npos) {
    Check(!result.stdout_target && !result.stderr_target);
    Check(result.error.empty());
    if (!HasDrivePrefix(line)) {
      Check(result.shell_command == line.substr(result.echo_off ? 1 : 0));
    }
  }
  // Outside a drive path nothing is added: the command's quotes are the
  // line's, so the shell sees the same quoted stretches.
  std::size_t line_quotes = 0;
  for (const char c : line) line_quotes += c == '"';
  std::size_t command_quotes = 0;
  for (const char c : result.shell_command) command_quotes += c == '"';
  Check(command_quotes <= line_quotes);
  return 0;
}
