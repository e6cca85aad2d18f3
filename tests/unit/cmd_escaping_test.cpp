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
      {"the author's own specials stay", "C:\\A&B", "@a %TEMP% & b C:\\A&B | c",
       "@a %TEMP% & b C:\\A^&B | c"},
      {"an escaped quote does not open quotes", "C:\\A&B", "@echo ^\" C:\\A&B",
       "@echo ^\" C:\\A^&B"},
      {"twice in a row", "C:\\A&B", "@x C:\\A&BC:\\A&B", "@x C:\\A^&BC:\\A^&B"},
      // cmd's first step takes %NAME% away with the quote in it, so the
      // directory behind it stands outside quotes.
      {"a quote inside %NAME% does not count", "C:\\A&B", "@x %A\"B% C:\\A&B",
       "@x %A\"B% C:\\A^&B"},
      // Without the doubling the entry's % would pair with the first of the
      // directory's and leave the rest outside the quote: "&calc" would run.
      {"an unpaired % in front of a directory with %", "C:\\a%b&calc",
       "@echo 5% \"C:\\a%b&calc\"", "@echo 5%% \"C:\\a%%b&calc\""},
      {"an unpaired % closed behind the directory stays", "C:\\A&B",
       "@echo 5% C:\\A&B 10%", "@echo 5% C:\\A^&B 10%"},
      {"arguments open no variable", "C:\\a%b&c",
       "@echo %~dp0 %1 %* \"C:\\a%b&c\"", "@echo %~dp0 %1 %* \"C:\\a%%b&c\""},
      {"%% is one percent sign", "C:\\a%b&c", "@echo 5%% \"C:\\a%b&c\"",
       "@echo 5%% \"C:\\a%%b&c\""},
      // A caret in front of the lone % escapes the % once it is kept, so
      // the quote behind it opens.
      {"a caret in front of the lone %", "C:\\A&B", "@echo ^%\" C:\\A&B\"",
       "@echo ^%%\" C:\\A&B\""},
      // cmd reads a line feed inside an entry as the end of a batch line.
      {"a line feed ends the quote", "C:\\A&B", "@echo \"a\necho C:\\A&B",
       "@echo \"a\necho C:\\A^&B"},
      {"a line feed drops the lone %", "C:\\A&B", "@echo 5%\"\necho C:\\A&B",
       "@echo 5%\"\necho C:\\A^&B"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(
        EscapeInsertedTextsForCmd(c.line + kTail, {c.directory, "C:\\TEMP"}),
        c.expected + kTail)
        << c.name;
  }
}

