// Starting one entry: the placeholder %PWD%, the batch file in TEMP and the
// command interpreter that runs it.
#pragma once

#include "core/command_line.h"
#include "core/text.h"
#include "core/working_directory.h"

// The batch file's name in TEMP.
inline constexpr char kBatchName[] = "\\~zeig_pr.bat";

// The command text C (the entry up to the last placeholder, each placeholder
// replaced by the directory text) and the rest R behind the last one.
struct Expansion {
  Text command;
  Text rest;
};

// The drive letter of |directory|, ":\" and its WorkingPath: "C:\" for the
// root.
Text DirectoryText(const WorkingDirectory& directory);

// Replaces every "%PWD%" of |entry|, matched exactly, by the directory text
// of |directory|.
Expansion ExpandPlaceholders(const Text& entry,
                             const WorkingDirectory& directory);

// What came of a start: the command ran, or why nothing ran.
struct StartOutcome {
  enum class Kind {
    kRan,
    kTempInUse,          // another launcher runs an entry in the same TEMP
    kOthersFile,         // |file| in TEMP is another user's
    kNoAccess,           // Windows: access to |file| in TEMP is refused
    kOutputRefused,      // the interpreter could not write an output file
    kOutputPathMissing,  // the output files' folder is gone
    kLineRefused,        // the command processor refuses the line
  };
  Kind kind = Kind::kRan;
  // kLockName or kBatchName, for kOthersFile and kNoAccess.
  const char* file = nullptr;
};

// Runs |entry|, with %PWD% standing for |directory|, through the batch file
// ~zeig_pr.bat in TEMP, with its output
// sent to ~OUT.TXT and ~ERR.TXT there, waits for it and deletes the batch
// file. Every failure ends the program with its report. Nothing runs, and
// nothing of another launcher or another user is touched, when another
// launcher is running an entry in the same TEMP or the lock or the batch
// file there is another user's; nothing runs, and the batch file is
// deleted, when the interpreter cannot write an output file.
StartOutcome StartPresentation(const Text& entry,
                               const WorkingDirectory& directory);
