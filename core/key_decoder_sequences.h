// What a finished key sequence means, for the key decoder (key_decoder.cpp,
// which frames the bytes into sequences and characters): the parameters,
// modifiers and codes of CSI and SS3 sequences (key_decoder_sequences.cpp),
// and the keys that a sequence names by their code point, the kitty
// protocol's CSI u and xterm's modifyOtherKeys (key_decoder_code_points.cpp).
// Pure code, shared by these three files alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/pc_keys.h"
#include "core/text.h"

// The modifier bits of a sequence (its modifier parameter minus one) that
// the PC keyboard has: Shift, Alt and Ctrl. Meta of the xterm family, and
// Super, Hyper and Meta of the kitty protocol, make no PC key; its Caps Lock
// and Num Lock bits only say which locks are on.
inline constexpr int kPcModifiers = kShiftHeld | kAltHeld | kControlHeld;
inline constexpr int kLockModifiers = 64 | 128;

// A key of a sequence: no PC key with a modifier the PC lacks.
Text KeyOf(const PcKey& key, int modifiers);

// The key of a byte of code page 437.
Text SingleByteKey(unsigned char byte);

// The numbers of a parameter string such as "6;5" or "27;1:3": fields
// split at ';', each with its subfields split at ':' (the kitty protocol's
// event type and alternate keys); an empty one is 0. Private markers such
// as '?' or '>' make the parameters unusable: nullopt.
using Fields = std::vector<std::vector<int>>;
std::optional<Fields> ParseParameters(std::string_view text);

// Subfield |sub| of field |field|, or |fallback| where the sequence has
// none or leaves it empty.
int FieldAt(const Fields& fields, std::size_t field, std::size_t sub,
            int fallback);

// The modifiers of a sequence and whether it reports a key being let go.
struct Modifiers {
  int bits = 0;
  bool release = false;
};

// Field |field| as the modifier parameter (1 and 0 mean none) with the
// event type after a ':' (1 press, 2 repeat, 3 release). Nothing where the
// parameter names more modifiers than any terminal has.
std::optional<Modifiers> ModifiersAt(const Fields& fields, std::size_t field);

// The key of CSI |parameters| |final_byte|, and of SS3 |digits| (its
// modifiers) |final_byte|: nothing where they name no key of the PC.
Text CsiKey(std::string_view parameters, char final_byte);
Text Ss3Key(std::string_view digits, char final_byte);

// A key named by its code point (the kitty protocol's CSI u form, xterm's
// modifyOtherKeys), with |shifted| the protocol's shifted form of it, 0
// where it names none.
Text CodePointKey(char32_t code_point, char32_t shifted, int modifiers);

// CSI code u, and CSI code ; modifiers u with the event type, the shifted
// key and the text of the kitty protocol.
Text CodePointSequenceKey(const Fields& fields);
