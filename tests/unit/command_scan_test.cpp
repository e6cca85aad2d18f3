/*
 * Checks how shell lines and cmd lines are broken into words and what is learned about them: their
 * role, the value a program receives, the folder a command runs in, syntax errors and work left in
 * the background. Shape, Received and Folders each flatten one side of the scanned words into a
 * short string, so that a table row can hold the whole expected result. ScanShellLine and
 * ScanCmdLine take the line and, where a test needs it, the value that stands for %PWD%. The last
 * test asks directly which names the two processors handle themselves.
 */
#include "core/command_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp437.h"

namespace {

// A scanned line written compactly: each word as C:text (a command), S:text
// (started by cmd's start), R:text (a redirection target) or A:text, with
// a '~' behind the letter when the word is not literal.
std::string Shape(const std::vector<ScannedWord>& words) {
  std::string shape;
  for (const ScannedWord& word : words) {
    if (!shape.empty()) shape += ' ';
    switch (word.role) {
      case WordRole::kCommand:
        shape += 'C';
        break;
      case WordRole::kStarted:
        shape += 'S';
        break;
      case WordRole::kArgument:
        shape += 'A';
        break;
      case WordRole::kRedirectionTarget:
        shape += 'R';
        break;
    }
    // What an expansion yields is not in the text: "$HOME/x" is shown as A~:/x. A word can also be
    // marked although it looks plain, as the words of a for list are.
    if (!word.literal) shape += '~';
    shape += ':' + word.text;
  }
  return shape;
}

// What the program receives of each word: the inserted text's value in
// brackets, $NAME for a variable, ~ for HOME, "-" where the check cannot
// know it; an R behind a redirection target tells its kind (>, <, &, <<).
std::string Received(const ScannedLine& line) {
  std::string shown;
  for (const ScannedWord& word : line.words) {
    if (!shown.empty()) shown += ' ';
    // A word that really is "-" prints the same, so this mark alone does not tell the two apart.
    if (word.parts.empty()) shown += '-';
    for (const WordPart& part : word.parts) {
      switch (part.kind) {
        case WordPart::Kind::kText:
          shown += part.text;
          break;
        case WordPart::Kind::kUnit:
          shown += "[" + part.text + "]";
          break;
        case WordPart::Kind::kVariable:
          shown += "$" + part.text;
          break;
        case WordPart::Kind::kHome:
          shown += "~";
          break;
      }
    }
    // The suffix follows the target's value, and the stream number in front of the operator is not
    // shown: 2>>b gives bR>, 2>&1 gives 1R&. Both <> and >| count as output.
    switch (word.redirection) {
      case Redirection::kNone:
        break;
      case Redirection::kOutput:
        shown += "R>";
        break;
      case Redirection::kInput:
        shown += "R<";
        break;
      case Redirection::kDescriptor:
        shown += "R&";
        break;
      case Redirection::kHereDocument:
        shown += "R<<";
        break;
    }
    // Marks an assignment in front of a command, also behind env. In "env C=2 x D=3" the first
    // gives C=2=, while D=3 is an ordinary argument of x.
    if (word.assignment) shown += "=";
  }
  return shown;
}

// The folder each word's command runs in: S for the start folder, ? for
// one unknown, else the index of the cd's word that names it.
std::string Folders(const ScannedLine& line) {
  std::string shown;
  for (const ScannedWord& word : line.words) {
    if (!shown.empty()) shown += ' ';
    shown += word.text + "@";
    // Other values are positions in line.words, counted from 0: in "cd a && x" the word x shows
    // @1, because word 1 is the a that names its folder.
    shown += word.folder == kStartFolder     ? "S"
             : word.folder == kUnknownFolder ? "?"
                                             : std::to_string(word.folder);
    // The starred word sets the folder for what comes after it; its own folder is still the one
    // before the change, as in a@S*.
    if (word.folder_change) shown += "*";
  }
  return shown;
}

struct Case {
  const char* line;
  // The expected result in the notation of the test that uses the row: that of Shape, Received or
  // Folders, or the text of a syntax error.
  const char* shape;
};

TEST(ScanShellLine, WordsAndTheirRoles) {
  // clang-format off
  const Case kCases[] = {
      {R"(impressive "%PWD%\vortrag.pdf")",
       R"(C:impressive A:%PWD%\vortrag.pdf)"},
      // Behind %PWD% and in a Z: path a backslash separates, as the
      // command processor reads it; elsewhere it escapes.
      {"evince %PWD%\\a\\b.pdf x\\ y", "C:evince A:%PWD%\\a\\b.pdf A:x y"},
      {"ls Z:\\a\\b \"z:\\c\\d\" --f=%PWD%\\e", "C:ls A:Z:\\a\\b A:z:\\c\\d A:--f=%PWD%\\e"},
      {"mupdf '%PWD%\\x y.pdf' --x", "C:mupdf A:%PWD%\\x y.pdf A:--x"},
      // Every simple command of a list or a pipeline starts a program.
      {"a; b && c || d | e & f", "C:a C:b C:c C:d C:e C:f"},
      {"(cd %PWD% && make)", "A:cd A:%PWD% C:make"},
      {"a\nb", "C:a C:b"},
      // Assignments before a command, redirections anywhere.
      {"LANG=C LC_ALL= x=\"a b\" sort -u", "A:LANG=C A:LC_ALL= A:x=a b C:sort A:-u"},
      {"echo zwei > marker2 2>>err <in", "A:echo A:zwei R:marker2 R:err R:in"},
      {">\"%PWD%\\log.txt\" ls", "R:%PWD%\\log.txt C:ls"},
      {"less x 1>/dev/tty 2>&1", "C:less A:x R:/dev/tty R:1"},
      // Builtins and keywords start no program of their own...
      {"cd %PWD% ; printf x ; test -f y", "A:cd A:%PWD% A:printf A:x A:test A:-f A:y"},
      {"if true; then viewer a; else other; fi",
       "A:if A:true A:then C:viewer A:a A:else C:other A:fi"},
      {"while sleep 1; do x; done", "A:while C:sleep A:1 A:do C:x A:done"},
      {"! grep -q x f", "A:! C:grep A:-q A:x A:f"},
      // ... but the program behind exec, command, env, nohup and time is.
      {"exec impressive x", "A:exec C:impressive A:x"},
      {"env -i A=b viewer", "A:env A:-i A:A=b C:viewer"},
      {"nohup time -p viewer", "A:nohup A:time A:-p C:viewer"},
      {"command -v x", "A:command A:-v C:x"},
      // Expansions, globs and a tilde: not literal.
      {"$VIEWER \"$HOME/x\" ~/a *.pdf", "C~: A~:/x A~:~/a A~:*.pdf"},
      {"x \"$(printf %s a b)\" `y z`", "C:x A~: A~:"},
      {"libreoffice \"-env:UserInstallation=file://$HOME/.cache/l\" --show",
       "C:libreoffice A~:-env:UserInstallation=file:///.cache/l A:--show"},
      // Quoted keywords are words; a comment ends the line.
      {"'if' x # y z", "C:if A:x"},
      // Lists whose words are no commands.
      {"for f in a b; do show $f; done",
       "A:for A~:f A~:in A~:a A~:b A~:do C:show A~: A:done"},
      {"case x in a) y;; esac; z", "A:case A~:x A~:in A~:a A~:y A~:esac C:z"},
      // A function of the line is no program.
      {"f() { echo x; }; f", "A:f A:{ A:echo A:x A:} A:f"},
      {"", ""},
  };
  // clang-format on
  for (const Case& c : kCases) {
    // The word's text keeps the placeholder %PWD%; its value shows up only in the parts that
    // Received prints.
    EXPECT_EQ(Shape(ScanShellLine(c.line).words), c.shape) << c.line;
  }
}

// The first quoted word behind start is the window title, so "Folien" is an argument and
// powerpnt.exe is the program. The option /d takes the next word with it, which is why C:\x is not
// what gets started. Builtins match in either case, also with '.' or ':' attached, and the words
// behind if are not judged at all.
TEST(ScanCmdLine, WordsAndTheirRoles) {
  // clang-format off
  const Case kCases[] = {
      {R"(start "" "%PWD%\vortrag.pptx")", R"(A:start A: S:%PWD%\vortrag.pptx)"},
      {R"(start /wait "Folien" /max powerpnt.exe /s x)",
       "A:start A:/wait A:Folien A:/max S:powerpnt.exe A:/s A:x"},
      {R"(start /d C:\x viewer)", R"(A:start A:/d A:C:\x S:viewer)"},
      {R"("C:\Program Files\X\x.exe" /s "%PWD%\a b.pps")",
       R"(C:C:\Program Files\X\x.exe A:/s A:%PWD%\a b.pps)"},
      {"@viewer x & other y && z || w | more",
       "C:viewer A:x C:other A:y C:z C:w C:more"},
      {"echo hi > %PWD%\\log.txt 2>&1", "A:echo A:hi R:%PWD%\\log.txt"},
      {"ECHO. & Echo:x", "A:ECHO. A:Echo:x"},
      {"call setup.bat x", "A:call C:setup.bat A:x"},
      {"viewer %USERPROFILE%\\x ^& y", "C:viewer A~:\\x A:& A:y"},
      {"if exist x viewer x", "A:if A~:exist A~:x A~:viewer A~:x"},
      {"(viewer a)", "C:viewer A:a"},
  };
  // clang-format on
  for (const Case& c : kCases) {
    EXPECT_EQ(Shape(ScanCmdLine(c.line).words), c.shape) << c.line;
  }
}

// The inserted folder /r/a b has a blank, yet it does not split an unquoted word here, unlike in
// the cmd test below. A backslash in front of the unit is read as a separator, so \%PWD% gives
// /[/r/a b]. $HOME and $NAME are kept as variables, but $PWD is unknown, as are $1, globs and
// command substitutions.
TEST(ScanShellLine, WhatTheProgramReceives) {
  const Case kCases[] = {
      {R"(mupdf %PWD%\a\b.pdf "%PWD%\c d" '%PWD%\e' --f=%PWD%\g)",
       "mupdf [/r/a b]/a/b.pdf [/r/a b]/c d [/r/a b]/e --f=[/r/a b]/g"},
      {R"(x Z:\home\y "z:\c d" \%PWD% $%PWD% Z:foo)",
       "x /home/y /c d /[/r/a b] $[/r/a b] Z:foo"},
      // What the shell takes from the environment; not what it makes.
      {R"(x ~/a ~ "$HOME/$NAME.pdf" ${HOME}/y ~anna/b $1 $(pwd)/z *.pdf $PWD/x)",
       "x ~/a ~ $HOME/$NAME.pdf $HOME/y - - - - -"},
      {"A=1 B=\"x y\" env C=2 x D=3", "A=1= B=x y= env C=2= x D=3"},
      {"x >a 2>>b <c 3<>d >|e 2>&1 <&- <<EOF",
       "x aR> bR> cR< dR> eR> 1R& -R& EOFR<<"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Received(ScanShellLine(c.line, "/r/a b")), c.shape) << c.line;
  }
}

// A cd holds for later commands unless it ran in a subshell: behind parentheses, a pipe or '&' the
// next command is back in S. Folders form a chain. In the first row c@1* says that c is taken from
// within a, and y@5 points to that c. After "cd -" or a bare cd the folder is unknown, and env -C
// makes it unknown for its own command only.
TEST(ScanShellLine, TheFolderEachCommandRunsIn) {
  const Case kCases[] = {
      {"cd a && x b; cd c; y", "cd@S a@S* x@1 b@1 cd@1 c@1* y@5"},
      {"cd -P a; x", "cd@S -P@S a@S* x@2"},
      {"cd a || exit; x", "cd@S a@S* exit@S x@1"},
      {"(cd a && x); y", "cd@S a@S* x@1 y@S"},
      {"cd a | x; y", "cd@S a@S* x@S y@S"},
      {"cd a & x", "cd@S a@S* x@S"},
      {"cd - && x; cd && y", "cd@S -@S x@? cd@? y@?"},
      {"env -C d x y; z", "env@? -C@? d@? x@? y@? z@S"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Folders(ScanShellLine(c.line)), c.shape) << c.line;
  }
}

// The messages are German and name the token at fault. An empty string means no complaint, which
// covers lines that read well and also lines with a part the scanner does not follow, such as
// backquotes, after which it claims nothing.
TEST(ScanShellLine, WhatKeepsTheShellFromReadingALine) {
  const Case kCases[] = {
      {"x 'a", "»'« nicht geschlossen"},
      {"x \"a", "»\"« nicht geschlossen"},
      {"x $(y", "»$(« nicht geschlossen"},
      {"x `y", "Anführungszeichen oder Klammer nicht geschlossen"},
      {"x Vortrag (final).pdf", "»(« mitten im Befehl"},
      {"&& x", "»&&« ohne Befehl davor"},
      {"x ;; y", "»;;« außerhalb von »case«"},
      {"x |", "»|« ohne Befehl danach"},
      {"x >", "Umleitung »>« ohne Ziel"},
      {"x > ; y", "Umleitung »>« ohne Ziel"},
      {"(x", "»)« fehlt"},
      {"x )", "»)« ohne »(«"},
      {"if x; then y", "»fi« fehlt"},
      {"then y", "»then« ohne »if«"},
      {"while x; do y", "»done« fehlt"},
      {"x; done", "»done« ohne »do«"},
      {"{ x }", "»}« fehlt"},
      {"for f in a b", "»do« fehlt"},
      {"case x in a) y;;", "»esac« fehlt"},
      // What it reads.
      {"x; y & z && (a || b) | c", ""},
      {"if x; then y; elif z; then w; else v; fi", ""},
      {"while x; do y; done; until x; do y; done", ""},
      {"for f in a b; do x $f; done; { y; }", ""},
      {"case $x in a) y;; b|c) z;; esac", ""},
      {"f() { x; }; f", ""},
      {"x # (unclosed 'quote", ""},
      {"if `x`; then y; fi", ""},  // nothing said behind what is not followed
  };
  for (const Case& c : kCases) {
    // The scanner's messages are in the encoding that Cp437 produces, so the literal has to go
    // through it before the bytes can match.
    EXPECT_EQ(ScanShellLine(c.line).syntax_error, Cp437(c.shape)) << c.line;
  }
}

TEST(ScanShellLine, TheLastCommandInTheBackground) {
  // clang-format off
  const struct {
    const char* line;
    // Tells whether the line ends with its last command left running. "x & wait" and "x & y" do
    // not count, because a foreground command follows; "x & >log" does, as a bare redirection is
    // no command.
    bool background;
    // Set for &> alone: a plain POSIX shell reads "x &>/dev/null" as "x &" followed by a
    // redirection without a command, so x runs in the background.
    bool by_redirection;
  } kCases[] = {
      {"x &", true, false},          {"x & # kurz", true, false},
      {"(x &)", true, false},        {"x &>/dev/null", true, true},
      {"x & wait", false, false},    {"x & y", false, false},
      {"x && y", false, false},      {"x >/dev/null 2>&1", false, false},
      {"x & >log", true, false},
  };
  // clang-format on
  for (const auto& c : kCases) {
    const ScannedLine line = ScanShellLine(c.line);
    EXPECT_EQ(line.background, c.background) << c.line;
    EXPECT_EQ(line.background_by_redirection, c.by_redirection) << c.line;
  }
}

// Here the blank of the inserted directory does split an unquoted word: %PWD%\c.txt arrives as
// C:\Anna and Maria\c.txt, and the second piece no longer counts as inserted text. Inside quotes
// it stays whole. Unlike the shell scanner, this one yields no word for the target of 2>&1.
TEST(ScanCmdLine, WhatTheProgramReceives) {
  const Case kCases[] = {
      {R"(type "%PWD%\a b.txt" %PWD%\c.txt)",
       "type [C:\\Anna Maria]\\a b.txt [C:\\Anna] Maria\\c.txt"},
      {"type %USERPROFILE%\\x \"%APPDATA%\\y z\" %CD%\\w %X:~0,2% %1",
       "type $USERPROFILE\\x $APPDATA\\y z - - -"},
      {"echo 100%% ^& x", "echo 100% & x"},
      {"x >a 2>>b <c 2>&1", "x aR> bR> cR<"},
      // A last digit of the directory joins a redirection behind it.
      {"type x >%PWD%>log", "type x [C:\\Anna]R> Maria logR>"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Received(ScanCmdLine(c.line, "C:\\Anna Maria")), c.shape)
        << c.line;
  }
  // With the directory filled in, the line reads "x C:\Vortrag 2>log". The 2 stands alone behind
  // the blank and is taken as the stream number, so it is missing from the words.
  EXPECT_EQ(Received(ScanCmdLine("x %PWD%>log", "C:\\Vortrag 2")),
            "x [C:\\Vortrag] logR>");
}

// Parentheses open no subshell in cmd, so "(cd sub) & y" runs y in sub, where the shell scanner
// gives the start folder; a pipe still confines the cd. Without /d a cd to another drive leaves
// the current folder as it was, though its word is starred all the same. An unquoted name of
// several words makes the folder unknown.
TEST(ScanCmdLine, TheFolderEachCommandRunsIn) {
  const Case kCases[] = {
      {R"(cd /d "%PWD%\sub" & x a)", "cd@S /d@S %PWD%\\sub@S* x@2 a@2"},
      {"cd sub && x", "cd@S sub@S* x@1"},
      {"cd sub | x & y", "cd@S sub@S* x@S y@S"},
      {"cd D:\\x & y", "cd@S D:\\x@S* y@S"},  // another drive without /d
      {"cd /d D:\\x & y", "cd@S /d@S D:\\x@S* y@2"},
      {"cd Meine Folien & y", "cd@S Meine@S Folien@S y@?"},
      {"(cd sub) & y", "cd@S sub@S* y@1"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Folders(ScanCmdLine(c.line, "C:\\talks")), c.shape) << c.line;
  }
}

TEST(ScanCmdLine, PercentSignsAndStart) {
  // A batch file reads a percent sign and one digit as an argument, so the URL's %20 and %201 each
  // yield %2, with the remaining digits left as text.
  const ScannedLine url =
      ScanCmdLine("echo https://x.example/Folien%20Teil%201.pdf %~dp0 %*");
  EXPECT_EQ(url.batch_arguments,
            (std::vector<Text>{"%2", "%2", "%~dp0", "%*"}));
  // A single percent sign in front of a for variable works at the prompt but not in a batch file,
  // which needs %%i. The scanner therefore reports %i here and nothing for %%f below.
  EXPECT_EQ(ScanCmdLine("for %i in (a b) do echo %i").for_variables,
            std::vector<Text>{"%i"});
  EXPECT_EQ(
      ScanCmdLine("for /r %PWD% %%f in (*.pdf) do echo %%f").for_variables,
      std::vector<Text>{});
  EXPECT_TRUE(ScanCmdLine("echo 100%% und 5%%").batch_arguments.empty());
  const struct {
    const char* line;
    // start returns at once unless /wait is given, in either case of letters. As in the shell test
    // only the last command counts, so "start x & echo fertig" is false.
    bool background;
  } kStarts[] = {
      {R"(start "" "%PWD%\x.pptx")", true},
      {R"(start /wait "" "%PWD%\x.pptx")", false},
      {R"(start /b /WAIT x)", false},
      {R"(start x & echo fertig)", false},
      {R"(x & start y)", true},
  };
  for (const auto& c : kStarts) {
    const ScannedLine line = ScanCmdLine(c.line);
    EXPECT_EQ(line.background, c.background) << c.line;
    // In these rows start is the only thing that puts a program in the background, so both flags
    // must agree.
    EXPECT_EQ(line.background_by_start, c.background) << c.line;
  }
}

// Shell names must match exactly, so Echo is not one, while cmd's match in either case and with a
// dot attached, as in START and Echo. with its dot. Programs with similar names stay programs:
// copy is a builtin, xcopy is not.
TEST(ProcessorCommands, BuiltinsAndKeywords) {
  for (const char* name : {"cd", "echo", "printf", "[", "test", ":", ".", "if",
                           "exec", "source", "true", "export"}) {
    EXPECT_TRUE(IsShellCommand(name)) << name;
  }
  for (const char* name : {"ls", "impressive", "Echo", "sh"}) {
    EXPECT_FALSE(IsShellCommand(name)) << name;
  }
  for (const char* name :
       {"start", "START", "echo", "Echo.", "cd", "del", "type", "copy"}) {
    EXPECT_TRUE(IsCmdCommand(name)) << name;
  }
  for (const char* name : {"notepad", "powerpnt.exe", "cmd", "xcopy"}) {
    EXPECT_FALSE(IsCmdCommand(name)) << name;
  }
}

}  // namespace
