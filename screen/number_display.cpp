// Placeholder: being written.
#include "screen/number_display.h"
#include <cstdlib>
namespace { DigitTable g_digits; }
void LoadDigitGlyphs() {}
const DigitTable& DigitGlyphs() { return g_digits; }
void ShowNumber(int) {}
