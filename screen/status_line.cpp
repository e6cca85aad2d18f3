/*
 * Writes texts into fixed fields of the screen, each padded or cut to the field's exact width so
 * that a shorter text wipes out what a longer one left. Both entry points set the colour first,
 * then place the cursor and write. They end in light grey, so a caller's own colour does not
 * survive the call.
 */
#include "screen/status_line.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "core/console.h"

namespace {

constexpr int kStatusRow = 11;
constexpr int kStatusColumn = 3;
constexpr std::size_t kStatusWidth = 76;
// What is kept of a text too long for the status line, behind "..".
constexpr std::size_t kStatusTail = kStatusWidth - 2;

constexpr int kLabelColour = kYellow;
constexpr int kUpperLabelRow = 14;
constexpr int kLowerLabelRow = 18;
constexpr int kLeftLabelColumn = 2;
constexpr int kStartLabelColumn = 49;
constexpr int kForwardLabelColumn = 52;
// With the start columns, these widths fill columns 2 to 32 and 49 to 79 above, 2 to 30 and 52 to
// 79 below; change a width and its column together.
constexpr std::size_t kEscLabelWidth = 31;
constexpr std::size_t kStartLabelWidth = 31;
constexpr std::size_t kBackLabelWidth = 29;
constexpr std::size_t kForwardLabelWidth = 28;

// Labels are the program's own words and always fit; one that would not is
// cut to its field so that it never reaches the drawing or column 80.
std::string_view FitToField(std::string_view label, std::size_t width) {
  return label.substr(0, width);
}

std::string RightAligned(std::string_view label, std::size_t width) {
  // Cutting first keeps the subtraction below from wrapping round, as size_t has no negative
  // values.
  const std::string_view shown = FitToField(label, width);
  return std::string(width - shown.size(), ' ') + std::string(shown);
}

std::string LeftAligned(std::string_view label, std::size_t width) {
  const std::string_view shown = FitToField(label, width);
  return std::string(shown) + std::string(width - shown.size(), ' ');
}

}  // namespace

void ShowStatus(int colour, const Text& text) {
  SetColor(colour);
  LocateCursor(kStatusRow, kStatusColumn);
  if (text.size() > kStatusWidth) {
    WriteText(".." + text.substr(text.size() - kStatusTail));
  } else {
    const std::size_t surplus = kStatusWidth - text.size();
    // An odd surplus puts the extra blank on the right: 73 characters leave 3, split into 1 and 2.
    const std::size_t left = surplus / 2;
    WriteText(std::string(left, ' ') + text + std::string(surplus - left, ' '));
  }
  SetColor(kLightGrey);
}

void ShowButtonLabels(const Text& esc_label, const Text& start_label,
                      const Text& back_label, const Text& forward_label) {
  SetColor(kLabelColour);
  LocateCursor(kUpperLabelRow, kLeftLabelColumn);
  WriteText(RightAligned(esc_label, kEscLabelWidth));
  // No row is passed: this relies on the cursor still being in the Esc label's row.
  LocateCursor(std::nullopt, kStartLabelColumn);
  WriteText(LeftAligned(start_label, kStartLabelWidth));
  LocateCursor(kLowerLabelRow, kLeftLabelColumn);
  WriteText(RightAligned(back_label, kBackLabelWidth));
  LocateCursor(std::nullopt, kForwardLabelColumn);
  WriteText(LeftAligned(forward_label, kForwardLabelWidth));
  SetColor(kLightGrey);
}
