#include "platform/directory.h"

#include "core/console.h"
#include "platform/directory_lookup.h"
#include "platform/terminal.h"

WorkingDirectory QueryWorkingDirectory() {
  const DirectoryLookup lookup = LookUpWorkingDirectory();
  if (lookup.error_code) {
    WriteText("Fehler beim Pfad ermitteln: ");
    WriteNumberLine(*lookup.error_code);
    EndProgram(kEndAfterFailure);
  }
  return lookup.directory;
}
