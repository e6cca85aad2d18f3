// The ECMA-48 sequences that the POSIX terminal writes around the screen
// itself (the screen's own come from core/screen_diff.h). Every terminal in
// use knows them.
#pragma once

#include <string_view>

inline constexpr std::string_view kHideCursor = "\x1b[?25l";
// The modes a started command may leave behind that change what the drawing
// does or which bytes arrive, put back as a terminal starts. First out of
// VT52 mode (which reads no CSI); then the ASCII set in G0, shifted in (a
// line-drawing set turns letters into lines); insert mode and newline mode
// off (LF would go to column 1); autowrap on; no reverse screen; no left and
// right margins; no mouse or focus reports, no bracketed paste, normal
// cursor keys. None of them moves the cursor or touches what the screen
// shows, and a terminal that lacks one ignores it.
inline constexpr std::string_view kNormalModes =
    "\x1b<\x1b(B\x0f\x1b[4l\x1b[20l\x1b[?7h\x1b[?5l\x1b[?69l"
    "\x1b[?9l\x1b[?1000l\x1b[?1001l\x1b[?1002l\x1b[?1003l"
    "\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?1004l\x1b[?2004l\x1b[?1l";
// The keys as a terminal starts sending them: the kitty protocol's flags
// of the screen on show set to none, and xterm's modifyOtherKeys off. Both
// are private sequences that a terminal without them ignores; one that read
// the second as colours would see underline and then the reset.
inline constexpr std::string_view kNormalKeyboard = "\x1b[=0;1u\x1b[>4;0m";
// The normal screen, should a command have left the alternate one on. Mode
// 47: 1047 erases the normal screen in rxvt-unicode when that is already on
// show, and 1049 puts the cursor where the command's own save left it.
inline constexpr std::string_view kNormalScreen = "\x1b[?47l";
// The whole screen as scrolling region, no left and right margins, origin
// mode off; each homes the cursor. The margins go while their mode is on
// (xterm keeps them through a mode reset after VT52 mode); where that mode
// is unknown, CSI s only saves the cursor.
inline constexpr std::string_view kWholeScreen =
    "\x1b[?69h\x1b[s\x1b[?69l\x1b[?6l\x1b[r";
// The same without losing the cursor: saved and restored around it, the
// margins first, so that a CSI s that saves the cursor saves it unmoved.
inline constexpr std::string_view kWholeScreenKeepingCursor =
    "\x1b"
    "7\x1b[?69h\x1b[s\x1b[?69l\x1b[?6l\x1b[r\x1b"
    "8";
// The first column of the terminal's last row, below the screen also where
// it stands in the middle of a larger terminal (the row is cut to the last).
inline constexpr std::string_view kBottomLeft = "\x1b[999H";
// Normal colours, and a visible cursor.
inline constexpr std::string_view kNormalColours = "\x1b[0m";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
