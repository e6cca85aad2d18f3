// What the POSIX terminal writes around a started command and at its ends:
// no sequence that some terminal in use reads as an erase of the screen,
// and a reset for every mode a command may leave on.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/terminal_glyphs.h"
#include "platform/posix/terminal_description.h"
#include "platform/posix/terminal_modes_posix.h"
#include "platform/posix/terminal_sequences_posix.h"

namespace {

// A terminal as the program meets it: its description and how it shows
// the glyphs.
struct Terminal {
  TerminalDescription description;
  std::optional<TerminalGlyphs> glyphs;  // none in UTF-8
};

// Everything written on the ways out, when a command comes back (with both
// standard handles the terminal, or only the output), and when a command is
// handed the terminal, in the order written.
std::vector<std::string> WrittenAroundACommand(const Terminal& terminal) {
  PrepareModeStrings(terminal.description,
                     terminal.glyphs ? &*terminal.glyphs : nullptr);
  const std::string screen_and_keyboard =
      std::string(kNormalScreen) + std::string(kNormalKeyboard);
  return {LeaveSequence(), TakeSequence() + screen_and_keyboard,
          std::string(kNormalModes) + std::string(kHideCursor) +
              screen_and_keyboard,
          std::string(kWholeScreen), CommandSequence()};
}

// Without a description, xterm's in UTF-8 and in ASCII, and GNU screen's
// in ASCII (its line set is G1, shifted out, and enabled first).
std::vector<Terminal> Terminals() {
  std::array<std::optional<unsigned char>, 256> ascii{};
  for (int byte = 0x20; byte < 0x7F; ++byte) {
    ascii[byte] = static_cast<unsigned char>(byte);
  }
  TerminalDescription xterm;
  xterm.found = true;
  xterm.keypad_on = "\x1b[?1h\x1b=";
  xterm.keypad_off = "\x1b[?1l\x1b>";
  xterm.line_set = {"jjkkllmmnnqqttuuvvwwxx", "\x1b(0", "\x1b(B", ""};
  TerminalDescription screen = xterm;
  screen.line_set = {"jjkkllmmnnqqttuuvvwwxx", "\x0e", "\x0f", "\x1b(B\x1b)0"};
  return {
      {TerminalDescription{}, std::nullopt},
      {xterm, std::nullopt},
      {xterm, CodesetGlyphs(ascii, xterm.line_set, true)},
      {screen, CodesetGlyphs(ascii, screen.line_set, true)},
  };
}

TEST(TerminalSequencesTest, NothingErasesTheScreen) {
  const struct {
    std::string_view sequence;
    const char* why;
  } kErasing[] = {
      {"\x1b[?1047l", "rxvt-unicode erases the normal screen"},
      {"\x1b[?1049l", "puts the cursor where the command saved it"},
      {"\x1b"
       "c",
       "a full reset clears the screen"},
      {"\x1b[!p", "a soft reset differs between terminals"},
      {"\x1b[?3h", "column mode clears the screen"},
      {"\x1b[?3l", "column mode clears the screen"},
      {"\x1b[2J", "erases the screen"},
      {"\x1b[J", "erases below the cursor"},
  };
  for (const Terminal& terminal : Terminals()) {
    for (const std::string& written : WrittenAroundACommand(terminal)) {
      for (const auto& erasing : kErasing) {
        EXPECT_EQ(written.find(erasing.sequence), std::string::npos)
            << testing::PrintToString(written) << ": " << erasing.why;
      }
    }
  }
}

// The modes a command may leave on, and the reset that puts each back as
// the launcher needs it; taking the terminal and every way out write them.
TEST(TerminalSequencesTest, EveryModeACommandLeavesIsPutBack) {
  const struct {
    const char* mode;
    std::string_view reset;
  } kModes[] = {
      {"VT52 mode", "\x1b<"},
      {"a line-drawing set in G0 (ESC ( 0)", "\x1b(B"},
      {"G1 shifted in (SO)", "\x0f"},
      {"insert mode", "\x1b[4l"},
      {"newline mode (CSI 20 h)", "\x1b[20l"},
      {"autowrap off", "\x1b[?7h"},
      {"reverse screen", "\x1b[?5l"},
      {"left and right margins", "\x1b[?69h\x1b[s\x1b[?69l"},
      {"origin mode", "\x1b[?6l"},
      {"a scrolling region", "\x1b[r"},
      {"the alternate screen", "\x1b[?47l"},
      {"mouse reports", "\x1b[?1000l"},
      {"any-motion mouse reports", "\x1b[?1003l"},
      {"SGR mouse reports", "\x1b[?1006l"},
      {"focus reports", "\x1b[?1004l"},
      {"bracketed paste", "\x1b[?2004l"},
      {"application cursor keys", "\x1b[?1l"},
      {"the kitty keyboard protocol's flags", "\x1b[=0;1u"},
      {"xterm's modifyOtherKeys", "\x1b[>4;0m"},
  };
  for (const Terminal& terminal : Terminals()) {
    const std::vector<std::string> written = WrittenAroundACommand(terminal);
    const std::string& leave = written[0];
    const std::string back = written[1] + written[3];
    for (const auto& mode : kModes) {
      EXPECT_NE(back.find(mode.reset), std::string::npos) << mode.mode;
      EXPECT_NE(leave.find(mode.reset), std::string::npos) << mode.mode;
    }
    // A terminal in VT52 mode reads no CSI: its exit comes first.
    for (const std::size_t i : {0, 1, 2, 4}) {
      EXPECT_EQ(written[i].rfind("\x1b<", 0), 0u)
          << testing::PrintToString(written[i]);
    }
    // The keyboard's flags belong to the screen on show: they are put back
    // once more after the normal screen.
    for (const std::size_t i : {0, 1, 2, 4}) {
      EXPECT_GT(written[i].rfind(kNormalKeyboard),
                written[i].find(kNormalScreen))
          << testing::PrintToString(written[i]);
    }
    // A command is handed the modes of the way out, the cursor left hidden
    // for a viewer in front of the launcher; the way out shows it.
    EXPECT_EQ(leave, written[4] + std::string(kShowCursor));
    EXPECT_EQ(written[4].find(kShowCursor), std::string::npos);
    // The line set is ready where it needs enabling, and left.
    if (!terminal.glyphs) continue;
    const TerminalGlyphs& glyphs = *terminal.glyphs;
    EXPECT_NE(back.find(glyphs.enable_line_set), std::string::npos);
    EXPECT_NE(back.find(glyphs.exit_line_set), std::string::npos);
    EXPECT_NE(leave.find(glyphs.exit_line_set), std::string::npos);
    if (!glyphs.enter_line_set.empty()) {
      EXPECT_EQ(back.find(glyphs.enter_line_set), std::string::npos);
    }
  }
}

}  // namespace
