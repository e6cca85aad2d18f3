// The check's look at the Windows file system, as cmd finds programs.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/wide_text.h"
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

bool HasExtension(const std::wstring& name) {
  const std::size_t dot = name.find_last_of(L'.');
  const std::size_t separator = name.find_last_of(L"\\/");
  return dot != std::wstring::npos &&
         (separator == std::wstring::npos || dot > separator);
}

// |base| itself when it has an ending, and with each ending of PATHEXT.
bool ExistsAsProgram(const std::wstring& base) {
  if (HasExtension(base) && IsFile(base)) return true;
  std::wstring extensions = WideEnvironmentValue(L"PATHEXT");
  if (extensions.empty()) extensions = L".COM;.EXE;.BAT;.CMD";
  for (const std::wstring& extension : Split(extensions)) {
    if (IsFile(base + extension)) return true;
  }
  return false;
}

}  // namespace

std::vector<ScannedWord> ScanEntryWords(std::string_view command_text) {
  return ScanCmdLine(command_text);
}

bool IsProcessorCommand(std::string_view name) { return IsCmdCommand(name); }

bool NamesPath(std::string_view word) {
  return word.find_first_of("\\/:") != std::string_view::npos;
}

bool ProgramExists(const Text& name) {
  const std::wstring wide = WideFromCp437(name);
  if (NamesPath(name)) return ExistsAsProgram(wide);
  // cmd looks in the current folder before PATH.
  if (ExistsAsProgram(L".\\" + wide)) return true;
  for (const std::wstring& directory : Split(WideEnvironmentValue(L"PATH"))) {
    if (ExistsAsProgram(directory + L"\\" + wide)) return true;
  }
  return false;
}

bool PathExists(const Text& path) {
  return AttributesOf(WideFromCp437(path)) != INVALID_FILE_ATTRIBUTES;
}

Text HostForm(const Text& path) { return path; }

std::size_t MaxBatchLineLength() { return kCmdLineLimit; }
