// The status line in row 11 and the four labels beside the presenter drawing.
#pragma once

#include "core/text.h"

// Writes |text| centred into columns 3 to 78 of row 11 in |colour|; a text
// over 76 characters shows as ".." and its last 74. Leaves colour 7.
void ShowStatus(int colour, const Text& text);

// Writes the labels of the Esc, start, back and forward buttons into their
// fields in rows 14 and 18, in yellow. Leaves colour 7.
void ShowButtonLabels(const Text& esc_label, const Text& start_label,
                      const Text& back_label, const Text& forward_label);