TEST(EscapeInsertedTextsForCmd, TempInTheRedirections) {
  const struct {
    const char* name;
    Text line;  // without the redirections
    Text temp;
    Text expected;
  } kCases[] = {
      {"blank", "@x", "C:\\Users\\Anna Maria\\Temp",
       "@x >\"C:\\Users\\Anna Maria\\Temp\\~OUT.TXT\" "
       "2>\"C:\\Users\\Anna Maria\\Temp\\~ERR.TXT\""},
      {"specials and percent", "@x", "C:\\T&x%y%(1)^",
       "@x >\"C:\\T&x%%y%%(1)^\\~OUT.TXT\" 2>\"C:\\T&x%%y%%(1)^\\~ERR.TXT\""},
      {"what cmd splits words at", "@x", "C:\\a,b;c=d",
       "@x >\"C:\\a,b;c=d\\~OUT.TXT\" 2>\"C:\\a,b;c=d\\~ERR.TXT\""},
      // Behind the entry's open quote the redirections are text, as on
      // DOS: a quote of ours would close it.
      {"behind an open quote", "@echo a \"b", "C:\\T&x %y%",
       "@echo a \"b >C:\\T&x %%y%%\\~OUT.TXT 2>C:\\T&x %%y%%\\~ERR.TXT"},
      {"an unpaired % pairs with none of TEMP's", "@echo 100%", "C:\\T%x",
       "@echo 100%% >\"C:\\T%%x\\~OUT.TXT\" 2>\"C:\\T%%x\\~ERR.TXT\""},
      {"an unpaired % stays when TEMP holds none", "@echo 100%",
       "C:\\Anna Maria",
       "@echo 100% >\"C:\\Anna Maria\\~OUT.TXT\" "
       "2>\"C:\\Anna Maria\\~ERR.TXT\""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(EscapeInsertedTextsForCmd(c.line + RedirectionsOf(c.temp),
                                        {"C:\\", c.temp}),
              c.expected)
        << c.name;
  }
}

TEST(BatchLineForCmd, BytesAsTheyAreWhenNothingNeedsIt) {
  // Umlauts, blanks and '!' in the directory, '!' in TEMP: cmd runs with
  // delayed expansion off, and the directory's blanks are the entry's.
  const Text temp = "C:\\Users\\J\x81rgen\\Temp!";
  const Text line =
      "@viewer C:\\Vortr\x84ge und Workshops!\\a.pps" + RedirectionsOf(temp);
  EXPECT_EQ(BatchLineForCmd(line, {"C:\\Vortr\x84ge und Workshops!", temp}),
            line);
  // The entry's own lone % stays as on DOS when nothing is escaped.
  const Text lone = "@echo 5% C:\\VORTRAG" + RedirectionsOf("C:\\TEMP");
  EXPECT_EQ(BatchLineForCmd(lone, {"C:\\VORTRAG", "C:\\TEMP"}), lone);
}

TEST(BatchLineForCmd, EscapesWhenTheDirectoryOrTempNeedsIt) {
  const Text line = "@x C:\\A&B" + RedirectionsOf("C:\\TEMP");
  EXPECT_EQ(BatchLineForCmd(line, {"C:\\A&B", "C:\\TEMP"}),
            "@x C:\\A^&B" + RedirectionsOf("C:\\TEMP"));
  const Text spaced = "@x" + RedirectionsOf("C:\\A B");
  EXPECT_EQ(BatchLineForCmd(spaced, {"C:\\", "C:\\A B"}),
            "@x >\"C:\\A B\\~OUT.TXT\" 2>\"C:\\A B\\~ERR.TXT\"");
}

TEST(NeedsForCmd, WhichCharactersNeedSomething) {
  EXPECT_FALSE(DirectoryNeedsEscapingForCmd("C:\\Vortr\x84ge und Teil 1!"));
  EXPECT_FALSE(TempNeedsQuotingForCmd("C:\\Users\\J\x81rgen\\Temp!"));
  for (const char* text :
       {"a&b", "a|b", "a<b", "a>b", "a(b", "a)b", "a^b", "a%b"}) {
    EXPECT_TRUE(DirectoryNeedsEscapingForCmd(text)) << text;
    EXPECT_TRUE(TempNeedsQuotingForCmd(text)) << text;
  }
  for (const char* text : {"a b", "a\tb", "a,b", "a;b", "a=b",
                           "a\xFF"
                           "b"}) {
    EXPECT_FALSE(DirectoryNeedsEscapingForCmd(text)) << text;
    EXPECT_TRUE(TempNeedsQuotingForCmd(text)) << text;
  }
}

TEST(CmdLineKeepsPath, TwoPercentSignsCanFormAVariable) {
  EXPECT_TRUE(
      CmdLineKeepsPath(L"C:\\Users\\Anna Maria\\A&B (x)^!\\~zeig_pr.bat"));
  EXPECT_TRUE(CmdLineKeepsPath(L"C:\\100%sicher\\~zeig_pr.bat"));
  EXPECT_FALSE(CmdLineKeepsPath(L"C:\\%OS%\\~zeig_pr.bat"));
  EXPECT_FALSE(CmdLineKeepsPath(L"C:\\50% und 100%\\~zeig_pr.bat"));
}

}  // namespace
