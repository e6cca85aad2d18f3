/*
 * Checks how a failure becomes the report line a user sees. The failure's number selects a German
 * message in code page 437, and the place in the source becomes a segment and an offset, printed
 * as hexadecimal words. The first tests compare exact bytes; the later ones check that messages
 * and segments stay distinct and what a position depends on.
 */
#include "core/failure.h"

#include <gtest/gtest.h>

#include <set>
#include <source_location>
#include <string>

#include "core/cp437.h"

namespace {

TEST(FailureReport, BytesOfTheReportLine) {
  // Each half is padded to four uppercase digits, so 0x00FF prints as 00FF, and two blanks stand
  // before "an".
  EXPECT_EQ(FormatReport(Failure::kFileNotFound, {0x1A2B, 0x00FF}),
            "\r\nDatei nicht gefunden in Modul FO_LOTS  an Adresse "
            "1A2B:00FF\r\n");
  EXPECT_EQ(FormatReport(Failure::kPathNotFound, {0, 0xFFFF}),
            "\r\nPfad nicht gefunden in Modul FO_LOTS  an Adresse "
            "0000:FFFF\r\n");
}

TEST(FailureReport, MessagesInCodePage437) {
  // Given as byte values, so the expected text does not depend on the encoding of this source
  // file.
  constexpr char kSmallAUmlaut = '\x84';
  constexpr char kSmallUUmlaut = '\x81';
  // clang-format off
  const struct {
    Failure failure;
    std::string message;
  } kCases[] = {
      {Failure::kFileNotFound, "Datei nicht gefunden"},
      {Failure::kPathFileAccessError, "Pfad-/Datei-Zugriffsfehler"},
      {Failure::kPathNotFound, "Pfad nicht gefunden"},
      {Failure::kDiskFull, "Diskette/Festplatte voll"},
      {Failure::kIllegalFunctionCall,
       std::string("Unzul") + kSmallAUmlaut + "ssiger Funktionsaufruf"},
      {Failure::kOutOfTextSpace,
       std::string("Platz f") + kSmallUUmlaut +
           "r Zeichenkette nicht ausreichend"},
      {Failure::kDeviceIoError,
       std::string("Ger") + kSmallAUmlaut + "te-E/A-Fehler"},
  };
  // clang-format on
  for (const auto& test_case : kCases) {
    EXPECT_EQ(FailureMessage(test_case.failure), test_case.message)
        << static_cast<int>(test_case.failure);
  }
}

TEST(FailureReport, EveryNumberHasItsOwnMessage) {
  // clang-format off
  const Failure kAll[] = {
      Failure::kIllegalFunctionCall, Failure::kOutOfMemory,
      Failure::kOutOfTextSpace,      Failure::kDeviceTimeout,
      Failure::kDeviceFault,         Failure::kOutOfPaper,
      Failure::kFileNotFound,        Failure::kDeviceIoError,
      Failure::kDiskFull,            Failure::kBadFileName,
      Failure::kTooManyFiles,        Failure::kDeviceUnavailable,
      Failure::kPermissionDenied,    Failure::kDiskNotReady,
      Failure::kMediumError,         Failure::kPathFileAccessError,
      Failure::kPathNotFound};
  // clang-format on
  std::set<Text> messages;
  for (const Failure failure : kAll) {
    const Text message = FailureMessage(failure);
    // A number without a message shows as "Fehler N", which is unique too.
    EXPECT_FALSE(message.starts_with("Fehler ")) << message;
    // A line break would split the report line, and a question mark is what ShownText puts for a
    // character the code page lacks.
    EXPECT_EQ(message.find_first_of("\r\n?"), Text::npos) << message;
    messages.insert(message);
  }
  // The set drops duplicates, so two failures with one message leave fewer than 17 entries. A new
  // failure is checked only once it is added to kAll.
  EXPECT_EQ(messages.size(), std::size(kAll));
}

TEST(FailureReport, EachCallingSourceFileHasItsOwnSegment) {
  // The source files that call failing operations.
  const char* const kFiles[] = {
      "/home/anna/src/control/list_file.cpp",
      "/home/anna/src/control/start_entry.cpp",
      "/home/anna/src/control/key_dispatch.cpp",
      "/home/anna/src/control/main.cpp",
      "/home/anna/src/core/text.cpp",
      "/home/anna/src/platform/environment.cpp",
  };
  std::set<std::uint16_t> segments;
  // The line is the same for each file, so only the name can make the segments differ.
  for (const char* file : kFiles)
    segments.insert(PositionOf(file, 100).segment);
  EXPECT_EQ(segments.size(), std::size(kFiles));
}

TEST(FailureReport, PositionIsTheBaseNameAndTheLine) {
  const CodePosition main = PositionOf("/home/anna/src/control/main.cpp", 100);
  for (const char* elsewhere :
       {"/elsewhere/build/tree/control/main.cpp", "control/main.cpp",
        "main.cpp", "C:\\quellen\\control\\main.cpp"}) {
    // Directories do not count, with either kind of slash, so a report reads the same from any
    // build tree.
    EXPECT_EQ(PositionOf(elsewhere, 100).segment, main.segment) << elsewhere;
  }
  EXPECT_EQ(main.offset, 100);
  EXPECT_EQ(PositionOf("/home/anna/src/control/main.cpp", 300).offset, 300);
}

TEST(FailureReport, PositionOfACallIsItsFileAndLine) {
  const std::source_location here = std::source_location::current();
  const CodePosition position = PositionOf(here);
  EXPECT_EQ(position.segment, PositionOf("failure_test.cpp", 0).segment);
  EXPECT_EQ(position.offset, here.line());
}

}  // namespace
