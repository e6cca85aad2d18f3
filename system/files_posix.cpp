// Placeholder: being written.
#include "system/files.h"
#include <cstdlib>
void OpenForReading(const Text&, CallSite) {}
// Reports the end at once, so a loop that tests this before each read ends without reading a line.
bool AtEndOfFile(CallSite) { return true; }
Text ReadTextLine(CallSite) { return {}; }
void OpenForWriting(const Text&, CallSite) {}
void WriteTextLine(const Text&, CallSite) {}
void CloseFile(CallSite) {}
void DeleteFile(const Text&, CallSite) {}
void CloseAllFiles() {}
