// screen/ sees the console, texts and the code page of the core only.
// Refused: (screen) includes "core/key_decoder.h"
#include "core/key_decoder.h"
