// Standard output of the POSIX terminal: the console model rendered by
// difference to a terminal, or as its written text to a file or a pipe,
// and what the program has shown there.
#pragma once

#include <string_view>

#include "core/shown_screen.h"
#include "core/terminal_glyphs.h"

// Notes whether standard output is a terminal; a file or a pipe gets the
// model's transcript. Called first, before anything is rendered.
void OpenOutput(bool output_is_console);

// How the terminal shows each byte: in the locale's codeset, with the
// alternate character set |line_set| of its description where that is no
// UTF-8 (in UTF-8 no table is needed: null). Called before anything is
// rendered.
void ChooseGlyphs(const LineSet& line_set);
const TerminalGlyphs* ChosenGlyphs();

// Whether erasing paints the current background on this terminal.
void SetEraseFillsBackground(bool fills);

// Whether LF only moves the cursor down (raw mode, on the terminal whose
// modes the program sets).
void SetBareLineFeed(bool bare);

// Asks the terminal for its size; 0 by 0 when it does not say.
void ReadTerminalSize();

// Writes |bytes| whole to standard output, waiting while it is full; gives
// up where nothing can be written any more.
void WriteAll(std::string_view bytes);

// Renders what changed in the model: on a terminal by difference (with
// |place_cursor| the cursor at the write position; while the terminal is
// too small the size notice, or with |last| the screen cut to its size), to
// a file or a pipe as text in the locale's codeset.
void Render(bool place_cursor, bool last = false);

// Writes the model's transcript to a file or a pipe.
void RenderToFile();

// Writes |bytes|, which set the program's modes and hide the cursor: from
// now on our cursor and colours are on show.
void TakeOutput(std::string_view bytes);

// Gives our cursor, colours and modes back to the terminal.
void GiveOutputBack();

// The same for a started command, except that the cursor stays hidden: a
// viewer's window in front of the terminal leaves the launcher in sight,
// and a program that draws on the terminal shows the cursor where it
// wants one.
void GiveOutputToCommand();

// Someone else may have drawn on the terminal: every cell the program
// writes later is sent, and the size notice or cut screen counts as gone.
void MarkOutputStale();

// Someone else has had the terminal (a started command): the next render
// paints it whole.
void ForgetOutput();

// Where the cell |row|, |column| of the terminal lies on the screen.
ScreenPlace ScreenPlaceOfTerminal(int row, int column);

// The terminal said where its cursor is, and it is a cell of the screen.
void KnowCursorAt(int row, int column);

// The whole screen as scrolling region again. It homes the cursor, which
// then counts as unknown.
void UseWholeScreen();
