// Folienreihenschaltwerk: picks and starts slide presentations with the four
// buttons of a wireless presenter. main() is the outline of the run.
#include <new>
#include <optional>

#include "control/key_dispatch.h"
#include "control/list_check.h"
#include "control/list_file.h"
#include "control/options.h"
#include "control/program_state.h"
#include "core/console.h"
#include "core/cp437.h"
#include "core/encoding.h"
#include "core/failure.h"
#include "platform/arguments.h"
#include "platform/console_window.h"
#include "platform/plain_text.h"
#include "platform/terminal.h"
#include "screen/frame.h"
#include "screen/number_display.h"
#include "screen/status_line.h"

namespace {

// Gives the terminal back also when the run leaves main by an unexpected
// path; the regular ends restore it themselves.
struct ConsoleGuard {
  ConsoleGuard() { OpenConsole(); }
  ~ConsoleGuard() { RestoreConsole(); }
  ConsoleGuard(const ConsoleGuard&) = delete;
  ConsoleGuard& operator=(const ConsoleGuard&) = delete;
};

[[noreturn]] void Run() {
  LoadDigitGlyphs(ConsoleShowsHalfBlocks() ? DigitCells::kHalfBlocks
                                           : DigitCells::kWholeBlocks);
  ProgramState state = StateAtStart();
  ReadPresentationList(state);
  DrawFrame();
  state.CurrentEntry = 1;
  state.Running = true;

  const Text kQuit = Cp437("Beenden");
  const Text kStart = Cp437("Starten");
  const Text kSelect = Cp437("Auswählen");
  // Why the last start did not happen, shown until the next key.
  std::optional<Text> notice;
  while (state.Running) {
    ShowNumber(state.CurrentEntry);
    if (notice) {
      ShowStatus(kLightRed, *notice);
    } else {
      ShowStatus(kLightGrey, ShownText(Entry(state, state.CurrentEntry)));
    }
    ShowButtonLabels(kQuit, kStart, kSelect, kSelect);
    notice = ActOnKey(state, WaitForKey());
  }

  ClearScreen();
  WriteLine(Cp437("Folienreihenschaltwerk beendet"));
  EndProgram();
}

// What |command_line| asks for, answered on standard output or error; the
// exit status.
int Answer(const CommandLine& command_line) {
  switch (command_line.request) {
    case Request::kHelp:
      WritePlainText(PlainStream::kOutput,
                     UsageText(PlatformHelpOption(), UnsetTempLines()));
      return kNormalEnd;
    case Request::kVersion:
      WritePlainText(PlainStream::kOutput, VersionText());
      return kNormalEnd;
    case Request::kCheck:
      return CheckPresentationList();
    case Request::kRefused:
      WritePlainText(PlainStream::kError, RefusalText(command_line));
      return kRefusedCommandLine;
    case Request::kLaunch:
      break;
  }
  return kNormalEnd;
}

// What the options ask for, answered without a screen. Nothing for a start
// without arguments: that is the launcher.
std::optional<int> AnswerCommandLine(int argc, char** argv) {
  const CommandLine command_line =
      ParseCommandLine(ProgramArguments(argc, argv), PlatformHelpOption());
  if (command_line.request == Request::kLaunch) return std::nullopt;
  PreparePlainStreams();
  const int status = Answer(command_line);
  // An answer that did not reach its reader is no answer: a script must not
  // take a lost check for a good one.
  if (const LostOutput lost = PlainTextLost(PlainStream::kOutput);
      lost != LostOutput::kNone) {
    WritePlainText(PlainStream::kError, LostOutputText(lost));
    return kEndAfterFailure;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (const std::optional<int> status = AnswerCommandLine(argc, argv)) {
      return *status;
    }
  } catch (const std::bad_alloc&) {
    return kEndAfterFailure;
  }
  ConsoleGuard console;
  try {
    Run();
  } catch (const std::bad_alloc&) {
    ReportRunTimeError(Failure::kOutOfTextSpace);
  }
}
