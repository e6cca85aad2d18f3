// screen/ sees the console, texts and the code page of the core only.
#include "core/key_decoder.h"
