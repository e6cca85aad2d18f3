// Placeholder: being written.
#include "system/terminal.h"
#include "system/files.h"
#include <cstdlib>
void OpenConsole() {}
void RestoreConsole() {}
bool StandardInputIsConsole() { return false; }
bool StandardOutputIsConsole() { return false; }
void RenderConsole() {}
Text ReadKey() { return {}; }
Text WaitForKey() { std::abort(); }
void ReleaseTimeSlice() {}
void Beep() {}
void EndProgram() { CloseAllFiles(); std::exit(0); }
void HandConsoleToCommand() {}
void TakeConsoleBack() {}
void WaitForPromptKey() {}
