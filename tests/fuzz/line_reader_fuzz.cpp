// The list file's byte rules against a plain reading of them, with the bytes
// arriving in reads of arbitrary sizes and the end test asked at random.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_reader.h"
#include "tests/fuzz/check.h"

namespace {

// The lines of |file| as the rules state them; a line past the limit ends
// the list with nothing.
// The UTF-8 form of the UTF-16 bytes |bytes|: a surrogate out of its pair
// is U+FFFD; an odd last byte is dropped.
std::string Utf8OfUtf16(std::string_view bytes, bool big_endian) {
  std::vector<char32_t> units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(big_endian ? (a << 8 | b) : (b << 8 | a));
  }
  std::vector<char32_t> code_points;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() &&
        units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      code_points.push_back(0x10000 + ((u - 0xD800) << 10) +
                            (units[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      code_points.push_back(0xFFFD);
    } else {
      code_points.push_back(u);
    }
  }
  std::string utf8;
  for (const char32_t c : code_points) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | c >> 6);
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | c >> 12);
      utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | c >> 18);
      utf8 += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

std::vector<std::optional<Text>> ExpectedLines(std::string file) {
  if (file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF")) {
    file = Utf8OfUtf16(std::string_view(file).substr(2), file[0] == '\xFE');
  } else if (file.starts_with("\xEF\xBB\xBF")) {
    file.erase(0, 3);
  }
  file = file.substr(0, file.find('\x1A'));
  std::vector<std::optional<Text>> lines;
  std::size_t i = 0;
  while (i < file.size()) {
    Text line;
    bool too_long = false;
    while (i < file.size()) {
      const char byte = file[i++];
      if (byte == '\r' && (line.empty() || line.back() != '\n')) {
        if (i < file.size() && file[i] == '\n') ++i;
        break;
      }
      if (byte == '\0') continue;
      if (line.size() == kMaxTextLength) {
        too_long = true;
        break;
      }
      line.push_back(byte);
    }
    if (too_long) {
      lines.push_back(std::nullopt);
      return lines;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const auto flags = provider.ConsumeIntegral<std::uint8_t>();
  std::vector<std::size_t> read_sizes;
  for (int i = 0; i < 4; ++i) {
    read_sizes.push_back(provider.ConsumeIntegralInRange<std::size_t>(1, 5000));
  }
  std::string file;
  if ((flags & 0x0F) == 1) {
    // A first line near the length limit, which short inputs never reach.
    file.assign(kMaxTextLength - 8 + (flags >> 4), 'x');
  }
  file += provider.ConsumeRemainingBytesAsString();

  std::size_t offered = 0;
  std::size_t read_count = 0;
  LineReader reader([&](char* buffer, std::size_t room) -> std::size_t {
    const std::size_t wanted = read_sizes[read_count++ % read_sizes.size()];
    const std::size_t n = std::min({room, wanted, file.size() - offered});
    std::memcpy(buffer, file.data() + offered, n);
    offered += n;
    return n;
  });

  const std::vector<std::optional<Text>> expected = ExpectedLines(file);
  std::size_t index = 0;
  std::uint8_t extra_end_tests = flags >> 1;
  while (!reader.AtEnd()) {
    if (extra_end_tests & 2) Check(!reader.AtEnd());
    extra_end_tests = static_cast<std::uint8_t>(extra_end_tests >> 1);
    Check(index < expected.size());
    const std::optional<Text> line = reader.ReadLine();
    Check(line == expected[index]);
    ++index;
    if (!line) return 0;  // the program reports the failure and ends here
    Check(line->size() <= kMaxTextLength);
    Check(line->find('\0') == std::string::npos);
    Check(line->find('\x1A') == std::string::npos);
  }
  Check(index == expected.size());
  Check(reader.AtEnd());
  return 0;
}
