// The terminal description as the terminfo database gives it for TERM.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/posix/terminal_description.h"

namespace {

// TERM for the test's time, given back afterwards.
class TermVariable {
 public:
  explicit TermVariable(const char* value) {
    if (const char* old = getenv("TERM")) saved_ = old;
    if (value != nullptr) {
      setenv("TERM", value, 1);
    } else {
      unsetenv("TERM");
    }
  }
  ~TermVariable() {
    if (saved_) {
      setenv("TERM", saved_->c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }

 private:
  std::optional<std::string> saved_;
};

std::string Key(const TerminalDescription& description, const char* name) {
  for (const auto& [capability, value] : description.keys) {
    if (capability == name) return value;
  }
  return "(none)";
}

TEST(TerminfoTest, EntriesOfTheDatabase) {
  const struct {
    const char* term;
    bool bce;
    const char* keypad_on;
    const char* page_down;
    const char* f5;
    const char* shift_f1;
  } kCases[] = {
      {"xterm-256color", true, "\x1b[?1h\x1b=", "\x1b[6~", "\x1b[15~",
       "\x1b[1;2P"},
      {"screen", false, "\x1b[?1h\x1b=", "\x1b[6~", "\x1b[15~", "(none)"},
      {"cons25", true, "", "\x1b[G", "\x1b[Q", "\x1b[Y"},
      {"ntconsole", true, "", "\x1b[T",
       "\x1b"
       "F5",
       "\x1b"
       "FD"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.term);
    const TermVariable term(c.term);
    const TerminalDescription description = ReadTerminalDescription();
    EXPECT_TRUE(description.found);
    EXPECT_EQ(description.erase_fills_background, c.bce);
    EXPECT_EQ(description.keypad_on, c.keypad_on);
    EXPECT_EQ(Key(description, "knp"), c.page_down);
    EXPECT_EQ(Key(description, "kf5"), c.f5);
    EXPECT_EQ(Key(description, "kf13"), c.shift_f1);
  }
}

TEST(TerminfoTest, NoEntry) {
  for (const char* term :
       {"gibt-es-nicht", "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(term == nullptr ? "unset" : term);
    const TermVariable variable(term);
    const TerminalDescription description = ReadTerminalDescription();
    EXPECT_FALSE(description.found);
    EXPECT_FALSE(description.erase_fills_background);
    EXPECT_TRUE(description.keys.empty());
  }
}

}  // namespace
