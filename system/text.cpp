/*
 * Lets a text grow only after checking the sum: exactly 32,767 bytes still fit.
 */
#include "system/text.h"

#include "system/failure.h"

void AppendText(Text& text, std::string_view piece, std::source_location at) {
  if (text.size() + piece.size() > kMaxTextLength) {
    ReportRunTimeError(Failure::kIllegalFunctionCall, at);
  }
  text.append(piece);
}
