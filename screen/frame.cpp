#include "screen/frame.h"

#include <string_view>

#include "core/console.h"
#include "core/cp437.h"

namespace {

constexpr std::string_view kTitle =
    "Folienreihenschaltwerk für Logitech Cordless 2.4 GHz Presenter(TM) V1.0";
constexpr std::string_view kNotice =
    "Copyright (C) 2009 Projektteam Folienreihenschaltwerk.";
constexpr std::string_view kHeading = "Aktuelle Präsentation:";

// The Esc button on the left, the blank-screen button on the right.
constexpr std::string_view kUpperBox[] = {
    "┌──────┬─────┐",
    "│F5/Esc│ ███ │",
    "│      │  ┴  │",
    "└──────┴─────┘",
};

// Back and forward buttons; the laser button between them in rows 19 to 21.
constexpr std::string_view kLowerBoxTop[] = {
    "┌────────┬────────┐",
    "│   /    │    \\   │",
    "│  <    ┌┴┐    >  │",
};
constexpr std::string_view kLaserLeft = "│   \\   │";
constexpr std::string_view kLaserRight = "│   /   │";
constexpr std::string_view kLowerBoxBottom = "└───────┴─┴───────┘";

// The boxes start here; one blank column parts them from the label fields.
constexpr int kUpperBoxColumn = 34;
constexpr int kLowerBoxColumn = 32;

}  // namespace

void DrawFrame() {
  SetColor(kLightGrey, kBlack);
  ClearScreen();

  SetColor(kCyan);
  LocateCursor(1, 5);
  WriteLine(Cp437(kTitle));
  LocateCursor(2, 14);
  WriteLine(Cp437(kNotice));

  SetColor(kLightGrey);
  LocateCursor(4, 30);
  WriteLine(Cp437(kHeading));

  // The line ends below carry the drawing down from row 13.
  LocateCursor(13);
  for (std::string_view line : kUpperBox) {
    TabTo(kUpperBoxColumn);
    WriteLine(Cp437(line));
  }
  for (std::string_view line : kLowerBoxTop) {
    TabTo(kLowerBoxColumn);
    WriteLine(Cp437(line));
  }
  TabTo(kLowerBoxColumn);
  WriteText(Cp437(kLaserLeft));
  SetColor(kRed);
  WriteText("*");
  SetColor(kLightGrey);
  WriteLine(Cp437(kLaserRight));
  TabTo(kLowerBoxColumn);
  WriteLine(Cp437(kLowerBoxBottom));
}
