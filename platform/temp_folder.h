// The folder named TEMP, where the batch file and the command's output
// files live, and the files a start meets there.
#pragma once

#include <source_location>

#include "core/text.h"

// The value of TEMP, looked up afresh at every use. No POSIX system sets
// TEMP, so there an unset or empty TEMP gives a folder of the user's own:
// $XDG_RUNTIME_DIR/folienreihe when XDG_RUNTIME_DIR is a folder of the
// user's own with mode 0700, else $XDG_CACHE_HOME/folienreihe, else
// ~/.cache/folienreihe (HOME, else the home of the user's account); a
// relative path in any of these counts as unset. Its host path then counts
// as if TEMP held it, and with no home at all it is the empty text. On
// Windows the system always sets TEMP; an unset one is the empty text.
Text TempValue();

// Makes TEMP ready for the start of an entry. On POSIX, the user's own
// folder when TempValue stands for it: created with its missing parents,
// mode 0700, each only inside a folder of the user's own, and made private
// (0700) when others may write to it. With no home, a folder that cannot
// be made, a symbolic link or a folder of another user in its place: 75.
// Nothing to do for a TEMP that is set. On Windows, failure 76 for a TEMP
// that no other folder may stand in for: one that code page 437 cannot hold
// even by its short form, or one whose %NAME% cmd would replace in its
// command line even in the short form.
void PrepareTempFolder(CallSite at = CallSite::current());

enum class TempState {
  kUsable,
  kToBeMade,      // the user's own folder, made at the first start
  kOpenToOthers,  // the user's own folder; others may write to it
  kCannotBeMade,  // the user's own folder: see FolderInTheWayOfTemp
  kMissing,
  kNotAFolder,
  kNotWritable,
  kLink,           // a symbolic link in the user's own folder's place
  kOthersFolder,   // another user's folder in the user's own folder's place
  kNotInCodePage,  // Windows: not all in 437 and the console's; no short form
  kExpandedByCmd,  // Windows: %NAME% that cmd would replace, also short
};

// What the folder of TempValue is like now; nothing is made or changed
// (on Windows a file is made and removed at once to see whether it can be).
TempState StateOfTempFolder();

// Why the user's own folder cannot be made (TempState::kCannotBeMade).
struct FolderInTheWay {
  enum class Why {
    kNoHome,        // no home to put it in
    kOthersFolder,  // |folder|, where it would be made, is another user's
    kNotAFolder,    // |folder| on its way is no folder
    kNotWritable,   // |folder|, where it would be made, cannot be written
  };
  Why why = Why::kNoHome;
  Text folder;  // a host path
};
FolderInTheWay FolderInTheWayOfTemp();

// What a start would meet in place of one of its files in TEMP (|name|, a
// DOS path: the batch file, the lock or an output file).
enum class TempFileState {
  kUsable,    // none yet, or a plain file of the user's own
  kOthers,    // POSIX: another user's
  kNoAccess,  // Windows: access refused (as a rule, another user's)
  kReadOnly,
  kFolder,
  kLink,        // a symbolic link (on Windows any reparse point)
  kSpecial,     // a FIFO, a device or a socket
  kSecondName,  // a file with a second name (a hard link)
  kHeld,        // Windows: held open by a program that shares no writing
};
TempFileState StateOfTempFile(const Text& name);
