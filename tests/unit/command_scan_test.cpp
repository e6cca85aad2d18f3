#include "core/command_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scanned line written compactly: each word as C:text (a command), S:text
// (started by cmd's start), R:text (a redirection target) or A:text, with
// a '~' behind the letter when the word is not literal.
std::string Shape(const std::vector<ScannedWord>& words) {
  std::string shape;
  for (const ScannedWord& word : words) {
    if (!shape.empty()) shape += ' ';
    switch (word.role) {
      case WordRole::kCommand: shape += 'C'; break;
      case WordRole::kStarted: shape += 'S'; break;
      case WordRole::kArgument: shape += 'A'; break;
      case WordRole::kRedirectionTarget: shape += 'R'; break;
    }
    if (!word.literal) shape += '~';
    shape += ':' + word.text;
  }
  return shape;
}

struct Case {
  const char* line;
  const char* shape;
};

TEST(ScanShellLine, WordsAndTheirRoles) {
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
  for (const Case& c : kCases) {
    EXPECT_EQ(Shape(ScanShellLine(c.line).words), c.shape) << c.line;
  }
}

TEST(ScanCmdLine, WordsAndTheirRoles) {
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
  for (const Case& c : kCases) {
    EXPECT_EQ(Shape(ScanCmdLine(c.line).words), c.shape) << c.line;
  }
}

TEST(ProcessorCommands, BuiltinsAndKeywords) {
  for (const char* name : {"cd", "echo", "printf", "[", "test", ":", ".", "if",
                           "exec", "source", "true", "export"}) {
    EXPECT_TRUE(IsShellCommand(name)) << name;
  }
  for (const char* name : {"ls", "impressive", "Echo", "sh"}) {
    EXPECT_FALSE(IsShellCommand(name)) << name;
  }
  for (const char* name : {"start", "START", "echo", "Echo.", "cd", "del",
                           "type", "copy"}) {
    EXPECT_TRUE(IsCmdCommand(name)) << name;
  }
  for (const char* name : {"notepad", "powerpnt.exe", "cmd", "xcopy"}) {
    EXPECT_FALSE(IsCmdCommand(name)) << name;
  }
}

}  // namespace
