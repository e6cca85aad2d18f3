// Where the shell stands behind a construct its reader does not follow
// (backquotes, $((...)), ${...} beyond the name, $'...'): enough to tell
// the blanks and operators that separate words. Pure code.
#pragma once

class ShellRough {
 public:
  // Takes |c|, which follows |before|: whether it separates words, as a
  // blank or an operator outside every quote and bracket.
  bool Separates(char c, char before);

  // A byte the program puts in, which stands for itself.
  void TakeInserted() { escaped_ = false; }

  bool Open() const {
    return single_ || double_quoted_ || backquoted_ || parentheses_ > 0 ||
           braces_ > 0;
  }

 private:
  bool single_ = false;
  bool double_quoted_ = false;
  bool backquoted_ = false;
  bool escaped_ = false;
  int parentheses_ = 0;
  int braces_ = 0;
};
