// The key prompt that ends a failure report on the console, and a line
// that may stand between the two.
#pragma once

#include "core/text.h"

// Only when standard input and output are both the console: CR LF, "Beliebige
// Taste zum Fortsetzen drücken", a short pause, the keys typed ahead thrown
// away, one key waited for, CR LF. Nothing otherwise.
void PromptForKeyOnConsole();

// While it lives, a failure report (ReportRunTimeError) that standard
// output shows on the console is followed by |line| and CR LF, before its
// prompt: what the report alone does not say to whoever reads the window,
// such as the folder in which a missing file was looked for.
class ReportNote {
 public:
  explicit ReportNote(Text line);
  ~ReportNote();
  ReportNote(const ReportNote&) = delete;
  ReportNote& operator=(const ReportNote&) = delete;

 private:
  Text previous_;
};
