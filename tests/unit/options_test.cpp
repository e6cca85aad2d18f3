#include "control/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp437.h"
#include "platform/arguments.h"
#include "tests/unit/source_text.h"

namespace {

TEST(ParseCommandLine, WhatTheArgumentsAskFor) {
  using Args = std::vector<Text>;
  const struct {
    Args arguments;
    std::string_view platform_help;
    Request request;
    const char* refused;
    bool refused_option;
  } kCases[] = {
      {{}, "", Request::kLaunch, "", false},
      {{"--help"}, "", Request::kHelp, "", false},
      {{"-h"}, "", Request::kHelp, "", false},
      {{"--version"}, "", Request::kVersion, "", false},
      {{"--check"}, "", Request::kCheck, "", false},
      {{"--check", "--check"}, "", Request::kCheck, "", false},
      // Asked for both, the usage wins, then the version: nothing runs.
      {{"--check", "--version"}, "", Request::kVersion, "", false},
      {{"--version", "-h"}, "", Request::kHelp, "", false},
      // Any argument the program does not know refuses the whole line,
      // also behind a known one: a typo never starts the launcher.
      {{"--hlep"}, "", Request::kRefused, "--hlep", true},
      {{"--help", "--hlep"}, "", Request::kRefused, "--hlep", true},
      {{"-H"}, "", Request::kRefused, "-H", true},
      {{"--Help"}, "", Request::kRefused, "--Help", true},
      {{"--check=x"}, "", Request::kRefused, "--check=x", true},
      {{"inhalt.txt"}, "", Request::kRefused, "inhalt.txt", false},
      {{""}, "", Request::kRefused, "", false},
      {{"-"}, "", Request::kRefused, "-", true},
      // The Windows way to ask, only where the platform has it.
      {{"/?"}, "/?", Request::kHelp, "", false},
      {{"--check", "/?"}, "/?", Request::kHelp, "", false},
      {{"/?"}, "", Request::kRefused, "/?", false},
      {{"/h"}, "/?", Request::kRefused, "/h", false},
      // "--" ends the options; the program takes no other argument.
      {{"--"}, "", Request::kLaunch, "", false},
      {{"--check", "--"}, "", Request::kCheck, "", false},
      {{"--", "--check"}, "", Request::kRefused, "--check", false},
      {{"--", "--"}, "", Request::kRefused, "--", false},
      {{"--", "/?"}, "/?", Request::kRefused, "/?", false},
  };
  for (const auto& c : kCases) {
    std::string shown;
    for (const Text& argument : c.arguments) shown += '[' + argument + ']';
    const CommandLine parsed = ParseCommandLine(c.arguments, c.platform_help);
    EXPECT_EQ(parsed.request, c.request) << shown;
    EXPECT_EQ(parsed.refused, c.refused) << shown;
    EXPECT_EQ(parsed.refused_option, c.refused_option) << shown;
  }
}

// As GNU programs give it: the name and version, the copyright, the
// licence; the copyright as LICENSE states it.
TEST(CommandLineTexts, VersionNamesTheCopyrightAndTheLicence) {
  const Text version = VersionText();
  std::vector<std::string> lines;
  std::istringstream stream(version);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u) << version;
  EXPECT_EQ(version.back(), '\n');
  EXPECT_TRUE(lines[0].starts_with("folienreihe (Folienreihenschaltwerk) "))
      << lines[0];
  ASSERT_TRUE(lines[1].starts_with("Copyright (C) ")) << lines[1];
  const std::string licence = SourceText("LICENSE");
  EXPECT_TRUE(licence.starts_with("MIT License")) << licence.substr(0, 40);
  EXPECT_NE(licence.find("\nCopyright (c) " + lines[1].substr(14) + "\n"),
            std::string::npos)
      << lines[1];
  EXPECT_TRUE(lines[2].starts_with("Lizenz: MIT ")) << lines[2];
}

TEST(CommandLineTexts, OneLineForARefusedArgument) {
  const struct {
    CommandLine command_line;
    const char* line;
  } kCases[] = {
      {{Request::kRefused, "--hlep", true},
       "folienreihe: unbekannte Option \xAF--hlep\xAE (Hilfe: \xAF"
       "folienreihe --help\xAE)\n"},
      // As typed: umlauts arrive as code page 437 from the platform.
      {{Request::kRefused, "Vortr\x84ge", false},
       "folienreihe: unbekanntes Argument \xAFVortr\x84ge\xAE (Hilfe: \xAF"
       "folienreihe --help\xAE)\n"},
      {{Request::kRefused, "--check", false},
       "folienreihe: unbekanntes Argument \xAF--check\xAE (Hilfe: \xAF"
       "folienreihe --help\xAE)\n"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(RefusalText(c.command_line), c.line);
  }
}

TEST(CommandLineTexts, OneLineForLostOutput) {
  EXPECT_EQ(
      LostOutputText(LostOutput::kDiskFull),
      Cp437("folienreihe: Ausgabe nicht geschrieben: Datenträger voll\n"));
  EXPECT_EQ(LostOutputText(LostOutput::kClosed),
            "folienreihe: Ausgabe nicht geschrieben: Ausgabe geschlossen\n");
  EXPECT_EQ(LostOutputText(LostOutput::kWriteError),
            "folienreihe: Ausgabe nicht geschrieben: Schreibfehler\n");
}

// The usage of this build's platform, and of both platforms' parts.
TEST(CommandLineTexts, UsageNamesTheButtonsTheFilesAndTheOptions) {
  const struct {
    std::string_view platform_help;
    std::string_view unset_temp;
    std::vector<std::string_view> parts;
  } kCases[] = {
      {PlatformHelpOption(), UnsetTempLines(), {}},
      {"", "Ohne TEMP: dort.\n", {"[--check | --help | --version]"}},
      {"/?",
       "Ohne TEMP: C:\\.\n",
       {"[--check | --help | /? | --version]", "diese Hilfe zeigen (auch /?)"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.platform_help);
    const Text usage = UsageText(c.platform_help, c.unset_temp);
    // clang-format off
    std::vector<std::string_view> parts = {
        "inhalt.txt", "TEMP", "~zeig_pr.bat", "~OUT.TXT", "~ERR.TXT", "%PWD%",
        "Page Down", "Page Up", "F5", "Esc", "--check", "--help", "-h",
        "--version", "Beenden?", c.unset_temp};
    // clang-format on
    parts.insert(parts.end(), c.parts.begin(), c.parts.end());
    for (const std::string_view part : parts) {
      EXPECT_NE(usage.find(Cp437(part)), Text::npos) << part;
    }
    EXPECT_NE(usage.find(Cp437("Präsentationen")), Text::npos);
    // Every line fits a terminal of 80 columns.
    std::size_t start = 0;
    for (std::size_t end; (end = usage.find('\n', start)) != Text::npos;
         start = end + 1) {
      EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
    }
    EXPECT_EQ(start, usage.size()) << "the usage ends with a line end";
    // And all of them a terminal of 24 rows, with the shell's prompt.
    EXPECT_LE(std::count(usage.begin(), usage.end(), '\n'), 23);
  }
}

}  // namespace
