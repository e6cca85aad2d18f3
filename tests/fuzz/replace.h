// |text| with every |from| replaced by |to|, for the fuzz targets that
// form the program's batch line themselves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline std::string Replace(std::string_view text, std::string_view from,
                           std::string_view to) {
  std::string result;
  for (std::size_t at = 0;;) {
    const std::size_t found = text.find(from, at);
    result += text.substr(at, found - at);
    if (found == std::string_view::npos) return result;
    result += to;
    at = found + from.size();
  }
}
