#include "control/program_state.h"

#include "platform/directory.h"

ProgramState StateAtStart() {
  ProgramState state;
  state.Directory = QueryWorkingDirectory();
  return state;
}
