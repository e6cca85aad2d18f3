// The words and operators of a line as /bin/sh groups the pieces of the
// shell's one reader: the first step of the check's scan (shell_scan.cpp).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/command_scan.h"
#include "core/shell_reader.h"

enum class ShellTokenKind { kWord, kSeparator, kRedirection, kOpenGroup };

struct ShellToken {
  ShellTokenKind kind = ShellTokenKind::kWord;
  Text text;  // a word as written; an operator's bytes
  std::vector<WordPart> parts;
  bool literal = true;
  bool resolvable = true;  // |parts| hold what the program receives
  bool quoted = false;     // some part of the word was quoted or escaped
  bool assignment = false;
  bool drive_path = false;
  bool unfollowed = false;  // behind what the reader does not follow
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The tokens of |line| from its |pieces|; |directory| is what the start
// inserts for the placeholder.
std::vector<ShellToken> ShellTokens(std::string_view line,
                                    std::string_view directory,
                                    const std::vector<ShellPiece>& pieces);
