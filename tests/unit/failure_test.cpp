#include "core/failure.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/cp437.h"

namespace {

TEST(FailureReport, BytesOfTheReportLine) {
  EXPECT_EQ(FormatReport(Failure::kFileNotFound, {0x1A2B, 0x00FF}),
            "\r\nDatei nicht gefunden in Modul FO_LOTS  an Adresse "
            "1A2B:00FF\r\n");
  EXPECT_EQ(FormatReport(Failure::kPathNotFound, {0, 0xFFFF}),
            "\r\nPfad nicht gefunden in Modul FO_LOTS  an Adresse "
            "0000:FFFF\r\n");
}

TEST(FailureReport, MessagesInCodePage437) {
  constexpr char kSmallAUmlaut = '\x84';
  constexpr char kSmallUUmlaut = '\x81';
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
  for (const auto& test_case : kCases) {
    EXPECT_EQ(FailureMessage(test_case.failure), test_case.message)
        << static_cast<int>(test_case.failure);
  }
}

TEST(FailureReport, EveryNumberHasItsOwnMessage) {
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
  std::set<Text> messages;
  for (const Failure failure : kAll) {
    const Text message = FailureMessage(failure);
    EXPECT_EQ(message.find_first_of("\r\n?"), Text::npos) << message;
    messages.insert(message);
  }
  EXPECT_EQ(messages.size(), std::size(kAll));
}

// Call sites as the source files that call failing operations have them.
#line 100 "/work/main/control/list_file.cpp"
constexpr CallSite kListFile = CallSite::current();
#line 100 "/work/main/control/start_entry.cpp"
constexpr CallSite kStartEntry = CallSite::current();
#line 100 "/work/main/control/key_dispatch.cpp"
constexpr CallSite kKeyDispatch = CallSite::current();
#line 100 "/work/main/control/main.cpp"
constexpr CallSite kMain = CallSite::current();
#line 100 "/work/main/system/text.cpp"
constexpr CallSite kText = CallSite::current();
#line 100 "/work/main/system/environment.cpp"
constexpr CallSite kEnvironment = CallSite::current();
#line 100 "/elsewhere/build/tree/control/main.cpp"
constexpr CallSite kMainElsewhere = CallSite::current();
#line 300 "/work/main/control/main.cpp"
constexpr CallSite kMainLater = CallSite::current();
#line 85 "tests/unit/failure_test.cpp"

TEST(FailureReport, EachCallingSourceFileHasItsOwnSegment) {
  std::set<std::uint16_t> segments;
  for (const CallSite& at :
       {kListFile, kStartEntry, kKeyDispatch, kMain, kText, kEnvironment}) {
    segments.insert(PositionOf(at).segment);
  }
  EXPECT_EQ(segments.size(), 6u);
}

TEST(FailureReport, PositionIsTheFileAndTheLine) {
  EXPECT_EQ(PositionOf(kMain).segment, PositionOf(kMainElsewhere).segment);
  EXPECT_EQ(PositionOf(kMain).segment, PositionOf(kMainLater).segment);
  EXPECT_EQ(PositionOf(kMain).offset, 100);
  EXPECT_EQ(PositionOf(kMainLater).offset, 300);
}

}  // namespace
