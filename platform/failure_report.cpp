// The writing half of the failure reports: the report on the console, the
// prompt and the end. The messages and positions are the core's.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <utility>

#include "core/console.h"
#include "core/console_model.h"
#include "core/cp437.h"
#include "core/failure.h"
#include "platform/failure_prompt.h"
#include "platform/files.h"
#include "platform/host/host_terminal.h"
#include "platform/plain_text.h"
#include "platform/terminal.h"

namespace {

// Long enough to let a key that is still bouncing settle, short enough to
// go unnoticed; keys typed before the prompt are discarded after it anyway.
constexpr std::chrono::milliseconds kPromptPause{20};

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

// Set by the check of the list before it reads anything: a failure is then
// one line that names what failed, without position or prompt.
Text& LineReportSubject() {
  static Text subject;
  return subject;
}

// The line of the living ReportNote; empty for none.
Text& ReportNoteLine() {
  static Text line;
  return line;
}

// A failure while reporting must not report again: it only ends the run.
void EnterReport() {
  static bool reporting = false;
  if (reporting) EndWithoutReport();
  reporting = true;
}

}  // namespace

void PromptForKeyOnConsole() {
  if (!StandardInputIsConsole() || !StandardOutputIsConsole()) return;
  WriteTeletype(Console(),
                "\r\n" + Cp437("Beliebige Taste zum Fortsetzen drücken"));
  RenderConsole();
  std::this_thread::sleep_for(kPromptPause);
  WaitForPromptKey();
  WriteTeletype(Console(), "\r\n");
}

ReportNote::ReportNote(Text line)
    : previous_(std::exchange(ReportNoteLine(), std::move(line))) {}

ReportNote::~ReportNote() { ReportNoteLine() = std::move(previous_); }

void ReportFailuresAsLines(std::string_view subject) {
  LineReportSubject() = subject;
}

void ReportRunTimeError(Failure failure, CallSite at) {
  EnterReport();
  if (!LineReportSubject().empty()) {
    CloseAllFiles();
    WritePlainText(PlainStream::kError,
                   LineReportSubject() + FailureMessage(failure) + "\n");
    EndProgram(kEndAfterFailure);
  }
  // Should memory run out even so, the run still ends as after a failure.
  try {
    // What was written before the failure goes out first, so the report
    // fits into the room the transcript already has.
    RenderConsole();
    WriteTeletype(Console(), FormatReport(failure, PositionOf(at)));
    if (!ReportNoteLine().empty() && StandardOutputIsConsole()) {
      WriteTeletype(Console(), ReportNoteLine() + "\r\n");
    }
    RenderConsole();
    CloseAllFiles();
    PromptForKeyOnConsole();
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
