/*
 * Tests the short form as strictly as the path itself, since shortening can leave a %NAME% in
 * place.
 */
#include "platform/windows/cmd_path_windows.h"

#include "core/cmd_escaping.h"
#include "platform/windows/wide_calls_windows.h"

std::optional<std::wstring> PathForCmdLine(const std::wstring& path) {
  if (CmdLineKeepsPath(path)) return path;
  std::optional<std::wstring> short_path = ShortPathOf(path);
  if (short_path && CmdLineKeepsPath(*short_path)) return short_path;
  return std::nullopt;
}
