// The selected entry's number in block digits, rows 6 to 9.
#pragma once

#include <array>

#include "core/text.h"

// Ten digits by four glyph rows (row 0 at the top), code page 437 cells.
using DigitTable = std::array<std::array<Text, 4>, 10>;

// Fills the digit table from its built-in text lines. Called once at start.
void LoadDigitGlyphs();

// The loaded table.
const DigitTable& DigitGlyphs();

// Draws the two lowest digits of |number|, units first, each top row first,
// in the current colour.
void ShowNumber(int number);
