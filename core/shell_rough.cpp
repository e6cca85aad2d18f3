/*
 * Tracks quotes and brackets one character at a time, so that a blank or operator counts as a
 * separator only while none of them is open.
 */
#include "core/shell_rough.h"

#include "core/shell_characters.h"

bool ShellRough::Separates(char c, char before) {
  const bool escaped = escaped_;
  escaped_ = false;
  if (escaped) return false;
  if (single_) {
    single_ = c != '\'';
    return false;
  }
  if (c == '\\') {
    escaped_ = true;
  } else if (c == '"') {
    // A double quote inside backquotes, or a backquote inside double quotes, changes nothing, so
    // the two are never open together.
    double_quoted_ = backquoted_ ? double_quoted_ : !double_quoted_;
  } else if (c == '`') {
    backquoted_ = double_quoted_ ? backquoted_ : !backquoted_;
  } else if (double_quoted_ || backquoted_) {
    // Inside them nothing separates.
  } else if (c == '\'') {
    single_ = true;
  } else if (c == '(') {
    ++parentheses_;
  } else if (c == ')' && parentheses_ > 0) {
    --parentheses_;
  } else if (c == '{' && before == '$') {
    ++braces_;
  } else if (c == '}' && braces_ > 0) {
    --braces_;
  } else {
    return !Open() && EndsShellWord(c);
  }
  return false;
}
