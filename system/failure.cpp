#include "system/failure.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "system/console.h"
#include "system/console_model.h"
#include "system/cp437.h"
#include "system/files.h"
#include "system/terminal.h"

namespace {

struct MessageRow {
  Failure failure;
  const char* utf8;
};

constexpr std::array<MessageRow, 17> kMessages = {{
    {Failure::kIllegalFunctionCall, "Unzulässiger Funktionsaufruf"},
    {Failure::kOutOfMemory, "Speicherkapazität reicht nicht aus"},
    {Failure::kOutOfTextSpace, "Platz für Zeichenkette nicht ausreichend"},
    {Failure::kDeviceTimeout, "Laufzeitfehler am Gerät"},
    {Failure::kDeviceFault, "Gerätefehler"},
    {Failure::kOutOfPaper, "Papier zu Ende"},
    {Failure::kFileNotFound, "Datei nicht gefunden"},
    {Failure::kDeviceIoError, "Geräte-E/A-Fehler"},
    {Failure::kDiskFull, "Diskette/Festplatte voll"},
    {Failure::kBadFileName, "Unzulässiger Dateiname"},
    {Failure::kTooManyFiles, "Zu viele Dateien"},
    {Failure::kDeviceUnavailable, "Gerät nicht verfügbar"},
    {Failure::kPermissionDenied, "Zugriff nicht gestattet"},
    {Failure::kDiskNotReady, "Diskette nicht bereit"},
    {Failure::kMediumError, "Datenträgerfehler"},
    {Failure::kPathFileAccessError, "Pfad-/Datei-Zugriffsfehler"},
    {Failure::kPathNotFound, "Pfad nicht gefunden"},
}};

constexpr char kModuleName[] = "FO_LOTS ";  // a fixed field of eight

// Long enough to let a key that is still bouncing settle, short enough to
// go unnoticed; keys typed before the prompt are discarded after it anyway.
constexpr std::chrono::milliseconds kPromptPause{20};

// The file name without its directories: the same source file gets the
// same number wherever the build tree lies.
constexpr std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// FNV-1a, folded to 16 bits.
constexpr std::uint16_t HashOf(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619u;
  }
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

void AppendHex4(Text& text, std::uint16_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) {
    text.push_back(kDigits[(value >> shift) & 0xF]);
  }
}

// Memory held back from the start for the report of running out (failure
// 14): the report, its rendering and the prompt's key need a little, and
// what ran out is memory. The first allocation that fails gives it back and
// fails all the same, so the run ends with the report instead of going on
// without a reserve.
constexpr std::size_t kReportReserve = 64 * 1024;

struct FreeMemory {
  void operator()(void* memory) const { std::free(memory); }
};

std::unique_ptr<void, FreeMemory>& ReportReserve() {
  static std::unique_ptr<void, FreeMemory> reserve;
  return reserve;
}

void OnOutOfMemory() {
  ReportReserve().reset();
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

// malloc rather than new: before main not even an exception may find room.
struct ReserveAtStart {
  ReserveAtStart() {
    ReportReserve().reset(std::malloc(kReportReserve));
    std::set_new_handler(OnOutOfMemory);
  }
};
const ReserveAtStart reserve_at_start;

[[noreturn]] void EndWithoutReport() {
  CloseAllFiles();
  RestoreConsole();
  std::exit(kEndAfterFailure);
}

// A failure while reporting must not report again: it only ends the run.
void EnterReport() {
  static bool reporting = false;
  if (reporting) EndWithoutReport();
  reporting = true;
}

}  // namespace

Text FailureMessage(Failure failure) {
  for (const MessageRow& row : kMessages) {
    if (row.failure == failure) return Cp437(row.utf8);
  }
  // No operation of the program fails with another number.
  return "Fehler " + std::to_string(static_cast<int>(failure));
}

CodePosition PositionOf(const std::source_location& at) {
  return CodePosition{.segment = HashOf(BaseName(at.file_name())),
                      .offset = static_cast<std::uint16_t>(at.line())};
}

Text FormatReport(Failure failure, CodePosition position) {
  Text report = "\r\n";
  report += FailureMessage(failure);
  report += " in ";
  report += "Modul ";
  report += kModuleName;
  report += " an Adresse ";
  AppendHex4(report, position.segment);
  report += ':';
  AppendHex4(report, position.offset);
  report += "\r\n";
  return report;
}

void ReportRunTimeError(Failure failure, CallSite at) {
  EnterReport();
  // Should memory run out even so, the run still ends as after a failure.
  try {
    // What was written before the failure goes out first, so the report
    // fits into the room the transcript already has.
    RenderConsole();
    WriteTeletype(Console(), FormatReport(failure, PositionOf(at)));
    RenderConsole();
    CloseAllFiles();
    if (StandardInputIsConsole() && StandardOutputIsConsole()) {
      WriteTeletype(Console(),
                    "\r\n" + Cp437("Beliebige Taste zum Fortsetzen drücken"));
      RenderConsole();
      std::this_thread::sleep_for(kPromptPause);
      WaitForPromptKey();
      WriteTeletype(Console(), "\r\n");
    }
  } catch (const std::bad_alloc&) {
    EndWithoutReport();
  }
  EndProgram(kEndAfterFailure);
}

void ReportStartupFailure(std::string_view message) {
  EnterReport();
  try {
    RenderConsole();
    Text report = "\r\n";
    report += message;
    report += "\r\n";
    WriteTeletype(Console(), report);
    RenderConsole();
  } catch (const std::bad_alloc&) {
    EndWithoutReport();
  }
  CloseAllFiles();
  EndProgram(kEndAfterFailure);
}
