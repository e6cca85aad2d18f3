// The names of the standard terminfo capabilities in the order in which a
// compiled entry stores them (term(5): the order of term.h, fixed since
// System V; ncurses adds its own after them as extended capabilities,
// which carry their names). A capability is found in an entry by its place
// in these lists.
#pragma once

#include <span>
#include <string_view>

// The boolean capabilities: "bw", "am", ... "bce" is the 29th.
std::span<const std::string_view> TerminfoFlagNames();

// The string capabilities: "cbt", "bel", ... "knp" is the 82nd.
std::span<const std::string_view> TerminfoStringNames();
