// The main road that the end-to-end tests of both builds walk: a list of
// three talks, and Page Down and Page Up round it, wrapping at both ends.
#pragma once

inline constexpr char kThreeTalks[] =
    "viewer /s %PWD%\\eins.pps\r\n"
    "viewer /s %PWD%\\zwei.pps\r\n"
    "viewer /s %PWD%\\drei.pps\r\n";

// A tmux key name and the entry that the status line shows after it.
struct WalkStep {
  const char* key;
  const char* entry;
};

// From the first talk of kThreeTalks round to it again, each way.
inline constexpr WalkStep kWalkRoundBothWays[] = {
    {"NPage", "viewer /s %PWD%\\zwei.pps"},
    {"NPage", "viewer /s %PWD%\\drei.pps"},
    {"NPage", "viewer /s %PWD%\\eins.pps"},
    {"PPage", "viewer /s %PWD%\\drei.pps"},
    {"PPage", "viewer /s %PWD%\\zwei.pps"},
    {"PPage", "viewer /s %PWD%\\eins.pps"},
};
