// The characters that /bin/sh reads as blanks, operators and names, for
// the shell's reader and the check's words alike.
#pragma once

#include <string_view>

inline bool IsShellBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

inline bool IsShellOperator(char c) {
  switch (c) {
    case ';':
    case '&':
    case '|':
    case '(':
    case ')':
    case '<':
    case '>':
      return true;
    default:
      return false;
  }
}

inline bool EndsShellWord(char c) {
  return IsShellBlank(c) || IsShellOperator(c);
}

inline bool IsShellNameCharacter(char c, bool first) {
  return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (!first && c >= '0' && c <= '9');
}

inline bool IsShellSpecialParameter(char c) {
  return (c >= '0' && c <= '9') ||
         std::string_view("?@*#!-").find(c) != std::string_view::npos;
}
