// Any bytes in a terminal description's place: the reader never reads out
// of bounds, and what it reads is an entry that, written anew, reads the
// same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/compiled_terminfo.h"
#include "tests/fuzz/check.h"
#include "tests/terminfo_writer.h"

namespace {

TerminfoSource SourceOf(const CompiledTerminfo& entry) {
  TerminfoSource source;
  for (const bool flag : entry.flags) source.flags.push_back(flag ? 1 : 0);
  for (const std::string& value : entry.strings) {
    source.strings.push_back(value.empty() ? std::nullopt
                                           : std::optional<std::string>(value));
  }
  for (const auto& [name, flag] : entry.extended_flags) {
    source.extended_flags.emplace_back(name, flag ? 1 : 0);
  }
  for (const auto& [name, value] : entry.extended_strings) {
    source.extended_strings.emplace_back(name, value);
  }
  return source;
}

bool Same(const CompiledTerminfo& a, const CompiledTerminfo& b) {
  return a.flags == b.flags && a.strings == b.strings &&
         a.extended_flags == b.extended_flags &&
         a.extended_strings == b.extended_strings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<CompiledTerminfo> entry = ParseCompiledTerminfo(bytes);
  if (!entry) return 0;
  Check(size <= kMaxCompiledTerminfoSize);
  // Every string is a string of the table: no NUL inside, none longer than
  // the file.
  for (const std::string& value : entry->strings) {
    Check(value.find('\0') == std::string::npos && value.size() < size);
  }
  for (const auto& [name, value] : entry->extended_strings) {
    Check(!name.empty() && !value.empty());
    Check(name.find('\0') == std::string::npos &&
          value.find('\0') == std::string::npos);
  }
  // Strings that shared their place in the table take one each now.
  const std::string written = WriteTerminfo(SourceOf(*entry));
  if (written.size() > kMaxCompiledTerminfoSize) return 0;
  const std::optional<CompiledTerminfo> again = ParseCompiledTerminfo(written);
  Check(again && Same(*entry, *again));
  return 0;
}
