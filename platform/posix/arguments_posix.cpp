#include "core/encoding.h"
#include "platform/arguments.h"

std::vector<Text> ProgramArguments(int argc, char** argv) {
  std::vector<Text> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(ShownText(argv[i]));
  return arguments;
}

std::string_view PlatformHelpOption() { return {}; }

std::string_view UnsetTempLines() {
  return "Ist TEMP nicht gesetzt, liegen sie in $XDG_RUNTIME_DIR/folienreihe,\n"
         "sonst in $XDG_CACHE_HOME/folienreihe oder ~/.cache/folienreihe.\n";
}
