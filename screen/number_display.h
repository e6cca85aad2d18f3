// The selected entry's number in block digits, rows 6 to 9.
#pragma once

// Fills the digit table from its built-in text lines. Called once at start.
void LoadDigitGlyphs();

// Draws the two lowest digits of |number|, units first, each top row first,
// in the current colour.
void ShowNumber(int number);
