// The one reader of cmd's grammar, for the start and the check alike: a
// batch line split into pieces as cmd reads it in its two steps, first the
// percent signs (%NAME%, %% for one %, the arguments %1 and %~dp0, a lone %
// dropped), then quotes, carets and operators on what is left. Pure code.
//
// The start (cmd_escaping.h) writes the batch line from the pieces: the
// inserted directory escaped as fits its place, and a percent sign of the
// entry doubled where it would otherwise reach into the program's text. The
// check (command_scan.h) takes the words from them. The inserted text is
// found by its exact bytes before anything else looks at the line, and what
// the start does to it is part of the reading: so the check, which reads
// "%PWD%" where the start reads the directory, sees what cmd reads of the
// start's line.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

enum class CmdPieceKind : unsigned char {
  kText,         // bytes cmd reads as themselves
  kQuote,        // a double quote that opens or closes
  kCaret,        // a caret outside quotes: the next byte stands for itself
  kPercent,      // %%: one percent sign
  kArgument,     // %1, %*, %~dp0: an argument of the batch file
  kVariable,     // %NAME%, from its first % to its last (cut at a unit)
  kLonePercent,  // a % whose closing one is not on its line: cmd drops it
  kKeptPercent,  // such a % that the start doubles, so that it stays one
  kUnit,         // the inserted text
  kBlank,        // blanks between words
  kOperator,     // & && | || ( )
  kRedirection,  // < > >> with a descriptor number, or 2>&1 whole
  kLineEnd,      // a line feed: cmd ends the batch line there
};

struct CmdPiece {
  CmdPieceKind kind = CmdPieceKind::kText;
  bool quoted = false;    // inside double quotes
  bool variable = false;  // a part of a %NAME%: also a unit inside one
  std::size_t begin = 0;
  std::size_t end = 0;  // one behind the piece's last byte
  // A redirection right behind the directory outside quotes, whose name
  // ends in a blank and a digit: cmd takes that digit as its descriptor.
  bool takes_digit = false;
};

struct CmdReading {
  std::vector<CmdPiece> pieces;  // every byte of the line in one of them
  // The redirections of TEMP behind the line stand in the entry's quotes.
  bool quoted_at_end = false;
};

// The texts that the program puts into the batch line, as the reader must
// know them.
struct CmdInserted {
  std::string_view unit;       // where it stands: the directory, or "%PWD%"
  std::string_view directory;  // what stands there: drive, ":\" and path
  // TEMP of the redirections behind the line; none: no redirections.
  std::optional<std::string_view> temp;
  // The start escapes the inserted texts for cmd (else the batch line is
  // the entry's bytes as they stand).
  bool escaped = false;
};

// Reads |line| (without the redirections behind it) as cmd reads the batch
// line that the start makes of it.
CmdReading ReadCmdLine(std::string_view line, const CmdInserted& inserted);

// Whether the start escapes the inserted texts of a batch line for cmd:
// when the directory or TEMP holds what cmd would read as more than text.
bool StartEscapesForCmd(std::string_view directory,
                        std::optional<std::string_view> temp);

// Whether the inserted directory |directory| holds a character that cmd
// reads as more than itself: % & | < > ( ) ^. Its blanks are the entry's
// to quote, as on DOS.
bool DirectoryNeedsEscapingForCmd(std::string_view directory);

// Whether |temp| must be quoted as the target of a redirection: the
// characters of DirectoryNeedsEscapingForCmd, and what cmd splits words at
// (blank, tab, ',', ';', '=', the byte FFh).
bool TempNeedsQuotingForCmd(std::string_view temp);
