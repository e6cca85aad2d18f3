// The selected entry's number in block digits, rows 6 to 9 (to 10 where the
// console has no half blocks).
#pragma once

// How the digits are drawn: with the half blocks of code page 437, four
// rows high; or, where the console cannot show half blocks (a terminal
// outside UTF-8 shows every block as one whole cell), with whole blocks
// only, five rows high using the blank row under the digits, so that every
// digit still differs from every other in three cells or more and 8 shows
// two holes.
enum class DigitCells { kHalfBlocks, kWholeBlocks };

// Fills the digit table from its built-in text lines. Called once at start.
void LoadDigitGlyphs(DigitCells cells = DigitCells::kHalfBlocks);

// Draws the two lowest digits of |number|, units first, each top row first,
// in the current colour.
void ShowNumber(int number);
