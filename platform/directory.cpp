#include "platform/directory.h"

#include "core/console.h"
#include "platform/console_window.h"
#include "platform/failure_prompt.h"
#include "platform/host/host_directory.h"
#include "platform/terminal.h"

WorkingDirectory QueryWorkingDirectory() {
  const DirectoryLookup lookup = LookUpWorkingDirectory();
  if (lookup.error_code) {
    WriteText("Fehler beim Pfad ermitteln: ");
    WriteNumberLine(*lookup.error_code);
    // A window of its own closes with the program: the line would be gone
    // before anyone could read it.
    if (ConsoleClosesWithProgram()) PromptForKeyOnConsole();
    EndProgram(kEndAfterFailure);
  }
  return lookup.directory;
}
