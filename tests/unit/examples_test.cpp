// The guide that the zip for Windows brings shows the list it brings: a
// speaker copies from the one what the other holds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/source_text.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(WindowsGuide, ItsExampleIsTheBundledListWhole) {
  const std::vector<std::string> list =
      Lines(SourceText("examples/windows/inhalt.txt"));
  const std::string guide = SourceText("examples/windows/LIESMICH.txt");
  ASSERT_FALSE(list.empty());
  // The lines in a row, each indented by two blanks.
  std::string example;
  for (const std::string& line : list) example += "  " + line + "\n";
  EXPECT_NE(guide.find("\n" + example + "\n"), std::string::npos)
      << "LIESMICH.txt does not show inhalt.txt line by line";
}

}  // namespace
