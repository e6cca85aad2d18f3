// A file of the source tree, for the unit tests that hold code and the
// documents or data beside it the same.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The bytes of |relative| in the source tree; empty when it cannot be read.
inline std::string SourceText(const std::string& relative) {
  std::ifstream file(std::string(FOLIENREIHE_SOURCE_DIR) + "/" + relative,
                     std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}
