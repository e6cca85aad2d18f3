// The one reader of the shell's grammar, for the start and the check alike:
// a line split into pieces, each with the place where the shell stands when
// it reads it. Pure code.
//
// The start (batch_line.h) writes the shell command from the pieces: it
// quotes the inserted directory as fits its place and maps the path word
// behind it. The check (command_scan.h) takes the words from them: what
// each word is and what the program receives. The inserted text is found by
// its exact bytes before anything else looks at the line, so its bytes
// never act as shell syntax: the start reads its batch line with the
// directory as that text, the check the entry with "%PWD%".
//
// The reader follows quotes, backslashes, comments, $NAME, ${NAME} and
// $(...). From backquotes, ${...} beyond ${NAME}, $((...)), $'...', $"..."
// and case inside $(...) on, where the shell stands is not followed (the
// place kUnfollowed); only the blanks and operators outside every quote
// and bracket are still told apart there.
//
// The rules of the path word: behind the inserted text, and in a word that
// begins with a drive path of Z: ("Z:\" or "z:\", '/' also accepted; at a
// word start outside quotes or right behind an opening double quote), each
// backslash is a separator up to a blank, a quote that ends the word, a
// shell operator, '$' or '`'. A backslash right in front of the inserted
// text is a separator too, and a '$' right in front of it a plain '$'.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

enum class ShellPlace : unsigned char {
  kOutside,     // outside quotes
  kDouble,      // inside double quotes
  kSingle,      // inside single quotes
  kComment,     // in the comment that ends the line
  kUnfollowed,  // behind a construct the reader does not follow
};

enum class ShellPieceKind : unsigned char {
  kText,           // bytes that stand for themselves
  kQuote,          // a quote that opens or closes
  kEscape,         // a backslash and the byte it escapes
  kUnit,           // the inserted text
  kPathSeparator,  // a backslash of a path word: '/' for the shell
  kDrive,          // the "Z:" of a drive path: dropped
  kDollar,         // a '$' right in front of the inserted text: a plain '$'
  kParameter,      // $NAME, ${NAME}, $1, $? and the like
  kSubstitution,   // the "$(" that opens a command substitution, or its ')'
  kBlank,          // blanks between words
  kOperator,       // ; & && | || ;; ( )
  kRedirection,    // < > >> <> >| <& >& << <<- with a descriptor number
  kComment,        // the '#' that begins a comment
};

struct ShellPiece {
  ShellPieceKind kind = ShellPieceKind::kText;
  ShellPlace place = ShellPlace::kOutside;
  bool nested = false;  // inside a command substitution
  std::size_t begin = 0;
  std::size_t end = 0;  // one behind the piece's last byte
};

// What is still open at the end of a line.
enum class ShellOpen : unsigned char {
  kNothing,
  kSingleQuote,
  kDoubleQuote,
  kSubstitution,  // a "$(" without its ')'
  kUnfollowed,    // a quote, backquote or bracket behind kUnfollowed
};

struct ShellReading {
  std::vector<ShellPiece> pieces;  // every byte of the line in one of them
  ShellOpen open_at_end = ShellOpen::kNothing;
};

// Reads |line| with |unit| the inserted text (empty: none).
ShellReading ReadShellLine(std::string_view line, std::string_view unit);
