// Failure numbers, their German messages and the report that ends the
// program when an operation fails. The messages, positions and the report's
// bytes are pure code; the two Report functions are defined by the platform
// layer (platform/failure_report.cpp), which writes, prompts and ends.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

#include "core/text.h"

enum class Failure : std::uint8_t {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kOutOfTextSpace = 14,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kMediumError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The failure numbered |number|, for tables written in the numbers; a
// number that is no failure does not compile.
consteval Failure FailureNumbered(int number) {
  if (number < 0 || number > 255) throw "no failure has this number";
  const auto failure = static_cast<Failure>(number);
  switch (failure) {
    case Failure::kIllegalFunctionCall:
    case Failure::kOutOfMemory:
    case Failure::kOutOfTextSpace:
    case Failure::kDeviceTimeout:
    case Failure::kDeviceFault:
    case Failure::kOutOfPaper:
    case Failure::kFileNotFound:
    case Failure::kDeviceIoError:
    case Failure::kDiskFull:
    case Failure::kBadFileName:
    case Failure::kTooManyFiles:
    case Failure::kDeviceUnavailable:
    case Failure::kPermissionDenied:
    case Failure::kDiskNotReady:
    case Failure::kMediumError:
    case Failure::kPathFileAccessError:
    case Failure::kPathNotFound:
      return failure;
  }
  throw "no failure has this number";
}

// The German message of |failure| in code page 437, without line end.
Text FailureMessage(Failure failure);

// Where a failing operation was called: a number for the source file and
// the line, shown as XXXX:XXXX. The number depends on the file's base name
// alone, so that it is the same wherever the source tree lies.
struct CodePosition {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};
CodePosition PositionOf(const std::source_location& at);
CodePosition PositionOf(std::string_view file_name, std::uint_least32_t line);

// The report's bytes: CR LF, the message, " in Modul FO_LOTS  an Adresse ",
// the position, CR LF.
Text FormatReport(Failure failure, CodePosition position);

// Writes the report of |failure| at |at| from the cursor's place, closes all
// files, prompts for a key when standard input and output are both the
// console, restores the terminal and ends with kEndAfterFailure.
[[noreturn]] void ReportRunTimeError(Failure failure,
                                     CallSite at = CallSite::current());

// From now on a failure is reported as one line of plain text on standard
// error, |subject| followed by its message, with no position and no prompt;
// the run ends with kEndAfterFailure all the same. For the check of the
// list, before it reads anything.
void ReportFailuresAsLines(std::string_view subject);

// CR LF, |message|, CR LF; files closed; ends with kEndAfterFailure. No
// position, no prompt.
[[noreturn]] void ReportStartupFailure(std::string_view message);
