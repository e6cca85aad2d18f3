// The check's look at the Windows file system, as cmd finds programs.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp437.h"
#include "core/wide_text.h"
#include "platform/command_text.h"
#include "platform/lookup.h"
#include "platform/windows/wide_calls_windows.h"

namespace {

// cmd's own limit for one line.
constexpr std::size_t kCmdLineLimit = 8191;

DWORD AttributesOf(const std::wstring& path) {
  return GetFileAttributesW(path.c_str());
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Empty parts are dropped, so "a;;b;" gives "a" and "b". At the last part |end| is npos, and the
// oversized count makes substr take all that is left.
std::vector<std::wstring> Split(const std::wstring& list) {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list.find(L';', start);
    std::wstring part = list.substr(start, end - start);
    if (!part.empty()) parts.push_back(part);
    if (end == std::wstring::npos) return parts;
    start = end + 1;
  }
}

// The dot must stand behind the last separator: "C:\v1.2\tool" has no ending, though a folder in
// it holds a dot.
bool HasExtension(const std::wstring& name) {
  const std::size_t dot = name.find_last_of(L'.');
  const std::size_t separator = name.find_last_of(L"\\/");
  return dot != std::wstring::npos &&
         (separator == std::wstring::npos || dot > separator);
}

// |base| itself when it has an ending, and with each ending of PATHEXT.
bool ExistsAsProgram(const std::wstring& base) {
  // A file without an ending is not a program by itself: "tool" counts only through "tool.exe" and
  // the like. A name with one is still tried with the others, so "a.b" also finds "a.b.exe".
  if (HasExtension(base) && IsFile(base)) return true;
  std::wstring extensions = WideEnvironmentValue(L"PATHEXT");
  if (extensions.empty()) extensions = L".COM;.EXE;.BAT;.CMD";
  for (const std::wstring& extension : Split(extensions)) {
    if (IsFile(base + extension)) return true;
  }
  return false;
}

bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') ||
          (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

ScannedLine ScanEntry(std::string_view command_text, const Text& directory,
                      const Text& temp) {
  return ScanCmdLine(command_text, directory, temp);
}

Text StartFolder(const Text& directory) { return directory; }

// A name with a drive ("C:TOOL" too) or a network path stays as it is, and so does any name when
// |folder| is empty.
Text PathInFolder(const Text& folder, const Text& name) {
  if (StartsWithDrive(name) || name.starts_with("\\\\") || folder.empty()) {
    return name;
  }
  // A path from the root is on the folder's drive.
  if (name.starts_with('\\') || name.starts_with('/')) {
    // With the folder "C:\WORK", "\BIN\X" becomes "C:\BIN\X".
    return folder.substr(0, 2) + name;
  }
  // Leading ".\" go, however many; a "..\" stays in the path for Windows to resolve.
  std::string_view rest = name;
  while (rest.starts_with(".\\") || rest.starts_with("./"))
    rest.remove_prefix(2);
  if (rest == "." || rest.empty()) return folder;
  // Only a root such as "C:\" ends in a backslash already; a second one is not added.
  return folder + (folder.ends_with('\\') ? "" : "\\") + Text(rest);
}

// "C:\A\B" gives "C:\A" and "C:\A" gives "C:\"; a name without a separator gives an empty text.
Text ParentFolder(const Text& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == Text::npos) return {};
  // The root of a drive keeps its backslash.
  if (separator == 2 && StartsWithDrive(path)) return path.substr(0, 3);
  return path.substr(0, separator);
}

bool IsOptionWord(std::string_view word) {
  return word.starts_with('-') || word.starts_with('/');
}

bool IsProcessorCommand(std::string_view name) { return IsCmdCommand(name); }

bool NamesPath(std::string_view word) {
  return word.find_first_of("\\/:") != std::string_view::npos;
}

PathKind KindOfPath(const Text& path) {
  const DWORD attributes = AttributesOf(WideFromCp437(path));
  // Any failure of the query counts as missing, a refused access too.
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::kFolder
                                                      : PathKind::kFile;
}

// A name that holds a path is looked up at that one place, and a program wins over a folder: with
// both "C:\T" and "C:\T.EXE" there, "C:\T" is found. The text returned never gains the ending that
// matched.
ProgramLookup LookUpProgram(const Text& name, const Text& folder) {
  if (NamesPath(name)) {
    const Text path = PathInFolder(folder, name);
    if (ExistsAsProgram(WideFromCp437(path))) {
      return {ProgramLookup::Outcome::kFound, path};
    }
    return {KindOfPath(path) == PathKind::kFolder
                ? ProgramLookup::Outcome::kFolder
                : ProgramLookup::Outcome::kMissing,
            path};
  }
  // cmd looks in the current folder before PATH.
  const std::wstring wide = WideFromCp437(name);
  if (ExistsAsProgram(WideFromCp437(PathInFolder(folder, name)))) {
    return {ProgramLookup::Outcome::kFound, name};
  }
  // PATH stays in wide characters, so its folders may hold characters that code page 437 lacks.
  for (const std::wstring& directory : Split(WideEnvironmentValue(L"PATH"))) {
    if (ExistsAsProgram(directory + L"\\" + wide)) {
      return {ProgramLookup::Outcome::kFound, name};
    }
  }
  return {ProgramLookup::Outcome::kMissing, name};
}

Text ProcessorRefusal(const Text&, const InsertedTexts&) { return {}; }

// The entry becomes code page 437 text, which the batch file then carries
// in the console's code page.
bool BatchFileCarries(char32_t code_point) {
  const std::optional<unsigned char> byte = Cp437ByteOf(code_point);
  // The one-character Text picks the other overload, which tests the console's code page; a
  // character without a code page 437 byte never gets that far.
  return byte && BatchFileCarries(Text(1, static_cast<char>(*byte)));
}

Text HostForm(const Text& path) { return path; }

std::size_t MaxBatchLineLength() { return kCmdLineLimit; }
