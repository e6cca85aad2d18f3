// The terminal's modes: those found at start, kept for every way out, raw
// mode for the program, and the strings written on leaving the terminal,
// on handing it to a command and on taking it. The signal handlers
// (terminal_signals_posix.h) give the modes back and take them again.
#pragma once

#include <string>

#include "core/terminal_glyphs.h"
#include "platform/posix/terminal_description.h"

// Keeps the modes of the terminal on standard input as found, when it is
// one, for every way out; |output_is_console|: the ways out also write to
// standard output.
void KeepTerminalAsFound(bool input_is_console, bool output_is_console);

// What every way out writes (the normal screen, modes and keyboard, the
// keypad as found, normal colours, a visible cursor), what a started
// command gets (the same with the cursor left hidden), and what taking the
// terminal writes (the program's modes: keys in keypad-transmit mode, so
// they send the strings the description names; the line-drawing set of
// |glyphs|, if any, ready and left; the cursor hidden).
void PrepareModeStrings(const TerminalDescription& description,
                        const TerminalGlyphs* glyphs);
const std::string& LeaveSequence();
const std::string& CommandSequence();
const std::string& TakeSequence();

// Raw mode: no echo, no canonical input, no signals from keys, no flow
// control, no translation of input or output. True when the terminal has
// just entered it; false when it was in it already or has no saved modes.
bool EnterRawMode();

// The modes found at start, or with |echo| false those without echo: a
// started command gets the terminal's normal state, but keys typed
// meanwhile must not litter the screen. Nothing outside raw mode.
void LeaveRawMode(bool echo = true);
