/*
 * Hands back the line's text with every byte unchanged.
 */
#include "system/encoding.h"

Text ShownText(const Text& line) { return line; }
