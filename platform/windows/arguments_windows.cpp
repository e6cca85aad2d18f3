/*
 * Splits the process's full UTF-16 command line itself and ignores main's narrow arguments, which
 * Windows has already converted to the ANSI code page; also supplies the help option and TEMP
 * wording for Windows.
 */
#include <windows.h>

#include <string>

#include "core/wide_text.h"
#include "platform/arguments.h"
#include "platform/windows/wide_arguments_windows.h"

std::vector<Text> ProgramArguments(int, char**) {
  std::vector<Text> arguments;
  for (const std::wstring& argument :
       ArgumentsOfCommandLine(GetCommandLineW())) {
    arguments.push_back(Cp437ShownFromWide(argument));
  }
  return arguments;
}

std::string_view PlatformHelpOption() { return "/?"; }

std::string_view UnsetTempLines() {
  return "Windows setzt TEMP selbst. Ist es nicht gesetzt, liegen sie im\n"
         "Stammordner des aktuellen Laufwerks (etwa C:\\); TMP wird nicht "
         "gelesen.\n";
}
