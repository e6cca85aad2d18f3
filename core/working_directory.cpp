/*
 * Picks the path to keep and rewrites host paths with backslashes. IsBlank is true for an empty
 * text too, as all_of is for an empty range, so ChooseWorkingPath then asks for the short form.
 */
#include "core/working_directory.h"

#include <algorithm>

bool IsBlank(const Text& path) {
  return std::all_of(path.begin(), path.end(),
                     [](char byte) { return byte == ' '; });
}

Text ChooseWorkingPath(const Text& long_form,
                       const std::function<Text()>& ask_short_form) {
  if (!IsBlank(long_form)) return long_form;
  return ask_short_form();
}

Text WorkingPathOfHostPath(std::string_view absolute_posix_path) {
  std::string_view path = absolute_posix_path;
  // A trailing separator would double the one that follows %PWD% in a line.
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  // "/usr/lib/" has become "usr/lib" here and leaves as "usr\lib".
  Text working_path(path);
  std::replace(working_path.begin(), working_path.end(), '/', '\\');
  return working_path;
}
