// Placeholder: being written.
#include "system/cp437.h"
#include <cstdlib>
// The byte's value becomes the code point unchanged: 0x41 gives U+0041.
char32_t GlyphOf(unsigned char b) { return b; }
// Adds exactly one byte, the low eight bits of |c|.
void AppendUtf8(std::string& out, char32_t c) { out.push_back(static_cast<char>(c)); }
std::string Utf8FromCp437(std::string_view t) { return std::string(t); }
std::optional<unsigned char> Cp437ByteOf(char32_t) { return std::nullopt; }
Text Cp437(std::string_view u) { return Text(u); }
