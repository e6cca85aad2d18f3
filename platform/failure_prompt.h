// The key prompt that ends a failure report on the console.
#pragma once

// Only when standard input and output are both the console: CR LF, "Beliebige
// Taste zum Fortsetzen drücken", a short pause, the keys typed ahead thrown
// away, one key waited for, CR LF. Nothing otherwise.
void PromptForKeyOnConsole();
