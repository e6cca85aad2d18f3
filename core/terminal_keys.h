// The keys that a terminal's description names: the terminfo capabilities
// the program reads, the PC key each stands for, and how their strings are
// taught to the key decoder, where they win over the built-in tables.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/key_decoder.h"

// The terminfo names of every key capability the program asks a
// description for ("knp", "kf5", "kLFT", ...).
std::span<const std::string_view> KeyCapabilityNames();

// Teaches |decoder| the key strings of the terminal's description: pairs of
// terminfo capability name ("knp", "kf5", "kLFT", ...) and the string the key
// sends. Page Up and Down, F1 to F12, the arrows, Home, End, Insert, Delete
// and their shifted forms then mean for this terminal what its entry says,
// also where the built-in tables read that string as another key. Strings
// that begin with ESC or the 8-bit CSI (9Bh) are learned; any other is a
// character too and stays one. The
// shifted F keys (kf13 to kf24) fill in only strings the tables do not know,
// since terminals of the VT220 family number their keys on from F13.
void LearnTerminalKeys(
    KeyDecoder& decoder,
    const std::vector<std::pair<std::string, std::string>>& keys);
