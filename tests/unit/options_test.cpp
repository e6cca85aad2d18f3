#include "control/options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/cp437.h"

namespace {

TEST(ParseCommandLine, WhatTheArgumentsAskFor) {
  using Args = std::vector<std::string_view>;
  const struct {
    Args arguments;
    Request request;
    const char* refused;
  } kCases[] = {
      {{}, Request::kLaunch, ""},
      {{"--help"}, Request::kHelp, ""},
      {{"-h"}, Request::kHelp, ""},
      {{"--version"}, Request::kVersion, ""},
      {{"--check"}, Request::kCheck, ""},
      {{"--check", "--check"}, Request::kCheck, ""},
      // Asked for both, the usage wins, then the version: nothing runs.
      {{"--check", "--version"}, Request::kVersion, ""},
      {{"--version", "-h"}, Request::kHelp, ""},
      // Any argument the program does not know refuses the whole line,
      // also behind a known one: a typo never starts the launcher.
      {{"--hlep"}, Request::kRefused, "--hlep"},
      {{"--help", "--hlep"}, Request::kRefused, "--hlep"},
      {{"-H"}, Request::kRefused, "-H"},
      {{"--Help"}, Request::kRefused, "--Help"},
      {{"--check=x"}, Request::kRefused, "--check=x"},
      {{"inhalt.txt"}, Request::kRefused, "inhalt.txt"},
      {{""}, Request::kRefused, ""},
      {{"-"}, Request::kRefused, "-"},
      {{"--"}, Request::kRefused, "--"},
  };
  for (const auto& c : kCases) {
    std::string shown;
    for (const std::string_view argument : c.arguments) {
      shown += '[';
      shown += argument;
      shown += ']';
    }
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.request, c.request) << shown;
    EXPECT_EQ(parsed.refused, c.refused) << shown;
  }
}

TEST(CommandLineTexts, OneLineEachForVersionAndRefusal) {
  const Text version = VersionText();
  EXPECT_TRUE(version.starts_with("folienreihe (Folienreihenschaltwerk) "))
      << version;
  EXPECT_EQ(version.find('\n'), version.size() - 1);
  EXPECT_EQ(RefusalText("--hlep"),
            "folienreihe: unbekannte Option '--hlep'; Hilfe mit: folienreihe "
            "--help\n");
  EXPECT_EQ(RefusalText("Vortr\xC3\xA4ge"),
            "folienreihe: unbekanntes Argument 'Vortr\x84ge'; Hilfe mit: "
            "folienreihe --help\n");
}

TEST(CommandLineTexts, UsageNamesTheButtonsTheFilesAndTheOptions) {
  const Text usage = UsageText();
  for (const char* part :
       {"inhalt.txt", "TEMP", "~zeig_pr.bat", "~OUT.TXT", "~ERR.TXT", "%PWD%",
        "Page Down", "Page Up", "F5", "Esc", "--check", "--help", "-h",
        "--version", "Beenden?"}) {
    EXPECT_NE(usage.find(part), Text::npos) << part;
  }
  EXPECT_NE(usage.find(Cp437("Präsentationen")), Text::npos);
  // Every line fits a terminal of 80 columns.
  std::size_t start = 0;
  for (std::size_t end; (end = usage.find('\n', start)) != Text::npos;
       start = end + 1) {
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
  }
  EXPECT_EQ(start, usage.size()) << "the usage ends with a line end";
}

}  // namespace
