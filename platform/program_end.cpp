// How the program ends on every platform, normally and after a report: the
// open file first, then the last screen, then the terminal given back.
#include <cstdlib>

#include "platform/files.h"
#include "platform/host/host_terminal.h"
#include "platform/terminal.h"

void EndProgram(int exit_status) {
  CloseAllFiles();
  RenderLastScreen();
  RestoreConsole();
  std::exit(exit_status);
}
