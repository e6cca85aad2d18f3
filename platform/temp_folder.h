// The folder named TEMP, where the batch file and the command's output
// files live.
#pragma once

#include <source_location>

#include "core/text.h"

// The value of TEMP, looked up afresh at every use. No POSIX system sets
// TEMP, so there an unset or empty TEMP gives a folder of the user's own:
// $XDG_RUNTIME_DIR/folienreihe when XDG_RUNTIME_DIR is a folder of the
// user's own with mode 0700, else ~/.cache/folienreihe; its host path then
// counts as if TEMP held it. On Windows the system always sets TEMP; an
// unset one is the empty text.
Text TempValue();

// Whether TempValue names that folder of the user's own.
bool TempIsUsersOwnFolder();

// Makes TEMP ready for the start of an entry. On POSIX, the user's own
// folder when TempValue names it: created with its missing parents, mode
// 0700. A symbolic link or a folder of another user in its place is refused
// with 75; a folder that cannot be made gives the failure of creating a file
// there (76 for a missing path, 75 when access is refused). Nothing to do
// for a TEMP that is set. On Windows, failure 76 for a TEMP that no other
// folder may stand in for: one that code page 437 cannot hold even by its
// short form, or one whose %NAME% cmd would replace in its command line
// even in the short form.
void PrepareTempFolder(CallSite at = CallSite::current());

enum class TempState {
  kUsable,
  kToBeMade,  // the user's own folder, made at the first start
  kMissing,
  kNotAFolder,
  kNotWritable,
  kRefused,  // in the user's own folder's place: a link or another's folder
  kNotInCodePage,  // Windows: not in code page 437, and no short form
  kExpandedByCmd,  // Windows: %NAME% that cmd would replace, also short
};

// What the folder of TempValue is like now; nothing is made or changed
// (on Windows a file is made and removed at once to see whether it can be).
TempState StateOfTempFolder();
