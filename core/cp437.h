// Code page 437 and Unicode: the program's bytes and the terminal's glyphs.
#pragma once

#include <optional>
#include <string_view>

#include "core/text.h"

// The Unicode code point that code page 437 shows for |byte|. The bytes 0 to
// 31 and 127 give their glyphs (1 is U+263A, 27 is U+2190, 127 is U+2302);
// 0 gives U+0020 so that an empty cell looks blank.
char32_t GlyphOf(unsigned char byte);

// The code page 437 byte of |code_point|, if the code page has that character.
// Control code points below 32 and 127 map to themselves.
std::optional<unsigned char> Cp437ByteOf(char32_t code_point);

// The code page 437 text of a UTF-8 literal of the program's own (titles,
// glyph cells, messages). Characters outside the code page become '?'.
Text Cp437(std::string_view utf8);

// |text| between the quotation marks of the program's own lines, »…«
// (code page 437 has no „ and “).
Text Quoted(std::string_view text);
