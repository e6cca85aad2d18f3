#include "core/compiled_terminfo.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kMagicShortNumbers = 0432;  // octal, as term(5) gives it
constexpr int kMagicLongNumbers = 01036;  // ncurses 6.1: 32-bit numbers

// The bytes of an entry, read front to back; any read past the end fails
// the whole reader, so each section is taken only when it lies whole.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t position() const { return position_; }
  bool failed() const { return failed_; }

  // A little-endian signed 16-bit number; 0 once the reader has failed.
  int Short() {
    const std::string_view two = Take(2);
    if (two.size() < 2) return 0;
    const auto low = static_cast<unsigned char>(two[0]);
    const auto high = static_cast<unsigned char>(two[1]);
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(high << 8 | low));
  }

  // A count of the header: negative is broken.
  std::size_t Count() {
    const int value = Short();
    if (value < 0) failed_ = true;
    return failed_ ? 0 : static_cast<std::size_t>(value);
  }

  std::string_view Take(std::size_t length) {
    if (failed_ || bytes_.size() - position_ < length) {
      failed_ = true;
      return {};
    }
    const std::string_view part = bytes_.substr(position_, length);
    position_ += length;
    return part;
  }

  // Numbers, and the sections after an odd count of bytes, begin on an
  // even byte.
  void AlignToEven() {
    if (position_ % 2 != 0) Take(1);
  }

  bool AtEnd() const { return position_ >= bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

std::vector<int> Offsets(Reader& reader, std::size_t count) {
  std::vector<int> offsets;
  offsets.reserve(std::min<std::size_t>(count, 4096));
  for (std::size_t i = 0; i < count && !reader.failed(); ++i) {
    offsets.push_back(reader.Short());
  }
  return offsets;
}

// The string at |offset| in |table|: none where the offset marks it absent
// (-1) or cancelled (-2), or where it does not end inside the table.
std::optional<std::string_view> StringAt(std::string_view table, int offset) {
  if (offset < 0 || static_cast<std::size_t>(offset) >= table.size()) {
    return std::nullopt;
  }
  const std::string_view rest = table.substr(static_cast<std::size_t>(offset));
  const std::size_t end = rest.find('\0');
  if (end == std::string_view::npos) return std::nullopt;
  return rest.substr(0, end);
}

std::vector<bool> Flags(std::string_view bytes) {
  std::vector<bool> flags;
  flags.reserve(bytes.size());
  // 0 is absent, -2 cancelled; only 1 is set.
  for (const char byte : bytes) flags.push_back(byte == 1);
  return flags;
}

// ncurses' part after the legacy entry: its own header, then flags,
// numbers, the offsets of the string values and of the names, and one
// table that holds the values and after them the names (flags, numbers,
// strings, in that order).
bool ReadExtended(Reader& reader, std::size_t number_size,
                  CompiledTerminfo& entry) {
  const std::size_t flag_count = reader.Count();
  const std::size_t number_count = reader.Count();
  const std::size_t string_count = reader.Count();
  reader.Count();  // the table's items: values and names
  const std::size_t table_size = reader.Count();
  const std::string_view flag_bytes = reader.Take(flag_count);
  reader.AlignToEven();
  reader.Take(number_count * number_size);
  const std::vector<int> value_offsets = Offsets(reader, string_count);
  const std::vector<int> name_offsets =
      Offsets(reader, flag_count + number_count + string_count);
  const std::string_view table = reader.Take(table_size);
  if (reader.failed()) return false;

  std::size_t names_start = 0;
  std::vector<std::optional<std::string_view>> values;
  for (const int offset : value_offsets) {
    values.push_back(StringAt(table, offset));
    if (values.back()) {
      names_start = std::max(names_start, static_cast<std::size_t>(offset) +
                                              values.back()->size() + 1);
    }
  }
  const std::string_view names = table.substr(names_start);
  const auto name = [&](std::size_t i) {
    return StringAt(names, name_offsets[i]);
  };
  for (std::size_t i = 0; i < flag_count; ++i) {
    if (const auto flag_name = name(i); flag_name && !flag_name->empty()) {
      entry.extended_flags.emplace_back(*flag_name, flag_bytes[i] == 1);
    }
  }
  for (std::size_t i = 0; i < string_count; ++i) {
    const auto string_name = name(flag_count + number_count + i);
    if (string_name && !string_name->empty() && values[i] &&
        !values[i]->empty()) {
      entry.extended_strings.emplace_back(*string_name, *values[i]);
    }
  }
  return true;
}

}  // namespace

std::optional<CompiledTerminfo> ParseCompiledTerminfo(std::string_view bytes) {
  if (bytes.size() > kMaxCompiledTerminfoSize) return std::nullopt;
  Reader reader(bytes);
  const int magic = reader.Short();
  if (magic != kMagicShortNumbers && magic != kMagicLongNumbers) {
    return std::nullopt;
  }
  const std::size_t number_size = magic == kMagicLongNumbers ? 4 : 2;
  const std::size_t names_size = reader.Count();
  const std::size_t flag_count = reader.Count();
  const std::size_t number_count = reader.Count();
  const std::size_t string_count = reader.Count();
  const std::size_t table_size = reader.Count();
  const std::string_view names = reader.Take(names_size);
  const std::string_view flag_bytes = reader.Take(flag_count);
  reader.AlignToEven();
  reader.Take(number_count * number_size);
  const std::vector<int> offsets = Offsets(reader, string_count);
  const std::string_view table = reader.Take(table_size);
  // The names end in their NUL, as tic writes them.
  if (reader.failed() || names.empty() || names.back() != '\0') {
    return std::nullopt;
  }

  CompiledTerminfo entry;
  entry.flags = Flags(flag_bytes);
  entry.strings.reserve(offsets.size());
  for (const int offset : offsets) {
    entry.strings.emplace_back(StringAt(table, offset).value_or(""));
  }
  // tic writes nothing after the entry but its extended part: whatever
  // else follows shows that the counts are not the entry's.
  if (reader.AtEnd()) return entry;
  reader.AlignToEven();
  if (reader.AtEnd()) return entry;
  if (!ReadExtended(reader, number_size, entry) || !reader.AtEnd()) {
    return std::nullopt;
  }
  return entry;
}
