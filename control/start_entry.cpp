#include "control/start_entry.h"

#include <optional>
#include <string_view>

#include "core/command_line.h"
#include "platform/command_text.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/temp_folder.h"
#include "platform/temp_lock.h"

namespace {

// The batch line: "@", the expanded entry, then the redirections.
constexpr std::string_view kEchoOff = "@";

// TEMP is looked up afresh at every use and never kept.
Text Temp() { return TempValue(); }

Text BatchPath() {
  Text path = Temp();
  AppendText(path, kBatchName);
  return path;
}

using Kind = StartOutcome::Kind;

// Another user's file in place of |name| in TEMP stops a start as a second
// launcher does: the start could neither use it nor put it aside.
std::optional<StartOutcome> StoppedBy(const char* name) {
  Text path = Temp();
  AppendText(path, name);
  switch (StateOfTempFile(path)) {
    case TempFileState::kOthers:
      return StartOutcome{Kind::kOthersFile, name};
    case TempFileState::kNoAccess:
      return StartOutcome{Kind::kNoAccess, name};
    case TempFileState::kUsable:
    case TempFileState::kReadOnly:
    case TempFileState::kFolder:
    case TempFileState::kLink:
    case TempFileState::kSpecial:
    case TempFileState::kSecondName:
    case TempFileState::kHeld:
      // The user's own to put right: the start fails at its step.
      break;
  }
  return std::nullopt;
}

Kind KindOf(CommandEnd end) {
  switch (end) {
    case CommandEnd::kRan:
      break;
    case CommandEnd::kOutputRefused:
      return Kind::kOutputRefused;
    case CommandEnd::kOutputPathMissing:
      return Kind::kOutputPathMissing;
    case CommandEnd::kLineRefused:
      return Kind::kLineRefused;
  }
  return Kind::kRan;
}

}  // namespace

Text DirectoryText(const WorkingDirectory& directory) {
  Text text(1, static_cast<char>('A' + directory.DriveNumber));
  AppendText(text, ":\\");
  AppendText(text, directory.WorkingPath);
  return text;
}

Expansion ExpandPlaceholders(const Text& entry,
                             const WorkingDirectory& directory) {
  const Text text = DirectoryText(directory);
  const std::string_view placeholder = kPlaceholder;
  Expansion result;
  std::size_t scan = 0;
  // Only the entry is searched, so a placeholder that the directory brings
  // in stays as it is.
  for (std::size_t found = entry.find(placeholder, scan); found != Text::npos;
       found = entry.find(placeholder, scan)) {
    AppendText(result.command,
               std::string_view(entry).substr(scan, found - scan));
    AppendText(result.command, text);
    scan = found + placeholder.size();
  }
  result.rest = scan < entry.size() ? entry.substr(scan) : Text();
  return result;
}

StartOutcome StartPresentation(const Text& entry,
                               const WorkingDirectory& directory) {
  const Expansion expansion = ExpandPlaceholders(entry, directory);

  PrepareTempFolder();
  if (const auto stopped = StoppedBy(kLockName)) return *stopped;
  // Held until the batch file is gone; the output files stay the
  // command's, and the next start of any launcher may take them over.
  const TempLock lock = LockTempFolder(Temp());
  if (!lock.held()) return {Kind::kTempInUse};
  if (const auto stopped = StoppedBy(kBatchName)) return *stopped;
  OpenForWriting(BatchPath());
  const InsertedTexts inserted{DirectoryText(directory), Temp()};
  Text line(kEchoOff);
  AppendText(line, expansion.command);
  AppendText(line, expansion.rest);
  AppendText(line, RedirectionsOf(*inserted.temp));
  WriteTextLine(BatchLineForProcessor(line, inserted));
  CloseFile();

  Text command_line = kInterpreterCall;
  AppendText(command_line, BatchPath());
  const CommandEnd end = RunCommandLine(command_line, inserted);

  DeleteFile(BatchPath());
  return {KindOf(end)};
}
