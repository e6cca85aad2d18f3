#include "core/cmd_escaping.h"

#include <gtest/gtest.h>

namespace {

const Text kTail = " >C:\\TEMP\\~OUT.TXT 2>C:\\TEMP\\~ERR.TXT";

struct Case {
  const char* name;
  Text directory;
  Text line;  // without the redirections
  Text expected;
};

TEST(EscapeInsertedTextsForCmd, TableOfLines) {
  const Case kCases[] = {
      {"plain directory stays", "C:\\VORTRAG", "@viewer C:\\VORTRAG\\a.pps",
       "@viewer C:\\VORTRAG\\a.pps"},
      {"ampersand outside quotes", "C:\\A&calc", "@viewer C:\\A&calc\\a.pps",
       "@viewer C:\\A^&calc\\a.pps"},
      {"ampersand inside quotes", "C:\\A&B", "@start \"\" \"C:\\A&B\\a.pps\"",
       "@start \"\" \"C:\\A&B\\a.pps\""},
      {"percent in both places", "C:\\100%PATH%",
       "@x C:\\100%PATH% \"C:\\100%PATH%\"",
       "@x C:\\100%%PATH%% \"C:\\100%%PATH%%\""},
      {"every special character outside quotes", "C:\\a|b<c>d(e)f^g",
       "@x C:\\a|b<c>d(e)f^g", "@x C:\\a^|b^<c^>d^(e^)f^^g"},
      {"the author's own specials stay", "C:\\A&B",
       "@a %TEMP% & b C:\\A&B | c", "@a %TEMP% & b C:\\A^&B | c"},
      {"an escaped quote does not open quotes", "C:\\A&B",
       "@echo ^\" C:\\A&B", "@echo ^\" C:\\A^&B"},
      {"twice in a row", "C:\\A&B", "@x C:\\A&BC:\\A&B",
       "@x C:\\A^&BC:\\A^&B"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(EscapeInsertedTextsForCmd(c.line + kTail,
                                        {c.directory, "C:\\TEMP"}),
              c.expected + kTail)
        << c.name;
  }
}

TEST(EscapeInsertedTextsForCmd, TempInTheRedirections) {
  const Text temp = "C:\\T&x%y%";
  const Text line = "@echo a \"b >" + temp + "\\~OUT.TXT 2>" + temp +
                    "\\~ERR.TXT";
  // Behind an open quote cmd takes the ampersand as it is.
  EXPECT_EQ(EscapeInsertedTextsForCmd(line, {"C:\\", temp}),
            "@echo a \"b >C:\\T&x%%y%%\\~OUT.TXT 2>C:\\T&x%%y%%\\~ERR.TXT");
  const Text unquoted = "@echo a >" + temp + "\\~OUT.TXT 2>" + temp +
                        "\\~ERR.TXT";
  EXPECT_EQ(EscapeInsertedTextsForCmd(unquoted, {"C:\\", temp}),
            "@echo a >C:\\T^&x%%y%%\\~OUT.TXT 2>C:\\T^&x%%y%%\\~ERR.TXT");
}

TEST(NeedsEscapingForCmd, OnlyForCmdsSpecialCharacters) {
  EXPECT_FALSE(NeedsEscapingForCmd("C:\\Vortr\x84ge und Workshops\\Teil 1"));
  EXPECT_FALSE(NeedsEscapingForCmd("C:\\a!b"));
  for (const char* text : {"a&b", "a|b", "a<b", "a>b", "a(b", "a)b", "a^b",
                           "a%b"}) {
    EXPECT_TRUE(NeedsEscapingForCmd(text)) << text;
  }
}

}  // namespace
