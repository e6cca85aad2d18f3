#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "core/console.h"
#include "platform/directory.h"
#include "platform/environment.h"
#include "platform/terminal.h"

namespace {

// The whole file system is drive Z:.
constexpr int kDriveZ = 25;

// errno of getcwd() -> the DOS error code shown in the failure line.
struct ErrorCode {
  int error_number;
  std::int16_t dos_code;
};
constexpr ErrorCode kDosCodes[] = {
    {ENOENT, 3},  // current directory removed: path not found
    {EACCES, 5},  // access denied
    {EPERM, 5},
    {ENOMEM, 8},  // insufficient memory
};
// The one code the short-name query of DOS itself reports: invalid drive.
constexpr std::int16_t kOtherDosCode = 15;

std::int16_t DosCodeOf(int error_number) {
  for (const ErrorCode& entry : kDosCodes) {
    if (entry.error_number == error_number) return entry.dos_code;
  }
  return kOtherDosCode;
}

bool SameFile(const char* a, const char* b) {
  struct stat stat_a {};
  struct stat stat_b {};
  return stat(a, &stat_a) == 0 && stat(b, &stat_b) == 0 &&
         stat_a.st_dev == stat_b.st_dev && stat_a.st_ino == stat_b.st_ino;
}

// The logical path the shell keeps in PWD, when it still names the current
// directory; else "".
Text LongForm() {
  const Text logical = GetEnvironmentValue("PWD");
  if (logical.empty() || logical.front() != '/') return {};
  if (!SameFile(logical.c_str(), ".")) return {};
  return WorkingPathOfHostPath(logical);
}

// The physical path; ends the program when it cannot be found.
Text ShortForm() {
  std::string buffer(256, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      const std::int16_t code = DosCodeOf(errno);
      WriteText("Fehler beim Pfad ermitteln: ");
      WriteNumberLine(code);
      EndProgram(kEndAfterFailure);
    }
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return WorkingPathOfHostPath(buffer);
}

}  // namespace

WorkingDirectory QueryWorkingDirectory() {
  return {kDriveZ, ChooseWorkingPath(LongForm(), ShortForm)};
}
