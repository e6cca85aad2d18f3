// The ECMA-48 sequences that the POSIX terminal writes around the screen
// itself (the screen's own come from core/screen_diff.h). Every terminal in
// use knows them.
#pragma once

#include <string_view>

inline constexpr std::string_view kHideCursor = "\x1b[?25l";
// The modes a started command may leave behind that change what the drawing
// does or which bytes arrive, put back as a terminal starts: insert mode
// off, autowrap on, no mouse or focus reports, no bracketed paste, normal
// cursor keys. None of them moves the cursor.
inline constexpr std::string_view kNormalModes =
    "\x1b[4l\x1b[?7h\x1b[?9l\x1b[?1000l\x1b[?1001l\x1b[?1002l\x1b[?1003l"
    "\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?1004l\x1b[?2004l\x1b[?1l";
// The normal screen, without the cursor restore of mode 1049 (which would
// put a command's cursor somewhere it never was).
inline constexpr std::string_view kNormalScreen = "\x1b[?1047l";
// The whole screen as scrolling region and origin mode off; both home the
// cursor.
inline constexpr std::string_view kWholeScreen = "\x1b[?6l\x1b[r";
// The same without losing the cursor: saved and restored around it.
inline constexpr std::string_view kWholeScreenKeepingCursor =
    "\x1b"
    "7\x1b[?6l\x1b[r\x1b"
    "8";
inline constexpr std::string_view kBottomLeft = "\x1b[25H";
// Normal colours and a visible cursor.
inline constexpr std::string_view kNormalColoursAndCursor = "\x1b[0m\x1b[?25h";
